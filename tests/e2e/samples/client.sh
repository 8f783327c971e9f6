#!/usr/bin/env bash
# sample_client: against a headless sample server on 127.0.0.1, the window
# shows the orange crates moving and the chat lines; Escape ends it with 0.
# Usage: client.sh <path-to-sample_client> (sample_server beside it)
set -u
CLIENT="${1:?usage: client.sh <path-to-sample_client>}"
SERVER="$(dirname "$CLIENT")/sample_server"
source "$(dirname "$0")/../lib/net_session.bash"

start_server
start_client Ann
wait_for Ann "chat Ann: hello from Ann" 60
crates_moved Ann
eval "WID=\$WID_Ann"
GEOMETRY="$(xwininfo -id "$WID")"
X="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$GEOMETRY")"
Y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$GEOMETRY")"
# pixels WHAT X Y W H EXPRESSION: how many pixels of the window's rectangle match.
pixels() {
    /usr/bin/convert "$WORK/$1.png" -crop "${4}x${5}+$(($2 + X))+$(($3 + Y))" +repage -fx "$6" \
        -format '%[fx:round(mean*w*h)]' info:
}
ORANGE='r > 0.5 && g > 0.2 && g < 0.7 && b < 0.3'
seen=0
for i in $(seq 1 60); do
    /usr/bin/import -window root "$WORK/shot$i.png" || fail "screenshot failed"
    cp "$WORK/shot$i.png" "$WORK/now.png"
    [ "$(pixels now 0 100 800 500 "$ORANGE")" -gt 100 ] && { seen=$i; break; }
    sleep 1
done
[ "$seen" -gt 0 ] || fail "no orange crate in the window within 60 s"
# The chat lines: white glyphs in the top left corner.
[ "$(pixels now 0 0 300 60 'r > 0.9 && g > 0.9 && b > 0.9')" -gt 30 ] || fail "no chat text drawn"
# The crates move on the screen.
moved=0
for i in $(seq 1 30); do
    sleep 1
    /usr/bin/import -window root "$WORK/later.png"
    n="$(/usr/bin/compare -metric AE -fuzz 8% -extract "800x500+$X+$((Y + 100))" \
        "$WORK/now.png" "$WORK/later.png" null: 2>&1 | sed 's/[^0-9.e+].*//')"
    awk -v n="$n" 'BEGIN { exit !(n + 0 > 100) }' && { moved=1; break; }
done
[ "$moved" = 1 ] || fail "the crates did not move in the window"
end_client Ann
end_server
finish
echo "sample_client: the window showed the crates moving and the chat; Escape ended it"
