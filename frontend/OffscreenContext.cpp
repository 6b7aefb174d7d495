// OffscreenContext.cpp -- surfaceless EGL context creation.
#include "frontend/OffscreenContext.h"

#include <epoxy/egl.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

namespace frontend {

// Creates an OpenGL 3.3 core context through EGL without a window or surface, and tears it down
// again. create() works step by step from library to display, API, context and making it current,
// and stops at the first failure with a null result and a reason. The object takes over the
// display once that is initialised, so this destructor also cleans up after later failures. On
// success the context is current on the calling thread, which renderer() relies on.
OffscreenContext::~OffscreenContext() {
    if (display_) {
        // Detached first, since EGL only marks a context for deletion while it is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
}

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<OffscreenContext> {
        // The caller may pass null when the reason is of no interest.
        if (error) *error = why;
        return nullptr;
    };
    // libepoxy aborts the process when a call finds no EGL library, so its presence is checked first.
    if (!dlopen("libEGL.so.1", RTLD_LAZY | RTLD_GLOBAL)) return fail("no EGL library (libEGL.so.1) on this machine");
    // Looked up by hand: libepoxy only resolves eglGetPlatformDisplay once a display exists to ask.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display (Mesa EGL missing?)");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed on the surfaceless display");
    std::unique_ptr<OffscreenContext> out(new OffscreenContext);
    out->display_ = display;
    // EGL's default API is OpenGL ES, so desktop GL must be selected before the context is
    // created.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    // If no config matched, the context is requested without one, which is possible because there
    // is no surface for it to fit.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 core context from EGL");
    // Stored before it is made current, so a failure in the next step still destroys it.
    out->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail("eglMakeCurrent without a surface failed");
    return out;
}

std::string OffscreenContext::renderer() const {
    const GLubyte* r = glGetString(GL_RENDERER);
    // glGetString() returns null when it fails, which becomes an empty string here.
    return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace frontend
