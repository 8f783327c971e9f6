#!/usr/bin/env bash
# Start-up failures end at once with status 255 and say what a user can act
# on: no display; no data folder beside the program; packages that the
# password given cannot decrypt.
# Usage: demo_startup_errors.sh <path-to-tamblor>
set -u
BUILT="${1:?usage: demo_startup_errors.sh <path-to-tamblor>}"
source "$(dirname "$0")/lib/demo_session.bash"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT

# expect_failure WHAT OUTPUT-LINE... (reads the demo's output from $LOG and
# its status from $STATUS): status 255 and every line present, in order.
expect_failure() {
    local what="$1" line at=0 found
    shift
    [ "$STATUS" = 255 ] || fail "$what: status $STATUS, not 255"
    for line in "$@"; do
        found="$(grep -nF -- "$line" "$LOG" | head -n 1 | cut -d: -f1)"
        [ -n "$found" ] && [ "$found" -gt "$at" ] || fail "$what: no line '$line' (in order)"
        at="$found"
    done
}

# run_demo PROGRAM [ENV...]: runs it to its end (bounded), sets STATUS.
run_demo() {
    local program="$1"
    shift
    env "$@" timeout 120 "$program" >"$LOG" 2>&1
    STATUS=$?
}

# Without a display: no invisible loop, an error at once.
run_demo "$BUILT" -u DISPLAY -u WAYLAND_DISPLAY
expect_failure "no display" \
    "Warning: Cannot open the display: no display is available" \
    "Error: Failed to open a 1920x1200 display."

# A copy of the program with no data folder beside it.
mkdir -p "$ROOT/bin"
cp "$BUILT" "$ROOT/bin/"
cp -r "$(dirname "$BUILT")/Scripts" "$ROOT/bin/" 2>/dev/null
run_demo "$ROOT/bin/tamblor"
expect_failure "no data folder" \
    "Orbiton.pak//Mesh.gmf\": the data folder searched is \"$ROOT/bin\"" \
    "Error: Failed to load the character \"zip::Models/Characters/Orbiton.pak//Mesh.gmf\"."

# The packages alone, with a wrong password: the package and the setting are
# named, never the password.
packages_only_copy "$BUILT" "$ROOT/packed"
run_demo "$ROOT/packed/bin/tamblor" TAMBLOR_PAK_PASSWORD=not-the-password
expect_failure "wrong package password" \
    "could not be decrypted: its password (the environment variable TAMBLOR_PAK_PASSWORD) is wrong." \
    "Zip data error"
grep -q "not-the-password" "$LOG" && fail "the password was shown"

rm -f "$LOG"
rm -rf "$SHOTS"
echo "demo_startup_errors: no display, no data folder and a wrong password end with status 255 and their hints"
