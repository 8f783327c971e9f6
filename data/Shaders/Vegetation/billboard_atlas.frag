// Billboard atlases: colour 0 holds the albedo with coverage in alpha (the
// G-buffer's specular amount would leave no coverage to test), colour 1 the
// view-space normal with a full specular amount.
uniform sampler2D texture0;
uniform int hastexture;

varying vec3 normal;
varying vec4 albedo;
varying vec2 texcoord;

void main() {
    vec4 color = albedo;
    if (hastexture != 0) color *= texture2D(texture0, texcoord);
    if (color.a <= 0.5) discard;
    vec3 n = normalize(gl_FrontFacing ? normal : -normal);
    gl_FragData[0] = vec4(color.rgb, 1.0);
    gl_FragData[1] = vec4(n * 0.5 + 0.5, 1.0);
}
