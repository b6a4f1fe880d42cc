#include "sessione/istanza_unica.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

class TMutex : public TIstanzaUnica
{
public:
    explicit TMutex(HANDLE mutex) : FMutex(mutex) {}
    ~TMutex() override { CloseHandle(FMutex); }
    TMutex(const TMutex &) = delete;
    TMutex &operator=(const TMutex &) = delete;

private:
    HANDLE FMutex;
};

} // namespace

// "Local\" is the namespace of the logon session: another user, or the same
// user on another terminal server session, has a follower of its own.
std::unique_ptr<TIstanzaUnica> PrendiIstanzaUnica()
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Velaturo-follow");
    const DWORD errore = GetLastError();
    if (mutex == nullptr)
        throw std::runtime_error("impossibile creare il mutex dell'istanza (errore "
                                 + std::to_string(errore) + ")");
    auto istanza = std::make_unique<TMutex>(mutex);
    if (errore == ERROR_ALREADY_EXISTS)
        return nullptr;
    return istanza;
}
