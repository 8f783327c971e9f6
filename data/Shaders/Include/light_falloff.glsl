// How point and spot light fade with distance d to zero at range r: linear,
// or with VX_INVERSESQUAREFALLOFF the square of that (brighter near the
// light, softer at the edge).
float Falloff(float d, float r) {
    float f = clamp(1.0 - d / r, 0.0, 1.0);
#ifdef VX_INVERSESQUAREFALLOFF
    return f * f;
#else
    return f;
#endif
}
