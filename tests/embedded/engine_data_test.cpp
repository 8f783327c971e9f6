// The engine's shaders and start scripts carried in the library: the same
// bytes as the source tree's data folder, found by bare name below every
// registered data folder.
#include "platform/embedded_files.h"
#include "platform/filesystem.h"
#include "runtime/abstract_path.h"
#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vantor::test {
namespace {

constexpr const char* kQuery = "incbin::shaders/query/query.vert";

TEST(EngineDataTest, CarriesEveryShaderAndStartScriptOfTheDataFolder) {
    InitializeEngine();
    const std::filesystem::path data = std::string(std::getenv("VANTOR_SOURCE_DIR")) + "/data";
    size_t files = 0;
    for (const char* folder : {"Shaders", "Scripts/start"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = LowerAscii(entry.path().lexically_relative(data).string());
            const TEmbeddedFile* file = FindEmbeddedFile(name);
            ASSERT_NE(file, nullptr) << name;
            EXPECT_EQ(std::string(static_cast<const char*>(file->data), file->length),
                      ReadFile(entry.path().string()))
                << name;
            ++files;
        }
    }
    EXPECT_EQ(EmbeddedFileNames("shaders/").size() + EmbeddedFileNames("scripts/start/").size(),
              files);
}

TEST(EngineDataTest, ADataFolderReplacesAnEngineShaderOfTheSameName) {
    InitializeEngine();
    ClearAbstractPaths();
    EXPECT_EQ(AbstractPath("abstract::Query.vert"), kQuery);
    EXPECT_EQ(AbstractPathCount(), 0u);

    TempDir dir;
    const std::string own = dir.Write("Shaders/QUERY.vert", "void main() {}\n");
    RegisterAbstractPath(dir.str());
    EXPECT_EQ(AbstractPath("abstract::query.vert"), LowerAscii(own));
    EXPECT_EQ(AbstractPath("abstract::mesh.frag"), "incbin::shaders/mesh/mesh.frag");
    // Only shaders are abstract names: start scripts run from their folder.
    EXPECT_EQ(AbstractPath("abstract::init.lua"), "");

    ClearAbstractPaths();
    EXPECT_EQ(AbstractPath("abstract::query.vert"), kQuery);
}

} // namespace
} // namespace vantor::test
