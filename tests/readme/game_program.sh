#!/usr/bin/env bash
# The README's game program, as a new user would take it: its CMakeLists.txt
# and main.cpp are cut from the text of "Using the engine in a game", built
# as a project of their own against this build's package, and run in an
# empty folder. Its screenshot must show a cube lit by the sun.
# Usage: game_program.sh <README.md> <engine-build-dir> <cmake-generator> [compiler-launcher]
set -u
README="${1:?usage: game_program.sh <README.md> <engine-build-dir> <generator> [launcher]}"
ENGINE_BUILD="${2:?}"
GENERATOR="${3:?}"
LAUNCHER="${4:-}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi

ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# section_block LANGUAGE: the first fenced block of that language in the section.
section_block() {
    awk -v lang="$1" '
        /^## / { inside = ($0 == "## Using the engine in a game") }
        inside && !done && $0 == "```" lang { copying = 1; next }
        copying && $0 == "```" { copying = 0; done = 1 }
        copying { print }
    ' "$README"
}

mkdir -p "$ROOT/game" "$ROOT/run"
section_block cmake >"$ROOT/game/CMakeLists.txt"
section_block cpp >"$ROOT/game/main.cpp"
[ -s "$ROOT/game/CMakeLists.txt" ] || fail "no cmake block in the README's section"
[ -s "$ROOT/game/main.cpp" ] || fail "no cpp block in the README's section"

configure=(cmake -S "$ROOT/game" -B "$ROOT/build" -G "$GENERATOR"
    -DCMAKE_PREFIX_PATH="$ENGINE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ -n "$LAUNCHER" ] && configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$LAUNCHER")
"${configure[@]}" >"$ROOT/configure.log" 2>&1 || { cat "$ROOT/configure.log"; fail "configure"; }
cmake --build "$ROOT/build" >"$ROOT/build.log" 2>&1 || { cat "$ROOT/build.log"; fail "build"; }
grep -q "warning" "$ROOT/build.log" && { cat "$ROOT/build.log"; fail "warnings"; }

# An empty folder: the engine's shaders and start scripts come from the
# library alone.
program="$(find "$ROOT/build" -maxdepth 1 -type f -executable | head -n 1)"
[ -n "$program" ] || fail "no program built"
(cd "$ROOT/run" && VANTOR_NO_MSGBOX=1 timeout 120 "$program") >"$ROOT/run.log" 2>&1
status=$?
[ "$status" = 0 ] || { cat "$ROOT/run.log"; fail "the program ended with status $status"; }
grep -qx "Script host ready: Lua 5.1" "$ROOT/run.log" || fail "the engine's start script did not run"
shot="$ROOT/run/cube.png"
[ -s "$shot" ] || fail "no screenshot cube.png"

# grey FILE X Y: the pixel as "r g b" (0..255).
pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}
read -r W H < <(/usr/bin/convert "$shot" -format "%w %h" info:)
read -r br bg bb < <(pixel "$shot" 1 1)
read -r cr cg cb < <(pixel "$shot" $((W / 2)) $((H / 2)))
# The centre is the cube: far from the background, and brighter than the
# ambient light alone makes a white surface (0.2, about 51).
distance=$(((cr - br) ** 2 + (cg - bg) ** 2 + (cb - bb) ** 2))
[ "$distance" -gt 900 ] || fail "the centre ($cr $cg $cb) shows the background ($br $bg $bb)"
[ "$cr" -gt 80 ] || fail "the centre ($cr $cg $cb) is not lit"
# Flat faces at different angles to the sun: at least three shades, each
# covering 1% of the picture, besides the background.
faces=$(/usr/bin/convert "$shot" -depth 8 -format %c histogram:info:- |
    awk -v min=$((W * H / 100)) -v bgc="($br,$bg,$bb)" '
        { count = $1 + 0; colour = $2; gsub(/ /, "", colour) }
        count >= min && colour != bgc { n++ }
        END { print n + 0 }')
[ "$faces" -ge 3 ] || fail "$faces lit faces seen, not 3 (screenshot: $(cp "$shot" /tmp/readme_cube.png && echo /tmp/readme_cube.png))"
echo "game_program: the README's program built out of tree and drew a lit cube ($faces shades, centre $cr $cg $cb)"
