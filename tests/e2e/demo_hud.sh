#!/usr/bin/env bash
# The head-up display: in frame mode (the start) its lines stand at y = 0, 20,
# 40 and 80 to 180 with nothing at 60; after Enter (animation mode, the first
# clip selected) at y = 0 to 120 and nothing below.
# Usage: demo_hud.sh <path-to-tamblor>
set -u
TAMBLOR="${1:?usage: demo_hud.sh <path-to-tamblor>}"
source "$(dirname "$0")/lib/demo_session.bash"

start_demo
wait_for_scene
SHOT="$(screenshot frame_mode)"
for y in 0 20 40 80 100 120 140 160 180; do
    hud_line "$SHOT" "$y" || fail "frame mode: no HUD line at y=$y"
done
hud_line "$SHOT" 60 && fail "frame mode: a line at y=60, where the HUD has none"
hud_line "$SHOT" 200 && fail "frame mode: a line below the last HUD line"

xdotool key Return
settle
SHOT="$(screenshot animation_mode)"
for y in 0 20 40 60 80 100 120; do
    hud_line "$SHOT" "$y" || fail "animation mode: no HUD line at y=$y"
done
for y in 140 160 180; do
    hud_line "$SHOT" "$y" && fail "animation mode: a line at y=$y, below the last HUD line"
done
end_demo
echo "demo_hud: frame-mode and animation-mode lines at their positions"
