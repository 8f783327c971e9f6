// Terrain in the G-buffer. Layer 0 is the ground; layers 1 to 4 cover it
// by their weights in the alpha map (red, green, blue, alpha; unit 13) where
// slope and height meet their constraints (min slope, max slope, min height,
// max height). A layer's colour is layercolor times its texture when it has
// one; a bump map bends the normal the same way. Fitted layers (VX_BLENDn)
// stretch their texture once over the whole terrain.
include "abstract::gbuffer.glsl"
include "abstract::terrain_varyings.glsl"
include "abstract::terrain_holes.glsl"

uniform float terrainresolution;
uniform float layerscale[5];
uniform vec2 layerrotation[5];
uniform vec4 layerconstraints[5];
uniform vec4 layercolor[5];
uniform float layerblend[5];
uniform sampler2D texture13;
#ifdef VX_BASETEXTURE
uniform sampler2D VX_BASETEXTURE;
#endif
#ifdef VX_LAYER0
uniform sampler2D VX_LAYER0;
#endif
#ifdef VX_BUMPMAP0
uniform sampler2D VX_BUMPMAP0;
#endif
#ifdef VX_LAYER1
uniform sampler2D VX_LAYER1;
#endif
#ifdef VX_BUMPMAP1
uniform sampler2D VX_BUMPMAP1;
#endif
#ifdef VX_LAYER2
uniform sampler2D VX_LAYER2;
#endif
#ifdef VX_BUMPMAP2
uniform sampler2D VX_BUMPMAP2;
#endif
#ifdef VX_LAYER3
uniform sampler2D VX_LAYER3;
#endif
#ifdef VX_BUMPMAP3
uniform sampler2D VX_BUMPMAP3;
#endif
#ifdef VX_LAYER4
uniform sampler2D VX_LAYER4;
#endif
#ifdef VX_BUMPMAP4
uniform sampler2D VX_BUMPMAP4;
#endif
#ifdef VX_LAYER0_VERTICAL
#define LAYER0_VERTICAL true
#else
#define LAYER0_VERTICAL false
#endif
#ifdef VX_BLEND0
#define LAYER0_FIT true
#else
#define LAYER0_FIT false
#endif
#ifdef VX_LAYER1_VERTICAL
#define LAYER1_VERTICAL true
#else
#define LAYER1_VERTICAL false
#endif
#ifdef VX_BLEND1
#define LAYER1_FIT true
#else
#define LAYER1_FIT false
#endif
#ifdef VX_LAYER2_VERTICAL
#define LAYER2_VERTICAL true
#else
#define LAYER2_VERTICAL false
#endif
#ifdef VX_BLEND2
#define LAYER2_FIT true
#else
#define LAYER2_FIT false
#endif
#ifdef VX_LAYER3_VERTICAL
#define LAYER3_VERTICAL true
#else
#define LAYER3_VERTICAL false
#endif
#ifdef VX_BLEND3
#define LAYER3_FIT true
#else
#define LAYER3_FIT false
#endif
#ifdef VX_LAYER4_VERTICAL
#define LAYER4_VERTICAL true
#else
#define LAYER4_VERTICAL false
#endif
#ifdef VX_BLEND4
#define LAYER4_FIT true
#else
#define LAYER4_FIT false
#endif

// Where layer i reads its texture: the world's x and z or, with vertical
// mapping, the side plane the surface faces most, turned and scaled.
vec2 LayerUV(int i, bool vertical, bool fit) {
    if (fit) return (terraingrid + 0.5) / terrainresolution;
    vec3 p = worldposition;
    vec2 q = p.xz;
    vec3 a = abs(normalize(worldnormal));
    if (vertical && a.y < max(a.x, a.z)) q = a.x > a.z ? p.zy : p.xy;
    vec2 r = layerrotation[i];
    return mat2(r.x, r.y, -r.y, r.x) * q / layerscale[i];
}

// The normal bent by a tangent-space bump map; the tangent follows x and
// the binormal z over the ground.
vec3 Bumped(sampler2D map, vec2 uv, vec3 n) {
    vec3 t = texture2D(map, uv).xyz * 2.0 - 1.0;
    vec3 tangent = normalize(vec3(1.0, 0.0, 0.0) - n * n.x);
    vec3 binormal = normalize(vec3(0.0, 0.0, 1.0) - n * n.z);
    return normalize(tangent * t.x + binormal * t.y + n * t.z);
}

// Layer i's cover: its alpha weight where the slope (degrees) and the height
// lie within its constraints, fading over one unit past them.
float Weight(int i, float alpha, float slope) {
    vec4 c = layerconstraints[i];
    float s = smoothstep(c.x - 1.0, c.x, slope) * (1.0 - smoothstep(c.y, c.y + 1.0, slope));
    float h = smoothstep(c.z - 1.0, c.z, terrainheight) *
              (1.0 - smoothstep(c.w, c.w + 1.0, terrainheight));
    return clamp(alpha * layerblend[i] * s * h, 0.0, 1.0);
}

void main() {
    DiscardHiddenTile(terraingrid, terrainresolution);
    vec3 n = normalize(worldnormal);
    float slope = degrees(acos(clamp(n.y, -1.0, 1.0)));
    vec4 weights = texture2D(texture13, (terraingrid + 0.5) / terrainresolution);
    vec2 uv;
    vec4 color = layercolor[0];
    vec3 normal = n;
#ifdef VX_LAYER0
    uv = LayerUV(0, LAYER0_VERTICAL, LAYER0_FIT);
    color *= texture2D(VX_LAYER0, uv);
#ifdef VX_BUMPMAP0
    normal = Bumped(VX_BUMPMAP0, uv, n);
#endif
#endif
    vec4 c;
    vec3 b;
    float w;
    c = layercolor[1];
    b = n;
#ifdef VX_LAYER1
    uv = LayerUV(1, LAYER1_VERTICAL, LAYER1_FIT);
    c *= texture2D(VX_LAYER1, uv);
#ifdef VX_BUMPMAP1
    b = Bumped(VX_BUMPMAP1, uv, n);
#endif
#endif
    w = Weight(1, weights.r, slope);
    color = mix(color, c, w);
    normal = mix(normal, b, w);
    c = layercolor[2];
    b = n;
#ifdef VX_LAYER2
    uv = LayerUV(2, LAYER2_VERTICAL, LAYER2_FIT);
    c *= texture2D(VX_LAYER2, uv);
#ifdef VX_BUMPMAP2
    b = Bumped(VX_BUMPMAP2, uv, n);
#endif
#endif
    w = Weight(2, weights.g, slope);
    color = mix(color, c, w);
    normal = mix(normal, b, w);
    c = layercolor[3];
    b = n;
#ifdef VX_LAYER3
    uv = LayerUV(3, LAYER3_VERTICAL, LAYER3_FIT);
    c *= texture2D(VX_LAYER3, uv);
#ifdef VX_BUMPMAP3
    b = Bumped(VX_BUMPMAP3, uv, n);
#endif
#endif
    w = Weight(3, weights.b, slope);
    color = mix(color, c, w);
    normal = mix(normal, b, w);
    c = layercolor[4];
    b = n;
#ifdef VX_LAYER4
    uv = LayerUV(4, LAYER4_VERTICAL, LAYER4_FIT);
    c *= texture2D(VX_LAYER4, uv);
#ifdef VX_BUMPMAP4
    b = Bumped(VX_BUMPMAP4, uv, n);
#endif
#endif
    w = Weight(4, weights.a, slope);
    color = mix(color, c, w);
    normal = mix(normal, b, w);
#ifdef VX_BASETEXTURE
    color.rgb *= texture2D(VX_BASETEXTURE, (terraingrid + 0.5) / terrainresolution).rgb;
#endif
#ifdef VX_RENDERTERRAINCOLORMAP
    gl_FragData[0] = vec4(color.rgb, 1.0);
#else
    WriteGBuffer(color.rgb, specular, gl_NormalMatrix * normalize(normal));
#endif
}
