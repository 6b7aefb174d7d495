// DoubleKillTMHandler.h -- ends the kill streak when its banner goes away.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DoubleKillTMHandler : public engine::Component {
    FPS_COMPONENT(DoubleKillTMHandler, engine::Component)
public:
    void onDisable() override;
};

}  // namespace game
