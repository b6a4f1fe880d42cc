#pragma once

#include <QColor>
#include <QWidget>

// The window's colour swatch: a rectangle filled with a colour and outlined
// in the system's window-frame colour. An invalid colour is "no colour":
// the button face crossed by a diagonal.
class TRiquadroColore : public QWidget
{
    Q_OBJECT
public:
    explicit TRiquadroColore(QWidget *parent = nullptr);

    QColor Riempimento() const { return FRiempimento; }
    void ImpostaRiempimento(const QColor &colore);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor FRiempimento = Qt::white;
};
