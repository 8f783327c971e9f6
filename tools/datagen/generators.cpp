/*
 * Builds, on first call, the ordered table pairing each output path under the data root with its
 * writer; "packages" is last, after the folders it packs.
 */
#include "generators.h"

namespace datagen {

const std::vector<TGenerator>& Generators() {
    static const std::vector<TGenerator> generators = {
        {"Images/Loading01.dds", WriteLoadingImage},
        {"Models/Characters/Orbiton", WriteCharacter},
        {"Levels/TempLevel", WriteLevel},
        {"Textures/Skybox.mat", WriteSkyBox},
        {"Models/Vegetation", WriteVegetation},
        {"packages", WritePackages},
    };
    return generators;
}

} // namespace datagen
