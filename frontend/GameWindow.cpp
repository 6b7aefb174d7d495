// GameWindow.cpp -- window creation and the frame loop.
#include "frontend/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UiSystem.h"
#include "frontend/AudioMixer.h"
#include "frontend/AudioOutput.h"
#include "frontend/FontAtlas.h"
#include "frontend/GlUtil.h"
#include "frontend/InputMapper.h"
#include "frontend/PictureLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Settings.h"
#include "platform/Services.h"
#include "frontend/UiRenderer.h"
#include "platform/Services.h"
#include "platform/device/DeviceServices.h"

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;

// Longest real frame handed to the world: after a stall the game slows down instead of leaping ahead.
constexpr double kMaxFrameDelta = 0.1;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The counter keeps shots taken within the same second apart: their names end in -0.png and
// -1.png.
std::string timestampedName() {
    const std::time_t now = std::time(nullptr);
    char buf[64];
    std::strftime(buf, sizeof buf, "shot-%Y%m%d-%H%M%S", std::localtime(&now));
    static int counter = 0;
    return std::string(buf) + "-" + std::to_string(counter++) + ".png";
}

// Smoothed frame timings for the overlay.
struct Timings {
    double frame = 0, sim = 0, render = 0;
    // Takes seconds and moves each average 5% of the way to the new value. Starting from 0 with
    // steady 16 ms frames it reads 0.8 ms, then 1.56 ms, so the overlay needs a while to settle.
    void add(double f, double s, double r) {
        constexpr double k = 0.05;
        frame += (f - frame) * k;
        sim += (s - sim) * k;
        render += (r - render) * k;
    }
};

// Phones and tablets: every pointer is a finger.
bool touchOnlyDevice() {
    const std::string platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

}  // namespace

const char* windowUsage() {
    return "window options:\n"
           "  --windowed | --fullscreen   window mode (F11 switches while playing)\n"
           "  --size WxH                  window size (default 1280x720, remembered)\n"
           "  --vsync on|off              wait for the display's refresh\n"
           "  --fps-cap N                 at most N frames per second (0: no cap)\n"
           "  --overlay                   start with the F3 frame-time overlay shown\n"
           "  --screenshot PATH           save a PNG of the game after --after seconds (default 1) and quit;\n"
           "  --after S                   without a display it is drawn offscreen at --size\n"
           "keys: F11 full screen, F12 screenshot, F3 overlay, Esc frees the mouse (again: pause)\n"
           "settings (size, bindings, sensitivity) in $XDG_CONFIG_HOME/strikesquad/settings.json\n";
}

// A variable that is set but empty counts as no display.
bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// Sets up settings, SDL, window, context and renderers in that order, loops, then tears down in
// reverse. Returns 2 for bad arguments, 1 when start-up or a timed screenshot fails, otherwise 0.
// An empty driver means that the devices control the game.
int runWindowed(engine::World& world, const std::vector<std::string>& args, FrameDriver driver) {
    const std::string settingsPath = Settings::defaultPath();
    // This object is also what gets saved after the loop, so changes made to it by the arguments,
    // F11 or the window fallback are carried into the file; launch serves this run only.
    Settings settings = Settings::load(settingsPath);
    LaunchOptions launch;
    std::string error;
    if (!applyArguments(args, settings, launch, error)) {
        std::fprintf(stderr, "fps: %s\n%s", error.c_str(), windowUsage());
        return 2;
    }
    // The file lists every binding, so players can see what there is to change.
    for (const auto& [action, keyName] : defaultBindings()) settings.bindings.emplace(action, keyName);
    platform::Services::of(world).setRankBoardUrl(settings.rankBoardUrl);
    // Touches are handled as touches; SDL's fake mouse events for them would click the UI twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        engine::log().error(std::string("SDL cannot start: ") + SDL_GetError());
        return 1;
    }
    // These attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop variant keeps the display's current resolution and does not switch its mode.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A size larger than the display (say, from a hand-edited file) is refused by some window systems.
    if (SDL_DisplayMode mode; SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        // fitToDisplay() may change settings, so the requested size is copied first for the
        // warning.
        const int wanted[2] = {settings.width, settings.height};
        if (settings.fitToDisplay(mode.w, mode.h))
            engine::log().warning("A window of " + std::to_string(wanted[0]) + "x" + std::to_string(wanted[1]) +
                                  " does not fit the display; using " + std::to_string(settings.width) + "x" +
                                  std::to_string(settings.height));
    }
    SDL_Window* window = SDL_CreateWindow("Strike Squad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) {
        // Whatever the window system refused, the defaults are what it is most likely to take.
        const Settings defaults;
        // Logged before the settings are overwritten, while they still hold the size that was
        // refused.
        engine::log().warning(std::string("The window refused ") + std::to_string(settings.width) + "x" +
                              std::to_string(settings.height) + (settings.fullscreen ? " full screen" : "") + " (" +
                              SDL_GetError() + "); trying the default window");
        settings.width = defaults.width;
        settings.height = defaults.height;
        settings.fullscreen = defaults.fullscreen;
        // Built afresh so that a full-screen request is not carried into the second attempt.
        flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        window = SDL_CreateWindow("Strike Squad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                  settings.height, flags);
    }
    if (!window) {
        engine::log().error(std::string("No window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        engine::log().error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Applies to the current context, so it has to follow SDL_GL_CreateContext, which makes the
    // new one current.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    engine::log().info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    int exitCode = 0;
    {
        // The objects in this block end at its closing brace, while the GL context still exists;
        // the font's destructor, for one, deletes a texture. pictures and font come first so that
        // they outlive the two renderers built on them.
        PictureLibrary pictures(world.contentDir());
        FontAtlas font;
        SceneRenderer scene(pictures);
        UiRenderer ui(pictures, font);
        // A failure does not return: exitCode 1 keeps the loop from starting, and the shared
        // teardown below still runs.
        if (!scene.create(&error) || !ui.create(&error)) {
            engine::log().error("Renderer set-up failed: " + error);
            exitCode = 1;
        }
        // Declared before audio, so that the device drawing samples from it is destroyed first.
        AudioMixer mixer;
        AudioOutput audio;
        // Audio is started apart from SDL_Init so that a machine without a sound device still gets
        // its window; failure here only warns.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !audio.open(mixer, &error))
            engine::log().warning("No sound: " + std::string(SDL_GetError()));
        InputMapper input(world, settings);
        // The touch controls start hidden where a mouse and keys are the norm, and shown on a touch-only device;
        // from then on the last input decides.
        world.system<engine::UiSystem>().setTouchControlsShown(touchOnlyDevice());

        bool running = exitCode == 0, focused = true, overlay = launch.overlay, shotRequested = false;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        Timings timings;
        // What the last F12 did, shown for a few real seconds (drawn after the picture is read, so a second
        // shot does not carry the note of the first).
        std::string shotNote;
        Clock::time_point shotNoteUntil = start;
        while (running) {
            const Clock::time_point frameStart = Clock::now();
            // A 400 ms stall passes on as 0.1 s. Since last takes the real time, the other 0.3 s
            // are dropped and not caught up later.
            double delta = std::min(seconds(frameStart - last), kMaxFrameDelta);
            last = frameStart;
            int w = 0, h = 0;
            // Sizes are read anew each frame, so a resize needs no event of its own.
            SDL_GL_GetDrawableSize(window, &w, &h);
            input.setScreen(w, h);
            int pointsW = 0, pointsH = 0;
            SDL_GetWindowSize(window, &pointsW, &pointsH);
            // Converts window points to drawable pixels: 2560 pixels across 1280 points gives 2. A
            // width of 0 falls back to 1 and avoids the division.
            input.setPointScale(pointsW > 0 ? static_cast<float>(w) / static_cast<float>(pointsW) : 1.0f);
            world.system<engine::UiSystem>().setScreenSize({static_cast<float>(w), static_cast<float>(h)});

            SDL_Event e;
            auto& lifecycle = world.system<engine::AppLifecycle>();
            // The order of the branches matters: quit, focus, controller and window-key events are
            // dealt with first, even without focus, and only what is left over reaches the input
            // mapper.
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    // running is tested only at the top of the loop, so this frame normally
                    // carries on, and a focused world still gets a step after the event is posted.
                    running = false;
                    lifecycle.post(engine::AppEvent::QuitAsked);
                } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused = false;
                    lifecycle.post(engine::AppEvent::FocusLost);
                    // While focused is false the last branch below drops events, so a key released
                    // in that time would not reach input; whatever is held has to be let go now.
                    input.releaseAll();
                    input.setMouseCaptured(false);
                } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused = true;
                    lifecycle.post(engine::AppEvent::FocusGained);
                } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
                    // SDL announces controllers already plugged in at start-up this way too, and
                    // sends a controller's button and stick events only once it is opened.
                    SDL_GameControllerOpen(e.cdevice.which);
                } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F12) {
                    // Only sets a flag, since the picture can be read only after the scene and UI
                    // have been drawn.
                    shotRequested = true;
                } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) {
                    overlay = !overlay;
                } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                    // The flag lives in settings so that the chosen mode is saved on exit.
                    settings.fullscreen = !settings.fullscreen;
                    SDL_SetWindowFullscreen(window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                } else if (focused) {
                    // Esc frees a captured mouse first; pressed again with the mouse free, it pauses the game.
                    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !e.key.repeat &&
                        !input.mouseCaptured())
                        lifecycle.post(engine::AppEvent::PauseAsked);
                    // Comes after the mouseCaptured() test on purpose: if the mapper saw Esc
                    // first, one press could both free the mouse and pause.
                    if (!driver) input.handle(e);
                }
            }
            if (focused && !driver) input.syncPointerLock();
            // Set from the current state every frame, so losing focus releases the pointer in the
            // same frame.
            SDL_SetRelativeMouseMode(focused && input.mouseCaptured() ? SDL_TRUE : SDL_FALSE);
            // Typed text only while an entry is shown (and the platform's on-screen keyboard with it).
            const bool wantsText = world.system<engine::UiSystem>().wantsText();
            // Comparing with SDL's own state means that start and stop are called only on a
            // change, not every frame.
            if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) wantsText ? SDL_StartTextInput() : SDL_StopTextInput();

            // Unfocused, the world holds still: nothing is fed and no time passes for the game.
            const Clock::time_point simStart = Clock::now();
            // The driver gets delta by reference, so the step below uses whatever it leaves there,
            // even above kMaxFrameDelta. Returning false leaves at once, without stepping or
            // drawing this frame, but the cleanup after the loop still runs.
            if (driver && !driver(delta)) break;
            // A driven run goes on without focus, so a recording does not stall when its window is
            // in the background.
            if (focused || driver) {
                // Must come before the step so that the world acts on this frame's input and not
                // on the last one's.
                if (!driver) input.frame(static_cast<float>(delta));
                world.step(delta);
            }
            // The menu's QUIT and the second-copy question ask the device to quit; the window is how.
            if (platform::Services::of(world).device().quitRequested()) running = false;
            // With no AudioSystem, or without focus, an empty state is still published, so that
            // the mixer does not keep the sounds of the last one. This also applies to a driven
            // run, which steps unfocused.
            if (auto* sound = world.findSystem<engine::AudioSystem>(); sound && focused) mixer.publish(*sound);
            else mixer.publish({}, false);
            const Clock::time_point renderStart = Clock::now();

            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            scene.render(world, w, h);
            ui.setPressed(input.pressedButtons());
            // Drawn after the scene so that it lies on top; the pressed buttons are handed over
            // first for this same frame.
            ui.render(world, w, h);
            if (overlay) {
                char line[256];
                // The figures come from earlier frames, since timings.add() runs at the end; on
                // the first frame the average is 0 and the guard prints 0 fps.
                std::snprintf(line, sizeof line,
                              "%.0f fps  frame %.1f ms  sim %.1f ms  render %.1f ms\n%d draws  %d instances  %d voices",
                              timings.frame > 0 ? 1.0 / timings.frame : 0.0, timings.frame * 1000, timings.sim * 1000,
                              timings.render * 1000, scene.stats().drawCalls + ui.drawCalls(),
                              scene.stats().instances, mixer.activeVoices());
                // Bottom centre: the HUD keeps health, ammo, coins and the clock along the top.
                ui.begin(w, h);
                // Sizes scale with the height against 720: at 1920x1080 the text is 19.5 px, the
                // box 585 wide, and it starts at x = 667.5.
                const float px = 13.0f * static_cast<float>(h) / 720.0f;
                const float bw = px * 30, bh = font.lineHeight(px) * 2 + 6;
                const float x0 = (static_cast<float>(w) - bw) * 0.5f;
                const engine::UiBox box{{x0, 0}, {x0 + bw, bh}};
                ui.rect(box, {0, 0, 0, 0.55f});
                ui.text(line, {{box.min.x + 6, box.min.y}, {box.max.x, box.max.y - 3}}, px, engine::Color::white,
                        false, engine::TextAlignment::UpperLeft, false);
                ui.end();
            }
            // Measured in real time from just before the loop, so unfocused time counts as well.
            const bool timedShot = !launch.screenshotPath.empty() && seconds(Clock::now() - start) >= launch.screenshotAfter;
            if (shotRequested || timedShot) {
                // Must happen before the swap, after which the back buffer's contents are
                // undefined. An overlay that is showing is part of the picture.
                const auto rgba = readPixelsTopDown(w, h);
                // If F12 and the timed shot fall on the same frame, one file is written, at the
                // timed path.
                const std::string path = timedShot ? launch.screenshotPath : screenshotDirectory() + "/" + timestampedName();
                const bool saved = savePng(path, w, h, rgba);
                if (saved) {
                    // The answer to the player's own request, so it reaches the terminal at any log level.
                    std::printf("Screenshot saved to %s\n", path.c_str());
                    std::fflush(stdout);
                    engine::log().info("Screenshot saved to " + path);
                } else {
                    engine::log().error("Cannot write screenshot " + path);
                    // Only the timed shot affects the exit status; a failed F12 shot is reported
                    // in the log and by the note.
                    if (timedShot) exitCode = 1;
                }
                if (shotRequested) {
                    const std::string note = saved ? "Screenshot saved: " + path : std::string("The screenshot could not be saved.");
                    const auto* table = world.findSystem<engine::StringTable>();
                    shotNote = table ? table->translate(note) : note;
                    // Each F12 shot restarts the three seconds, and the steady clock runs on even
                    // while the world stands still.
                    shotNoteUntil = Clock::now() + std::chrono::milliseconds(3000);
                }
                shotRequested = false;
                // The loop ends only after this frame has been presented.
                if (timedShot) running = false;
            }
            if (!shotNote.empty() && Clock::now() < shotNoteUntil) {
                ui.begin(w, h);
                const float px = 18.0f * static_cast<float>(h) / 720.0f;
                // The box is 1.5 text sizes wider than the note: at a height of 720 that is 27 px,
                // or 13.5 on each side of the centred text.
                const float tw = font.width(shotNote, false, px) + px * 1.5f, th = font.lineHeight(px) * 1.6f;
                const float x0 = (static_cast<float>(w) - tw) * 0.5f, y0 = static_cast<float>(h) * 0.18f;
                const engine::UiBox box{{x0, y0}, {x0 + tw, y0 + th}};
                ui.rect(box, {0, 0, 0, 0.7f});
                ui.text(shotNote, box, px, engine::Color::white, false, engine::TextAlignment::MiddleCenter, false);
                ui.end();
            }
            SDL_GL_SwapWindow(window);
            const Clock::time_point frameEnd = Clock::now();
            // Taken after the swap but before the cap's delay, so time spent waiting for the
            // display counts as frame and render time and the delay does not.
            timings.add(seconds(frameEnd - frameStart), seconds(renderStart - simStart), seconds(frameEnd - renderStart));
            if (settings.fpsCap > 0) {
                // With a cap of 60 and 10 ms used, 6.67 ms remain and the cast makes that a 6 ms
                // delay. A cap of 0 skips this and the division with it.
                const double budget = 1.0 / settings.fpsCap - seconds(Clock::now() - frameStart);
                if (budget > 0) SDL_Delay(static_cast<Uint32>(budget * 1000));
            }
        }
        // Stops the device while the mixer it reads from still exists, and before SDL shuts down.
        audio.close();
        // A full-screen or maximised size is not recorded, so the next windowed start gets the
        // earlier size back.
        if (!settings.fullscreen && !(SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED))
            SDL_GetWindowSize(window, &settings.width, &settings.height);
        if (!settings.save(settingsPath)) engine::log().warning("Cannot save settings to " + settingsPath);
    }
    // The GL objects are gone by now; the context goes before its window, and SDL last.
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace frontend
