#!/usr/bin/env bash
# sample_vegetation: over 100,000 plants are planted; the frames draw near
# plants as instanced meshes and far trees as billboards (the statistics the
# sample prints) and the screenshot shows them; held W walks the controller
# on; Escape ends the program with status 0.
# Usage: vegetation.sh <path-to-sample_vegetation>
set -u
TAMBLOR="${1:?usage: vegetation.sh <path-to-sample_vegetation>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: vegetation'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"

start="$(wait_still vegetation)" || exit 1
planted="$(sed -n 's/^planted \([0-9]*\) instances$/\1/p' "$LOG")"
check "too few plants: '${planted:-none}'" "${planted:-0} >= 100000"
# "x y z ground g instances n drawcalls c billboards b quads q"
check "no plants drawn as meshes ($start)" "$(field "$start" 7) > 100"
check "more draw calls than a frame may take ($start)" "$(field "$start" 9) <= 500"
check "no far billboards drawn ($start)" "$(field "$start" 11) > 0 && $(field "$start" 13) > 100"

# Foliage (dark green) near the camera, and the band of the horizon, where
# the far trees stand, is not bare sky.
shot="$(screenshot plants)"
FOLIAGE='g > r + 0.03 && g > b + 0.03 && g < 0.5'
SKY='b > 0.7 && b > r + 0.2'
check "no foliage in the window" "$(count "$shot" "$WINDOW" "$FOLIAGE") > 20000"
check "nothing stands on the horizon" "$(count "$shot" "$(at 0 200 800 100)" "$SKY") < 60000"

end="$(after_key w 4 vegetation)" || exit 1
check "the controller did not walk ($start -> $end)" "$(distance "$start" "$end") > 2"

end_demo
echo "sample_vegetation: $planted plants; near meshes and far billboards drawn ($start); walked to ($end)"
