#pragma once
// The demo's globals for its character, the clip it plays, and the level and
// sky box around them.

#include "character.h"

#include "vantor.h"

namespace tamblor {

extern vantor::Ref<TCharacter>& Character;
// The clip selected in animation mode, or null.
extern vantor::Ref<TAnimation>& CurrentAnim;
extern vantor::Ref<vantor::TMesh>& Level;
// An inward-facing cube in the sky world, painted with the sky material.
extern vantor::Ref<vantor::TMesh>& SkyBox;

} // namespace tamblor
