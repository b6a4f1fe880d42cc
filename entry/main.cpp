#include "app/argomenti.h"
#include "app/sincronizza.h"
#include "ui/frmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Take the parameter text before QApplication strips its own options
    // from argv, then hide the password from the process list.
    const TArgomenti argomenti = LeggiArgomenti(argc, argv);
    NascondiPassword(argc, argv);

    if (argomenti.Silenzioso)
        Sincronizza(argc, argv, argomenti.Parametri);

    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velaturo"));

    TfrmMain frmMain(argomenti.Parametri);
    frmMain.show();
    const int esito = QApplication::exec();
    return frmMain.AvvioRiuscito() ? esito : 1;
}
