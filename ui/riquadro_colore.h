#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle outlined in the palette's text colour (the frame colour
// of the system's windows): the
// window's colour swatch.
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
