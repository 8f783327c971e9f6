#!/usr/bin/env bash
# sample_scene: the progress bar's fractions rise to 1 while the scene
# loads; the scene's models and trees are there and the terrain fills the
# lower part of the view; held W flies the camera forward, the mouse turns
# it; Escape ends the program with status 0.
# Usage: scene.sh <path-to-sample_scene>
set -u
TAMBLOR="${1:?usage: scene.sh <path-to-sample_scene>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: scene'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"

for _ in $(seq 1 $((SCENE_SECONDS * 2))); do
    grep -q '^scene loaded:' "$LOG" && break
    sleep 0.5
done
loaded="$(grep '^scene loaded:' "$LOG")" || fail "the scene did not load within $SCENE_SECONDS s"
check "the progress did not rise to 1 in steps" \
    "$(grep -c '^loading ' "$LOG") >= 5 && $(grep '^loading ' "$LOG" | tail -n 1 | cut -d' ' -f2) == 1"
grep '^loading ' "$LOG" | cut -d' ' -f2 | sort -c -n || fail "the progress fell"
models="$(sed -n 's/^scene loaded: \([0-9]*\) models.*/\1/p' <<<"$loaded")"
trees="$(sed -n 's/.* \([0-9]*\) trees.*/\1/p' <<<"$loaded")"
check "not every model of the scene was loaded ($loaded)" "$models == 19"
check "too few trees were planted ($loaded)" "$trees > 100"

start="$(wait_still camera)" || exit 1
before="$(screenshot before)"
ground_below camera "$before"

end="$(after_key w 3 camera)" || exit 1
check "the camera did not fly forward ($start -> $end)" "$(distance "$start" "$end") > 5"
after="$(screenshot after)"
expect_change "the flight" "$before" "$after" $WINDOW 2000

yaw="$(field "$end" 7)"
xdotool mousemove --window "$WID" 600 300
turned="$(wait_still camera)" || exit 1
check "the mouse did not turn the camera (yaw $yaw -> $(field "$turned" 7))" \
    "($(field "$turned" 7) - $yaw)^2 > 25"

end_demo
echo "sample_scene: $loaded; the camera flew from ($start) to ($end) and turned"
