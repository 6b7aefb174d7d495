// FlyingDroneHandlerScript.h -- on the flying drone: picks its weapon and reports its removal to the level hub.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class FlyingDroneHandlerScript : public engine::Component {
    FPS_COMPONENT(FlyingDroneHandlerScript, engine::Component)
  public:
    // The alternative weapon objects, all switched off in the template; one is switched on.
    std::vector<engine::Ref<engine::GameObject>> droneWeapons;

    void onEnable() override;
    void onDisable() override;

  private:
    bool reported_ = false;
};

}  // namespace game
