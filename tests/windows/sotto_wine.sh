#!/usr/bin/env bash
# How CTest runs a Windows test program under Wine: sotto_wine.sh WINE
# PROGRAM [ARGUMENT]..., in place of WINE PROGRAM [ARGUMENT]..., WINE being
# the toolchain's emulator (wine64).
#
# Now and then Wine hands back a program it never ran: no output at all and
# an exit status at once (seen once in some hundreds of starts while other
# Wine programs start beside it). A test program always writes something
# (GoogleTest's first line comes before any test, and so does its list of
# tests), so such a run is started once more, and that is said on standard
# error. A program that ran, and failed, is never run again.
set -u
wine=$1
shift
cartella=$(mktemp -d "${TMPDIR:-/tmp}/velaturo-sotto-wine.XXXXXX")
figlio=""
trap 'rm -rf "$cartella"' EXIT
trap '[[ -n $figlio ]] && kill "$figlio" 2>/dev/null; exit 143' TERM INT
for tentativo in 1 2; do
    "$wine" "$@" >"$cartella/uscita" 2>"$cartella/errori" &
    figlio=$!
    wait "$figlio"
    esito=$?
    figlio=""
    if [[ -s $cartella/uscita || -s $cartella/errori || $tentativo -eq 2 ]]; then
        cat "$cartella/uscita"
        cat "$cartella/errori" >&2
        exit "$esito"
    fi
    echo "sotto_wine.sh: Wine gave back $1 with status $esito and no output, without running it; starting it once more" >&2
done
