/*
 * Builds a unit crate in memory and saves it as crate.gmf, with a 1 × 1 × 1 box shape as
 * crate.phy. Both go in a temporary folder named after the process id, and the folder is
 * registered as an abstract path so that model loads by name find them. The folder object is a
 * function-local static, made on the first call and deleted with its contents when the program
 * exits.
 */
#include "net_crate.h"

#include <unistd.h>

#include <filesystem>

namespace vantor::sample {

namespace {

// The six faces of a unit box, four corners each, with their normals.
TGmfEntity CrateMesh() {
    TGmfSurface surface;
    std::vector<float> positions, normals;
    const TVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // Each face uses its normal n and two in-plane axes u and v, with v flipped on the
            // negative side. Corners are (n ± u ± v)/2, so axis 0, side +1 gives x = 0.5 with y
            // and z at ±0.5.
            const TVec3 n = axes[axis].Scale(side);
            const TVec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3].Scale(side);
            // Index of the face's first corner. The 24 corners fit easily in 16 bits.
            const std::uint16_t first = std::uint16_t(positions.size() / 3);
            for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                const TVec3 p = n.Plus(u.Scale(float(a))).Plus(v.Scale(float(b))).Scale(0.5f);
                positions.insert(positions.end(), {p.x, p.y, p.z});
                normals.insert(normals.end(), {n.x, n.y, n.z});
            }
            // Both windings: whichever the renderer culls, the outside shows.
            for (int i : {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3})
                surface.indices.push_back(std::uint16_t(first + i));
        }
    surface.arrays = {{1, positions, {}}, {2, normals, {}}};
    TGmfEntity mesh;
    mesh.properties = {{"name", "crate"}};
    mesh.surfaces = {surface};
    return mesh;
}

// The folder goes when the program ends.
struct TModelFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vantor-net-sample-" + std::to_string(getpid()));
    ~TModelFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

bool RegisterCrateModel() {
    static TModelFolder modelFolder;
    const std::filesystem::path& folder = modelFolder.path;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that cannot be made stops registration before anything is written.
    if (error) return false;
    const std::string base = (folder / "crate").string();
    if (!SaveGMF(CrateMesh(), base + ".gmf")) return false;
    if (!CreateBoxShape(1, 1, 1)->Save(base + ".phy")) return false;
    // Registered only after both files are saved, so a failed save leaves the folder unindexed.
    RegisterAbstractPath(folder.string());
    return true;
}

} // namespace vantor::sample
