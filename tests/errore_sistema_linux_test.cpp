// The reasons of the system's failures, for errno's codes. The system's own
// words are those of the C locale, in which the tests run.
#include "common/errore_sistema.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(MotivoErroreSistemaLinuxTest, SaysTheFailuresUsersMeetInItalianThenTheSystemsWords)
{
    struct TCaso {
        int codice;
        std::string motivo;
    };
    for (const TCaso &caso : {
             TCaso{ENOENT, "il file o la cartella non esiste (No such file or directory)"},
             TCaso{ENOTDIR, "il file o la cartella non esiste (Not a directory)"},
             TCaso{EISDIR, "è una cartella, non un file (Is a directory)"},
             TCaso{EACCES, "permesso negato (Permission denied)"},
             TCaso{EPERM, "permesso negato (Operation not permitted)"},
             TCaso{ENOSPC, "il disco è pieno (No space left on device)"},
             TCaso{EDQUOT, "il disco è pieno (Disk quota exceeded)"},
             TCaso{EROFS, "il file system è in sola lettura (Read-only file system)"},
             TCaso{EIO, "errore di lettura o scrittura del disco (Input/output error)"},
             TCaso{EINVAL, "errore di sistema 22 (Invalid argument)"},
         }) {
        EXPECT_EQ(MotivoErroreSistema(static_cast<unsigned long>(caso.codice)), caso.motivo) << caso.codice;
    }
}
