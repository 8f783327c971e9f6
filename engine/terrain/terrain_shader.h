#pragma once
// The programs a terrain is drawn with: the layered terrain program, built
// from its layers' flags and cached by them, and the shadow program.

namespace vantor {

class TShader;
class TTerrain;

// The terrain program for mode 0 (drawing) or 1 (the colour map seen from
// above), made current's uniforms fed from the terrain and its layers, and
// the layers' textures put on the material's units. Needs the terrain's GPU
// side (UpdateTerrainGPU); a program that fails to build stops the program
// with "Failed to load shader.".
TShader* PrepareTerrainShader(TTerrain& terrain, int mode);
// The depth-only program of shadow passes, fed the same placement.
TShader* PrepareTerrainShadowShader(TTerrain& terrain);

} // namespace vantor
