// Reading the G-buffer in the lighting pass. Units: 0 albedo (a: specular
// amount), 1 depth, 2 eye normal * 0.5 + 0.5 (a: gloss), 7 glow. (Colour 2
// on unit 3 only switches VX_SPECULAR on; the amount comes from colour 0.) Positions are rebuilt from depth through the camera's projection,
// which stays loaded during the pass. "Eye" space is GL's (the viewer looks
// down -z); the engine's camera space has z negated.
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D texture2;
#ifdef VX_GLOW
uniform sampler2D texture7;
#endif
uniform vec2 buffersize;

struct GSample {
    vec3 albedo;
    float specular;
    vec3 normal; // eye space, unit length
    float gloss;
    float depth;
    vec3 position; // eye space
};

vec2 ScreenCoord() {
    return gl_FragCoord.xy / buffersize;
}

vec3 EyePosition(vec2 uv, float depth) {
    vec4 p = gl_ProjectionMatrixInverse * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

GSample ReadGBuffer() {
    vec2 uv = ScreenCoord();
    vec4 c0 = texture2D(texture0, uv);
    vec4 c1 = texture2D(texture2, uv);
    GSample g;
    g.albedo = c0.rgb;
    g.specular = c0.a;
    g.normal = normalize(c1.rgb * 2.0 - 1.0);
    g.gloss = c1.a;
    g.depth = texture2D(texture1, uv).r;
    g.position = EyePosition(uv, g.depth);
    return g;
}

bool IsBackground(GSample g) {
    return g.depth >= 1.0;
}

// Engine camera space to eye space and back (z negated both ways).
vec3 FromCameraSpace(vec3 v) {
    return vec3(v.xy, -v.z);
}

// Diffuse and specular of one light arriving along l (unit, toward the
// light) at g; the light's colour is GL_LIGHT0's diffuse.
vec3 Shade(GSample g, vec3 l) {
    vec3 light = gl_LightSource[0].diffuse.rgb;
    float lambert = max(dot(g.normal, l), 0.0);
    vec3 result = g.albedo * light * lambert;
#ifdef VX_SPECULAR
    vec3 h = normalize(l - normalize(g.position));
    float exponent = 1.0 + g.gloss * 127.0;
    float highlight = lambert > 0.0 ? pow(max(dot(g.normal, h), 0.0), exponent) : 0.0;
    result += light * g.specular * highlight;
#endif
    return result;
}

vec3 Glow() {
#ifdef VX_GLOW
    return texture2D(texture7, ScreenCoord()).rgb;
#else
    return vec3(0.0);
#endif
}
