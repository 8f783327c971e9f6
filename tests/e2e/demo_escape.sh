#!/usr/bin/env bash
# The demo opens its 1920x1200 window titled "Tamblor - Animation Demo " and
# Escape ends it with status 0.
# Usage: demo_escape.sh <path-to-tamblor>
set -u
TAMBLOR="${1:?usage: demo_escape.sh <path-to-tamblor>}"
source "$(dirname "$0")/lib/demo_session.bash"

start_demo
GEOMETRY="$(xwininfo -id "$WID")"
WIDTH="$(sed -n 's/^ *Width: *//p' <<<"$GEOMETRY")"
HEIGHT="$(sed -n 's/^ *Height: *//p' <<<"$GEOMETRY")"
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1200 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1920x1200"
end_demo
echo "demo_escape: window 1920x1200, Escape ended the demo with status 0"
