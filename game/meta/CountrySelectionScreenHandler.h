// CountrySelectionScreenHandler.h -- the country picker: one tap saves the player's flag and returns home.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CountrySelectionScreenHandler : public engine::Component {
    FPS_COMPONENT(CountrySelectionScreenHandler, engine::Component)
public:
    void OnFlagClick(int flagID);
};

}  // namespace game
