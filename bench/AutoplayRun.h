// AutoplayRun.h -- one level or match played by the autoplay pilot from its first frame, for the benchmarks.
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameInstances.h"
#include "game/ads/AdsManager.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/tdm/DTMManagerScript.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace bench {

struct AutoplayRun {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::AutoplaySession> session;
    double limit = 0;  // game seconds after which a run that has not ended counts as stalled

    // The statics of the last run's world go first, so each run starts as a fresh process would.
    bool start(int mode, int id, std::uint64_t seed, std::string& error) {
        session.reset();
        world.reset();
        game::forgetInstances();
        world = std::make_unique<engine::World>();
        world->setContentDir(FPS_CONTENT_DIR);
        world->setStore(engine::SaveStore::openInMemory());
        world->random().seed(seed);
        platform::Services::of(*world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world->clock(), ""));
        session = std::make_unique<game::AutoplaySession>(*world);
        return session->begin(mode, id, error);
    }
    bool over() const {
        return !session->pilot()->result.empty() || world->clock().timeSinceLevelLoad() >= limit;
    }
};

}  // namespace bench
