// EnvSelectionScript.h -- the team-match environment picker, with a coin fee per environment.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class EnvSelectionScript : public engine::Component {
    FPS_COMPONENT(EnvSelectionScript, engine::Component)
public:
    std::vector<int> envAmount;
    std::vector<engine::Ref<engine::GameObject>> btnBorder;
    engine::Ref<engine::GameObject> notEnoughCoins;
    engine::Ref<engine::Text> coinText;
    int playAmount = 0;

    void BtnOnEnvClick(int envID);
    void AmountTDMReduct();
};

}  // namespace game
