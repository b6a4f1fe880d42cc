#include "settings/errore_database.h"

namespace {

std::string MessaggioErrore(const QSqlError &errore)
{
    // The server's text says what went wrong; the driver's only names the
    // step that failed, so it is the fallback.
    QString testo = errore.databaseText().trimmed();
    if (testo.isEmpty())
        testo = errore.driverText().trimmed();
    if (testo.isEmpty())
        testo = QStringLiteral("errore sconosciuto del database");
    return testo.toStdString();
}

} // namespace

TErroreDatabase::TErroreDatabase(const QSqlError &errore)
    : std::runtime_error(MessaggioErrore(errore))
{
}
