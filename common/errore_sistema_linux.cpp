#include "common/errore_sistema.h"

#include <cerrno>
#include <cstring>

TTipoErroreSistema TipoErroreSistema(unsigned long codice)
{
    switch (static_cast<int>(codice)) {
    case ENOENT:
    case ENOTDIR:
        return TTipoErroreSistema::NonEsiste;
    case EISDIR:
        return TTipoErroreSistema::Cartella;
    case EACCES:
    case EPERM:
        return TTipoErroreSistema::PermessoNegato;
    case ENOSPC:
    case EDQUOT:
        return TTipoErroreSistema::DiscoPieno;
    case EROFS:
        return TTipoErroreSistema::SolaLettura;
    case EIO:
        return TTipoErroreSistema::ErroreDisco;
    default:
        return TTipoErroreSistema::Altro;
    }
}

// strerror() may share its buffer between threads; GNU's strerror_r gives
// back either the buffer or a text of its own.
std::string TestoErroreSistema(unsigned long codice)
{
    char spazio[256] = {};
    const char *testo = strerror_r(static_cast<int>(codice), spazio, sizeof spazio);
    return testo != nullptr ? testo : "";
}
