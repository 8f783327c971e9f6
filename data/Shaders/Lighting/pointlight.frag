// One face pyramid of a point light: the pixels inside this face's view,
// lit with falloff to the range (GL_LIGHT0's linear attenuation) and the
// face's shadow map.
include "abstract::lighting.glsl"
#if VX_SHADOWQUALITY > 0
include "abstract::shadow.glsl"
#endif
include "abstract::light_falloff.glsl"
uniform vec3 lightposition0; // camera space
uniform mat3 lightmatrix0;   // camera space to the face's view

void main() {
    GSample g = ReadGBuffer();
    if (IsBackground(g)) discard;
    vec3 p = FromCameraSpace(g.position);
    vec3 v = lightmatrix0 * (p - lightposition0);
    // Each pixel belongs to the one face whose view holds it.
    if (v.z <= 0.0 || max(abs(v.x), abs(v.y)) > v.z) discard;
    vec3 tolight = FromCameraSpace(lightposition0) - g.position;
    float falloff = Falloff(length(tolight), gl_LightSource[0].linearAttenuation);
    if (falloff <= 0.0) discard;
    float lit = 1.0;
#if VX_SHADOWQUALITY > 0
    vec2 uv = v.xy / v.z * 0.5 + 0.5;
    lit = ShadowLookup(uv, PerspectiveDepth(v.z * 0.995, shadowfar.x), vec2(0.0), vec2(1.0));
#endif
    gl_FragColor = vec4(Shade(g, normalize(tolight)) * falloff * lit, 1.0);
}
