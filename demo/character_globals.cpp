#include "character_globals.h"

namespace tamblor {

vantor::Ref<TCharacter> Character;
vantor::Ref<TAnimation> CurrentAnim;
vantor::Ref<vantor::TMesh> Level;
vantor::Ref<vantor::TMesh> SkyBox;

} // namespace tamblor
