#!/usr/bin/env bash
# sample_import: a red box written here as OBJ with its material file is
# converted on first load, framed in the middle of the window and drawn in
# its material's colour; F12 saves the window as import.png in the working
# folder; Escape ends the program with status 0. Then a strip on two bones
# written here as COLLADA plays its animation: its upper half turns.
# Usage: import.sh <path-to-sample_import>
set -u
SAMPLE="${1:?usage: import.sh <path-to-sample_import>}"
MODELS="$(mktemp -d)"
trap 'rm -rf "$MODELS"' EXIT
cat >"$MODELS/box.obj" <<'OBJ'
mtllib box.mtl
v -1 0 -1
v 1 0 -1
v 1 2 -1
v -1 2 -1
v -1 0 1
v 1 0 1
v 1 2 1
v -1 2 1
usemtl Red
f 4 3 2 1
f 6 7 8 5
f 2 6 5 1
f 8 7 3 4
f 5 8 4 1
f 3 7 6 2
OBJ
printf 'newmtl Red\nKd 1 0 0\n' >"$MODELS/box.mtl"
# start_demo runs $TAMBLOR without arguments: a launcher adds the model and
# the working folder.
launcher() {
    printf '#!/bin/sh\ncd "%s" && exec "%s" %s\n' "$MODELS" "$SAMPLE" "$1" >"$MODELS/run"
    chmod +x "$MODELS/run"
}
launcher box.obj
TAMBLOR="$MODELS/run"
source "$(dirname "$0")/../lib/demo_session.bash"
TITLE='Vantor sample: import'

# wait_for WHAT "X Y W H" EXPRESSION MIN: conversion and the first frames take
# a while; waits (bounded) until more than MIN pixels of the rectangle match
# and sets shot to that screenshot.
wait_for() {
    for _ in $(seq 1 120); do
        shot="$(screenshot "$1")"
        [ "$(count "$shot" "$2" "$3")" -gt "$4" ] && return 0
        sleep 1
    done
    fail "no $1 in the window within 120 s"
}

start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
RED='r > 0.4 && g < 0.15 && b < 0.15'
BOX="$(at 300 250 200 150)"

wait_for box "$BOX" "$RED" 20000
[ -f "$MODELS/box.gmf" ] || fail "the OBJ file was not converted beside itself"
check "the box does not stand in the middle: red outside it" \
    "$(count "$shot" "$(at 0 0 800 100)" "$RED") == 0"

xdotool key F12
for _ in $(seq 1 $((FRAME_SECONDS * 4))); do
    grep -q '^saved import.png' "$LOG" && break
    sleep 0.25
done
[ -f "$MODELS/import.png" ] || fail "F12 saved no import.png"
check "import.png is not the 800x600 window" \
    "$(/usr/bin/identify -format '%w*%h' "$MODELS/import.png") == 800*600"
check "import.png does not show the red box" \
    "$(count "$MODELS/import.png" "300 250 200 150" "$RED") > 20000"

end_demo

# The strip: 0.2 wide and 2 high, its lower half on "Lower", its upper half
# on "Upper", which turns 90 degrees about Z and back over two seconds.
cat >"$MODELS/strip.dae" <<'DAE'
<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
<library_geometries><geometry id="strip" name="strip"><mesh>
<source id="pos"><float_array id="pos-a" count="18">-0.1 0 0 0.1 0 0 -0.1 1 0 0.1 1 0 -0.1 2 0 0.1 2 0</float_array>
<technique_common><accessor source="#pos-a" count="6" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
<vertices id="verts"><input semantic="POSITION" source="#pos"/></vertices>
<triangles count="4"><input semantic="VERTEX" source="#verts" offset="0"/><p>0 1 3 0 3 2 2 3 5 2 5 4</p></triangles>
</mesh></geometry></library_geometries>
<library_controllers><controller id="skin"><skin source="#strip">
<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>
<source id="joints"><Name_array id="joints-a" count="2">Lower Upper</Name_array>
<technique_common><accessor source="#joints-a" count="2" stride="1"><param name="JOINT" type="name"/></accessor></technique_common></source>
<source id="binds"><float_array id="binds-a" count="32">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 -1 0 0 1 0 0 0 0 1</float_array>
<technique_common><accessor source="#binds-a" count="2" stride="16"><param name="TRANSFORM" type="float4x4"/></accessor></technique_common></source>
<source id="weights"><float_array id="weights-a" count="2">1 0.5</float_array>
<technique_common><accessor source="#weights-a" count="2" stride="1"><param name="WEIGHT" type="float"/></accessor></technique_common></source>
<joints><input semantic="JOINT" source="#joints"/><input semantic="INV_BIND_MATRIX" source="#binds"/></joints>
<vertex_weights count="6"><input semantic="JOINT" source="#joints" offset="0"/><input semantic="WEIGHT" source="#weights" offset="1"/>
<vcount>1 1 2 2 1 1</vcount><v>0 0 0 0 0 1 1 1 0 1 1 1 1 0 1 0</v></vertex_weights>
</skin></controller></library_controllers>
<library_animations><animation id="bend">
<source id="time"><float_array id="time-a" count="3">0 1 2</float_array>
<technique_common><accessor source="#time-a" count="3" stride="1"><param name="TIME" type="float"/></accessor></technique_common></source>
<source id="out"><float_array id="out-a" count="48">1 0 0 0 0 1 0 1 0 0 1 0 0 0 0 1 0 -1 0 0 1 0 0 1 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 1 0 0 0 0 1</float_array>
<technique_common><accessor source="#out-a" count="3" stride="16"><param name="TRANSFORM" type="float4x4"/></accessor></technique_common></source>
<source id="interp"><Name_array id="interp-a" count="3">LINEAR LINEAR LINEAR</Name_array>
<technique_common><accessor source="#interp-a" count="3" stride="1"><param name="INTERPOLATION" type="name"/></accessor></technique_common></source>
<sampler id="bend-s"><input semantic="INPUT" source="#time"/><input semantic="OUTPUT" source="#out"/><input semantic="INTERPOLATION" source="#interp"/></sampler>
<channel source="#bend-s" target="Upper/transform"/>
</animation></library_animations>
<library_visual_scenes><visual_scene id="scene">
<node id="Lower" name="Lower" sid="Lower" type="JOINT"><matrix sid="transform">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>
<node id="Upper" name="Upper" sid="Upper" type="JOINT"><matrix sid="transform">1 0 0 0 0 1 0 1 0 0 1 0 0 0 0 1</matrix></node></node>
<node id="Strip" name="Strip"><instance_controller url="#skin"><skeleton>#Lower</skeleton></instance_controller></node>
</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
DAE
launcher strip.dae
LOG="$(mktemp)" SHOTS="$(mktemp -d)"
start_demo
source "$(dirname "$0")/../lib/sample_window.bash"
GREY='r > 0.6 && g > 0.6 && b > 0.6'
wait_for strip "$WINDOW" "$GREY" 1000
grep -q '^animation of 61 frames' "$LOG" || fail "the sample found no animation of 61 frames"
# The lower half stands still in the middle; the upper half moves.
check "the lower half does not stand in the middle" \
    "$(count "$shot" "$(at 385 300 30 100)" "$GREY") > 1000"
sleep 0.5
expect_change "the animation" "$shot" "$(screenshot later)" $WINDOW 300
end_demo
echo "sample_import: the OBJ box was converted, framed and drawn red; F12 saved it; the COLLADA strip bends; Escape ended it"
