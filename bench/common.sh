# shellcheck shell=bash disable=SC2154
# Shared by the bench/ scripts (sourced, not run): the build to measure, the
# private services, the settings rows, and the summary table.
# Expects $root (the source tree); sets $work, a temporary folder removed on exit.

# shellcheck source=scripts/services.sh
source "$root/scripts/services.sh"

work=$(mktemp -d)
bench_services=()
bench_holder_pid=
bench_cleanup() {
    local service
    if [[ -n $bench_holder_pid ]]; then
        exec {bench_holder_fd}>&-
        wait "$bench_holder_pid" || true
    fi
    for service in "${bench_services[@]}"; do
        "$root/scripts/$service" stop "$work/$service" >/dev/null 2>&1 || true
    done
    rm -rf "$work"
}
trap bench_cleanup EXIT

# The build folder to measure: the one given, else a Release build in
# build-bench/ made (or brought up to date) now. Prints its path.
bench_build() {
    local build=${1:-$root/build-bench}
    if [[ -z ${1:-} ]]; then
        { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
            cmake --build "$build" -j2; } >"$work/build.log" 2>&1 ||
            { tail -n 30 "$work/build.log" >&2; exit 1; }
    fi
    [[ -x $build/velaturo && -x $build/bench/velaturo_bench_misura ]] ||
        { echo "no velaturo and bench programs in $build" >&2; exit 1; }
    printf '%s\n' "$build"
}

# A private Firebird server, a private Xvfb and GSettings' keyfile backend,
# all under $work; exports their settings.
bench_start_services() {
    "$root/scripts/firebird-server" start "$work/firebird-server" >/dev/null
    bench_services+=(firebird-server)
    # shellcheck disable=SC1091
    source "$work/firebird-server/env"
    "$root/scripts/xvfb-server" start "$work/xvfb-server" >/dev/null
    bench_services+=(xvfb-server)
    # shellcheck disable=SC1091
    source "$work/xvfb-server/env"
    # A GNOME session (the yardstick reads GNOME's key), with no session bus:
    # a runtime folder of its own, where no bus listens, and no bus address.
    export DISPLAY GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$work/config XDG_CURRENT_DESKTOP=GNOME
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS
}

# Keeps one attachment to the settings database open until the bench ends,
# as a server in use has. A server with no attachment at all makes one of the
# first logons of a burst wait about a second for the answer to its attach,
# whichever program it is; that second, not the programs, would then decide
# the burst's total time.
bench_hold_attachment() {
    mkfifo "$work/attachment"
    "$root/scripts/firebird-server" sql "$work/firebird-server" <"$work/attachment" >"$work/attachment.out" 2>&1 &
    bench_holder_pid=$!
    exec {bench_holder_fd}>"$work/attachment"
    # The text comes whole only in the server's answer, never in the statement.
    echo "SELECT 'attachment' || ' held' FROM RDB\$DATABASE;" >&"$bench_holder_fd"
    service_wait "the held attachment's first answer" 60 "$bench_holder_pid" "$work/attachment.out" \
        grep -q "attachment held" "$work/attachment.out" || exit 1
}

# The first lines of every bench's report: what was measured, when, on what.
bench_header() { # WHAT
    local commit
    commit=$(git -C "$root" rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
    if ! git -C "$root" diff --quiet HEAD 2>/dev/null; then
        commit+=" with uncommitted changes"
    fi
    echo "$1"
    echo "commit $commit; $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores; $(uptime | sed 's/.*load/load/')"
}

# The GNOME desktop colour in GSettings, as "#rrggbb" in lower case.
bench_desktop_colour() {
    gsettings get org.gnome.desktop.background primary-color | tr -d "'" | tr 'A-F' 'a-f'
}

# Gives user USER the colour COLOUR and the switch SWITCH (rows 2*USER-1, 2*USER).
bench_seed_user() {
    local user=$1 colour=$2 switch=$3
    "$root/scripts/firebird-server" sql "$work/firebird-server" >/dev/null <<SQL
INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES ($((2 * user - 1)), 'ColoreFondoCorvida', '$colour', $user);
INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES ($((2 * user)), 'ColoreFondoAssegnaAutomaticamenteFondoCorvida', '$switch', $user);
COMMIT;
SQL
}

# Prints "median min max q1 q3" of column COLUMN of FILE.
bench_stats() {
    sort -g -k"$1,$1" "$2" | awk -v c="$1" '
        function at(p,   i) { i = int(p); return v[i] + (p - i) * (v[i + 1] - v[i]) }
        { v[NR] = $c }
        END { v[NR + 1] = v[NR]; printf "%.1f %.1f %.1f %.1f %.1f\n", at(1 + (NR - 1) / 2), v[1], v[NR], at(1 + (NR - 1) / 4), at(1 + 3 * (NR - 1) / 4) }'
}

# Prints one line per program from the files PREFIX.PROGRAM (lines of
# "wall_ms cpu_ms rss_kb status", as bench/misura.cpp writes them), with the
# ratios of the medians to those of BASE, which comes first.
bench_table() {
    local prefix=$1 base=$2
    shift 2
    local program
    for program in "$base" "$@"; do
        printf '%s %s %s %s\n' "$program" "$(bench_stats 1 "$prefix.$program")" \
            "$(bench_stats 2 "$prefix.$program" | cut -d' ' -f1)" "$(bench_stats 3 "$prefix.$program" | cut -d' ' -f1)"
    done | awk '
        NR == 1 { bw = $2; bc = $7; br = $8 }
        { rows[NR] = $0 }
        END {
            printf "%-10s %9s %15s %15s %8s %8s %7s %9s %7s\n", "program", "wall ms", "min-max", "IQR", "x wall", "cpu ms", "x cpu", "rss KB", "x rss"
            for (i = 1; i <= NR; i++) {
                split(rows[i], f, " ")
                printf "%-10s %9.1f %7.1f-%-7.1f %7.1f-%-7.1f %8.2f %8.1f %7.2f %9d %7.2f\n", f[1], f[2], f[3], f[4], f[5], f[6],
                    f[2] / bw, f[7], bc ? f[7] / bc : 0, f[8], br ? f[8] / br : 0
            }
        }'
}

# The Windows benches (under Wine). bench_windows_build WINDOWS_BUILD_DIR
# checks the cross build that scripts/windows-tests leaves (package folder,
# yardsticks, the desktop keeper) and prints its path.
bench_windows_build() {
    local windows file
    windows=$(realpath -m "${1:-$root/build-windows/x86_64}")
    for file in pacchetto/velaturo.exe pacchetto/fbclient.dll bench/velaturo_bench_minima_win32.exe \
        bench/velaturo_bench_finestra_win32.exe bench/velaturo_bench_dialogo_win32.exe tests/tieni_desktop.exe; do
        [[ -f $windows/$file ]] ||
            { echo "$windows/$file is missing: build $windows first (scripts/windows-tests)" >&2; exit 1; }
    done
    printf '%s\n' "$windows"
}

# The Linux helpers the Windows benches need (bench/misura.cpp,
# bench/prima_finestra.cpp): from the build folder given, else built alone in
# a Release build in build-bench/. Prints the folder.
bench_helpers_build() {
    local build=${1:-$root/build-bench}
    if [[ -z ${1:-} ]]; then
        { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
            cmake --build "$build" -j2 --target velaturo_bench_misura velaturo_bench_prima_finestra; } \
            >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log" >&2; exit 1; }
    fi
    [[ -x $build/bench/velaturo_bench_misura && -x $build/bench/velaturo_bench_prima_finestra ]] ||
        { echo "no bench/velaturo_bench_misura and bench/velaturo_bench_prima_finestra in $build" >&2; exit 1; }
    printf '%s\n' "$build"
}

# A throw-away Wine prefix in $work with one Wine server and its desktop
# process up for the whole run, as on a desk: both sides pay Wine's start of
# a process alike, never the prefix's or the server's. Sets $wine64. Puts the
# package folder's three files and the yardsticks of WINDOWS_BUILD_DIR
# together in $work/cartella, so that both sides load the same fbclient.dll
# from their own folder. Stops Wine on exit.
bench_wine_start() {
    local windows=$1
    wine64=/usr/lib/wine/wine64
    bench_wineserver=/usr/lib/wine/wineserver64
    export WINEPREFIX=$work/prefisso WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    trap 'bench_wine_stop; bench_cleanup' EXIT
    mkdir "$work/cartella" "$WINEPREFIX"
    cp "$windows"/pacchetto/* "$windows"/bench/velaturo_bench_{minima,finestra,dialogo}_win32.exe "$work/cartella/"
    # The first program creates the prefix; its helper processes inherit the
    # output, so it goes to a file.
    { "$bench_wineserver" -p && "$wine64" "$windows/tests/tieni_desktop.exe"; } </dev/null >"$work/wine.log" 2>&1 ||
        { echo "Wine did not start (exit status $?):" >&2; tail -n 20 "$work/wine.log" >&2; exit 1; }
    "$wine64" "$windows/tests/tieni_desktop.exe" --resta </dev/null >/dev/null 2>&1 &
}
bench_wine_stop() {
    "$bench_wineserver" -k >/dev/null 2>&1 || true
    "$bench_wineserver" -w >/dev/null 2>&1 || true
}

# Sets the registry's desktop colour (text "R G B") in the prefix, then
# lets Wine settle: its server and resident processes go on working for a
# while after `reg` ends, and a run started meanwhile shares the two cores
# with them (without the pause one run in three took about twice its time,
# whichever program it was). Under a heavy load Wine now and then fails to
# start a program, with exit status 1 and no word (about once in a few
# hundred starts here): tried up to three times.
bench_wine_registry_colour() {
    local prova esito
    for prova in 1 2 3; do
        esito=0
        "$wine64" reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d "$1" /f </dev/null \
            >"$work/reg.log" 2>&1 || esito=$?
        ((esito == 0)) && { sleep 0.4; return; }
        echo "wine reg add failed (try $prova, exit status $esito)" >&2
    done
    tail -n 20 "$work/reg.log" >&2
    exit 1
}

# Whether the registry's desktop colour is the text "R G B".
bench_wine_registry_is() {
    "$wine64" reg query 'HKCU\Control Panel\Colors' /v Background </dev/null 2>/dev/null | tr -d '\r' |
        grep -q "REG_SZ[[:space:]]*$1\$"
}

# Prints the CPU time (ms, user + system) spent so far by the Wine server and
# the prefix's resident processes (desktop, services): what a program makes
# them do is part of what it costs. Call bench_wine_residents once they are up.
bench_wine_residents() {
    local pid
    bench_wine_pids=()
    for pid in $(pgrep -u "$(id -u)" .); do
        if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == /usr/lib/wine/* ]] &&
            tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            bench_wine_pids+=("$pid")
        fi
    done
}
bench_wine_cpu() {
    local pid ticks=0 stat campi
    for pid in "${bench_wine_pids[@]}"; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        stat=${stat##*) }
        read -r -a campi <<<"$stat"
        ticks=$((ticks + campi[11] + campi[12]))
    done
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
