// The parameter text as a command line gives it: split into parameters, and
// every byte of every word of a password's value masked, whatever the
// quoting and the blanks around it.
#include "common/testo.h"
#include "command_line/argomenti.h"
#include "parameters/nomi_parametri.h"
#include "parameters/parametri.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool ENome(const std::string &parola)
{
    const auto uguale = [&](const char *nome) { return parola == nome; };
    return std::any_of(NomiParametri.begin(), NomiParametri.end(), uguale)
        || std::any_of(NomiParametriFacoltativi.begin(), NomiParametriFacoltativi.end(), uguale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    // An argument ends at its first NUL.
    std::string testo(reinterpret_cast<const char *>(dati), dimensione);
    testo = testo.substr(0, testo.find('\0'));

    DividiParametri(testo);
    std::size_t fine = 0;
    for (const auto &[inizio, oltre] : PosizioniPassword(testo)) {
        if (inizio < fine || oltre <= inizio || oltre > testo.size())
            __builtin_trap();
        fine = oltre;
    }

    std::string programma = "velaturo";
    std::string mascherato = testo;
    char *argv[] = {programma.data(), mascherato.data(), nullptr};
    NascondiPassword(2, argv);
    if (std::string(argv[1]).size() != testo.size())
        __builtin_trap();

    // The words of the text as the parameters split it: those after a
    // "dbpassword" up to the next name, blank ones apart, are the password's.
    bool password = false;
    for (const TVoceTesto &voce : DividiSuSpaziConPosizioni(testo, " \t")) {
        const std::string parola = MinuscoloAscii(voce.Testo);
        if (ENome(parola)) {
            password = parola == ParametroPassword;
            continue;
        }
        if (!password || TogliSpazi(voce.Testo).empty())
            continue;
        for (std::size_t i = voce.Inizio; i < voce.Fine; ++i) {
            if (mascherato[i] != 'x')
                __builtin_trap();
        }
    }
    return 0;
}
