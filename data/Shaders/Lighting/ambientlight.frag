// The ambient term over the whole buffer; background pixels keep their colour.
include "abstract::lighting.glsl"

void main() {
    GSample g = ReadGBuffer();
    if (IsBackground(g)) {
        gl_FragColor = vec4(g.albedo, 1.0);
        return;
    }
    gl_FragColor = vec4(g.albedo * gl_LightSource[0].ambient.rgb + Glow(), 1.0);
}
