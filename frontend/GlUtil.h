// GlUtil.h -- small OpenGL helpers: shader programs, an offscreen framebuffer and pixel read-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// Compiles and links a vertex + fragment program; 0 with `error` set on failure.
unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string* error = nullptr);
// Location of a uniform of the program (cached per program by the caller when it matters).
int uniformLocation(unsigned program, const char* name);

// An RGBA8 + depth/stencil framebuffer for offscreen rendering (tests, benchmarks, screenshots).
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool create(int width, int height);
    void bind() const;
    unsigned framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Reads the bound framebuffer into RGBA rows ordered top to bottom (as image files store them).
std::vector<std::uint8_t> readPixelsTopDown(int width, int height);

}  // namespace frontend
