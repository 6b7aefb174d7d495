// InitialLoading.h -- the start-up screen's percentage bar.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class AsyncLoad;
class Image;
class Text;
}  // namespace engine

namespace game {

class InitialLoading : public engine::Component {
    FPS_COMPONENT(InitialLoading, engine::Component)
public:
    engine::Ref<engine::Image> loadingImage;
    engine::Ref<engine::Text> percentageTxt;
    std::string sceneName;
    // Nothing starts this load; the bar only waits a frame for it.
    std::shared_ptr<engine::AsyncLoad> asyncLevelLoad;

    void start() override;

private:
    engine::Sequence fill();
};

}  // namespace game
