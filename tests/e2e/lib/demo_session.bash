# Shared steps of the demo's end-to-end tests: start the demo under Xvfb,
# find its window, send keys, take screenshots, end it with Escape.
# Source it after setting TAMBLOR; it re-executes the caller under Xvfb when
# no display is set.

TITLE='Tamblor - Animation Demo '

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi

export VANTOR_NO_MSGBOX=1 SDL_NO_SIGNAL_HANDLERS=1
# No sound setting: on a machine without a sound card (CI) the demo runs
# silently, as it must for any user.
unset ALSOFT_DRIVERS

# Waits are bounded but generous: they end as soon as what they wait for is
# seen, and a loaded 2-core machine rendering in software is slow.
WINDOW_SECONDS=60 SCENE_SECONDS=240 FRAME_SECONDS=90 ESCAPE_SECONDS=30
LOG="$(mktemp)"
SHOTS="$(mktemp -d)"
PID=""

fail() {
    echo "FAIL: $*" >&2
    echo "--- demo output:" >&2
    cat "$LOG" >&2
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    echo "--- screenshots kept in $SHOTS" >&2
    rm -f "$LOG"
    exit 1
}

# Starts the demo and waits (bounded) for its window; sets PID and WID.
start_demo() {
    "$TAMBLOR" >"$LOG" 2>&1 &
    PID=$!
    WID=""
    for _ in $(seq 1 $((WINDOW_SECONDS * 5))); do
        kill -0 "$PID" 2>/dev/null || fail "the demo ended before opening its window"
        WID="$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n 1)"
        [ -n "$WID" ] && break
        sleep 0.2
    done
    [ -n "$WID" ] || fail "no window titled '$TITLE' within $WINDOW_SECONDS s"
    xdotool windowfocus --sync "$WID" || fail "cannot focus the window"
}

# screenshot NAME: captures the screen into $SHOTS/NAME.png and prints the path.
screenshot() {
    /usr/bin/import -window root "$SHOTS/$1.png" || fail "screenshot failed"
    echo "$SHOTS/$1.png"
}

# brightest FILE X Y W H: the largest channel value (0..1) in a rectangle.
brightest() {
    /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -format '%[fx:maxima]' info:
}

# Sends Escape and checks that the demo ends with status 0 (within the
# frame or two it takes).
end_demo() {
    xdotool windowfocus --sync "$WID" 2>/dev/null
    xdotool key Escape
    for _ in $(seq 1 $((ESCAPE_SECONDS * 10))); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$PID" 2>/dev/null && fail "the demo is still running $ESCAPE_SECONDS s after Escape"
    wait "$PID"
    local status=$?
    [ "$status" = 0 ] || fail "the demo ended with status $status"
    rm -f "$LOG"
    rm -rf "$SHOTS"
}

# changed_pixels A B X Y W H: how many pixels of a rectangle differ by more
# than 8% between two screenshots.
changed_pixels() {
    /usr/bin/compare -metric AE -fuzz 8% -extract "${5}x${6}+${3}+${4}" "$1" "$2" null: 2>&1 |
        sed 's/[^0-9.e+].*//'
}

# expect_change WHAT A B X Y W H [MIN]: fails unless at least MIN (default
# 50) pixels of the rectangle changed.
expect_change() {
    local what="$1" n
    n="$(changed_pixels "$2" "$3" "$4" "$5" "$6" "$7")"
    awk -v n="$n" -v min="${8:-50}" 'BEGIN { exit !(n + 0 >= min + 0) }' ||
        fail "$what: no visible change ($n pixels changed)"
}

# hud_line FILE Y: true when a head-up display line stands at row Y: white
# glyphs on their black backing, which the lit scene never shows together.
hud_line() {
    local range
    range="$(/usr/bin/convert "$1" -crop "400x17+0+${2}" +repage -format '%[fx:minima] %[fx:maxima]' info:)"
    awk -v r="$range" 'BEGIN { split(r, v, " "); exit !(v[1] < 0.03 && v[2] > 0.9) }'
}

# A frame takes a while on a software renderer. next_frame waits until the
# frame-rate line (new digits every frame) changes; settle waits for two, so
# that a whole frame drawn after a key is on the screen.
next_frame() {
    local before now
    before="$(screenshot settle_a)"
    for _ in $(seq 1 $((FRAME_SECONDS * 4))); do
        sleep 0.25
        now="$(screenshot settle_b)"
        [ "$(changed_pixels "$before" "$now" 0 0 300 17)" -gt 0 ] && return 0
    done
    fail "the frame-rate line did not change for $FRAME_SECONDS s"
}
settle() { next_frame && next_frame; }

# Waits (bounded) until the scene with its head-up display replaced the
# loading screen, then for two more frames.
wait_for_scene() {
    for _ in $(seq 1 $((SCENE_SECONDS * 2))); do
        hud_line "$(screenshot waiting)" 0 && { settle; return 0; }
        sleep 0.5
    done
    fail "no head-up display within $SCENE_SECONDS s"
}

# Screen regions (x y w h) at 1920x1200 with the start-up camera.
HUD="0 0 420 200"
CHARACTER="880 220 160 480"
SCENE="420 200 1500 1000"
SHADOW="1120 780 120 80"       # the sun throws the shadow to the right
SHADOW_MIRROR="680 780 120 80" # the same floor on the other side
SKY="860 0 200 40"

# mean FILE X Y W H: the mean brightness (0..1) of a rectangle.
mean() {
    /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -format '%[fx:mean]' info:
}
# check WHAT EXPRESSION: fails unless the awk expression holds.
check() { awk "BEGIN { exit !($2) }" || fail "$1"; }

# check_scene FILE: the sky behind the level, the lit character, its shadow.
check_scene() {
    check "the sky is not drawn behind the level" "$(mean "$1" $SKY) > 0.25"
    check "the character is not lit" "$(mean "$1" $CHARACTER) > 0.12"
    check "no shadow beside the character" \
        "$(mean "$1" $SHADOW) < 0.8 * $(mean "$1" $SHADOW_MIRROR)"
}

# packages_only_copy BUILT ROOT: a copy of the program in ROOT/bin beside a
# data folder whose character, level and sky are in their packages alone.
packages_only_copy() {
    local data
    data="$(dirname "$1")/../data"
    mkdir -p "$2/bin" "$2/data/Models/Characters" "$2/data/Levels"
    cp "$1" "$2/bin/"
    cp -r "$(dirname "$1")/Scripts" "$2/bin/" 2>/dev/null
    cp -r "$data/Shaders" "$data/Images" "$data/Animations.txt" "$data/Textures.pak" "$2/data/"
    cp "$data/Models/Characters/Orbiton.pak" "$2/data/Models/Characters/"
    cp "$data/Levels/TempLevel.pak" "$2/data/Levels/"
}
