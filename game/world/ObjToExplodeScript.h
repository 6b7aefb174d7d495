// ObjToExplodeScript.h -- switches a prop's companion objects (smoke, fire, debris) on whenever the prop is.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class ObjToExplodeScript : public engine::Component {
    FPS_COMPONENT(ObjToExplodeScript, engine::Component)
  public:
    // Carried for the remote bomb's objective; nothing reads it.
    engine::Ref<engine::GameObject> objToExplode;
    std::vector<engine::Ref<engine::GameObject>> objToEnableOnStart;

    void onEnable() override;
    // The remote bomb calls this when its objective ends; the companions already did the show.
    void ExplodeObjMesh();
};

}  // namespace game
