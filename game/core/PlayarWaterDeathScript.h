// PlayarWaterDeathScript.h -- deadly water: the player who falls in dies, at most once every 2 s.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayarWaterDeathScript : public engine::Component {
    FPS_COMPONENT(PlayarWaterDeathScript, engine::Component)
public:
    bool isOnce = false;

    void onTriggerEnter(engine::Collider& other) override;
    void toSetIsOnceEnable();
};

}  // namespace game
