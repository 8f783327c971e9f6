#pragma once
// Binds the surfaces' bone-index arrays to the "boneindices" attribute of
// whichever shader is current.

namespace vantor {

// Idempotent; every bone runs it, so skinned drawing never lacks it.
void InstallSkinAttribute();

} // namespace vantor
