#pragma once
// The GPU side of vertex and element arrays: a locked array's buffer object,
// made at its first use, and the client-array state around a draw.

#include <cstdint>

namespace vantor {

class TByteBank;
class TElementArray;
class TVertexArray;

// Points GL at the array (its buffer, or its bytes when it has none).
void EnableArray(TVertexArray& array);
void DisableArray(const TVertexArray& array);
// Binds the index buffer, when the array has one.
void EnableIndices(TElementArray& indices);
void DisableIndices(const TElementArray& indices);
// Draws every index with the array's mode.
void DrawIndices(TElementArray& indices);
// Makes a locked array's buffer now rather than at its first use.
void UploadArray(TVertexArray& array);
void UploadIndices(TElementArray& indices);
// Names the bank's current GPU copy, never reused; 0 while it has none. A
// locked array draws only from that copy, so an equal serial means equal data.
std::uint64_t GpuCopySerial(const TByteBank& bank);

} // namespace vantor
