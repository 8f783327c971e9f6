# Shared steps of the samples' end-to-end checks. Source it after
# demo_session.bash, once start_demo has found the window: rectangles of the
# 800x600 window where it stands on the screen, pixels counted by colour,
# and the positions a sample prints once a second.

GEOMETRY="$(xwininfo -id "$WID")"
X="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$GEOMETRY")"
Y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$GEOMETRY")"

# Rectangles of the 800x600 window, moved to where the window stands.
at() { echo $(($1 + X)) $(($2 + Y)) $3 $4; }
WINDOW="$(at 0 0 800 600)"

# count FILE "X Y W H" EXPRESSION: pixels of the rectangle for which the
# ImageMagick expression (of r, g, b in 0..1) holds.
count() {
    set -- "$1" $2 "$3"
    /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fx "$6" \
        -format '%[fx:round(mean*w*h)]' info:
}

# positions WHAT: the fields after "WHAT at" of every such line the sample
# printed ("x y z ground g ..."), one line each.
positions() { sed -n "s/^$1 at //p" "$LOG"; }

# wait_still WHAT: waits (bounded) until the sample printed two new
# positions (a second or more apart) that lie within 5 cm of each other;
# prints the last one.
wait_still() {
    local seen last
    seen="$(positions "$1" | wc -l)"
    for _ in $(seq 1 120); do
        sleep 1
        [ "$(positions "$1" | wc -l)" -ge $((seen + 2)) ] || continue
        last="$(positions "$1" | tail -n 2)"
        if awk 'NR == 1 { x = $1; y = $2; z = $3 }
                NR == 2 { exit !((x - $1)^2 + (y - $2)^2 + (z - $3)^2 < 0.05^2) }' <<<"$last"; then
            tail -n 1 <<<"$last"
            return 0
        fi
    done
    fail "the $1 did not come to rest within 120 s (last: '$(positions "$1" | tail -n 1)')"
}

# field POSITION N: the Nth number of a printed position (1 x, 2 y, 3 z,
# 5 the ground's height).
field() { awk -v n="$2" '{ print $n }' <<<"$1"; }

# distance A B: how far apart two printed positions lie across the ground.
distance() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, " "); split(b, q, " ")
        print sqrt((p[1] - q[1])^2 + (p[3] - q[3])^2) }'
}

# after_key KEY SECONDS WHAT: holds a key down in the window for a while,
# then waits until the WHAT is still again; prints its position.
after_key() {
    xdotool windowfocus --sync "$WID" || fail "cannot focus the window"
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
    wait_still "$3"
}

# ground_below WHAT FILE: the window's lowest quarter shows the terrain
# (grass, earth, the path), not the clear colour or the sky.
GROUND='(g > b && g > 0.25) || (r > b + 0.05 && g > b)'
ground_below() {
    check "no terrain drawn below the $1 in $(basename "$2")" \
        "$(count "$2" "$(at 0 450 800 150)" "$GROUND") > 90000"
}
