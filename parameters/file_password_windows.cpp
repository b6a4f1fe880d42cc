#include "parameters/parametri.h"

#include <stdexcept>

// Windows keeps who may read a file in its access list, which this program
// does not check: a password file there could be open to everybody without
// anyone noticing, so it is refused. ISC_PASSWORD works on Windows too.
std::string LeggiFilePassword(const std::filesystem::path &file)
{
    throw std::runtime_error("Il file della password " + file.string()
                             + " non si può usare su Windows: usare ISC_PASSWORD");
}
