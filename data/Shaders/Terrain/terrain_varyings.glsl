// What the terrain vertex programs hand to terrain.frag.
varying vec2 terraingrid;     // sample coordinates
varying vec3 worldposition;
varying vec3 worldnormal;
varying float terrainheight;  // above the terrain's base, in world units
