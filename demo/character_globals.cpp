#include "character_globals.h"

namespace tamblor {

namespace {

// Never destroyed: the demo frees nothing when it ends, and releasing assets
// during static destruction would reach the engine's log and caches after
// they are gone.
template <class T> vantor::Ref<T>& Lasting() {
    return *new vantor::Ref<T>;
}

} // namespace

vantor::Ref<TCharacter>& Character = Lasting<TCharacter>();
vantor::Ref<TAnimation>& CurrentAnim = Lasting<TAnimation>();
vantor::Ref<vantor::TMesh>& Level = Lasting<vantor::TMesh>();
vantor::Ref<vantor::TMesh>& SkyBox = Lasting<vantor::TMesh>();

} // namespace tamblor
