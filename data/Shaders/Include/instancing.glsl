// Per-instance placement. Instanced draws pick the instance's matrix by its
// number within the pass; otherwise one matrix is uploaded per draw.
#ifdef VX_INSTANCED
#extension GL_ARB_draw_instanced : enable
#define INSTANCE_ID gl_InstanceIDARB
#else
#define INSTANCE_ID 0
#endif

uniform mat4 instancematrix[VX_MAX_PASS_SIZE];

// The fourth row of an instance matrix carries the instance colour; as a
// placement that row is (0, 0, 0, 1).
mat4 InstanceMatrix(out vec4 instancecolor) {
    mat4 m = instancematrix[INSTANCE_ID];
    instancecolor = vec4(m[0][3], m[1][3], m[2][3], m[3][3]);
    m[0][3] = 0.0;
    m[1][3] = 0.0;
    m[2][3] = 0.0;
    m[3][3] = 1.0;
    return m;
}
