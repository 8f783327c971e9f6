#pragma once
// The terrain's colour map: its layers seen straight from above, rendered
// into a size × size colour buffer that the terrain keeps (unit 10 of its
// material), with mipmaps. Texel (u, v) shows sample (u, v) × R / size.

namespace vantor {

class TTerrain;

// 1 when the map was rendered; 0 for a null terrain, a size below 1, no GL
// context or a buffer that cannot be made. A new size makes a new buffer.
int GenerateColorMap(TTerrain* terrain, int size);

} // namespace vantor
