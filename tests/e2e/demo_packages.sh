#!/usr/bin/env bash
# The demo finds its character, level and sky in their encrypted packages
# alone: a copy of the program beside a data folder without those folders
# shows the same lit scene, and the character animates.
# Usage: demo_packages.sh <path-to-tamblor>
set -u
BUILT="${1:?usage: demo_packages.sh <path-to-tamblor>}"
source "$(dirname "$0")/lib/demo_session.bash"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
packages_only_copy "$BUILT" "$ROOT"
TAMBLOR="$ROOT/bin/tamblor"

start_demo
wait_for_scene
A="$(screenshot packages_start)"
check_scene "$A"
xdotool key KP_Up KP_Up KP_Up KP_Up KP_Up KP_Up KP_Up KP_Up KP_Up KP_Up
settle
B="$(screenshot packages_frame10)"
expect_change "keypad 8: pose" "$A" "$B" $CHARACTER
end_demo
echo "demo_packages: the scene and the animating character from the packages alone"
