// The yardstick for the window's start-up: a bare Qt Widgets dialog of the
// window's size (480 x 246) with one line of text, shown until it is closed.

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
