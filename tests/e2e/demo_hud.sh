#!/usr/bin/env bash
# The head-up display: in frame mode (the start) its lines stand at y = 0, 20,
# 40 and 80 to 180 with nothing at 60; after Enter (animation mode, no clip
# selected) only the frame-rate line is left.
# Usage: demo_hud.sh <path-to-tamblor>
set -u
TAMBLOR="${1:?usage: demo_hud.sh <path-to-tamblor>}"
source "$(dirname "$0")/lib/demo_session.bash"

# Text lines are 17 pixels high; the HUD text fits in the left 400 pixels.
line_lit() { awk -v v="$(brightest "$1" 0 "$2" 400 17)" 'BEGIN { exit !(v > 0.5) }'; }

start_demo
sleep 2
SHOT="$(screenshot frame_mode)"
for y in 0 20 40 80 100 120 140 160 180; do
    line_lit "$SHOT" "$y" || fail "frame mode: no HUD text at y=$y"
done
line_lit "$SHOT" 60 && fail "frame mode: text at y=60, where the HUD has no line"
line_lit "$SHOT" 200 && fail "frame mode: text below the last HUD line"

xdotool key Return
sleep 1
SHOT="$(screenshot animation_mode)"
line_lit "$SHOT" 0 || fail "animation mode: no frame-rate line"
for y in 20 40 80; do
    line_lit "$SHOT" "$y" && fail "animation mode without a clip: text at y=$y"
done
end_demo
echo "demo_hud: frame-mode lines at their positions; Enter leaves only the frame rate"
