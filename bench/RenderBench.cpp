// RenderBench.cpp -- time to draw one 1280x720 frame of a test level (a few hundred boxes, a HUD) offscreen.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "frontend/FontAtlas.h"
#include "frontend/GlUtil.h"
#include "frontend/OffscreenContext.h"
#include "frontend/PictureLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"

namespace {

// A walled yard of crates and pillars seen from a player's eye height.
void buildLevel(engine::World& world, int boxes) {
    auto* lighting = world.createObject("Lighting")->addComponent<engine::SceneLighting>();
    lighting->fog = true;
    auto* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    // Crates are placed from z = -25 to 45, so all of them lie ahead of the camera.
    cam->setPosition({0, 1.7f, -30});
    cam->lookAt({0, 1, 0});
    cam->addComponent<engine::Camera>();
    auto* ground = world.createObject("Ground");
    ground->setLocalScale({10, 1, 10});
    ground->addComponent<engine::MeshRenderer>()->mesh = engine::MeshType::Plane;
    // Each crate takes the same number of draws, so the 300-box scene is exactly the first 300
    // crates of the 1000-box one.
    engine::Random random(7);
    for (int i = 0; i < boxes; ++i) {
        auto* o = world.createObject("Crate");
        const float s = random.range(0.6f, 2.5f);
        // Half the scale as height rests a mesh one unit high on the ground: s = 2 gives a centre
        // at 1.
        o->setPosition({random.range(-40.0f, 40.0f), s * 0.5f, random.range(-25.0f, 45.0f)});
        o->setEulerAngles({0, random.range(0.0f, 90.0f), 0});
        o->setLocalScale({s, s, s});
        auto* r = o->addComponent<engine::MeshRenderer>();
        // Indices 0, 7, 14 and so on become cylinders, 43 of 300, so the scene mixes two meshes.
        r->mesh = i % 7 == 0 ? engine::MeshType::Cylinder : engine::MeshType::Box;
        r->material.color = {random.range(0.3f, 0.9f), random.range(0.3f, 0.9f), random.range(0.3f, 0.9f), 1};
    }
    auto* canvas = world.createObject("HUD");
    canvas->addComponent<engine::Canvas>();
    for (int i = 0; i < 8; ++i) {
        auto* o = world.createObject("Widget", canvas);
        auto* rect = o->addComponent<engine::UiRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        // Widgets are 120 wide and 140 apart, leaving gaps of 20. The last sits at 100 + 140 * 7 =
        // 1080, inside the 1280-wide target.
        rect->anchoredPosition = {100.0f + 140.0f * static_cast<float>(i), 80};
        rect->size = {120, 60};
        o->addComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
        auto* label = world.createObject("Label", o);
        label->addComponent<engine::UiRect>()->size = {120, 60};
        auto* t = label->addComponent<engine::Text>();
        // Gives each label its own text, from AMMO 30 down to AMMO 23.
        t->setText("AMMO " + std::to_string(30 - i));
        t->fontSize = 22;
        t->alignment = engine::TextAlignment::MiddleCenter;
    }
}

void BM_RenderFrame720p(benchmark::State& state) {
    std::string why;
    // OpenGL calls need a current context, so this comes before the target and the renderers.
    // Being declared first, it is also destroyed last, after everything that may hold GL objects.
    auto context = frontend::OffscreenContext::create(&why);
    if (!context) {
        // A machine that cannot open a context reports the reason and skips, and the other
        // benchmarks still run.
        state.SkipWithError(("no offscreen OpenGL context: " + why).c_str());
        return;
    }
    engine::World world;
    buildLevel(world, static_cast<int>(state.range(0)));
    frontend::RenderTarget target;
    target.create(1280, 720);
    // The pictures and font are passed to the renderers below, so they are declared first and
    // outlive them.
    frontend::PictureLibrary pictures;
    frontend::FontAtlas font;
    frontend::SceneRenderer scene(pictures);
    frontend::UiRenderer ui(pictures, font);
    // If the scene fails, the UI is not attempted, so the message left in why belongs to the step
    // that failed.
    if (!scene.create(&why) || !ui.create(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    scene.settings().shadows = state.range(1) != 0;
    target.bind();
    for (auto _ : state) {
        // The HUD is drawn after the scene so that it lands on top. The world is not stepped, so
        // each frame draws the same picture and only rendering is timed.
        scene.render(world, 1280, 720);
        ui.render(world, 1280, 720);
        // Waiting for the GPU (the software rasteriser) is part of a frame's cost.
        glFinish();
    }
    state.counters["drawCalls"] = scene.stats().drawCalls + ui.drawCalls();
    state.counters["instances"] = scene.stats().instances;
    // Times depend heavily on the GL implementation, so the result is labelled with the renderer
    // in use.
    state.SetLabel(context->renderer());
}
// Arguments: boxes, shadows on.
BENCHMARK(BM_RenderFrame720p)->Args({300, 1})->Args({300, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
