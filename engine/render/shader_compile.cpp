/*
 * Compiles and links a program from its stored sources and binds it when the program is enabled.
 * Compile moves compiled from 0 to -1 before doing any GL work and to 1 only after a successful
 * link, so a failure is never retried until Reset. Stages compile fragment first, then vertex, and
 * then the program is linked. A successful compile binds the new program, initialises it and
 * uploads the automatic uniforms, then restores the shader that was bound before. Enable compiles
 * on first use and binds program 0 whenever the program is not linked.
 */
#include "platform/graphics.h"
#include "render/shader.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>

namespace vantor {

namespace {

std::string InfoLog(unsigned object) {
    // The log is read into a buffer of fixed size, and the reported length is clamped to it; a
    // negative length gives an empty log.
    constexpr int kLogBytes = 10204;
    std::string log(kLogBytes, '\0');
    GLsizei length = 0;
    glGetInfoLogARB(object, kLogBytes, &length, log.data());
    log.resize(std::clamp<GLsizei>(length, 0, kLogBytes - 1));
    return log;
}

// Takes its argument by value, so lower-casing leaves the caller's log as it was: "Running in
// Software" matches.
bool WarnsOfSoftware(std::string log) {
    for (char& c : log)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return log.find("software") != std::string::npos;
}

// Compiles one stage into *object and attaches it; the info log on failure.
bool CompileStage(unsigned program, unsigned type, const std::string& source, unsigned* object,
                  std::string* log) {
    *object = glCreateShaderObjectARB(type);
    // One null-terminated string, with null lengths, so GL reads up to the terminator.
    const GLcharARB* text = source.c_str();
    glShaderSourceARB(*object, 1, &text, nullptr);
    glCompileShaderARB(*object);
    GLint status = 0;
    glGetObjectParameterivARB(*object, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    *log = InfoLog(*object);
    if (!status) return false;
    glAttachObjectARB(program, *object);
    if (WarnsOfSoftware(*log)) AppLog("Shader may be running in software mode.", LOG_WARNING);
    return true;
}

} // namespace

bool TShaderReference::Fail(Ref<TShader> remembered, const std::string& error) {
    glUseProgramObjectARB(0);
    SetShader(remembered);
    AppLog(error, LOG_ERROR);
    return false;
}

bool TShaderReference::Compile() {
    // Returns false when a compile has already been tried, whether it linked or failed, and when
    // there is no context.
    if (compiled != 0 || !HasGLContext()) return false;
    Ref<TShader> remembered = GetShader();
    // Unbinding here keeps any earlier program out of the way while this one is built; remembered
    // keeps it alive so it can be restored.
    SetShader(nullptr);
    // Set before any GL work, so every early return below leaves the program marked as failed.
    compiled = -1;
    contextgeneration = GLContextGeneration();
    program = glCreateProgramObjectARB();
    std::string log;
    // An empty stage is skipped, so a program can be linked from a single stage.
    if (!fragSource.empty() &&
        !CompileStage(program, GL_FRAGMENT_SHADER_ARB, fragSource, &fragObject, &log)) {
        return Fail(remembered, "Failed to compile fragment shader object.\n" + log +
                                    "\n\nSource:\n" + fragSource);
    }
    if (!vertSource.empty() &&
        !CompileStage(program, GL_VERTEX_SHADER_ARB, vertSource, &vertObject, &log)) {
        return Fail(remembered, "Failed to compile vertex shader object.\n" + log +
                                    "\n\nSource:\n" + vertSource);
    }
    glLinkProgramARB(program);
    GLint linked = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        return Fail(remembered, "Failed to link shader program.\n" + InfoLog(program) +
                                    "\n\nVert source:\n" + vertSource + "\n\nFrag source:\n" +
                                    fragSource);
    }
    compiled = 1;
    // Enable binds the program now that compiled is 1, so Initialize and SetUniforms act on the
    // new program.
    Enable();
    Initialize();
    SetUniforms();
    glUseProgramObjectARB(0);
    SetShader(remembered);
    return true;
}

bool TShaderReference::Enable() {
    ForgetEarlierContext();
    if (compiled == 0) Compile();
    // Even a linked program reports failure when there is no context.
    if (!HasGLContext()) return false;
    if (compiled == 1) {
        glUseProgramObjectARB(program);
        SetUniforms();
        return true;
    }
    glUseProgramObjectARB(0);
    return false;
}

} // namespace vantor
