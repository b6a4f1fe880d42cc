// A file of user codes as anything may have written it: a code on a line of
// the file, or a refusal with a message.
#include "parameters/parametri.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const std::string_view contenuto(reinterpret_cast<const char *>(dati), dimensione);
    for (const char *login : {"mrossi", "Maria Bianchi"}) {
        try {
            const TCodiceDalFile trovato = CodiceDalTestoUtenti(contenuto, "utenti", login);
            if (trovato.Riga < 1 || trovato.Riga > dimensione + 1)
                __builtin_trap();
        } catch (const std::runtime_error &) {
        }
    }
    return 0;
}
