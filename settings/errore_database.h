#pragma once

#include <QSqlError>

#include <stdexcept>

// A failure of the database client, carrying the client's own message.
class TErroreDatabase : public std::runtime_error
{
public:
    explicit TErroreDatabase(const QSqlError &errore);
};
