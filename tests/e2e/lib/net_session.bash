# Shared steps of the network samples' end-to-end checks: a free UDP port on
# 127.0.0.1, the headless server and windowed clients started, their output
# waited on (bounded), and each ended with its status checked.
# Source it with SERVER and CLIENT set to the two programs.

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi
export VANTOR_NO_MSGBOX=1 SDL_NO_SIGNAL_HANDLERS=1
# No sound setting: the server must run without a sound device anyway.
unset ALSOFT_DRIVERS

WORK="$(mktemp -d)"
PIDS=()

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/*.log; do
        echo "--- $(basename "$f"):" >&2
        grep -v '^ALSA\|^AL lib' "$f" | tail -n 40 >&2
    done
    for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null; done
    exit 1
}

PORT="$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

start_server() {
    "$SERVER" "$PORT" >"$WORK/server.log" 2>&1 &
    SERVER_PID=$!
    PIDS+=("$SERVER_PID")
    wait_for server "listening on $PORT" 60
}

# start_client NAME: starts a client and waits for its window; sets WID_<NAME>.
start_client() {
    "$CLIENT" "$1" "$PORT" >"$WORK/$1.log" 2>&1 &
    local pid=$! wid=""
    PIDS+=("$pid")
    eval "PID_$1=$pid"
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || fail "client $1 ended before opening its window"
        wid="$(xdotool search --name "^Vantor sample: client $1\$" 2>/dev/null | head -n 1)"
        [ -n "$wid" ] && break
        sleep 0.2
    done
    [ -n "$wid" ] || fail "no window for client $1 within 60 s"
    eval "WID_$1=$wid"
}

# wait_for LOG TEXT SECONDS: waits until the log holds the line TEXT.
wait_for() {
    for _ in $(seq 1 $(($3 * 5))); do
        grep -qxF -- "$2" "$WORK/$1.log" && return 0
        sleep 0.2
    done
    fail "$1 did not print '$2' within $3 s"
}

# crates_moved LOG: waits until the log holds three different crate positions.
crates_moved() {
    for _ in $(seq 1 300); do
        [ "$(grep '^crate at ' "$WORK/$1.log" | sort -u | wc -l)" -ge 3 ] && return 0
        sleep 0.2
    done
    fail "$1 did not see the crate move within 60 s"
}

# end_client NAME: Escape in its window; it must end with status 0.
end_client() {
    local pid wid
    eval "pid=\$PID_$1 wid=\$WID_$1"
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key --window "$wid" Escape
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "client $1 still runs 30 s after Escape"
    wait "$pid" || fail "client $1 ended with status $?"
}

# end_server: SIGTERM; it must end with status 0.
end_server() {
    kill -TERM "$SERVER_PID"
    for _ in $(seq 1 300); do kill -0 "$SERVER_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$SERVER_PID" 2>/dev/null && fail "the server still runs 30 s after SIGTERM"
    wait "$SERVER_PID" || fail "the server ended with status $?"
    grep -qx 'server done' "$WORK/server.log" || fail "the server did not finish its loop"
}

finish() {
    rm -rf "$WORK"
}
