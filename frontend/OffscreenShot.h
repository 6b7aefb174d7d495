// OffscreenShot.h -- `--screenshot` where no window can open: the world runs for the asked time at a fixed
// frame rate and one frame is drawn into an offscreen framebuffer and saved as a PNG.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace frontend {

// `args` are the window options (--size, --screenshot PATH, --after S...). Returns the process exit status:
// 0 with the PNG written, 1 with a logged reason (no offscreen OpenGL here, an unwritable path), 2 for bad
// options.
int saveScreenshotOffscreen(engine::World& world, const std::vector<std::string>& args);

}  // namespace frontend
