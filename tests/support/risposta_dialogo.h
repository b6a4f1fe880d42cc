#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <utility>

// Answers the next modal dialog of type TDialogo: a modal dialog runs its
// own event loop, so a timer finds it there, lets the test look at it, and
// clicks the button that the answer returns. A dialog that never opens
// leaves Visto() false; one that is never answered makes the test run into
// its CTest timeout.
template<typename TDialogo>
class TRispostaDialogo
{
public:
    using TRisposta = std::function<QAbstractButton *(TDialogo &)>;

    explicit TRispostaDialogo(TRisposta risposta) : FRisposta(std::move(risposta))
    {
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Cerca(); });
        FTimer.start(10);
    }
    TRispostaDialogo(const TRispostaDialogo &) = delete;
    TRispostaDialogo &operator=(const TRispostaDialogo &) = delete;

    bool Visto() const { return FVisto; }

private:
    void Cerca()
    {
        auto *dialogo = qobject_cast<TDialogo *>(QApplication::activeModalWidget());
        if (dialogo == nullptr || !dialogo->isVisible())
            return;
        FTimer.stop();
        FVisto = true;
        if (QAbstractButton *pulsante = FRisposta(*dialogo))
            pulsante->click();
    }

    TRisposta FRisposta;
    QTimer FTimer;
    bool FVisto = false;
};
