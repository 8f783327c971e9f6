#pragma once
// The library side of a joint: one constraint between two library bodies of
// one physics world. Opaque outside the physics sources.

#include <memory>

namespace vantor {

struct TJointConstraint;

// Removes the constraint from its world before destroying it.
struct TJointConstraintDeleter {
    void operator()(TJointConstraint* c) const;
};
using TJointConstraintPtr = std::unique_ptr<TJointConstraint, TJointConstraintDeleter>;

} // namespace vantor
