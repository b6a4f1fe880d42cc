// The colour texts as a database row or the registry may hold them: what is
// read as a colour writes back to a text that reads as the same colour.
#include "colours/testo_colore.h"
#include "desktop/windows/testo_registro.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const std::string_view testo(reinterpret_cast<const char *>(dati), dimensione);
    if (const auto colore = HexToColor(testo)) {
        if (HexToColor(TestoEsadecimale(*colore)) != colore)
            __builtin_trap();
    }
    if (const auto registro = TestoRegistroInColore(testo)) {
        if (TestoRegistroInColore(ColoreInTestoRegistro(*registro)) != registro)
            __builtin_trap();
    }
    return 0;
}
