// A parameter file as any editor (or anything else) may have written it:
// read or refused with a message, and what is read is names with values
// that hold no control character but tab, each from a line of the file.
#include "parameters/parametri.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const std::string_view contenuto(reinterpret_cast<const char *>(dati), dimensione);
    try {
        const auto voci = AnalizzaFileParametri(contenuto, "parametri");
        if (!voci)
            return 0;
        for (const TVoceParametro &voce : *voci) {
            if (voce.Nome.empty() || voce.Origine.Riga < 1 || voce.Origine.Riga > dimensione + 1)
                __builtin_trap();
            for (const char c : voce.Valore) {
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    __builtin_trap();
            }
        }
    } catch (const std::runtime_error &) {
    }
    return 0;
}
