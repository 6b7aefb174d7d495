// activatestars.h -- a result star that lights its glow a moment after it appears.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

namespace game {

class activatestars : public engine::Component {
    FPS_COMPONENT(activatestars, engine::Component)
public:
    engine::Ref<engine::GameObject> glow;

    void onEnable() override;

private:
    engine::Sequence glowLater();
};

}  // namespace game
