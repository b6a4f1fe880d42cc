#include "app/riga_di_comando.h"
#include "app/segnali.h"
#include "app/sincronizza.h"
#include "ui/frmMain.h"
#include "ui/traduzioni_qt.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TerminaAiSegnali();

    // Read the arguments the platform's way, hide the password from the
    // process list (where the platform could not do it earlier), then take
    // the parameter text before QApplication strips its own options from
    // argv.
    TRigaDiComando riga(argc, argv);
    const TArgomenti argomenti = LeggiArgomentiDelProcesso(riga);
    if (const auto esito = RispondiOpzioni(argomenti))
        return *esito;

    if (argomenti.Silenzioso)
        return Sincronizza(argomenti.Parametri);

    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velaturo"));
    CaricaTraduzioniQt(applicazione);

    TfrmMain frmMain(argomenti.Parametri);
    frmMain.show();
    const int esito = QApplication::exec();
    return frmMain.AvvioRiuscito() ? esito : 1;
}
