// The bare toolkit beside the window's fair yardstick (bench/finestra_minima.cpp):
// a Qt Widgets dialog of the window's size (480 x 246) with one line of text,
// no connection and no reads, shown until it is closed. What Qt costs before
// any of the window's work.

#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication applicazione(argc, argv);
    QDialog dialogo;
    dialogo.setFixedSize(480, 246);
    QLabel testo(QStringLiteral("Velaturo"), &dialogo);
    testo.move(16, 16);
    dialogo.show();
    return QApplication::exec();
}
