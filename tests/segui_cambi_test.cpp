// The follower's rules (SeguiCambi) as a table against a change channel of
// the tests' own, which plays a server's life: refusals, losses, a server
// without the trigger, a refused event channel, a flood of changes, a
// restart. Nothing waits: the pauses between tries are recorded, not slept.
// Against the real server: segui_cambi_reale_test.cpp and segui_test.cpp.
#include "cambi/segui_cambi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TMotivo = TAttesaNotifiche::TMotivo;

// How a stretch of the server's life ends, as the desk sees it.
enum class TFine {
    Sessione,            // the session ends
    Persa,               // the channel is lost
    RinnovoFallito,      // a change comes, and renewing after it fails
    SessioneNeiTentativi // the session ends during the last refusal
};

struct TTratto {
    int rifiuti = 0; // tries whose connection is refused, before it opens
    int eventi = 0;  // changes, the next one after each renewal
    int raffica = 0; // changes posted all at once during the read after the registration
    TFine fine = TFine::Sessione;
    bool canaleRifiutato = false;    // the server refuses the event channel
    bool avvisiAllaChiusura = false; // the closed channel notifies a change and a loss once more
};

struct TCaso {
    const char *nome;
    std::vector<TTratto> tratti = {};
    bool senzaTrigger = false;
    int verificheFallite = 0;     // checks of the trigger lost with the connection
    std::set<int> lettureFallite = {}; // the calls to allinea that fail, from 1

    // What the follower does, one letter a call: C connects, V checks the
    // trigger, R registers, a reads (allinea), S has the connections
    // probed, N renews, A drops the channel, X closes it. Spaces for the
    // eye only.
    std::string diario = {};
    std::vector<std::string> righe = {}; // what it reports, in order
    TFineCiclo::TTipo fine = TFineCiclo::TTipo::FineSessione;
    std::string motivo = {};     // for EventiImpossibili
    std::vector<int> tentativi = {}; // the try each pause comes before
};

void PrintTo(const TCaso &caso, std::ostream *os)
{
    *os << caso.nome;
}

const std::string Dove = "Canale di prova";
const std::string Rifiuto = "server non raggiungibile";
const std::string VerificaPersa = "connessione persa durante la verifica";
const std::string Lettura = "lettura non riuscita";

std::string NonRiuscita(const std::string &motivo)
{
    return "connessione per gli avvisi dei cambi di colore non riuscita, nuovi tentativi fino alla fine della "
           "sessione: " + motivo;
}
std::string AncoraNonRiuscita(const std::string &motivo)
{
    return "connessione per gli avvisi dei cambi di colore ancora non riuscita, nuovi tentativi fino alla fine "
           "della sessione: " + motivo;
}
const std::string Interrotta = "connessione per gli avvisi dei cambi di colore interrotta (" + Dove
                               + "), nuovi tentativi fino alla fine della sessione";
const std::string Attivi = "avvisi dei cambi di colore di nuovo attivi (" + Dove + ")";
std::string Impossibili(const std::string &perche)
{
    return "gli avvisi dei cambi di colore non arrivano (" + Dove + "): " + perche;
}

std::string Ripeti(const std::string &testo, int volte)
{
    std::string risultato;
    for (int i = 0; i < volte; ++i)
        risultato += testo;
    return risultato;
}

// The server's life, shared by every channel the follower makes: each
// channel takes the current stretch, and the next stretch begins when a
// channel that saw the stretch's end closes.
class TServerFinto
{
public:
    TServerFinto(const TCaso &caso, TAttesaNotifiche &attesa)
        : FCaso(caso), FAttesa(attesa), FVerificheFallite(caso.verificheFallite)
    {
        Inizia(0);
    }

    const TTratto &Tratto() const { return FCaso.tratti.at(FIndice); }
    void Inizia(std::size_t indice)
    {
        FIndice = indice;
        if (FIndice < FCaso.tratti.size()) {
            FRifiuti = Tratto().rifiuti;
            FEventi = Tratto().eventi;
        }
        FFineVista = false;
        FRinnovoFallisce = false;
    }

    const TCaso &FCaso;
    TAttesaNotifiche &FAttesa;
    std::string Diario;
    int FVerificheFallite;
    std::size_t FIndice = 0;
    int FRifiuti = 0;
    int FEventi = 0;
    bool FFineVista = false;
    bool FRinnovoFallisce = false;
};

class TCanaleFinto final : public TCanaleCambi
{
public:
    explicit TCanaleFinto(TServerFinto &server) : FServer(server) {}
    ~TCanaleFinto() override
    {
        FServer.Diario += 'X';
        if (FAvviso && FServer.FIndice < FServer.FCaso.tratti.size() && FServer.Tratto().avvisiAllaChiusura) {
            FAvviso(TNotifica::Evento);
            FAvviso(TNotifica::ConnessionePersa);
        }
        if (FServer.FFineVista)
            FServer.Inizia(FServer.FIndice + 1);
    }

    std::string Descrizione() const override { return Dove; }

    void Connetti() override
    {
        FServer.Diario += 'C';
        const TTratto &tratto = FServer.Tratto(); // past the script: a failure the table shows
        if (FServer.FRifiuti > 0) {
            if (--FServer.FRifiuti == 0 && tratto.fine == TFine::SessioneNeiTentativi)
                FServer.FAttesa.Notifica(TMotivo::FineSessione);
            throw std::runtime_error(Rifiuto);
        }
    }

    void Verifica() override
    {
        FServer.Diario += 'V';
        if (FServer.FVerificheFallite > 0) {
            --FServer.FVerificheFallite;
            throw TErroreCanale(TErroreCanale::TTipo::DaRiprovare, VerificaPersa);
        }
        if (FServer.FCaso.senzaTrigger)
            throw TErroreCanale(TErroreCanale::TTipo::Impossibile, "manca il trigger");
    }

    void Registra(TAvviso avviso) override
    {
        FServer.Diario += 'R';
        if (FServer.Tratto().canaleRifiutato)
            throw TErroreCanale(TErroreCanale::TTipo::Impossibile, "canale degli eventi rifiutato");
        FAvviso = std::move(avviso);
        for (int i = 0; i < FServer.Tratto().raffica; ++i)
            FAvviso(TNotifica::Evento);
    }

    void Rinnova() override
    {
        FServer.Diario += 'N';
        if (FServer.FRinnovoFallisce)
            throw std::runtime_error("rinnovo non riuscito");
        Consegna();
    }

    void Sorveglia() override
    {
        FServer.Diario += 'S';
        // A flood is taken at the first wait; what follows it comes at the
        // renewal.
        if (FServer.Tratto().raffica == 0)
            Consegna();
    }

    void Abbandona() override { FServer.Diario += 'A'; }

private:
    // What the server sends next: a change, or the stretch's end.
    void Consegna()
    {
        if (FServer.FEventi > 0) {
            --FServer.FEventi;
            FAvviso(TNotifica::Evento);
            return;
        }
        FServer.FFineVista = true;
        switch (FServer.Tratto().fine) {
        case TFine::Sessione: FServer.FAttesa.Notifica(TMotivo::FineSessione); break;
        case TFine::Persa: FAvviso(TNotifica::ConnessionePersa); break;
        case TFine::RinnovoFallito:
            FServer.FRinnovoFallisce = true;
            FAvviso(TNotifica::Evento);
            break;
        case TFine::SessioneNeiTentativi: break;
        }
    }

    TServerFinto &FServer;
    TAvviso FAvviso;
};

const TCaso Casi[] = {
    {.nome = "EachChangeIsReadOnceAfterTheRegistrationAndTheEndDropsTheChannel",
     .tratti = {{.eventi = 3}},
     .diario = "CVRaS NaNaNa AX"},
    {.nome = "ASessionWithNoChangeReadsOnce", .tratti = {{}}, .diario = "CVRaS AX"},
    {.nome = "RefusalsAreTriedAgainWithGrowingTriesAndSaidOnce",
     .tratti = {{.rifiuti = 3}},
     .diario = "CX CX CX CVRaS AX",
     .righe = {NonRiuscita(Rifiuto), Attivi},
     .tentativi = {1, 2, 3}},
    {.nome = "ALostChannelIsSaidOnceAndTheChangesMadeMeanwhileAreRead",
     .tratti = {{.eventi = 2, .fine = TFine::Persa}, {.eventi = 1}},
     .diario = "CVRaS NaNa X CRaS Na AX",
     .righe = {Interrotta, Attivi},
     .tentativi = {1}},
    // Why the tries after a loss fail is said once: a server that refuses
    // the login is named as such, not taken for a network gone.
    {.nome = "ARestartedServerRefusingAWhileIsSaidLostThenWhyOnceThenBack",
     .tratti = {{.fine = TFine::Persa}, {.rifiuti = 2}},
     .diario = "CVRaS X CX CX CRaS AX",
     .righe = {Interrotta, AncoraNonRiuscita(Rifiuto), Attivi},
     .tentativi = {1, 2, 3}},
    {.nome = "EachLossCountsTheTriesFromTheFirstAgain",
     .tratti = {{.fine = TFine::Persa}, {.rifiuti = 1, .fine = TFine::Persa}, {}},
     .diario = "CVRaS X CX CRaS X CRaS AX",
     .righe = {Interrotta, AncoraNonRiuscita(Rifiuto), Attivi, Interrotta, Attivi},
     .tentativi = {1, 2, 1}},
    {.nome = "ARenewalThatFailsIsALostChannelAndItsChangeIsNotRead",
     .tratti = {{.eventi = 1, .fine = TFine::RinnovoFallito}, {}},
     .diario = "CVRaS NaN X CRaS AX",
     .righe = {Interrotta, Attivi},
     .tentativi = {1}},
    {.nome = "NoTriggerIsImpossibleAtOnce",
     .tratti = {{}},
     .senzaTrigger = true,
     .diario = "CVX",
     .fine = TFineCiclo::TTipo::EventiImpossibili,
     .motivo = Impossibili("manca il trigger")},
    {.nome = "ARefusedEventChannelIsImpossibleAtOnce",
     .tratti = {{.canaleRifiutato = true}},
     .diario = "CVRX",
     .fine = TFineCiclo::TTipo::EventiImpossibili,
     .motivo = Impossibili("canale degli eventi rifiutato")},
    {.nome = "AnEventChannelRefusedAfterARestartIsImpossible",
     .tratti = {{.fine = TFine::Persa}, {.rifiuti = 1, .canaleRifiutato = true}},
     .diario = "CVRaS X CX CRX",
     .righe = {Interrotta, AncoraNonRiuscita(Rifiuto)},
     .fine = TFineCiclo::TTipo::EventiImpossibili,
     .motivo = Impossibili("canale degli eventi rifiutato"),
     .tentativi = {1, 2}},
    {.nome = "TheTriggerIsCheckedAgainOnlyWhenTheCheckDidNotAnswer",
     .tratti = {{}},
     .verificheFallite = 1,
     .diario = "CVX CVRaS AX",
     .righe = {NonRiuscita(VerificaPersa), Attivi},
     .tentativi = {1}},
    {.nome = "AFloodDuringTheReadIsReadOnce",
     .tratti = {{.raffica = 1000}},
     .diario = "CVRaS Na AX"},
    {.nome = "AFloodOneChangeAtATimeIsReadAtEachChange",
     .tratti = {{.eventi = 500}},
     .diario = "CVRaS" + Ripeti("Na", 500) + "AX"},
    {.nome = "AReadThatFailsAfterTheRegistrationIsAFailedTry",
     .tratti = {{}},
     .lettureFallite = {1},
     .diario = "CVRaX CRaS AX",
     .righe = {NonRiuscita(Lettura), Attivi},
     .tentativi = {1}},
    {.nome = "AReadThatFailsAtAChangeIsSaidAndFollowingGoesOn",
     .tratti = {{.eventi = 2}},
     .lettureFallite = {2},
     .diario = "CVRaS NaNa AX",
     .righe = {Lettura}},
    {.nome = "TheSessionEndsWhileTheServerIsAway",
     .tratti = {{.rifiuti = 3, .fine = TFine::SessioneNeiTentativi}},
     .diario = "CX CX CX",
     .righe = {NonRiuscita(Rifiuto)},
     .tentativi = {1, 2, 3}},
    {.nome = "WhatAClosedChannelStillNotifiesIsForgotten",
     .tratti = {{.fine = TFine::Persa, .avvisiAllaChiusura = true}, {.eventi = 1}},
     .diario = "CVRaS X CRaS Na AX",
     .righe = {Interrotta, Attivi},
     .tentativi = {1}},
};

class SeguiCambiTest : public testing::TestWithParam<TCaso>
{
};

std::string SenzaSpazi(std::string testo)
{
    testo.erase(std::remove(testo.begin(), testo.end(), ' '), testo.end());
    return testo;
}

TEST_P(SeguiCambiTest, FollowsAsTheRulesSay)
{
    const TCaso &caso = GetParam();
    TAttesaNotifiche attesa;
    TServerFinto server(caso, attesa);
    int canali = 0;
    const TCreaCanale crea = [&]() -> std::unique_ptr<TCanaleCambi> {
        if (++canali > 50)
            throw std::logic_error("più di 50 canali: il ciclo non finisce");
        return std::make_unique<TCanaleFinto>(server);
    };
    int letture = 0;
    const auto allinea = [&] {
        server.Diario += 'a';
        if (caso.lettureFallite.count(++letture) > 0)
            throw std::runtime_error(Lettura);
    };
    std::vector<std::string> righe;
    std::vector<std::chrono::milliseconds> pause;
    constexpr double Caso = 0.25;
    std::vector<std::chrono::milliseconds> intervalli;
    const TPauseTentativi tempi{
        .caso = [] { return Caso; },
        .attendi = [&](std::chrono::milliseconds ritardo) {
            pause.push_back(ritardo);
            return pause.size() > 50 ? TMotivo::FineSessione : attesa.AttendiFineSessione(std::chrono::milliseconds(0));
        },
        .attendiLettura = [&](std::chrono::milliseconds resto) {
            intervalli.push_back(resto);
            return attesa.AttendiFineSessione(std::chrono::milliseconds(0));
        }};

    TFineCiclo fine{};
    ASSERT_NO_THROW(fine = SeguiCambi(crea, allinea, attesa, [&](const std::string &riga) { righe.push_back(riga); },
                                      tempi))
        << "what the follower did: " << server.Diario;

    EXPECT_EQ(server.Diario, SenzaSpazi(caso.diario));
    EXPECT_EQ(righe, caso.righe);
    EXPECT_EQ(fine.tipo, caso.fine);
    EXPECT_EQ(fine.motivo, caso.motivo);
    std::vector<std::chrono::milliseconds> attese;
    for (const int tentativo : caso.tentativi)
        attese.push_back(RitardoRiconnessione(tentativo, Caso));
    EXPECT_EQ(pause, attese) << "the pauses are not those of the tries expected";
    // Changes one after another come faster than a read a second here: each
    // read at a change after the first of a stretch waits out the interval.
    const auto lettureAiCambi = static_cast<std::size_t>(std::count(server.Diario.begin(), server.Diario.end(), 'N'));
    EXPECT_LE(intervalli.size(), lettureAiCambi);
    for (const auto resto : intervalli) {
        EXPECT_GT(resto.count(), 0);
        EXPECT_LE(resto, IntervalloLetture);
    }
    if (caso.nome == std::string("AFloodOneChangeAtATimeIsReadAtEachChange")) {
        EXPECT_EQ(intervalli.size(), lettureAiCambi) << "a flood is read at most once an interval";
    }
}

INSTANTIATE_TEST_SUITE_P(Tabella, SeguiCambiTest, testing::ValuesIn(Casi),
                         [](const testing::TestParamInfo<TCaso> &info) { return std::string(info.param.nome); });

} // namespace
