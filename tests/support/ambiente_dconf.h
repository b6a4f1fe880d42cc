#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment of a child process whose settings backend is dconf with
// no session bus to reach its writer through: GSettings takes a write, dconf
// drops it with a warning. HOME is an empty folder of the test's.
inline QProcessEnvironment AmbienteDconfSenzaBus(const QString &casa)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("dconf"));
    ambiente.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    for (const QString &nome : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("HOME"),
                               QStringLiteral("XDG_CONFIG_HOME")})
        ambiente.insert(nome, casa);
    return ambiente;
}
