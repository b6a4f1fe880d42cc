#include "app/argomenti.h"
#include "app/sincronizza.h"
#include "ui/finestra_main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Hide the password from the process list (where the platform could not
    // do it earlier), then take the parameter text before QApplication
    // strips its own options from argv.
    ProteggiArgomenti(argc, argv);
    const TArgomenti argomenti = LeggiArgomenti(argc, argv);
    if (const auto esito = RispondiOpzioni(argomenti))
        return *esito;

    if (argomenti.Silenzioso)
        return Sincronizza(argc, argv, argomenti.Parametri);

    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velaturo"));

    TFinestraMain finestra(argomenti.Parametri);
    finestra.show();
    const int esito = QApplication::exec();
    return finestra.AvvioRiuscito() ? esito : 1;
}
