#!/usr/bin/env bash
# sample_audio: the hum plays from the start and Space plays the chime (the
# sample says so), the orange sphere circles in view, and Escape ends the
# program with status 0. OpenAL's wave backend writes what was heard to a
# file, which sox measures: the hum and the chime are in it, and the hum
# moves from one ear to the other as the sphere circles.
# Usage: audio.sh <path-to-sample_audio>
set -u
TAMBLOR="${1:?usage: audio.sh <path-to-sample_audio>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: audio'

CAPTURE="$(mktemp -d)"
trap 'rm -rf "$CAPTURE"' EXIT
MIX="$CAPTURE/mix.wav"
printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\nhrtf = false\n[wave]\nfile = %s\n' \
    "$MIX" >"$CAPTURE/alsoft.conf"
export ALSOFT_CONF="$CAPTURE/alsoft.conf"

# wait_line TEXT COUNT: waits (bounded) until the sample printed COUNT lines
# starting with TEXT.
wait_line() {
    for _ in $(seq 1 $((FRAME_SECONDS * 5))); do
        [ "$(grep -c "^$1" "$LOG")" -ge "$2" ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the sample ended early"
        sleep 0.2
    done
    fail "no $2 lines '$1' within $FRAME_SECONDS s"
}

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
wait_line "Playing hum" 1
wait_line "hum at" 2
shot="$(screenshot sphere)"
check "the orange sphere is not in view" \
    "$(count "$shot" "$WINDOW" 'r > 0.7 && g > 0.3 && g < 0.65 && b < 0.3') > 200"
xdotool key space
wait_line "Playing chime" 1
# A whole turn of the sphere (four seconds of the sample's time) after the chime.
seen="$(grep -c '^hum at' "$LOG")"
wait_line "hum at" $((seen + 5))
end_demo

# rms FILTERS...: sox's RMS amplitude of the mix through the effects given.
rms() { sox "$MIX" -n "$@" stat 2>&1 | sed -n 's/^RMS *amplitude: *//p'; }
[ -s "$MIX" ] || { echo "FAIL: nothing was captured" >&2; exit 1; }
hum="$(rms remix 1,2 sinc 40-250)"
chime="$(rms remix 1,2 sinc 700-1500)"
awk "BEGIN { exit !($hum > 0.01) }" || { echo "FAIL: no hum in the mix ($hum)" >&2; exit 1; }
awk "BEGIN { exit !($chime > 0.002) }" || { echo "FAIL: no chime in the mix ($chime)" >&2; exit 1; }
# Quarter seconds where the hum is mostly on the left, and mostly on the right.
length="$(soxi -D "$MIX")"
left=0 right=0
for start in $(awk -v l="$length" 'BEGIN { for (t = 0; t + 0.25 < l; t += 0.25) print t }'); do
    l="$(rms trim "$start" 0.25 remix 1 sinc 40-250)"
    r="$(rms trim "$start" 0.25 remix 2 sinc 40-250)"
    awk "BEGIN { exit !($l > 2 * $r && $l > 0.005) }" && left=$((left + 1))
    awk "BEGIN { exit !($r > 2 * $l && $r > 0.005) }" && right=$((right + 1))
done
[ "$left" -gt 0 ] && [ "$right" -gt 0 ] ||
    { echo "FAIL: the hum did not move from ear to ear ($left left, $right right)" >&2; exit 1; }
echo "sample_audio: the hum circled from ear to ear, Space played the chime; Escape ended it"
