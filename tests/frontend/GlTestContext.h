// GlTestContext.h -- one surfaceless GL context shared by the rendering tests, or a reason to skip them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/OffscreenContext.h"

namespace fronttest {

inline frontend::OffscreenContext* glContext(std::string& why) {
    static std::string reason;
    static std::unique_ptr<frontend::OffscreenContext> context = frontend::OffscreenContext::create(&reason);
    why = reason;
    return context.get();
}

}  // namespace fronttest

// Skips the test on machines where Mesa's surfaceless EGL cannot give an OpenGL 3.3 core context.
#define FRONTEND_REQUIRE_GL()                                                                  \
    do {                                                                                       \
        std::string why_;                                                                      \
        if (!::fronttest::glContext(why_)) GTEST_SKIP() << "no offscreen OpenGL context: " << why_; \
    } while (0)
