#!/usr/bin/env bash
# Runs a command with a /dev of its own, in the private mount namespace that
# `unshare -rm` gives this script: a tmpfs over /dev with the usual devices
# bound in from the real one, so that the command may bind a socket at
# /dev/log without touching the machine's own.
#
#   unshare -rm tests/dev_privato.sh COMMAND [ARGUMENT]...
set -euo pipefail

reale=$(mktemp -d)
mount --rbind /dev "$reale"
mount -t tmpfs -o mode=755 tmpfs /dev
for dispositivo in null zero full random urandom tty; do
    touch "/dev/$dispositivo"
    mount --bind "$reale/$dispositivo" "/dev/$dispositivo"
done
for cartella in pts shm; do
    mkdir "/dev/$cartella"
    [[ -d $reale/$cartella ]] && mount --rbind "$reale/$cartella" "/dev/$cartella"
done
exec "$@"
