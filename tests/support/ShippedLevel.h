// ShippedLevel.h -- a world on the shipped content with the stats holder in place, the way the menu leaves it,
// for tests that play a real level scene.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GameInstances.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/tdm/DTMManagerScript.h"

namespace game_test {

class ShippedLevel {
public:
    static constexpr double kFrame = engine::kDefaultFrameTime;

    explicit ShippedLevel(unsigned seed = 11) {
        game::forgetInstances();
        engine::log().clear();
        world.setContentDir(FPS_CONTENT_DIR);
        world.random().seed(seed);
    }
    ~ShippedLevel() { game::forgetInstances(); }
    ShippedLevel(const ShippedLevel&) = delete;
    ShippedLevel& operator=(const ShippedLevel&) = delete;

    // The holder from its template, kept across loads like the menu's copy.
    game::MMStatsHolder* addHolder() {
        std::string error;
        engine::GameObject* tpl = world.templates().get("StatsHolder", &error);
        if (!tpl) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        engine::GameObject* copy = world.instantiate(*tpl);
        world.keepAcrossLoads(copy);
        holder = copy->getComponent<game::MMStatsHolder>();
        return holder;
    }

    // The level scene of `envId` played in `mode` (0 mission, 1 team match, 2 free-for-all).
    bool loadIn(int mode, int envId, const char* scene) {
        if (!addHolder()) return false;
        holder->selectedMode = mode;
        holder->selectedEnvID = envId;
        return load(scene);
    }

    // Loads the scene now and runs its first frame.
    bool load(const char* scene) {
        std::string error;
        const bool ok = world.scenes().loadNow(scene, &error);
        EXPECT_TRUE(ok) << error;
        if (ok) world.step(kFrame);
        return ok;
    }

    template <class F>
    int count(F&& pred) {
        int n = 0;
        world.forEachObject([&](engine::GameObject& o) { n += pred(o) ? 1 : 0; });
        return n;
    }

    engine::World world;
    game::MMStatsHolder* holder = nullptr;

};

}  // namespace game_test
