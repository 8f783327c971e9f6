#pragma once
// The collision response table: how two collision types (1 to 999) meet.
// 0 never touch, 2 report contacts but pass through, anything else collide.

namespace vantor {

inline constexpr int kCollisionTypes = 1000;
enum TCollisionResponse { RESPONSE_NONE = 0, RESPONSE_COLLIDE = 1, RESPONSE_REPORT = 2 };

// Either order; nothing when a type is outside 1 to 999.
void Collisions(int type1, int type2, int response = 1);
void ClearCollisions();
// 0 for types outside 1 to 999.
int CollisionResponse(int type1, int type2);
// The type of an entity's float field, as every lookup takes it.
inline int CollisionTypeOf(float type) {
    return type > -1 && type < kCollisionTypes ? static_cast<int>(type) : 0;
}

} // namespace vantor
