// OffscreenShot.cpp -- the display-less screenshot.
#include "frontend/OffscreenShot.h"

#include <epoxy/gl.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "frontend/FontAtlas.h"
#include "frontend/GlUtil.h"
#include "frontend/OffscreenContext.h"
#include "frontend/PictureLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Settings.h"
#include "frontend/UiRenderer.h"

namespace frontend {

namespace {
// The frame rate the world runs at before the shot, as a window at its usual refresh would.
constexpr double kShotFrameTime = 1.0 / 60.0;
}  // namespace

int saveScreenshotOffscreen(engine::World& world, const std::vector<std::string>& args) {
    // The remembered window size is the default; nothing is written back, no window was shown.
    Settings settings = Settings::load(Settings::defaultPath());
    LaunchOptions launch;
    std::string error;
    if (!applyArguments(args, settings, launch, error)) {
        engine::log().error(error);
        return 2;
    }
    if (launch.screenshotPath.empty()) {
        engine::log().error("No screenshot was asked for");
        return 2;
    }
    const std::unique_ptr<OffscreenContext> context = OffscreenContext::create(&error);
    if (!context) {
        engine::log().error("No display and no offscreen OpenGL here (" + error + "): cannot save " +
                            launch.screenshotPath);
        return 1;
    }
    const int w = settings.width, h = settings.height;
    PictureLibrary pictures(world.contentDir());
    FontAtlas font;
    SceneRenderer scene(pictures);
    UiRenderer ui(pictures, font);
    RenderTarget target;
    if (!target.create(w, h) || !scene.create(&error) || !ui.create(&error)) {
        engine::log().error("Offscreen renderer set-up failed: " + (error.empty() ? std::string("no framebuffer") : error));
        return 1;
    }
    world.system<engine::UiSystem>().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    // The window's timer counts real time from the start; so does this, one fixed frame at a time.
    world.advanceRealSeconds(launch.screenshotAfter, kShotFrameTime);
    target.bind();
    glViewport(0, 0, w, h);
    scene.render(world, w, h);
    ui.render(world, w, h);
    glFinish();
    if (!savePng(launch.screenshotPath, w, h, readPixelsTopDown(w, h))) {
        engine::log().error("Cannot write screenshot " + launch.screenshotPath);
        return 1;
    }
    const std::string saved = "Screenshot saved to " + launch.screenshotPath + " (drawn offscreen, " +
                              std::to_string(w) + "x" + std::to_string(h) + ")";
    // The answer to the player's own request, so it reaches the terminal at any log level.
    std::printf("%s\n", saved.c_str());
    std::fflush(stdout);
    engine::log().info(saved);
    return 0;
}

}  // namespace frontend
