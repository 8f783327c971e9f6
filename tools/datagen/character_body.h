#pragma once
// Orbiton's body, one mesh per surface of the model, in surface order.

#include "shape_mesh.h"

namespace datagen {

struct TCharacterShapes {
    TShapeMesh skin;    // head, neck and hands
    TShapeMesh suit;    // the jumpsuit: torso, sleeves, legs
    TShapeMesh trim;    // shoes, belt, collar, cuffs, pads, antenna
    TShapeMesh eyelids; // must stay the fourth surface
};

TCharacterShapes BuildCharacterShapes();

} // namespace datagen
