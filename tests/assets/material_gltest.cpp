// Materials with real textures and shaders, and the GL state they set.

#include "assets/material_stipple.h"
#include "assets/texture.h"
#include "material_fixture.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "runtime/vfs_fixtures.h"
#include "support/gl_context.h"

#include <GL/glew.h>

namespace vantor::test {
namespace {

// Minimal shader sources: the tests check which files were chosen, not what they draw.
const char* const kVertex = "void main() { gl_Position = ftransform(); }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// A small DXT1 texture made by ImageMagick.
std::string MakeDDS(const TempDir& dir, const std::string& relative) {
    // Writing an empty file first gives the full path under the folder, and the external converter
    // is then run on that path.
    const std::string path = dir.Write(relative, "");
    const int status = RunProgram({"/usr/bin/convert", "-size", "8x8", "xc:red", "-define",
                                   "dds:compression=dxt1", "-define", "dds:mipmaps=0", path});
    // An empty result marks failure, and SetUp asserts on it before any test runs.
    return status == 0 ? ReadFile(path) : "";
}

class MaterialGLTest : public MaterialTest {
  protected:
    void SetUp() override {
        // The GL context must exist before the engine fixture starts; a failed ASSERT here ends
        // SetUp early.
        ASSERT_TRUE(RequireGLContext());
        MaterialTest::SetUp();
        // Each name gets a .vert/.frag pair: the two default mesh shaders the tests expect, plus
        // one for explicit shader lines.
        for (const char* name : {"mesh_diffuse", "mesh_diffuse_bumpmap", "custom"}) {
            dir_.Write(std::string("shaders/") + name + ".vert", kVertex);
            dir_.Write(std::string("shaders/") + name + ".frag", kFragment);
        }
        dds_ = MakeDDS(dir_, "textures/Stone.dds");
        ASSERT_FALSE(dds_.empty());
        // Registering the folder lets the "abstract::" names below resolve to files anywhere under
        // it.
        RegisterAbstractPath(dir_.str());
    }

    static std::string VertexFile(TShader* shader) {
        return shader ? StripDir(shader->reference->vertpath) : "<none>";
    }

    std::string dds_;
};

// One texture is expected to pick the plain diffuse shader and two the bump-map one. A tag alone
// gives no shader. An explicit shader line wins, and one naming missing files falls back to the
// default.
TEST_F(MaterialGLTest, DefaultShadersFollowTheTextures) {
    const std::pair<std::string, std::string> cases[] = {
        {"texture0=\"Stone.dds\"\n", "mesh_diffuse.vert"},
        {"texture0=stone.dds\ntexture1=stone.dds\n", "mesh_diffuse_bumpmap.vert"},
        {"texture0=tag::x\n", "<none>"},
        {"texture0=stone.dds\nshader=abstract::custom.vert, abstract::custom.frag\n",
         "custom.vert"},
        {"texture0=stone.dds\nshader=abstract::none.vert,abstract::none.frag\n",
         "mesh_diffuse.vert"},
    };
    // Materials are shared by path, so each case gets its own file name; otherwise the first
    // case's material would come back.
    int serial = 0;
    for (const auto& [text, vertex] : cases) {
        // Beside the texture, so that bare file names are found.
        Ref<TMaterial> mat = Load(text, "textures/case" + std::to_string(serial++) + ".mat");
        ASSERT_TRUE(mat) << text;
        EXPECT_EQ(VertexFile(mat->GetShader()), vertex) << text << Log();
    }
    // The shadow shader fills slot 1 only; slot 0 stays empty because no texture picks a default.
    Ref<TMaterial> shadow = Load("shadowshader=abstract::custom.vert,abstract::custom.frag\n");
    EXPECT_EQ(VertexFile(shadow->GetShader(1)), "custom.vert");
    EXPECT_EQ(VertexFile(shadow->GetShader(0)), "<none>");
}

// The texture lookup ignores case ("STONE.dds" finds "Stone.dds"), and the name it reports is
// lower-case.
TEST_F(MaterialGLTest, TextureBesideTheMaterialWinsAndIsReleasedWithIt) {
    // The line names a folder that does not exist; the file beside the
    // material is used.
    Ref<TMaterial> mat = Load("texture2=\"../elsewhere/STONE.dds\"\n", "textures/rock.mat");
    ASSERT_TRUE(mat);
    TTexture* texture = mat->GetTexture(2);
    ASSERT_TRUE(texture);
    EXPECT_EQ(StripDir(texture->Name()), "stone.dds");
    EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();

    // The name is copied before the material goes, because the texture object is freed with it.
    const std::string name = texture->Name();
    ClearLog();
    // Dropping the last handle is expected to delete the material reference and the texture
    // reference it held, both logged.
    mat = nullptr;
    EXPECT_NE(Log().find("Deleting texture reference \"" + name + "\""), std::string::npos)
        << Log();
    EXPECT_NE(Log().find("Deleting material reference"), std::string::npos) << Log();
    EXPECT_EQ(TTextureReference::Find(name), nullptr);
}

// The package holds a material and its texture under "Mats/", inside a "packs" subfolder of the
// registered folder.
TEST_F(MaterialGLTest, MaterialAndTextureFromAPasswordPackage) {
    const std::string package =
        MakePackage(dir_, dir_.str() + "/packs/Locked.pak",
                    {{"Mats/Crate.mat", "texture0=crate.dds\n"}, {"Mats/Crate.dds", dds_}}, "pw");
    ASSERT_FALSE(package.empty());
    // The password is set before any load, so the package can be read through the abstract name.
    SetZipStreamPassword(package, "pw");
    RegisterAbstractPath(dir_.str());
    Ref<TMaterial> mat = LoadMaterial("abstract::crate.mat");
    ASSERT_TRUE(mat) << Log();
    ASSERT_TRUE(mat->GetTexture(0)) << Log();
    // A packed texture is named "zip::" plus the package path, "//" and its inner path, all
    // lower-case.
    EXPECT_EQ(mat->GetTexture(0)->Name(), LowerAscii("zip::" + package + "//mats/crate.dds"));
}

// These are at file scope because the captureless lambdas handed to the engine cannot capture
// locals.
TTexture* tagTexture = nullptr;
int enableCalls = 0, disableCalls = 0;

// Selects the unit, reads its 2D binding, then switches back to unit 0 so later queries and draws
// see the usual active unit.
int Bound(int unit) {
    GLint id = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    glActiveTexture(GL_TEXTURE0);
    return id;
}

// Reads the S wrap mode of the texture bound on the given unit, restoring unit 0 afterwards.
int WrapS(int unit) {
    GLint wrap = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glActiveTexture(GL_TEXTURE0);
    return wrap;
}

GLboolean Flag(GLenum what) {
    GLboolean v = 0;
    glGetBooleanv(what, &v);
    return v;
}

// Each state is first set opposite to what the material asks, so Enable's change and Disable's
// reset can both be seen.
TEST_F(MaterialGLTest, EnableSetsAndDisableResetsTheDrawingState) {
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    Ref<TTexture> own = LoadTexture("abstract::stone.dds");
    Ref<TTexture> tagged = MakeRef<TTextureReference>()->Instance();
    ASSERT_TRUE(own && tagged);
    // The lookup returns the tagged texture only for "sky", so "texture4=tag::no" leaves unit 4
    // empty.
    tagTexture = tagged;
    SetTextureTagLookup(
        [](const std::string& name) { return name == "sky" ? tagTexture : nullptr; });

    Ref<TMaterial> mat =
        Load("texture0=abstract::stone.dds\nclamp0=1\ntexture3=tag::sky\ntexture4=tag::no\n"
             "blend=alpha\ndepthmask=0\ncullface=0\ndepthtest=0\nstipple=1\n"
             "overlay=1\ncolor=0.5,0.25,0.125,1\ncolormask=1,0,1,1\n"
             "bumpscale=3\nspecular=2\ngloss=0.75\n");
    ASSERT_TRUE(mat);
    // From the counts checked below, callback kind 1 runs in Enable and kind 3 in Disable.
    SetMaterialCallback(
        mat, [](TMaterial*) { ++enableCalls; }, 1);
    SetMaterialCallback(
        mat, [](TMaterial*) { ++disableCalls; }, 3);

    mat->Enable();
    EXPECT_EQ(Bound(0), own->Index());
    EXPECT_EQ(Bound(3), tagged->Index());
    EXPECT_EQ(WrapS(0), GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(Flag(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(Flag(GL_DEPTH_WRITEMASK));
    EXPECT_FALSE(Flag(GL_CULL_FACE));
    EXPECT_FALSE(Flag(GL_DEPTH_TEST));
    // "overlay=1" is expected to turn on polygon offset fill.
    EXPECT_TRUE(Flag(GL_POLYGON_OFFSET_FILL));
    EXPECT_TRUE(Flag(GL_POLYGON_STIPPLE));
    GLubyte pattern[128] = {};
    glGetPolygonStipple(pattern);
    // The stipple pattern is 32 rows of 4 bytes (128 bytes), compared byte by byte with the
    // engine's mask.
    EXPECT_TRUE(std::equal(pattern, pattern + 128, StippleMask().begin()));
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(TVec4(color[0], color[1], color[2], color[3]), (TVec4{0.5f, 0.25f, 0.125f, 1}));
    // The per-buffer write mask can only be read where the indexed-query extension exists;
    // elsewhere this check is skipped.
    if (GLEW_EXT_draw_buffers2) {
        GLboolean mask[4] = {};
        glGetBooleanIndexedvEXT(GL_COLOR_WRITEMASK, 1, mask);
        EXPECT_FALSE(mask[0]);
    }
    EXPECT_EQ(enableCalls, 1);
    EXPECT_FLOAT_EQ(ShaderEnvironment().bumpscale, 3);
    EXPECT_FLOAT_EQ(ShaderEnvironment().specular, 2);
    EXPECT_FLOAT_EQ(ShaderEnvironment().gloss, 0.75f);

    mat->Disable();
    // Disable puts the clamped unit back to repeat wrapping.
    EXPECT_EQ(WrapS(0), GL_REPEAT);
    EXPECT_FALSE(Flag(GL_BLEND));
    EXPECT_TRUE(Flag(GL_DEPTH_WRITEMASK));
    EXPECT_TRUE(Flag(GL_CULL_FACE));
    EXPECT_TRUE(Flag(GL_DEPTH_TEST));
    EXPECT_FALSE(Flag(GL_POLYGON_OFFSET_FILL));
    EXPECT_FALSE(Flag(GL_POLYGON_STIPPLE));
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(TVec4(color[0], color[1], color[2], color[3]), (TVec4{1, 1, 1, 1}));
    if (GLEW_EXT_draw_buffers2) {
        GLboolean mask[4] = {};
        glGetBooleanIndexedvEXT(GL_COLOR_WRITEMASK, 1, mask);
        EXPECT_TRUE(mask[0]);
    }
    // Disable leaves unit 0 active whatever units the material bound.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(disableCalls, 1);
    // Bump scale and specular are reset to 1, but gloss keeps the material's 0.75, so it is reset
    // by hand at the end.
    EXPECT_FLOAT_EQ(ShaderEnvironment().bumpscale, 1);
    EXPECT_FLOAT_EQ(ShaderEnvironment().specular, 1);
    EXPECT_FLOAT_EQ(ShaderEnvironment().gloss, 0.75f);
    // Clears the lookup so no later test reaches the global texture.
    SetTextureTagLookup(nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Back to the defaults for the tests that follow.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    ShaderEnvironment().gloss = 0.5f;
}

} // namespace
} // namespace vantor::test
