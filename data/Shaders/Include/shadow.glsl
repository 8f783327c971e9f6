// Shadow-map lookups. Maps are depth-compare textures (unit 4) rendered with
// the engine's perspective or orthographic projections: depth grows with the
// view distance d between shadownear and the view's far plane. Softness
// takes several jittered lookups (shadowjitter: radius in map units), the
// jitter turned per pixel so that the pattern does not show.
uniform sampler2DShadow texture4;
uniform float shadowjitter;
uniform float shadownear;
uniform vec3 shadowfar;

float OrthoDepth(float d, float far) {
    return (d - shadownear) / (far - shadownear);
}

float PerspectiveDepth(float d, float far) {
    float n = shadownear;
    float ndc = (far + n) / (far - n) - 2.0 * far * n / ((far - n) * d);
    return ndc * 0.5 + 0.5;
}

// A per-pixel angle, so that neighbouring pixels sample different points.
vec2 JitterRotation() {
    float a = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    return vec2(cos(a), sin(a));
}

// Lit fraction at map coordinate uv with reference depth; lo and hi bound
// the samples to one atlas quadrant.
float ShadowLookup(vec2 uv, float depth, vec2 lo, vec2 hi) {
#if VX_SHADOWQUALITY <= 1
    return shadow2D(texture4, vec3(clamp(uv, lo, hi), depth)).r;
#else
#if VX_SHADOWQUALITY == 2
    const int taps = 4;
#else
    const int taps = 8;
#endif
    vec2 r = JitterRotation();
    mat2 turn = mat2(r.x, r.y, -r.y, r.x);
    float lit = 0.0;
    for (int i = 0; i < taps; ++i) {
        float a = 6.2831853 * (float(i) + 0.5) / float(taps);
        vec2 offset = turn * vec2(cos(a), sin(a)) * shadowjitter;
        lit += shadow2D(texture4, vec3(clamp(uv + offset, lo, hi), depth)).r;
    }
    return lit / float(taps);
#endif
}
