// BonusReward.h -- the level's daily bonus button: once every `timeToClaim` minutes of wall-clock time it hands
// the player the "pdr" weapon, and meanwhile counts the wait down on its label.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class weaponselector;

class BonusReward : public engine::Component {
    FPS_COMPONENT(BonusReward, engine::Component)
public:
    engine::Ref<engine::Text> t;
    // Minutes between claims.
    int timeToClaim = 1440;
    // Found by search when the component starts if the scene leaves it empty.
    engine::Ref<weaponselector> wSelector;

    void start() override;

    // Runs 1 s after the level starts and then every second (real time would not matter: it reads the wall clock).
    void CheckReward();
    void ClaimPrize();

    // The in-level slot of the bonus weapon.
    static constexpr int kBonusWeaponSlot = 14;
    // "{0:D2}:{1:D2}:{2:D2}" of the hours within a day, minutes and seconds of `seconds`, each as an absolute value.
    static std::string formatRemaining(std::int64_t seconds);
};

}  // namespace game
