// Reading ".mat" files: every key, the text rules, bad input.

#include "assets/material_mat_text.h"
#include "assets/material_stipple.h"
#include "assets/texture.h"
#include "material_fixture.h"
#include "runtime/vfs_fixtures.h"

#include <random>

namespace vantor::test {
namespace {

// Keys are trimmed and lower-cased, a trailing "//" comment is dropped and quotes are stripped.
// The value ends at a second "=" ("a = b = c" gives "b") and an empty key is allowed. Lines with
// no "=", commented-out lines and empty lines are rejected.
TEST(MaterialTextTest, LinesSplitIntoKeyAndValue) {
    struct Case {
        std::string line;
        bool ok;
        std::string key, value;
    };
    const Case cases[] = {
        {"  Gloss = 0.8 // shiny", true, "gloss", "0.8"},
        {"texture0=\"a b.dds\"", true, "texture0", "a b.dds"},
        {"a = b = c", true, "a", "b"},
        {"=x", true, "", "x"},
        {"no equals sign", false, "", ""},
        {"// gloss=1", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        TMatLine line;
        ASSERT_EQ(SplitMatLine(c.line, &line), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(line.key, c.key) << c.line;
        EXPECT_EQ(line.value, c.value) << c.line;
    }
}

// Integers take the leading digits with an optional sign: "1.9" reads 1 and "12abc" reads 12.
// Text, empty input and values outside int range read 0. Floats ignore trailing junk, but NaN,
// infinity and overflow all read 0.
TEST(MaterialTextTest, NumbersAreLenient) {
    const std::pair<std::string, int> ints[] = {
        {"7", 7},   {"-3", -3}, {"+2", 2}, {"12abc", 12},
        {"1.9", 1}, {"abc", 0}, {"", 0},   {"99999999999", 0},
    };
    for (const auto& [text, v] : ints)
        EXPECT_EQ(ReadMatInt(text), v) << text;
    const std::pair<std::string, float> floats[] = {
        {"0.8", 0.8f}, {"-1.5e1x", -15.0f}, {".5", 0.5f},    {"x1", 0.0f},
        {"nan", 0.0f}, {"inf", 0.0f},       {"1e999", 0.0f},
    };
    for (const auto& [text, v] : floats)
        EXPECT_EQ(ReadMatFloat(text), v) << text;
}

// One line per key, with mixed case, spaces, quotes and a CRLF ending, to show each is read into
// the reference's fields.
TEST_F(MaterialTest, EveryKeyOfTheFormatIsRead) {
    Ref<TMaterial> mat = Load("gloss=0.25\n"
                              "BumpScale = 2\n"
                              "stipple=1\n"
                              "specular=\"0.75\"\n"
                              "texture3=tag::Reflection\n"
                              "clamp2=1,0,1\n"
                              "clamp9=1\n"
                              "overlay=1\n"
                              "alphatest=1\n"
                              "depthmask=0\n"
                              "depthtest=0\n"
                              "zsort=1\n"
                              "lighting=0\n"
                              "collisiontype=5\n"
                              "usenormals=0\n"
                              "castshadows=0\n"
                              "cullface=0\n"
                              "colormask=1,0\n"
                              "invisible=1\n"
                              "color=0.5,0.25,1,0.5\n"
                              "blend=light\n"
                              "texture10=kept as a key\n"
                              "MyKey=Some Value\r\n");
    ASSERT_TRUE(mat);
    // The parsed values live on the shared reference, not on the handle.
    const TMaterialReference& m = *mat->reference;
    EXPECT_FLOAT_EQ(m.gloss, 0.25f);
    EXPECT_FLOAT_EQ(m.bumpscale, 2.0f);
    EXPECT_EQ(m.stipple, 1);
    EXPECT_FLOAT_EQ(m.specular, 0.75f);
    // A tag is stored without its "tag::" prefix and loads no texture.
    EXPECT_EQ(m.texturetag[3], "Reflection");
    EXPECT_FALSE(m.texture[3]);
    // "clamp2=1,0,1" fills unit 2's three modes; "clamp9=1" fills the first and leaves the other
    // two at 0.
    EXPECT_EQ(std::vector<int>(m.clampMode[2], m.clampMode[2] + 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(std::vector<int>(m.clampMode[9], m.clampMode[9] + 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(m.overlay, 1);
    EXPECT_EQ(m.alphatest, 1);
    EXPECT_EQ(m.depthmask, 0);
    EXPECT_EQ(m.depthtest, 0);
    EXPECT_EQ(m.zsort, 1);
    EXPECT_EQ(m.lighting, 0);
    EXPECT_EQ(m.collisionType, 5);
    EXPECT_EQ(m.usenormals, 0);
    EXPECT_EQ(m.castshadows, 0);
    EXPECT_EQ(m.cullface, 0);
    // "colormask=1,0" fills the first two entries and the rest read 0, unlike "color", which
    // ignores a two-value line.
    EXPECT_EQ(std::vector<int>(m.colormask, m.colormask + 4), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(m.invisible, 1);
    EXPECT_EQ(m.color, (TVec4{0.5f, 0.25f, 1, 0.5f}));
    // "blend=light" maps to mode 2.
    EXPECT_EQ(m.blendmode, 2);
    // Unknown keys, and "texture10", which is past the texture units, are stored under lower-case
    // names with the value as written and the CR removed.
    EXPECT_EQ(GetMaterialKey(mat, "mykey"), "Some Value");
    EXPECT_EQ(GetMaterialKey(mat, "texture10"), "kept as a key");
    // Stored keys are lower-case and lookup is exact, so "MyKey" misses and the default comes
    // back.
    EXPECT_EQ(GetMaterialKey(mat, "MyKey", "none"), "none"); // keys compare exactly
    EXPECT_FALSE(m.shader); // a tag is not a texture: no default shader
    // Only the loading line is logged: none of these keys raises a warning.
    EXPECT_EQ(Log(), "Loading material \"" + mat->GetName() + "\"...\n");
}

// Blend names ignore case (alpha 1, shade 3), numbers are taken as given, and an unknown name
// gives 0. A three-value color gets alpha 1, a two-value color is ignored, and a non-number reads
// 0.
TEST_F(MaterialTest, BlendAndColorValues) {
    struct Case {
        std::string line;
        int blend;
        TVec4 color;
    };
    const Case cases[] = {
        {"blend=ALPHA", 1, {1, 1, 1, 1}}, {"blend=1", 1, {1, 1, 1, 1}},
        {"blend=Shade", 3, {1, 1, 1, 1}}, {"blend=4", 4, {1, 1, 1, 1}},
        {"blend=add", 0, {1, 1, 1, 1}},   {"color=1,0,0", 0, {1, 0, 0, 1}},
        {"color=1,0", 0, {1, 1, 1, 1}},   {"color=1,x,0.5,0", 0, {1, 0, 0.5f, 0}},
    };
    // Materials are shared by path, so each case needs its own file name.
    int serial = 0;
    for (const Case& c : cases) {
        Ref<TMaterial> mat = Load(c.line + "\n", "case" + std::to_string(serial++) + ".mat");
        ASSERT_TRUE(mat) << c.line;
        EXPECT_EQ(mat->reference->blendmode, c.blend) << c.line;
        EXPECT_EQ(mat->reference->color, c.color) << c.line;
    }
}

// The log shows the search order: the bare name beside the material, the path as written, then the
// bare name alone, each failure warned. The material still loads, with its gloss and no shader.
TEST_F(MaterialTest, MissingTexturesAreReportedAndTheMaterialStillLoads) {
    Ref<TMaterial> mat = Load("gloss=0.8\ntexture0=\"elsewhere/Missing.dds\"\n", "sub/rock.mat");
    ASSERT_TRUE(mat);
    EXPECT_FALSE(mat->GetTexture(0));
    EXPECT_FALSE(mat->GetShader());
    EXPECT_FLOAT_EQ(mat->reference->gloss, 0.8f);
    const std::string r = mat->GetName();
    // The folder is the material's name up to its last "/".
    const std::string folder = r.substr(0, r.rfind('/'));
    EXPECT_EQ(Log(), "Loading material \"" + r + "\"...\n" + "Warning: Failed to load texture \"" +
                         folder + "/Missing.dds\": Path not found.\n" +
                         "Warning: Failed to load texture \"elsewhere/Missing.dds\": Path not "
                         "found.\n" +
                         "Warning: Failed to load texture \"Missing.dds\".\n");
}

// A lower-cased path finds the same reference, so two handles give a count of 2.
TEST_F(MaterialTest, SharedByPathAndFreedWithItsLastUser) {
    const std::string path = dir_.Write("Shared.mat", "key=value\n");
    Ref<TMaterial> a = LoadMaterial(path);
    Ref<TMaterial> b = LoadMaterial(LowerAscii(path));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->reference.get(), b->reference.get());
    EXPECT_EQ(a->reference->refcount, 2);
    const std::string r = a->GetName();
    EXPECT_EQ(TMaterialReference::Find(r), a->reference.get());

    // A texture the material holds is released with it.
    Ref<TTextureReference> texture = MakeRef<TTextureReference>();
    // The material keeps one reference to the texture until it is freed.
    SetMaterialTexture(a, texture->Instance(), 5);
    EXPECT_EQ(texture->refcount, 1);

    ClearLog();
    // Releasing one of two handles logs nothing; the last release deletes the reference, removes
    // it from the lookup and drops the texture to 0.
    a = nullptr;
    EXPECT_EQ(Log(), "");
    b = nullptr;
    EXPECT_EQ(Log(), "Deleting material reference \"" + r + "\"\n");
    EXPECT_EQ(TMaterialReference::Find(r), nullptr);
    EXPECT_EQ(texture->refcount, 0);
}

// An empty name always fails, and LOAD_QUIET suppresses the missing-file warning that a plain load
// prints.
TEST_F(MaterialTest, FailuresAndQuietLoads) {
    EXPECT_FALSE(LoadMaterial(""));
    EXPECT_FALSE(LoadMaterial("", LOAD_QUIET));
    EXPECT_FALSE(LoadMaterial("missing.mat", LOAD_QUIET));
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(LoadMaterial("missing.mat"));
    EXPECT_EQ(Log(), "Warning: Failed to load material \"missing.mat\": Path not found.\n");
    EXPECT_FALSE(LoadMaterialMat(dir_.str() + "/missing.mat"));
}

// A fixed seed keeps the 64 KiB of random bytes the same on every run; they include zeros and
// newlines. A 1 MiB value follows, and a normal key after the junk must still be read.
TEST_F(MaterialTest, JunkAndLongLinesNeverBreakTheReader) {
    std::mt19937 random(7);
    std::string junk(64 * 1024, '\0');
    for (char& c : junk)
        c = char(random());
    const std::string longLine = "longkey=" + std::string(1 << 20, 'x') + "\n";
    Ref<TMaterial> mat = Load(junk + "\n" + longLine + "gloss=0.125\n" + junk);
    ASSERT_TRUE(mat);
    EXPECT_FLOAT_EQ(mat->reference->gloss, 0.125f);
    EXPECT_EQ(GetMaterialKey(mat, "longkey").size(), size_t(1) << 20);
}

// Abstract names match in either case, both for loose files and inside the password package; a
// direct "zip::" path reads the same package.
TEST_F(MaterialTest, LoadsThroughAbstractNamesAndPasswordPackages) {
    dir_.Write("data/Loose.mat", "where=loose\n");
    const std::string package = MakePackage(dir_, dir_.str() + "/data/Pack.pak",
                                            {{"Packed.mat", "where=package\n"}}, "secret");
    ASSERT_FALSE(package.empty());
    SetZipStreamPassword(package, "secret");
    RegisterAbstractPath(dir_.str() + "/data");
    const std::pair<std::string, std::string> cases[] = {
        {"abstract::LOOSE.mat", "loose"},
        {"abstract::packed.MAT", "package"},
        {"zip::" + package + "//packed.mat", "package"},
    };
    for (const auto& [name, where] : cases) {
        Ref<TMaterial> mat = LoadMaterial(name);
        ASSERT_TRUE(mat) << name << "\n" << Log();
        EXPECT_EQ(GetMaterialKey(mat, "where"), where) << name;
    }
}

// A created material starts with one reference, no name, collision type -1 and gloss 0.5.
TEST_F(MaterialTest, HandleOperationsAndPublicFunctions) {
    Ref<TMaterial> mat = CreateMaterial();
    const TMaterialReference& m = *mat->reference;
    EXPECT_EQ(m.refcount, 1);
    EXPECT_EQ(MaterialName(mat), "");
    EXPECT_EQ(m.collisionType, -1);
    EXPECT_FLOAT_EQ(m.gloss, 0.5f);

    SetMaterialKey(mat, "k", "v");
    EXPECT_EQ(GetMaterialKey(mat, "k", "d"), "v");
    // Setting a key to an empty value removes it, so the default comes back and the key map is
    // empty.
    SetMaterialKey(mat, "k", "");
    EXPECT_EQ(GetMaterialKey(mat, "k", "d"), "d");
    EXPECT_TRUE(m.keys.empty());

    // The three-value setter gives alpha 1.
    SetMaterialColor(mat, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(m.color, (TVec4{0.1f, 0.2f, 0.3f, 1}));

    // SetTexture clears the unit's tag; SetMaterialTexture leaves it.
    Ref<TTexture> texture = MakeRef<TTextureReference>()->Instance();
    mat->reference->texturetag[1] = mat->reference->texturetag[2] = "tag";
    mat->SetTexture(texture, 1);
    SetMaterialTexture(mat, texture, 2);
    EXPECT_EQ(m.texturetag[1], "");
    EXPECT_EQ(m.texturetag[2], "tag");
    EXPECT_EQ(GetMaterialTexture(mat, 2), texture.get());
    // Units 32 and -1 are ignored: nothing is stored and the texture's count stays at one.
    SetMaterialTexture(mat, texture, 32);
    mat->SetTexture(texture, -1);
    EXPECT_EQ(GetMaterialTexture(mat, 32), nullptr);
    EXPECT_EQ(texture->reference->refcount, 1); // one handle, held three times

    TMaterialCallback hook = [](TMaterial*) {};
    // Kinds 0 to 4 are all set; the three callbacks the material exposes are then checked.
    for (int kind = 0; kind <= 4; ++kind)
        SetMaterialCallback(mat, hook, kind);
    EXPECT_EQ(m.EnableCallback, hook);
    EXPECT_EQ(m.DrawCallback, hook);
    EXPECT_EQ(m.DisableCallback, hook);

    EXPECT_EQ(GetMaterialShader(mat, 0), nullptr);
    // Null materials give an empty name and the default key value.
    EXPECT_EQ(MaterialName(nullptr), "");
    EXPECT_EQ(GetMaterialKey(nullptr, "k", "d"), "d");
}

// A plain test without the fixture, so it starts the engine itself. Each of the 32 rows is 4
// bytes, the rows alternating, 128 bytes in all.
TEST(MaterialStippleTest, MaskIsAOnePixelCheckerboard) {
    InitializeEngine();
    const TStippleMask& mask = StippleMask();
    for (int row = 0; row < 32; ++row)
        for (int byte = 0; byte < 4; ++byte)
            ASSERT_EQ(mask[row * 4 + byte], row % 2 ? 0xAA : 0x55) << row;
}

} // namespace
} // namespace vantor::test
