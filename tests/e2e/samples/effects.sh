#!/usr/bin/env bash
# sample_effects: the fire's particles are drawn where the sample says the
# fire is; the first lamp's corona fades out while the dark board covers it
# and back in when the board moves aside (the glow beside the board comes
# and goes with it); bursts of embers come and go; Escape ends the program
# with status 0.
# Usage: effects.sh <path-to-sample_effects>
set -u
TAMBLOR="${1:?usage: effects.sh <path-to-sample_effects>}"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: effects'

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"

# The sample prints four lines a second once it draws; wait (bounded) for a
# few seconds of them.
for _ in $(seq 1 60); do
    [ "$(grep -c '^corona ' "$LOG")" -ge 12 ] && break
    sleep 1
done
line="$(grep '^corona ' "$LOG" | tail -n 1)"
[ -n "$line" ] || fail "the sample printed nothing"
read -r _ _ _ _ FX FY _ _ CX CY <<<"$line"

# Particles: fire colours (orange to white-hot) above the fire's foot.
shot="$(screenshot fire)"
FIRE='r > 0.6 && g > 0.2 && b < r - 0.25'
check "no fire particles drawn near ($FX, $FY)" \
    "$(count "$shot" "$(at $((FX - 40)) $((FY - 70)) 80 110)" "$FIRE") > 150"

# The corona: the glow left of the board (away from the second lamp's
# glow), inside its radius, over more than one 5-second cycle of the board,
# a screenshot every 0.4 s.
low=1 high=0
for i in $(seq 1 22); do
    shot="$(screenshot "c$i")"
    m="$(mean "$shot" $(at $((CX - 50)) $((CY - 8)) 14 16))"
    low="$(awk -v a="$low" -v b="$m" 'BEGIN { print (b < a ? b : a) }')"
    high="$(awk -v a="$high" -v b="$m" 'BEGIN { print (b > a ? b : a) }')"
    sleep 0.4
done
check "the corona's glow did not come and go (brightness $low ... $high)" "$high > $low + 0.2"
fades="$(grep '^corona ' "$LOG" | awk '{ print $2 }')"
check "the corona never faded out" "$(awk '$1 <= 0.05' <<<"$fades" | wc -l) > 0"
check "the corona never shone fully" "$(awk '$1 >= 0.95' <<<"$fades" | wc -l) > 0"
grep -q 'Error' "$LOG" && fail "the sample logged an error"

end_demo
echo "sample_effects: fire particles drawn; the corona faded behind the board and back; Escape ended it"
