// A directional light over the whole buffer, with three cascaded shadow
// stages in one atlas. The first light of a camera also carries the
// ambient term (GL_LIGHT0's ambient is black for the others).
include "abstract::lighting.glsl"
#if VX_SHADOWQUALITY > 0
include "abstract::shadow.glsl"
// Camera space to stage space, where the stage view spans -0.5..0.5.
uniform mat3 lightmatrix0;
uniform mat3 lightmatrix1;
uniform mat3 lightmatrix2;
uniform vec3 lightposition0;
uniform vec3 lightposition1;
uniform vec3 lightposition2;
uniform vec4 shadowrange;
#endif
uniform vec3 lightdirection; // toward the light, eye space

#if VX_SHADOWQUALITY > 0
float StageShadow(vec3 camerapos, mat3 m, vec3 origin, vec2 quadrant, float far) {
    vec3 s = m * (camerapos - origin);
    // The stage matrix scales every axis by the same 1 / (2 * radius).
    float d = s.z / length(m[0]);
    vec2 uv = (s.xy + 0.5) * 0.5 + quadrant;
    vec2 margin = vec2(0.5 / (gl_LightSource[0].quadraticAttenuation * 2.0));
    return ShadowLookup(uv, OrthoDepth(d, far), quadrant + margin, quadrant + 0.5 - margin);
}

float Shadow(vec3 eyepos) {
    vec3 p = FromCameraSpace(eyepos);
    if (p.z < shadowrange.x) return StageShadow(p, lightmatrix0, lightposition0, vec2(0.0), shadowfar.x);
    if (p.z < shadowrange.y)
        return StageShadow(p, lightmatrix1, lightposition1, vec2(0.5, 0.0), shadowfar.y);
    if (p.z < shadowrange.z)
        return StageShadow(p, lightmatrix2, lightposition2, vec2(0.0, 0.5), shadowfar.z);
    return 1.0;
}
#endif

void main() {
    GSample g = ReadGBuffer();
#ifdef VX_WRITEDEPTH
    gl_FragDepth = g.depth;
#endif
    if (IsBackground(g)) {
#ifdef VX_WRITEBACKGROUND
        gl_FragColor = vec4(g.albedo, 1.0);
        return;
#else
        discard;
#endif
    }
    float lit = 1.0;
#if VX_SHADOWQUALITY > 0
    lit = Shadow(g.position);
#endif
    vec3 color = g.albedo * gl_LightSource[0].ambient.rgb + Shade(g, normalize(lightdirection)) * lit;
    gl_FragColor = vec4(color + Glow(), 1.0);
}
