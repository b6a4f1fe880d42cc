/*
 * Installs Qt's Italian texts only if their file loads.
 */
#include "ui/traduzioni_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void CaricaTraduzioniQt(QCoreApplication &applicazione)
{
    // Owned by the application, because installTranslator keeps only a pointer.
    auto *traduzioni = new QTranslator(&applicazione);
    if (traduzioni->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traduzioni);
    else
        delete traduzioni;
}
