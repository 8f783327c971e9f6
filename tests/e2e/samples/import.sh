#!/usr/bin/env bash
# sample_import: a red box written here as OBJ with its material file is
# converted on first load, framed in the middle of the window and drawn in
# its material's colour; F12 saves the window as import.png in the working
# folder; Escape ends the program with status 0.
# Usage: import.sh <path-to-sample_import>
set -u
SAMPLE="${1:?usage: import.sh <path-to-sample_import>}"
MODELS="$(mktemp -d)"
trap 'rm -rf "$MODELS"' EXIT
cat >"$MODELS/box.obj" <<'OBJ'
mtllib box.mtl
v -1 0 -1
v 1 0 -1
v 1 2 -1
v -1 2 -1
v -1 0 1
v 1 0 1
v 1 2 1
v -1 2 1
usemtl Red
f 4 3 2 1
f 6 7 8 5
f 2 6 5 1
f 8 7 3 4
f 5 8 4 1
f 3 7 6 2
OBJ
printf 'newmtl Red\nKd 1 0 0\n' >"$MODELS/box.mtl"
# start_demo runs $TAMBLOR without arguments: a launcher adds the model and
# the working folder.
printf '#!/bin/sh\ncd "%s" && exec "%s" box.obj\n' "$MODELS" "$SAMPLE" >"$MODELS/run"
chmod +x "$MODELS/run"
TAMBLOR="$MODELS/run"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: import'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
RED='r > 0.4 && g < 0.15 && b < 0.15'
BOX="$(at 300 250 200 150)"

# Conversion and the first frames take a while: wait (bounded) for the box.
seen=0
for _ in $(seq 1 120); do
    shot="$(screenshot box)"
    [ "$(count "$shot" "$BOX" "$RED")" -gt 20000 ] && { seen=1; break; }
    sleep 1
done
[ "$seen" = 1 ] || fail "no red box in the middle of the window within 120 s"
[ -f "$MODELS/box.gmf" ] || fail "the OBJ file was not converted beside itself"
check "the box does not stand in the middle: red outside it" \
    "$(count "$shot" "$(at 0 0 800 100)" "$RED") == 0"

xdotool key F12
for _ in $(seq 1 $((FRAME_SECONDS * 4))); do
    grep -q '^saved import.png' "$LOG" && break
    sleep 0.25
done
[ -f "$MODELS/import.png" ] || fail "F12 saved no import.png"
check "import.png is not the 800x600 window" \
    "$(/usr/bin/identify -format '%w*%h' "$MODELS/import.png") == 800*600"
check "import.png does not show the red box" \
    "$(count "$MODELS/import.png" "300 250 200 150" "$RED") > 20000"

end_demo
echo "sample_import: the OBJ box was converted, framed and drawn red; F12 saved it; Escape ended it"
