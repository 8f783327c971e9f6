// Stacked protocol prefixes ("buf::buf::…") open one stream inside the
// next: past eight levels the open fails, wherever the name comes from.

#include <gtest/gtest.h>

#include <functional>

#include "assets/material_api.h"
#include "assets/material_loader.h"
#include "assets/texture_fixtures.h"
#include "render/shader.h"
#include "startup/engine_startup.h"
#include "runtime/vfs_fixtures.h"

namespace vantor {
namespace {

std::string Stacked(const std::string& prefix, int levels, const std::string& url) {
    std::string stacked;
    stacked.reserve(prefix.size() * size_t(levels) + url.size());
    for (int i = 0; i < levels; ++i)
        stacked += prefix;
    return stacked + url;
}

TEST(StreamNestingTest, StackedPrefixesOpenUpToEightLevels) {
    InitializeEngine();
    test::TempDir tmp;
    test::TLogCapture log;
    const std::string text = tmp.Write("files/a.glsl", "text");
    test::TDDSFixture dds;
    const std::string texture = tmp.Write("files/t.dds", test::DDSBytes(dds, std::string(8, 'x')));
    struct Reader {
        const char* name;
        std::string file;
        std::function<bool(const std::string& url)> opens;
    };
    const Reader readers[] = {
        {"stream", text, [](const std::string& url) { return test::ReadOrError(url) == "text"; }},
        // The package fallback opens its entry's name as a stream of its own.
        {"package fallback", text,
         [](const std::string& url) {
             return test::ReadOrError(Stacked("zip?::nowhere.pak//", 1, url)) == "text";
         }},
        {"shader include name", text,
         [&](const std::string& url) {
             IncludeFailed = 0;
             const std::string main = tmp.Write("main.vert", "include " + url + "\n");
             const bool ok = ProcessShaderIncludes(main) == "text\n\n" && !IncludeFailed;
             IncludeFailed = 0;
             return ok;
         }},
        {"material texture value", texture,
         [&](const std::string& url) {
             Ref<TMaterial> mat = LoadMaterial(tmp.Write("m.mat", "texture0=" + url + "\n"));
             return mat && mat->reference->texture[0];
         }},
    };
    for (const Reader& r : readers) {
        // The package fallback is a level of its own.
        const int allowed = r.name == std::string("package fallback") ? 7 : 8;
        for (const int levels : {1, allowed, allowed + 1, 20000, 100000}) {
            const bool opens = r.opens(Stacked("buf::", levels, r.file));
            EXPECT_EQ(opens, levels <= allowed) << r.name << " " << levels;
        }
    }
}

} // namespace
} // namespace vantor
