#!/usr/bin/env bash
# The MSI under Wine's own msiexec, silent as Group Policy runs it: install,
# the installed program answers, the event source is registered and a
# failing sync reports to it, a later version replaces it (one product
# left), the follower is registered at logon with SEGUI=1 only, and
# uninstall leaves nothing in Program Files, the Start menu, the event
# sources or the logon's programs.
# Run by CTest inside scripts/windows-tests, which sets up the Wine prefix.
#
#   msi_test.sh MSI LATER_MSI VERSION
set -euo pipefail

msi=$1 successivo=$2 versione=$3
wine64=/usr/lib/wine/wine64
cartella="$WINEPREFIX/drive_c/Program Files/Velaturo"
# Windows puts the entry of a per-machine install in the common Start menu;
# Wine's msiexec puts it in the installing user's.
menu=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velaturo.lnk"
      "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Velaturo.lnk")
errori=0

fallisce() {
    echo "FAILED: $*" >&2
    errori=1
}

msiexec() { # /i|/x MSI [PROPERTY=VALUE...]
    local windows
    windows=$("$wine64" winepath -w "$2" 2>/dev/null)
    "$wine64" msiexec "$1" "$windows" /qn "${@:3}" </dev/null 2>/dev/null
}

# The follower's entry among the programs run at every logon.
segui_all_accesso() {
    "$wine64" reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Velaturo </dev/null 2>/dev/null |
        tr -d '\r' | grep Velaturo
}

# The products registered for uninstall that are called Velaturo, one
# "version" line each.
registrati() {
    "$wine64" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s </dev/null 2>/dev/null |
        tr -d '\r' | awk '
            /^HKEY/ { nome = ""; versione = "" }
            /DisplayName/ { nome = $NF }
            /DisplayVersion/ { versione = $NF }
            nome == "Velaturo" && versione != "" { print versione; nome = "" }'
}

msiexec /i "$msi" || fallisce "msiexec /i $(basename "$msi") /qn exited $?"
for file in velaturo.exe fbclient.dll firebird.msg; do
    [[ -f $cartella/$file ]] || fallisce "$file not installed in Program Files\\Velaturo"
done
[[ -f ${menu[0]} || -f ${menu[1]} ]] || fallisce "no Start-menu entry"
[[ $(registrati) == "$versione" ]] || fallisce "registered: $(registrati | paste -sd ' ') (expected $versione)"
segui_all_accesso >/dev/null && fallisce "the follower is registered at logon without SEGUI=1: $(segui_all_accesso)"

risposta=$("$wine64" 'C:\Program Files\Velaturo\velaturo.exe' --version </dev/null 2>/dev/null | tr -d '\r') ||
    fallisce "velaturo.exe --version exited $?"
[[ $risposta =~ ^velaturo(\.exe)?\ [0-9]+\.[0-9]+$ ]] || fallisce "velaturo.exe --version said: $risposta"

# The event source: its key, naming the installed program as the message
# file. Wine's event log keeps nothing; it traces the calls, so the report
# is looked for in the trace of the eventlog channel: the source opened by
# name, and the text as an error.
sorgente='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Velaturo'
valori_sorgente() {
    "$wine64" reg query "$sorgente" </dev/null 2>/dev/null | tr -d '\r'
}
valori=$(valori_sorgente) || fallisce "no key $sorgente after the install"
grep -Eq 'EventMessageFile +REG_(EXPAND_)?SZ +C:\\Program Files\\Velaturo\\velaturo\.exe$' <<<"$valori" ||
    fallisce "EventMessageFile is not the installed program: $valori"
grep -Eq 'TypesSupported +REG_DWORD +0x7$' <<<"$valori" || fallisce "TypesSupported is not 7: $valori"

traccia=$(WINEDEBUG=+eventlog "$wine64" 'C:\Program Files\Velaturo\velaturo.exe' 'Codice_utente 1 DBpassword Segreta-4Kz' --sync \
    </dev/null 2>&1 | tr -d '\r') && fallisce "a sync with missing parameters exited 0"
grep -q 'RegisterEventSourceW.*L"Velaturo"' <<<"$traccia" || fallisce "the source Velaturo was not opened: $traccia"
grep -q 'err:eventlog:ReportEventW L"Impossibile inizializzare Velaturo:\\r\\nParametri mancanti: dbserver, dbalias, dbuser"' <<<"$traccia" ||
    fallisce "no error event with the failure's text: $traccia"
! grep -q 'Segreta-4Kz' <<<"$traccia" || fallisce "the password is in the event: $traccia"

msiexec /i "$successivo" SEGUI=1 || fallisce "msiexec /i $(basename "$successivo") /qn SEGUI=1 exited $?"
grep -Eq 'REG_SZ +"C:\\Program Files\\Velaturo\\velaturo\.exe" /follow$' <<<"$(segui_all_accesso)" ||
    fallisce "SEGUI=1 did not register velaturo.exe /follow at logon: $(segui_all_accesso)"
successiva=$(basename "$successivo" | sed 's/^velaturo-\(.*\)-x64\.msi$/\1/')
[[ $(registrati) == "$successiva" ]] ||
    fallisce "after the upgrade registered: $(registrati | paste -sd ' ') (expected $successiva only)"
[[ -f $cartella/velaturo.exe ]] || fallisce "the upgrade left no velaturo.exe"

msiexec /x "$successivo" || fallisce "msiexec /x $(basename "$successivo") /qn exited $?"
[[ ! -e $cartella ]] || fallisce "left after uninstall: $(find "$cartella" | paste -sd ' ')"
[[ ! -e ${menu[0]} && ! -e ${menu[1]} ]] || fallisce "the Start-menu entry is left after uninstall"
[[ -z $(registrati) ]] || fallisce "still registered after uninstall: $(registrati | paste -sd ' ')"
valori_sorgente >/dev/null && fallisce "the event source is left after uninstall: $(valori_sorgente)"
segui_all_accesso >/dev/null && fallisce "the follower's logon entry is left after uninstall: $(segui_all_accesso)"

exit "$errori"
