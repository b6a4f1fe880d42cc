#include "reports/rapporto.h"

#include <syslog.h>

#include <iostream>
#include <string>

namespace {

// The name the entries carry in the system's log.
constexpr const char *IdentificativoRegistroDiSistema = "velaturo";

// Standard error is a text stream: a plain LF ends a line there.
std::string SenzaRitornoCarrello(std::string_view testo)
{
    std::string righe;
    for (std::size_t pos = 0; pos < testo.size(); ++pos) {
        if (testo[pos] == '\r' && pos + 1 < testo.size() && testo[pos + 1] == '\n')
            continue;
        righe += testo[pos];
    }
    return righe;
}

// One entry in the system's log (the journal where systemd runs), under the
// program's name whatever it was started as, so that `journalctl -t
// velaturo` finds every desk's entries.
void AlRegistroDiSistema(int priorita, const std::string &testo)
{
    openlog(IdentificativoRegistroDiSistema, LOG_PID, LOG_USER);
    syslog(priorita, "%s", testo.c_str());
    closelog();
}

} // namespace

void SegnalaFallimento(std::string_view testo)
{
    const std::string righe = SenzaRitornoCarrello(testo);
    std::cerr << righe << std::endl;
    AlRegistroDiSistema(LOG_ERR, righe);
}

void SegnalaAvviso(std::string_view riga)
{
    const std::string testo = std::string(PrefissoAvvisi) + std::string(riga);
    std::cerr << testo << std::endl;
    AlRegistroDiSistema(LOG_WARNING, testo);
}

bool ScriviRisposta(std::string_view testo)
{
    std::cout << testo << std::flush;
    return static_cast<bool>(std::cout);
}
