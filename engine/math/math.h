#pragma once
// The vector maths: value types, constructors and utilities.

#include "math/aabb.h"
#include "math/line.h"
#include "math/mat3.h"
#include "math/mat4.h"
#include "math/plane.h"
#include "math/quat.h"
#include "math/scalar.h"
#include "math/text.h"
#include "math/tform.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"
