// Readers meet a stream that stops far short of its stated size, as a
// damaged package entry does: readers of lines end where the bytes end,
// readers of whole files allocate only what arrives.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "assets/dds_loader.h"
#include "assets/gmf_loader.h"
#include "assets/material_loader.h"
#include "assets/raw_texture_loader.h"
#include "character.h"
#include "clip_file.h"
#include "render/font.h"
#include "render/shader.h"
#include "startup/engine_startup.h"
#include "support/short_stream.h"

namespace vantor {
namespace {

TEST(ShortStreamTest, LineReadersEndWhereTheBytesEnd) {
    InitializeEngine();
    struct Case {
        const char* reader;
        std::string bytes;
        std::function<bool(const std::string& url)> read;
    };
    const Case cases[] = {
        {"shader include", "void main() {}",
         [](const std::string& url) { return ProcessShaderIncludes(url) == "void main() {}\n"; }},
        {"material", "gloss=0.25\n",
         [](const std::string& url) {
             Ref<TMaterialReference> mat = LoadMaterialMat(url);
             return mat && mat->gloss == 0.25f;
         }},
        {"font description", "NumFont=1\r\nSpaceWidth=4",
         [](const std::string& url) {
             TGLFont font;
             return font.LoadFontIni(url) == 1 && font.SpaceWidth == 4;
         }},
        {"clip list", "<<ANIM_START>>\n2\n6\n<<ANIM_END>>",
         [](const std::string& url) {
             tamblor::TCharacter character;
             return tamblor::LoadClipFile(url, character) && character.AnimCount == 1;
         }},
    };
    for (const Case& c : cases) {
        Ref<test::TShortStream> stream =
            test::ServeShortStream(c.reader, c.bytes, int64_t(2) << 30);
        EXPECT_TRUE(c.read("incbin::short/" + std::string(c.reader))) << c.reader;
        // A reader meets the end a few times (a buffer's fill, the last line,
        // the next one); one that ignored it would read on to the stream's
        // patience.
        EXPECT_LE(stream->shortReads, 4) << c.reader;
    }
}

TEST(ShortStreamTest, WholeFileReadersAllocateOnlyWhatArrives) {
    const std::pair<const char*, std::function<bool(const std::string& url)>> readers[] = {
        {"model.gmf", [](const std::string& url) { return bool(TGMFMeshLoader().Load(url)); }},
        {"image.dds", [](const std::string& url) { return bool(TDDSTextureLoader().Load(url)); }},
        {"height.r16", [](const std::string& url) { return bool(TRAWTextureLoader().Load(url)); }},
    };
    for (const auto& [name, read] : readers) {
        Ref<test::TShortStream> stream =
            test::ServeShortStream(name, std::string(6, 'x'), int64_t(512) << 20);
        EXPECT_FALSE(read("incbin::short/" + std::string(name))) << name;
        EXPECT_LE(stream->largestRead, int64_t(1) << 20) << name;
    }
}

} // namespace
} // namespace vantor
