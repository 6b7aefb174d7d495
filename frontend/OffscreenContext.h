// OffscreenContext.h -- an OpenGL 3.3 core context without any window or display (Mesa's surfaceless EGL),
// for tests and benchmarks that render into framebuffers.
#pragma once

#include <memory>
#include <string>

namespace frontend {

class OffscreenContext {
  public:
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Null with `error` set when no such context can be made on this machine.
    static std::unique_ptr<OffscreenContext> create(std::string* error = nullptr);
    std::string renderer() const;

  private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace frontend
