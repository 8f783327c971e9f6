#!/usr/bin/env bash
# The demo as a user sees it: within seconds the lit character stands in the
# level with its shadow on the floor and the sky behind; every key of both
# modes makes a visible change; Escape ends the demo with status 0.
# Usage: demo_keys.sh <path-to-tamblor>
set -u
TAMBLOR="${1:?usage: demo_keys.sh <path-to-tamblor>}"
source "$(dirname "$0")/lib/demo_session.bash"

# hold KEY: keeps a key down over two whole frames, so the loop sees it held.
hold() {
    xdotool keydown "$1"
    settle
    xdotool keyup "$1"
}

start_demo
wait_for_scene
START="$(screenshot start)"

check_scene "$START"

# Frame mode: keypad 8 steps forward, keypad 5 back, Up and Down scrub.
xdotool key KP_Up KP_Up KP_Up KP_Up KP_Up && settle
A="$(screenshot frame_plus)"
expect_change "keypad 8: frame counter" "$START" "$A" $HUD
expect_change "keypad 8: pose" "$START" "$A" $CHARACTER
xdotool key KP_Begin && settle
B="$(screenshot frame_minus)"
expect_change "keypad 5: frame counter" "$A" "$B" $HUD
hold Up && settle
C="$(screenshot scrub_up)"
expect_change "Up held: frame counter" "$B" "$C" $HUD
expect_change "Up held: pose" "$B" "$C" $CHARACTER
hold Down && settle
D="$(screenshot scrub_down)"
expect_change "Down held: frame counter" "$C" "$D" $HUD
xdotool key KP_Add && settle
E="$(screenshot speed_up)"
expect_change "keypad +: scrub speed" "$D" "$E" $HUD
xdotool key KP_Subtract && settle
F="$(screenshot speed_down)"
expect_change "keypad -: scrub speed" "$E" "$F" $HUD

# Animation mode: Enter switches, Up and Down change the clip.
xdotool key Return && settle
G="$(screenshot animation_mode)"
expect_change "Enter: mode" "$F" "$G" $HUD
xdotool key Up && settle
H="$(screenshot next_clip)"
expect_change "Up: clip" "$G" "$H" $HUD
xdotool key Down && settle
I="$(screenshot previous_clip)"
expect_change "Down: clip" "$H" "$I" $HUD

# W, A, S and D move the camera.
PREVIOUS="$I"
for key in w a s d; do
    hold "$key" && settle
    NOW="$(screenshot "camera_$key")"
    expect_change "$key: camera" "$PREVIOUS" "$NOW" $SCENE 2000
    PREVIOUS="$NOW"
done

end_demo
echo "demo_keys: lit character, shadow and sky shown; every key changed the picture; Escape ended with status 0"
