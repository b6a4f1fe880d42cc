// The wait for the user's event (SeguiCambi on the settings store's channel)
// against the test server through a relay that stops as a server does: what
// the loop makes of a channel that goes away. Its rules against a channel of
// the tests' own: segui_cambi_test.cpp.
#include "cambi/segui_cambi.h"
#include "parameters/parametri.h"
#include "settings/canale_cambi_firebird.h"
#include "tests/support/attesa.h"
#include "tests/support/inoltro.h"
#include "tests/support/server_firebird.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A server that closes every connection and stops listening: the loop says
// once, with where, that the channel is lost, and reads nothing until it is
// registered again. A read there would fail against the server that has just
// gone, and an open window would show that failure to a user who did
// nothing.
TEST(SeguiCambiRealeTest, AServerThatGoesAwayIsReportedOnceAndNothingIsRead)
{
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    const TParametri letti = AnalizzaParametri("Codice_utente 12 DBServer " + inoltro.Server() + " DBalias "
                                               + server.alias + " DBuser " + server.utente + " DBpassword "
                                               + server.password + " dbtimeout 1");
    TAttesaNotifiche attesa;
    std::atomic<int> letture = 0;
    std::mutex blocco;
    std::vector<std::string> righe;
    std::thread filo([&] {
        SeguiCambi(CanaleCambiFirebird(letti.Connessione, 12), [&] { ++letture; }, attesa,
                   [&](const std::string &riga) {
                       const std::lock_guard chiave(blocco);
                       righe.push_back(riga);
                   });
    });
    const auto riportate = [&] {
        const std::lock_guard chiave(blocco);
        return righe;
    };
    // Registered: the read after the registration, and the one for the
    // counts the server sends at once on a first registration.
    const bool registrato = Attendi([&] { return letture > 0; }, std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int primaDellaFine = letture;

    inoltro.Ferma();
    const bool riportato = Attendi([&] { return !riportate().empty(); }, std::chrono::seconds(30));
    // A read set off by the loss would come at once; the next try comes a
    // second later at the earliest, and finds no server.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int dopo = letture;
    const std::vector<std::string> viste = riportate();
    attesa.Notifica(TAttesaNotifiche::TMotivo::FineSessione);
    filo.join();

    ASSERT_TRUE(registrato) << "no registration within 30 s";
    ASSERT_TRUE(riportato) << "the loss was not reported within 30 s";
    EXPECT_EQ(dopo, primaDellaFine) << "the loss set off a read";
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0], "connessione per gli avvisi dei cambi di colore interrotta (Database " + inoltro.Server() + ":"
                            + server.alias + ", utente " + server.utente
                            + "), nuovi tentativi fino alla fine della sessione");
}

} // namespace
