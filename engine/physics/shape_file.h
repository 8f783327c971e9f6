#pragma once
// The body of a ".phy" file after its version word: a magic, a format
// version, then the shape as a tagged tree, little-endian field by field.

#include "core/object.h"

namespace vantor {

class TPhysicsShape;
class TStream;

inline constexpr int kShapeFileVersion = 1;
inline constexpr int kShapeFileMaxDepth = 8;

bool WriteShapeBody(const TPhysicsShape& shape, TStream& stream);
// Null on a wrong magic or version and on any count the bytes left cannot hold.
Ref<TPhysicsShape> ReadShapeBody(TStream& stream);

} // namespace vantor
