# shellcheck shell=bash
# The test services' one way to start a program, wait until it answers, know
# its processes and stop only those. Sourced by firebird-server,
# plasma-server, xfconf-server, xvfb-server and demo; not run on its own.
#
# A service is the set of processes started from one folder DIR. Each carries
# VELATURO_SERVIZIO=DIR in its environment, and so do the helpers they start
# (a session bus's services, which leave the starter's process tree): that
# marker is the one test of ownership. A PID read from a file, reused by
# another program since, is never signalled.
#
# The waits are sized for a cold machine under load (every program's files
# read from disk, the tests of four other builds running): a step that does
# not come within its bound fails naming that step, with the log's last
# lines.

# Seconds a process gets to end after SIGTERM before SIGKILL.
: "${SERVICE_TERM_SECONDS:=5}"

service_program=${service_program:-$(basename "$0")}

service_die() {
    printf '%s: %s\n' "$service_program" "$*" >&2
    exit 1
}

# The marker that the processes started from DIR carry.
service_marker() {
    printf 'VELATURO_SERVIZIO=%s\n' "$1"
}

# True while PID exists and is not a zombie (nobody may reap an orphan).
# Builtins only, no process started: a scan of every process stays quick on a
# loaded machine.
service_alive() {
    local stat
    [[ $1 =~ ^[0-9]+$ ]] || return 1
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# True when PID is alive and carries MARKER: the one test that a process is
# ours. Right after service_launch the process may not have reached exec yet
# and does not carry it; service_alive answers for that moment.
service_is_ours() {
    local pid=$1 marker=$2 IFS=$'\n'
    local -a variables
    service_alive "$pid" || return 1
    mapfile -d '' -t variables 2>/dev/null <"/proc/$pid/environ" || return 1
    [[ $'\n'"${variables[*]}"$'\n' == *$'\n'"$marker"$'\n'* ]]
}

# The live processes that carry MARKER, one PID a line.
service_pids() {
    local marker=$1 entry pid
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [[ $pid == "$$" || $pid == "${BASHPID:-}" ]] && continue
        if service_is_ours "$pid" "$marker"; then printf '%s\n' "$pid"; fi
    done
    return 0
}

# Starts COMMAND with MARKER in its environment, in the background, its
# output to LOG, and writes its PID to PIDFILE. The PID is the program's
# own: env execs it in place.
#   service_launch MARKER PIDFILE LOG COMMAND [ARG]...
service_launch() {
    local marker=$1 pidfile=$2 log=$3
    shift 3
    env "$marker" "$@" </dev/null >>"$log" 2>&1 9<&- &
    printf '%s\n' "$!" >"$pidfile"
}

# The PID kept in PIDFILE, or nothing.
service_pid_of() {
    [[ -f $1 ]] && cat "$1"
    return 0
}

# Runs CHECK [ARG]... every tenth of a second until it succeeds, for up to
# SECONDS. Fails naming STEP when the time runs out, or when PID (unless
# empty) has ended meanwhile; LOG's last lines (unless empty) follow.
#   service_wait STEP SECONDS PID LOG CHECK [ARG]...
service_wait() {
    local step=$1 seconds=$2 pid=$3 log=$4 tenths
    shift 4
    for ((tenths = 0; tenths < seconds * 10; tenths++)); do
        "$@" && return 0
        if [[ -n $pid ]] && ! service_alive "$pid"; then
            "$@" && return 0
            printf '%s: %s did not come: the process %s ended\n' "$service_program" "$step" "$pid" >&2
            service_show_log "$log"
            return 1
        fi
        sleep 0.1
    done
    printf '%s: %s did not come within %s s\n' "$service_program" "$step" "$seconds" >&2
    service_show_log "$log"
    return 1
}

service_show_log() {
    [[ -n $1 && -s $1 ]] || return 0
    printf -- '--- last lines of %s ---\n' "$1" >&2
    tail -n 30 "$1" >&2
}

# Waits up to TENTHS for the PIDs to be gone or no longer ours; true if they are.
service_wait_gone() {
    local marker=$1 tenths=$2 pid left
    shift 2
    while ((tenths-- > 0)); do
        left=
        for pid in "$@"; do
            service_is_ours "$pid" "$marker" && { left=yes; break; }
        done
        [[ -z $left ]] && return 0
        sleep 0.1
    done
    for pid in "$@"; do
        service_is_ours "$pid" "$marker" && return 1
    done
    return 0
}

# Ends each PID given that is ours: SIGTERM, up to SERVICE_TERM_SECONDS, then
# SIGKILL to those still there. Sets service_killed when SIGKILL was needed;
# fails when one survives SIGKILL.
#   service_stop MARKER PID...
service_stop() {
    local marker=$1 pid
    shift
    service_killed=
    [[ $# -gt 0 ]] || return 0
    for pid in "$@"; do
        if service_is_ours "$pid" "$marker"; then kill -TERM "$pid" 2>/dev/null || true; fi
    done
    service_wait_gone "$marker" $((SERVICE_TERM_SECONDS * 10)) "$@" && return 0
    # shellcheck disable=SC2034 # read by the caller
    service_killed=yes
    for pid in "$@"; do
        if service_is_ours "$pid" "$marker"; then kill -KILL "$pid" 2>/dev/null || true; fi
    done
    service_wait_gone "$marker" 100 "$@"
}

# Ends every process that carries MARKER, in rounds, since a session bus may
# start more helpers while the others end. Fails naming those left.
service_stop_all() {
    local marker=$1 pids round
    for round in 1 2 3 4 5; do
        pids=$(service_pids "$marker")
        [[ -z $pids ]] && return 0
        # shellcheck disable=SC2086
        service_stop "$marker" $pids || true
    done
    pids=$(service_pids "$marker")
    [[ -z $pids ]] && return 0
    printf '%s: still running after %s rounds: %s\n' "$service_program" "$round" "${pids//$'\n'/ }" >&2
    return 1
}

# Xvfb, started the one way: it picks a free display itself and names it on a
# descriptor once it accepts clients. Writes DIR/display (":N"),
# DIR/xvfb.pid, DIR/xvfb.log.
#   service_start_xvfb DIR MARKER WIDTHxHEIGHT
service_start_xvfb() {
    local dir=$1 marker=$2 size=$3 number
    rm -f "$dir/display" "$dir/display.fd"
    : >"$dir/xvfb.log"
    # -noreset: without it the server forgets the root window's state when
    # its last client leaves.
    env "$marker" Xvfb -displayfd 8 -screen 0 "${size}x24" -noreset -nolisten tcp \
        8>"$dir/display.fd" </dev/null >>"$dir/xvfb.log" 2>&1 9<&- &
    printf '%s\n' "$!" >"$dir/xvfb.pid"
    service_wait "the X server's display (Xvfb)" 30 "$!" "$dir/xvfb.log" \
        service_display_named "$dir/display.fd" || return 1
    number=$(head -n 1 "$dir/display.fd")
    rm -f "$dir/display.fd"
    printf ':%s\n' "$number" >"$dir/display"
}

# Whether Xvfb has written its display's number and the line's end.
service_display_named() {
    [[ -s $1 && $(wc -l <"$1") -ge 1 ]]
}
