#include "tests/support/ambiente.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

// What the program loads: the silent mode none of the window toolkit, the
// window mode the window module next to the program. The dynamic loader
// reports every library it opens on standard error (LD_DEBUG=files).
namespace {

QProcessEnvironment AmbienteConCaricamenti()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    return ambiente;
}

} // namespace

TEST(CaricamentoTest, TheSilentModeLoadsNothingOfTheWindowToolkit)
{
    QProcess processo;
    processo.setProcessEnvironment(AmbienteConCaricamenti());
    processo.start(QString::fromStdString(PercorsoServizio("velaturo")),
                   {QString::fromStdString(ServerFirebird().Parametri("12")), QStringLiteral("--sync")});
    ASSERT_TRUE(processo.waitForFinished(60000));
    const QString caricati = QString::fromLocal8Bit(processo.readAllStandardError());
    EXPECT_EQ(processo.exitCode(), 0) << caricati.toStdString();
    EXPECT_TRUE(caricati.contains(QStringLiteral("libfbclient"))) << caricati.toStdString();
    for (const char *libreria : {"libQt6", "velaturo-finestra"})
        EXPECT_FALSE(caricati.contains(QLatin1String(libreria))) << libreria;
}

TEST(CaricamentoTest, TheWindowModeLoadsTheWindowModuleFromTheProgramsFolder)
{
    QProcessEnvironment ambiente = AmbienteConCaricamenti();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setReadChannel(QProcess::StandardError);
    // No parameters: the start-up fails and its error dialog waits for the
    // user, with the window module and the toolkit loaded.
    processo.start(QString::fromStdString(PercorsoServizio("velaturo")), QStringList());
    QString caricati;
    while (!caricati.contains(QStringLiteral("libQt6Widgets")) && processo.waitForReadyRead(30000))
        caricati += QString::fromLocal8Bit(processo.readAllStandardError());
    const bool inCorso = processo.state() == QProcess::Running;
    processo.kill();
    processo.waitForFinished();
    EXPECT_TRUE(inCorso) << caricati.toStdString();
    const std::string modulo = PercorsoServizio("velaturo-finestra.so");
    EXPECT_TRUE(caricati.contains(QString::fromStdString("file=" + modulo))) << caricati.toStdString();
    EXPECT_TRUE(caricati.contains(QStringLiteral("libQt6Widgets")));
}
