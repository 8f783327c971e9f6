#pragma once
// A material's counted hold on one of the renderer's shaders. Materials only
// point to shaders, so the counting goes through the renderer's hooks
// (MaterialHooks()).

namespace vantor {

class TShader;

class TShaderSlot {
  public:
    TShaderSlot() = default;
    ~TShaderSlot() { Reset(nullptr); }
    TShaderSlot(const TShaderSlot&) = delete;
    TShaderSlot& operator=(const TShaderSlot&) = delete;
    TShaderSlot& operator=(TShader* shader) { return Reset(shader); }

    TShader* get() const { return shader_; }
    TShader* operator->() const { return shader_; }
    operator TShader*() const { return shader_; }
    explicit operator bool() const { return shader_ != nullptr; }

    // Holds the shader (with a count of its own) and lets go of the old one.
    TShaderSlot& Reset(TShader* shader);
    // Holds a shader whose count the caller hands over.
    void Adopt(TShader* shader);

  private:
    TShader* shader_ = nullptr;
};

} // namespace vantor
