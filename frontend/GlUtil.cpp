// GlUtil.cpp -- shader compilation and offscreen framebuffers.
#include "frontend/GlUtil.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Log.h"

namespace frontend {

namespace {
// The caller owns the returned shader. On failure it is deleted here and 0 is returned, which GL
// never uses as a shader name.
unsigned compileShader(GLenum kind, const char* source, std::string* error) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts a longer log to fit, terminator included.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        const std::string message = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                    " shader: " + log;
        if (error) *error = message;
        engine::log().error(message);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Needs a current GL context. The caller owns the program and deletes it.
unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
    const unsigned vs = compileShader(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const unsigned fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader has compiled by this point and belongs to no program yet, so it must
        // be freed here.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program, so neither
    // outcome of the link has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        engine::log().error(std::string("shader link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives -1 for a name that is not an active uniform; GL ignores uniform uploads to -1.
int uniformLocation(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Names still at 0 were never created and are skipped. Otherwise the context must be current.
RenderTarget::~RenderTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Meant to be called once per object, as it stores new names over the old. It leaves the
// framebuffer bound but the viewport unchanged, so call bind() before drawing.
bool RenderTarget::create(int width, int height) {
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Does not restore the previous target; to draw to the window again, bind framebuffer 0 and reset
// the viewport.
void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> readPixelsTopDown(int width, int height) {
    // The cast comes first so that the product is computed in size_t, not int.
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> out(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL's first row is the bottom one: with height 3, output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
    return out;
}

}  // namespace frontend
