// Far vegetation: each quad of a leaf's billboard surface stands at its
// instance's centre (all four corners), turns about the instance's up axis
// to face the camera and shows the side view of the atlas nearest to the
// camera's direction. Normal, tangent and binormal carry the instance's x, y
// and z axes; texture set 1 the corner's offset, set 0 its place in a view.
#define MESH_TEXCOORDS
#define MESH_NORMALMAP
include "abstract::mesh_varyings.glsl"

uniform vec3 cameraposition;
// The mesh range (where billboards begin) and the view range (where they end).
uniform vec2 billboardviewrange;

void main() {
    vec3 ax = gl_Normal, ay = gl_MultiTexCoord2.xyz, az = gl_MultiTexCoord3.xyz;
    vec3 centre = gl_Vertex.xyz;
    vec3 tocamera = cameraposition - centre;
    // The camera's direction in the instance's own space, level.
    vec2 level = vec2(dot(tocamera, ax) / max(dot(ax, ax), 1e-12),
                     dot(tocamera, az) / max(dot(az, az), 1e-12));
    if (dot(level, level) < 1e-12) level = vec2(0.0, -1.0);
    level = normalize(level);
    // Views 1 ... 4 look from +z, -x, -z and +x of the model.
    float yaw = atan(-level.x, level.y);
    float view = mod(floor(yaw / 1.5707963 + 0.5), 4.0);
    float a = view * 1.5707963;
    vec2 right = vec2(cos(a), sin(a));
    vec3 worldright = ax * right.x + az * right.y;
    vec3 offset = worldright * gl_MultiTexCoord1.x + ay * gl_MultiTexCoord1.y;
    // Nearer instances are meshes and farther ones are not drawn: their
    // quads collapse to the centre.
    float distance = length(tocamera);
    if (distance < billboardviewrange.x || distance > billboardviewrange.y) offset = vec3(0.0);
    vec4 eye = gl_ModelViewMatrix * vec4(centre + offset, 1.0);
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
    texcoord = vec2((view + gl_MultiTexCoord0.x) * 0.25, gl_MultiTexCoord0.y * 0.5);
    albedo = vec4(1.0);
    // The atlas normals: x along the view's right, y down, z away from the
    // viewer.
    tangent = gl_NormalMatrix * normalize(worldright);
    binormal = gl_NormalMatrix * -normalize(ay);
    normal = gl_NormalMatrix * -normalize(vec3(tocamera.x, 1e-6, tocamera.z));
}
