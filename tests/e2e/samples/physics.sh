#!/usr/bin/env bash
# sample_physics: the bodies fall, come to rest on the floor (the yellow
# plate through the violet post, which is of a type it never touches), the
# sun throws their shadows, and Escape ends the program with status 0.
# Usage: physics.sh <path-to-sample_physics>
set -u
TAMBLOR="${1:?usage: physics.sh <path-to-sample_physics>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: physics'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
YELLOW='r > 0.7 && g > 0.6 && b < 0.3'
GREEN='g > 0.5 && r < 0.4 && b < 0.4'
BLUE='b > 0.6 && r < 0.4 && g < 0.6'
RED='r > 0.45 && g < 0.2 && b < 0.2'

# The bodies first fall (the window changes), then lie still: two
# screenshots a second apart differ nowhere. Both waits are bounded.
previous="$(screenshot start)"
moved=0 still=0
for i in $(seq 1 120); do
    sleep 1
    now="$(screenshot "t$i")"
    n="$(changed_pixels "$previous" "$now" $WINDOW)"
    if [ "$n" -gt 200 ]; then moved=1 still=0; elif [ "$moved" = 1 ] && [ "$n" -lt 20 ]; then
        still=$((still + 1))
        [ "$still" -ge 2 ] && break
    fi
    previous="$now"
done
[ "$moved" = 1 ] || fail "nothing moved in the window"
[ "$still" -ge 2 ] || fail "the bodies did not come to rest within 120 s"

# Where they rest: on the floor, below where they started.
check "the yellow plate is not on the floor" "$(count "$now" "$(at 380 290 120 50)" "$YELLOW") > 500"
check "the yellow plate stayed up" "$(count "$now" "$(at 0 0 800 285)" "$YELLOW") == 0"
check "the violet post does not stand through the plate" \
    "$(count "$now" "$(at 415 235 40 60)" 'r > 0.45 && b > 0.55 && g < 0.3') > 100"
check "the spheres are not on the floor" "$(count "$now" "$(at 300 340 210 60)" "$GREEN") > 2000"
check "a sphere stayed up" "$(count "$now" "$(at 0 0 800 335)" "$GREEN") == 0"
check "the hull is not on the floor" "$(count "$now" "$(at 470 270 110 115)" "$BLUE") > 1500"
check "the stack is not standing on the floor" \
    "$(count "$now" "$(at 240 330 70 40)" "$RED") > 500"
check "no shadow beside the stack" \
    "$(mean "$now" $(at 222 318 16 16)) < 0.8 * $(mean "$now" $(at 100 460 60 40))"

end_demo
echo "sample_physics: the bodies fell, came to rest on the floor with their shadows; Escape ended it"
