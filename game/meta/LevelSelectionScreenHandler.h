// LevelSelectionScreenHandler.h -- on each level button of the paged grid: a tap picks and starts that level.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelSelectionScreenHandler : public engine::Component {
    FPS_COMPONENT(LevelSelectionScreenHandler, engine::Component)
public:
    // Handlers authored without an argument get this button's object, so a copied page needs no wiring.
    void awake() override;

    void LevelClick(engine::GameObject* level);
};

}  // namespace game
