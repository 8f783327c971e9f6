#!/usr/bin/env bash
# The demo opens its 1920x1200 window titled "Tamblor - Animation Demo " and
# Escape ends it with status 0.
# Usage: demo_escape.sh <path-to-tamblor>; runs itself under Xvfb when no
# display is set.
set -u
TAMBLOR="${1:?usage: demo_escape.sh <path-to-tamblor>}"
TITLE='Tamblor - Animation Demo '

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi

export VANTOR_NO_MSGBOX=1 SDL_NO_SIGNAL_HANDLERS=1 ALSOFT_DRIVERS=null
LOG="$(mktemp)"
"$TAMBLOR" >"$LOG" 2>&1 &
PID=$!

fail() {
    echo "FAIL: $*" >&2
    echo "--- demo output:" >&2
    cat "$LOG" >&2
    kill -9 "$PID" 2>/dev/null
    rm -f "$LOG"
    exit 1
}

# Bounded wait for the window (the demo may still be loading its data).
WID=""
for _ in $(seq 1 100); do
    kill -0 "$PID" 2>/dev/null || fail "the demo ended before opening its window"
    WID="$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n 1)"
    [ -n "$WID" ] && break
    sleep 0.2
done
[ -n "$WID" ] || fail "no window titled '$TITLE' within 20 s"

GEOMETRY="$(xwininfo -id "$WID")"
WIDTH="$(sed -n 's/^ *Width: *//p' <<<"$GEOMETRY")"
HEIGHT="$(sed -n 's/^ *Height: *//p' <<<"$GEOMETRY")"
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1200 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1920x1200"

xdotool windowfocus --sync "$WID" || fail "cannot focus the window"
xdotool key Escape

for _ in $(seq 1 50); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "the demo is still running 5 s after Escape"
wait "$PID"
STATUS=$?
[ "$STATUS" = 0 ] || fail "the demo ended with status $STATUS"
rm -f "$LOG"
echo "demo_escape: window 1920x1200, Escape ended the demo with status 0"
