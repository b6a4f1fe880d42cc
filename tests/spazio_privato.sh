#!/usr/bin/env bash
# Runs a command with a /dev and an /etc of its own, in the private mount
# namespace that `unshare -rm` gives this script, so that the command may
# bind a socket at /dev/log and write the site's files under /etc without
# touching the machine's own: a tmpfs over /dev with the usual devices bound
# in from the real one, and an overlay over /etc whose changes stay in a
# temporary folder.
#
#   unshare -rm tests/spazio_privato.sh COMMAND [ARGUMENT]...
set -euo pipefail

cartella=$(mktemp -d)
mkdir "$cartella/dev" "$cartella/etc" "$cartella/lavoro"
mount --rbind /dev "$cartella/dev"
mount -t tmpfs -o mode=755 tmpfs /dev
for dispositivo in null zero full random urandom tty; do
    touch "/dev/$dispositivo"
    mount --bind "$cartella/dev/$dispositivo" "/dev/$dispositivo"
done
for sotto in pts shm; do
    mkdir "/dev/$sotto"
    [[ -d $cartella/dev/$sotto ]] && mount --rbind "$cartella/dev/$sotto" "/dev/$sotto"
done
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$cartella/etc,workdir=$cartella/lavoro" /etc

# The namespace and its mounts end with the command; the folder is the
# machine's and is removed after it, /dev's copy only once it is detached
# (rmdir, never a recursive removal, there).
"$@" && esito=0 || esito=$?
umount /etc
umount -l "$cartella/dev"
rmdir "$cartella/dev"
rm -rf "$cartella/etc" "$cartella/lavoro"
rmdir "$cartella"
exit "$esito"
