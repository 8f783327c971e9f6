#!/usr/bin/env bash
# sample_terrain: the character comes to rest on the terrain; held W walks
# it forward several metres, still standing on the ground, the camera
# following it; Escape ends the program with status 0.
# Usage: terrain.sh <path-to-sample_terrain>
set -u
TAMBLOR="${1:?usage: terrain.sh <path-to-sample_terrain>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: terrain'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
MAGENTA='r > 0.5 && b > 0.45 && g < 0.3'
# Where the camera keeps the character: the middle of the window.
CHARACTER="$(at 250 150 300 300)"

# Its feet (the controller's origin) are on the ground; on a slope the
# cylinder's rim can hold them up to a radius (0.4) above it.
on_ground() {
    check "the character does not stand on the ground ($1)" \
        "$(field "$1" 2) - $(field "$1" 5) >= -0.05 && $(field "$1" 2) - $(field "$1" 5) <= 0.4"
}

start="$(wait_still controller)" || exit 1
on_ground "$start"
before="$(screenshot before)"
ground_below character "$before"
check "the character is not in the middle of the window" \
    "$(count "$before" "$CHARACTER" "$MAGENTA") > 1500"

end="$(after_key w 5 controller)" || exit 1
on_ground "$end"
check "the character did not walk several metres ($start -> $end)" "$(distance "$start" "$end") > 5"

# The camera followed: the character is where it was in the window, the
# scene around it is not.
after="$(screenshot after)"
ground_below character "$after"
check "the camera lost the character" "$(count "$after" "$CHARACTER" "$MAGENTA") > 1500"
expect_change "the walk" "$before" "$after" $WINDOW 2000

end_demo
echo "sample_terrain: the character walked from ($start) to ($end) on the ground; Escape ended it"
