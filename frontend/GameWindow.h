// GameWindow.h -- the playable front end: an SDL2 window with an OpenGL 3.3 core context, the real-time loop
// (input, world step, audio snapshot, 3-D and UI drawing), screenshots and the F3 frame-time overlay.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace frontend {

// Drives a recorded run: called before each world step with the frame's real delta, which it may replace, and
// free to feed input. Returning false ends the run. While a driver runs, the devices feed the game nothing.
using FrameDriver = std::function<bool(double& delta)>;

// Runs the window until it is closed (or a timed screenshot is taken, or the driver ends); `args` are the
// command-line options the game itself did not take. Returns the process exit status.
int runWindowed(engine::World& world, const std::vector<std::string>& args, FrameDriver driver = {});

// The window options, for the help text.
const char* windowUsage();

// Whether a window can be opened here (a display is named in the environment).
bool displayAvailable();

}  // namespace frontend
