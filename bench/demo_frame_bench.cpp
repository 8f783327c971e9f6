// One frame of the demo at 1920x1200: character, camera, both worlds, the
// lighting pass, the head-up display and the flip. Needs a display (run it
// under xvfb-run -s "-screen 0 1920x1200x24") and the generated data folder
// beside the executable's folder.
//
// Reported: wall time per frame, the main thread's CPU time (engine work and
// command submission) and the rest, spent waiting for the GL (on llvmpipe the
// rasterizer threads), plus the frame rate. BM_ReferenceFrame is the same
// work written directly in GL: the G-buffer of the same size and formats and
// the same triangles (the level's and the character's, uploaded once) plus one
// 4096x4096 depth pass (argument 0), and with argument 1 also the sun's light
// resolved from them onto the screen with the same per-pixel work as the
// engine's directional light (G-buffer reads, position from depth, four
// jittered shadow taps, diffuse and specular). The ratios are printed at the
// end; the target is judged against the whole frame (argument 1).
#include "character_globals.h"
#include "entry.h"
#include "globals.h"
#include "main_loop.h"
#include "ratio_reporter.h"

#include "render/light_directional_cache.h"
#include "vantor.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <vector>

namespace {

// Reports every key as neither hit nor held, so RunFrame runs the demo with no input.
class TNoKeys : public tamblor::TKeyQuery {
  public:
    int KeyHit(int) override { return 0; }
    int KeyDown(int) override { return 0; }
};

// Measures only this thread's CPU time, so work on driver threads shows up as the wall time left
// over.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BuildOnce() {
    // The lambda behind this static runs once per process, and both benchmarks call this, so they
    // share one built demo.
    static const bool built = [] {
        vantor::ChangeDir(vantor::ExecutableDir());
        tamblor::BuildDemo();
        return true;
    }();
    benchmark::DoNotOptimize(built);
}

// The wall time goes to the framework through SetIterationTime, since the benchmarks use manual
// time. CPU time is summed separately, and gl_wait_ms is whatever wall time the CPU time does not
// cover. For example, 20 ms wall with 12 ms CPU per frame reports 12, 8 and 50 fps.
template <class F> void MeasureFrames(benchmark::State& state, F&& frame) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        frame();
        const double w =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += ThreadCpuSeconds() - c0;
        wall += w;
        state.SetIterationTime(w);
    }
    const double frames = double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / frames;
    state.counters["gl_wait_ms"] = 1000 * (wall - cpu) / frames;
    state.counters["fps"] = frames / wall;
}

// Argument 0 draws every shadow stage in full each frame, for comparison;
// the ratio is printed for the frame as the demo runs (argument 1).
void BM_DemoFrame(benchmark::State& state) {
    BuildOnce();
    // The argument (0 or 1) goes straight to SetShadowStageCache.
    vantor::SetShadowStageCache(int(state.range(0)));
    TNoKeys keys;
    // Eight frames are run and not timed before measuring.
    for (int i = 0; i < 8; ++i) // shader compiles, first shadow maps, resting casters
        tamblor::RunFrame(keys);
    MeasureFrames(state, [&] { tamblor::RunFrame(keys); });
    // Sets the cache back to 1 for whatever runs next, including the demo frame that
    // BM_ReferenceFrame runs.
    vantor::SetShadowStageCache(1);
}
// Registered with min_time and manual time, so the run names include "min_time:3.000/manual_time",
// which main's ratio entries have to match.
BENCHMARK(BM_DemoFrame)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The reference: plain GL objects, made once.
class TReferenceFrame {
  public:
    // Needs the demo built, because CollectMeshes reads its world. The G-buffer matches the window
    // with two colour attachments; the shadow target is depth only.
    TReferenceFrame() {
        CollectMeshes();
        gbuffer = Target(vantor::GraphicsWidth(), vantor::GraphicsHeight(), 2);
        shadow = Target(kShadowSize, kShadowSize, 0);
        // Attachment 0 gets the uv with alpha 1, which Covered counts. Attachment 1 gets the
        // normal moved from [-1, 1] into [0, 1].
        scene = Program("attribute vec3 position; attribute vec3 normal; attribute vec2 uv;\n"
                        "uniform mat4 mvp; varying vec3 n; varying vec2 t;\n"
                        "void main() { n = normal; t = uv;\n"
                        "  gl_Position = mvp * vec4(position, 1.0); }\n",
                        "varying vec3 n; varying vec2 t;\n"
                        "void main() { gl_FragData[0] = vec4(t, 0.0, 1.0);\n"
                        "  gl_FragData[1] = vec4(normalize(n) * 0.5 + 0.5, 1.0); }\n");
        // An empty fragment shader: only depth is written.
        depth = Program("attribute vec3 position; uniform mat4 mvp;\n"
                        "void main() { gl_Position = mvp * vec4(position, 1.0); }\n",
                        "void main() {}\n");
        light = Program(kLightVertex, kLightFragment);
        // Four clip-space corners, drawn as a triangle strip over the whole screen.
        const float corners[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        quad = Upload(GL_ARRAY_BUFFER, std::vector<float>(std::begin(corners), std::end(corners)));
        // Soft depth compares, as the engine's shadow maps.
        glBindTexture(GL_TEXTURE_2D, shadow.depth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Order: the G-buffer from the camera, the depth pass from the sun, then back to the window
    // for the optional lighting. glFinish keeps all of the GL work inside the measured frame.
    void Draw(bool lit) {
        const vantor::TMat4 view = Projection(*tamblor::MainCamera);
        Pass(gbuffer.fbo, gbuffer.width, gbuffer.height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
             scene, view, true);
        Pass(shadow.fbo, kShadowSize, kShadowSize, GL_DEPTH_BUFFER_BIT, depth, SunView(), false);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        if (lit) Light();
        glFinish();
    }

    // The sum of index counts / 3 over every surface added.
    int triangles = 0;

    // The share of G-buffer pixels drawn (the clear leaves alpha 0), to
    // show that the reference sees what the demo's camera sees.
    double Covered() const {
        // Reads attachment 0 and counts pixels whose alpha byte (offset 3 of every 4) is non-zero.
        // The clear leaves 0 and the scene shader writes 1.0, so half the screen drawn gives 0.5.
        std::vector<std::uint8_t> rgba(size_t(gbuffer.width) * gbuffer.height * 4);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gbuffer.fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glReadPixels(0, 0, gbuffer.width, gbuffer.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        size_t drawn = 0;
        for (size_t i = 3; i < rgba.size(); i += 4)
            drawn += rgba[i] != 0;
        return double(drawn) / double(gbuffer.width * gbuffer.height);
    }

  private:
    static constexpr int kShadowSize = 4096;

    // colour holds at most two attachments; any that are unused stay 0.
    struct TTarget {
        GLuint fbo = 0;
        int width = 0, height = 0;
        GLuint colour[2] = {}, depth = 0;
    };

    // Maps the quad's xy from [-1, 1] to uv in [0, 1].
    static constexpr const char* kLightVertex =
        "attribute vec3 position; varying vec2 uv;\n"
        "void main() { uv = position.xy * 0.5 + 0.5; gl_Position = vec4(position, 1.0); }\n";
    // Depth 1.0 is a pixel the G-buffer clear left alone, and its albedo passes through unlit.
    // Otherwise the fragment rebuilds the eye position from depth and takes four shadow taps a
    // quarter turn apart, all rotated by a per-pixel pseudo-random angle at radius jitter. It
    // averages them, then adds 0.3 ambient, diffuse scaled by the shadow, and a power-32 highlight
    // scaled by albedo alpha.
    static constexpr const char* kLightFragment =
        "uniform sampler2D albedo, normals, depth; uniform sampler2DShadow shadow;\n"
        "uniform mat4 inverseProjection, eyeToShadow; uniform vec3 lightdirection;\n"
        "uniform float jitter; varying vec2 uv;\n"
        "void main() {\n"
        "  float z = texture2D(depth, uv).r; vec4 c = texture2D(albedo, uv);\n"
        "  if (z >= 1.0) { gl_FragColor = c; return; }\n"
        "  vec3 n = normalize(texture2D(normals, uv).rgb * 2.0 - 1.0);\n"
        "  vec4 e = inverseProjection * vec4(vec3(uv, z) * 2.0 - 1.0, 1.0);\n"
        "  vec3 eye = e.xyz / e.w; vec4 s = eyeToShadow * vec4(eye, 1.0);\n"
        "  float a = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);\n"
        "  vec2 r = vec2(cos(a * 6.2831853), sin(a * 6.2831853));\n"
        "  mat2 turn = mat2(r.x, r.y, -r.y, r.x); float lit = 0.0;\n"
        "  for (int i = 0; i < 4; ++i) {\n"
        "    float t = 6.2831853 * (float(i) + 0.5) / 4.0;\n"
        "    vec2 o = turn * vec2(cos(t), sin(t)) * jitter;\n"
        "    lit += shadow2D(shadow, vec3(clamp(s.xy + o, 0.0, 1.0), s.z)).r; }\n"
        "  lit *= 0.25; vec3 l = normalize(lightdirection);\n"
        "  vec3 h = normalize(l - normalize(eye));\n"
        "  float highlight = pow(max(dot(n, h), 0.0), 32.0) * c.a;\n"
        "  gl_FragColor = vec4(c.rgb * (0.3 + max(dot(n, l), 0.0) * lit) + highlight * lit, 1.0);\n"
        "}\n";
    // buffers 0 to 2 hold position, normal and uv, matching attribute locations 0 to 2; buffers[3]
    // holds the indices.
    struct TDraw {
        GLuint buffers[4] = {};
        GLsizei indices = 0;
        vantor::TMat4 model;
    };

    // Colour attachments RGBA8 and a 32-bit depth texture, as the engine's buffers.
    static TTarget Target(int width, int height, int colours) {
        // Aggregate initialisation: fbo 0, then the size.
        TTarget t{0, width, height};
        glGenFramebuffersEXT(1, &t.fbo);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, t.fbo);
        // Sized for the two colour attachments Target is ever asked for.
        GLenum draw[2] = {};
        for (int i = 0; i < colours; ++i) {
            t.colour[i] = Texture(width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
            glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i,
                                      GL_TEXTURE_2D, t.colour[i], 0);
            draw[i] = GL_COLOR_ATTACHMENT0_EXT + i;
        }
        t.depth = Texture(width, height, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  t.depth, 0);
        // A depth-only framebuffer sets its draw and read buffers to GL_NONE. Under the EXT
        // framebuffer rules they must otherwise name an attachment for the framebuffer to be
        // complete.
        if (colours) {
            glDrawBuffers(colours, draw);
        } else {
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        }
        // An incomplete framebuffer is only reported. Construction carries on.
        if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
            std::fprintf(stderr, "reference framebuffer incomplete\n");
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return t;
    }

    // Allocates storage only (no data pointer), with nearest filtering.
    static GLuint Texture(int width, int height, GLenum internal, GLenum format, GLenum type) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, format, type, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        return tex;
    }

    // The sources are prefixed with "#version 120". The attribute locations are bound before
    // linking, since bindings take effect at link. Pass and Light rely on position 0, normal 1 and
    // uv 2.
    static GLuint Program(const char* vert, const char* frag) {
        auto stage = [](GLenum kind, const char* body) {
            const std::string text = std::string("#version 120\n") + body;
            const char* src = text.c_str();
            const GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        const GLuint p = glCreateProgram();
        glAttachShader(p, stage(GL_VERTEX_SHADER, vert));
        glAttachShader(p, stage(GL_FRAGMENT_SHADER, frag));
        glBindAttribLocation(p, 0, "position");
        glBindAttribLocation(p, 1, "normal");
        glBindAttribLocation(p, 2, "uv");
        glLinkProgram(p);
        return p;
    }

    // The size is the element count times the element size. The buffer is left unbound, so callers
    // bind it again when they use it.
    template <class C> static GLuint Upload(GLenum target, const C& data) {
        GLuint b = 0;
        glGenBuffers(1, &b);
        glBindBuffer(target, b);
        glBufferData(target, GLsizeiptr(data.size() * sizeof(data[0])), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(target, 0);
        return b;
    }

    // Every surface of the main world's meshes (the level and the character's parts).
    void CollectMeshes() {
        // Surfaces without an index array are skipped, since Pass draws indexed triangles.
        tamblor::MainWorld->meshes.ForEach([&](vantor::TEntity* e) {
            auto* mesh = static_cast<vantor::TMesh*>(e);
            for (const vantor::Ref<vantor::TSurface>& s : mesh->surfaces)
                if (s && s->indicearray) Add(*s, mesh->mat);
        });
    }

    // Each attribute becomes n × size floats. If the array is missing, not float, has a different
    // coordinate count or is too short, zeros are uploaded instead, so the surface is still drawn.
    void Add(vantor::TSurface& s, const vantor::TMat4& model) {
        TDraw d;
        d.model = model;
        const int n = s.CountVertices();
        auto attribute = [&](int a, int size) {
            std::vector<float> v(size_t(n) * size, 0.0f);
            const vantor::Ref<vantor::TVertexArray>& arr = s.Array(a);
            if (arr && arr->type_ == vantor::COMPONENT_FLOAT && arr->coordinates == size &&
                arr->data.size() >= v.size() * sizeof(float))
                std::copy_n(arr->Floats(), v.size(), v.begin());
            return Upload(GL_ARRAY_BUFFER, v);
        };
        d.buffers[0] = attribute(vantor::ATTRIB_POSITION, 3);
        d.buffers[1] = attribute(vantor::ATTRIB_NORMAL, 3);
        d.buffers[2] = attribute(vantor::ATTRIB_TEXCOORD0, 2);
        // The index bytes are uploaded as they are; Pass reads them as GL_UNSIGNED_SHORT.
        d.buffers[3] = Upload(GL_ELEMENT_ARRAY_BUFFER, s.indicearray->data);
        d.indices = s.indicearray->Count();
        triangles += d.indices / 3;
        draws.push_back(d);
    }

    // Projection times modelview: the demo camera's view-projection.
    static vantor::TMat4 Projection(vantor::TCamera& camera) {
        return camera.projectionmatrix.Times(camera.modelviewmatrix);
    }

    // An orthographic view of the level from the sun, as wide as the level.
    vantor::TMat4 SunView() const {
        // The eye sits 2r back from the level's centre along the sun's K axis. x and y scale by
        // 1/r; z scales by 1/(2r) and shifts by -1. With r = 10, depths of 10 to 30 in the sun's
        // frame map to -0.5 to 0.5, so the level's bounding sphere fits.
        vantor::TCamera& sun = *tamblor::Sun;
        const vantor::TAABB& box = tamblor::Level->aabb;
        const float r = box.radius;
        vantor::TMat4 frame = sun.GetMatrix();
        const vantor::TVec3 eye = box.Center().Minus(frame.K().Normalize().Scale(2 * r));
        // The commas set all three translation components.
        frame.tx = eye.x, frame.ty = eye.y, frame.tz = eye.z;
        vantor::TMat4 ortho = vantor::TMat4::Identity();
        ortho.ix = 1 / r, ortho.jy = 1 / r, ortho.kz = 1 / (2 * r), ortho.tz = -1;
        return ortho.Times(frame.Inverse());
    }

    // All the state Pass depends on is set each time, since the demo's frames and Light leave
    // their own state behind. Clearing to alpha 0 is what Covered tells apart from drawn pixels.
    void Pass(GLuint fbo, int width, int height, GLbitfield clear, GLuint program,
              const vantor::TMat4& viewProjection, bool attributes) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(clear);
        glUseProgram(program);
        const GLint mvp = glGetUniformLocation(program, "mvp");
        // The depth pass enables only position; the G-buffer pass also enables normal and uv.
        const int used = attributes ? 3 : 1;
        for (int a = 0; a < used; ++a)
            glEnableVertexAttribArray(a);
        for (const TDraw& d : draws) {
            const vantor::TMat4 m = viewProjection.Times(d.model);
            glUniformMatrix4fv(mvp, 1, GL_FALSE, m.Pointer());
            for (int a = 0; a < used; ++a) {
                glBindBuffer(GL_ARRAY_BUFFER, d.buffers[a]);
                // Attribute 2 (uv) has two floats per vertex; position and normal have three.
                glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.buffers[3]);
            glDrawElements(GL_TRIANGLES, d.indices, GL_UNSIGNED_SHORT, nullptr);
        }
        for (int a = 0; a < used; ++a)
            glDisableVertexAttribArray(a);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
    }

    // The sun over the whole screen into the window, as the lighting pass.
    void Light() {
        vantor::TCamera& camera = *tamblor::MainCamera;
        // Maps clip coordinates from [-1, 1] to [0, 1] for the shadow lookup and compare, for
        // example x = -1 to 0 and x = 1 to 1.
        vantor::TMat4 bias = vantor::TMat4::Identity();
        bias.ix = bias.jy = bias.kz = 0.5f;
        bias.tx = bias.ty = bias.tz = 0.5f;
        // Eye space to world (inverse modelview), then to the sun's clip space, then into [0, 1]:
        // the s the shader samples with.
        const vantor::TMat4 eyeToShadow =
            bias.Times(SunView()).Times(camera.modelviewmatrix.Inverse());
        // Points toward the sun, the opposite of its K axis, and is then turned into eye space to
        // match the G-buffer normals.
        const vantor::TVec3 toLight = tamblor::Sun->GetMatrix().K().Normalize().Scale(-1);
        const vantor::TVec3 eyeLight = camera.modelviewmatrix.TimesVector(toLight);
        glViewport(0, 0, vantor::GraphicsWidth(), vantor::GraphicsHeight());
        glDisable(GL_DEPTH_TEST);
        glUseProgram(light);
        // Texture units 0 to 3 hold albedo, normals, depth and shadow, in the order of names.
        const GLuint textures[] = {gbuffer.colour[0], gbuffer.colour[1], gbuffer.depth,
                                   shadow.depth};
        const char* names[] = {"albedo", "normals", "depth", "shadow"};
        for (int i = 0; i < 4; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glUniform1i(glGetUniformLocation(light, names[i]), i);
        }
        glUniformMatrix4fv(glGetUniformLocation(light, "inverseProjection"), 1, GL_FALSE,
                           camera.projectionmatrix.Inverse().Pointer());
        glUniformMatrix4fv(glGetUniformLocation(light, "eyeToShadow"), 1, GL_FALSE,
                           eyeToShadow.Pointer());
        glUniform3f(glGetUniformLocation(light, "lightdirection"), eyeLight.x, eyeLight.y,
                    eyeLight.z);
        // A radius of two shadow-map texels: 2 / 4096 ≈ 0.00049 in [0, 1] shadow coordinates.
        glUniform1f(glGetUniformLocation(light, "jitter"), 2.0f / kShadowSize);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, quad);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Unbinds from unit 3 down, so unit 0 is the active unit at the end.
        for (int i = 3; i >= 0; --i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glUseProgram(0);
    }

    TTarget gbuffer, shadow;
    GLuint scene = 0, depth = 0, light = 0, quad = 0;
    std::vector<TDraw> draws;
};

void BM_ReferenceFrame(benchmark::State& state) {
    BuildOnce();
    TNoKeys keys;
    // Runs one demo frame so the main camera's matrices are the ones a demo frame uses.
    tamblor::RunFrame(keys); // the camera's matrices of a demo frame
    // The static means the GL objects are built once and shared by both arguments.
    static TReferenceFrame reference;
    const bool lit = state.range(0) != 0;
    // One untimed draw, so the triangle count and coverage are read from a filled G-buffer.
    reference.Draw(lit);
    state.counters["triangles"] = reference.triangles;
    state.counters["covered"] = reference.Covered();
    MeasureFrames(state, [&] { reference.Draw(lit); });
}
BENCHMARK(BM_ReferenceFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // A machine without a sound card would stop at the audio message box.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VANTOR_NO_MSGBOX", "1", 0);
    // The first entry compares the whole demo frame with the lit reference and carries the 1.3
    // figure. The second compares the same frame with the unlit reference. The names have to match
    // the registered run names exactly.
    return vantor_bench::RunWithRatios(argc, argv,
                                       {{"BM_DemoFrame/1/min_time:3.000/manual_time",
                                         "BM_ReferenceFrame/1/min_time:3.000/manual_time", 1.3},
                                        {"BM_DemoFrame/1/min_time:3.000/manual_time",
                                         "BM_ReferenceFrame/0/min_time:3.000/manual_time"}});
}
