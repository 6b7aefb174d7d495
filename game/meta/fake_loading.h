// fake_loading.h -- the loading bar into a level: loads in the background, holds activation until it is full.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class AsyncLoad;
}

namespace game {

class fake_loading : public engine::Component {
    FPS_COMPONENT(fake_loading, engine::Component)
public:
    std::string SceneNameToLoad;
    engine::Ref<engine::GameObject> loading_bar;
    // Percent per second.
    float speed = 50;
    float current_ammount = 0;
    bool is_complte = false;
    std::shared_ptr<engine::AsyncLoad> asyncOperation;

    void start() override;
    void update() override;

private:
    engine::Sequence beginLoad();
};

}  // namespace game
