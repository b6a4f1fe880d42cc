// The reasons of the system's failures, for Win32 error codes: the Italian
// sentence, then the system's own words (in the system's language) in
// brackets.
#include "common/errore_sistema.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

TEST(MotivoErroreSistemaWindowsTest, SaysTheFailuresUsersMeetInItalianThenTheSystemsWords)
{
    struct TCaso {
        DWORD codice;
        std::string frase;
    };
    for (const TCaso &caso : {
             TCaso{ERROR_FILE_NOT_FOUND, "il file o la cartella non esiste"},
             TCaso{ERROR_PATH_NOT_FOUND, "il file o la cartella non esiste"},
             TCaso{336 /* ERROR_DIRECTORY_NOT_SUPPORTED */, "è una cartella, non un file"},
             TCaso{ERROR_ACCESS_DENIED, "permesso negato"},
             TCaso{ERROR_DISK_FULL, "il disco è pieno"},
             TCaso{ERROR_HANDLE_DISK_FULL, "il disco è pieno"},
             TCaso{ERROR_WRITE_PROTECT, "il file system è in sola lettura"},
             TCaso{ERROR_INVALID_PARAMETER, "errore di sistema 87"},
         }) {
        // Wine has no text for some codes: the sentence then stands alone.
        const std::string sistema = TestoErroreSistema(caso.codice);
        EXPECT_EQ(MotivoErroreSistema(caso.codice), sistema.empty() ? caso.frase : caso.frase + " (" + sistema + ")")
            << caso.codice;
    }
    EXPECT_FALSE(TestoErroreSistema(ERROR_ACCESS_DENIED).empty());
}
