// What every surface writes for the lighting pass: colour 0 holds the albedo
// and the specular amount, colour 1 the eye-space normal mapped to 0..1 and
// the gloss. Depth is the hardware depth.
uniform float specular;
uniform float gloss;

void WriteGBuffer(vec3 albedo, float specularity, vec3 eyenormal) {
    // Faces drawn without culling show their back: light them from that side.
    vec3 n = normalize(gl_FrontFacing ? eyenormal : -eyenormal);
    gl_FragData[0] = vec4(albedo, specularity);
    gl_FragData[1] = vec4(n * 0.5 + 0.5, gloss);
}
