// PauseHandler.h -- the pause screen's two advertising placeholders, shown when an advert can be had.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PauseHandler : public engine::Component {
    FPS_COMPONENT(PauseHandler, engine::Component)
public:
    engine::Ref<engine::GameObject> adImg;
    engine::Ref<engine::GameObject> iconImg;

    void onEnable() override;
};

}  // namespace game
