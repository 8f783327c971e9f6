// A spot light's cone: falloff to the range, a soft edge between the inner
// and outer cone angles, and the cone's shadow map.
include "abstract::lighting.glsl"
#if VX_SHADOWQUALITY > 0
include "abstract::shadow.glsl"
uniform mat3 lightmatrix0; // camera space to the cone's view (x, y / z within -1..1)
#endif
include "abstract::light_falloff.glsl"
uniform vec3 lightposition0; // camera space
uniform vec3 lightdirection; // the cone's axis, camera space
uniform vec2 coneanglecos;   // inner, outer

void main() {
    GSample g = ReadGBuffer();
    if (IsBackground(g)) discard;
    vec3 p = FromCameraSpace(g.position);
    vec3 fromlight = p - lightposition0;
    float distance = length(fromlight);
    float falloff = Falloff(distance, gl_LightSource[0].linearAttenuation);
    float cosine = dot(fromlight / max(distance, 1e-6), normalize(lightdirection));
    falloff *= clamp((cosine - coneanglecos.y) / max(coneanglecos.x - coneanglecos.y, 1e-4), 0.0, 1.0);
    if (falloff <= 0.0) discard;
    float lit = 1.0;
#if VX_SHADOWQUALITY > 0
    vec3 v = lightmatrix0 * fromlight;
    vec2 uv = v.xy / v.z * 0.5 + 0.5;
    float d = v.z * gl_LightSource[0].linearAttenuation;
    lit = ShadowLookup(uv, PerspectiveDepth(d, shadowfar.x), vec2(0.0), vec2(1.0));
#endif
    gl_FragColor = vec4(Shade(g, normalize(FromCameraSpace(-fromlight))) * falloff * lit, 1.0);
}
