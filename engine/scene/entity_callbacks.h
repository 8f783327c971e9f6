#pragma once
// The C function types of the user callbacks an entity carries.

namespace vantor {

class TEntity;
struct TVec3;

// Kinds 1, 2, 8, 10, 11, 12 and the hide and show callbacks.
using TEntityFn = void (*)(TEntity* entity);
// Kind 9: the message and the extra object given to SendEntityMessage.
using TEntityMessageFn = void (*)(TEntity* entity, const char* message, void* extra);
// Kind 3: one contact of a physics step.
using TEntityCollisionFn = void (*)(TEntity* entity, TEntity* other, const TVec3* position,
                                    const TVec3* normal, const TVec3* force, float speed);

// The carrier type SetCallback takes; it is cast back to the kind's own type.
using TEntityCallback = void (*)();

enum TEntityCallbackKind {
    CALLBACK_FREE = 1,
    CALLBACK_UPDATEMATRIX = 2,
    CALLBACK_COLLISION = 3,
    CALLBACK_UPDATE = 8,
    CALLBACK_MESSAGERECEIVE = 9,
    CALLBACK_UPDATEPHYSICS = 10,
    CALLBACK_DRAW = 11,
    CALLBACK_DRAWEACH = 12,
};

} // namespace vantor
