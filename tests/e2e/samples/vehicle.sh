#!/usr/bin/env bash
# sample_vehicle: the car comes to rest on its four tires on the terrain
# beside a blue gate and a yellow chain; held Up drives it away along the
# valley, the camera chasing it, until it rolls to a stop still on its
# tires; Escape ends the program with status 0.
# Usage: vehicle.sh <path-to-sample_vehicle>
set -u
TAMBLOR="${1:?usage: vehicle.sh <path-to-sample_vehicle>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: vehicle'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
RED='r > 0.5 && g < 0.25 && b < 0.25'
BLUE='b > 0.6 && r < 0.35 && g < 0.5'
YELLOW='r > 0.6 && g > 0.5 && b < 0.3'
# Where the camera keeps the car: the middle of the window.
CAR="$(at 250 200 300 300)"

# On its tires: the chassis's centre rides a tire's radius (0.5) plus its
# travel (0.4) above the ground, less what the springs give under the weight;
# at least three tires touch the ground.
on_tires() {
    local lift
    lift="$(field "$1" 2) - $(field "$1" 5)"
    check "the car does not stand on its tires ($1)" \
        "$lift > 0.5 && $lift < 1.2 && $(field "$1" 8) >= 3"
}

start="$(wait_still vehicle)" || exit 1
on_tires "$start"
before="$(screenshot before)"
ground_below car "$before"
check "the car is not in the middle of the window" "$(count "$before" "$CAR" "$RED") > 3000"
check "no gate right of the path" "$(count "$before" "$(at 440 210 160 120)" "$BLUE") > 800"
check "no chain left of the path" "$(count "$before" "$(at 240 180 170 120)" "$YELLOW") > 60"

end="$(after_key Up 4 vehicle)" || exit 1
on_tires "$end"
check "the car did not drive several metres ($start -> $end)" "$(distance "$start" "$end") > 10"

# The camera chased it: the car is where it was in the window, the gate it
# passed is no longer in sight.
after="$(screenshot after)"
ground_below car "$after"
check "the camera lost the car" "$(count "$after" "$CAR" "$RED") > 3000"
check "the gate is still in sight" "$(count "$after" "$WINDOW" "$BLUE") < 30"
expect_change "the drive" "$before" "$after" $WINDOW 2000

end_demo
echo "sample_vehicle: the car drove from ($start) to ($end) on its tires; Escape ended it"
