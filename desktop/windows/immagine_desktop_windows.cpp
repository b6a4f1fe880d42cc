// The picture over the Windows desktop colour: read from the user's
// registry, and turned off through the system so that the desktop redraws.
#include "desktop/windows/immagine_desktop_windows.h"

#include "common/errore_sistema.h"
#include "common/testo.h"

#include <charconv>
#include <stdexcept>
#include <utility>

namespace {

const std::wstring PercorsoDesktop = L"Control Panel\\Desktop";

// The layouts Windows offers, by WallpaperStyle; with style 0,
// TileWallpaper "1" tiles the picture and anything else centres it.
struct TStile {
    int Valore;
    const char *Nome;
    bool Copre;
};
constexpr TStile Stili[] = {
    {2, "allungata", true},
    {6, "adattata", false},
    {10, "riempita", true},
    {22, "estesa su tutti gli schermi", true},
};

// A number written in decimal digits, blanks around it aside.
std::optional<int> Numero(const std::optional<std::wstring> &testo)
{
    const std::string cifre = TogliSpazi(Utf16InUtf8(testo.value_or(L"0")));
    int valore = 0;
    const auto [fine, errore] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), valore);
    if (cifre.empty() || errore != std::errc() || fine != cifre.data() + cifre.size())
        return std::nullopt;
    return valore;
}

TStile StileDi(const std::optional<std::wstring> &stile, const std::optional<std::wstring> &affianca)
{
    const std::optional<int> valore = Numero(stile);
    if (valore == 0) {
        if (affianca && TogliSpazi(Utf16InUtf8(*affianca)) == "1")
            return {0, "affiancata", true};
        return {0, "centrata", false};
    }
    for (const TStile &noto : Stili) {
        if (valore == noto.Valore)
            return noto;
    }
    // A layout this program does not know may leave the colour nowhere.
    return {-1, "disposta in un modo sconosciuto", true};
}

// The values as stored, those that are there.
std::string ValoriDelloStile(const std::optional<std::wstring> &stile, const std::optional<std::wstring> &affianca)
{
    std::string valori;
    for (const auto &[nome, testo] : {std::pair{"WallpaperStyle", &stile}, std::pair{"TileWallpaper", &affianca}}) {
        if (*testo)
            valori += std::string(valori.empty() ? "" : ", ") + nome + ' ' + TestoLeggibile(Utf16InUtf8(**testo));
    }
    return valori.empty() ? "" : " (" + valori + ")";
}

} // namespace

std::optional<TImmagineDesktop> LeggiImmagineDallaChiave(const std::optional<TChiaveRegistro> &chiave)
{
    if (!chiave)
        return std::nullopt;
    const auto file = chiave->LeggiTesto(L"Wallpaper");
    if (!file || file->empty())
        return std::nullopt;
    const auto stile = chiave->LeggiTesto(L"WallpaperStyle");
    const auto affianca = chiave->LeggiTesto(L"TileWallpaper");
    const TStile disposizione = StileDi(stile, affianca);
    return TImmagineDesktop{"Wallpaper '" + TestoLeggibile(Utf16InUtf8(*file), MAX_PATH) + "' ("
                                + chiave->Descrizione() + "), " + disposizione.Nome
                                + ValoriDelloStile(stile, affianca),
                            disposizione.Copre};
}

std::optional<TImmagineDesktop> LeggiImmagineDellaSessione()
{
    return LeggiImmagineDallaChiave(TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoDesktop, KEY_READ));
}

void ProvaRimozioneImmagine()
{
    // A key that is not there is created by the system's own write.
    TChiaveRegistro::ApriSeEsiste(HKEY_CURRENT_USER, PercorsoDesktop, KEY_SET_VALUE,
                                  "in scrittura per togliere l'immagine dal desktop");
}

void TogliImmagineDesktop(TImpostaParametroSistema imposta)
{
    wchar_t nessuna[] = L"";
    if (imposta(SPI_SETDESKWALLPAPER, 0, nessuna, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
        return;
    const DWORD codice = GetLastError();
    throw std::runtime_error(
        "Impossibile togliere l'immagine dal desktop (valore Wallpaper di HKEY_CURRENT_USER\\Control "
        "Panel\\Desktop, SystemParametersInfo SPI_SETDESKWALLPAPER): "
        + (codice == ERROR_SUCCESS ? std::string("il sistema l'ha rifiutato senza dire perché")
                                   : MotivoErroreSistema(codice)));
}
