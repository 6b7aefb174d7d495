// MissionCompleteHandlerScript.h -- the mission complete screen: payout, next-level unlock, rewards, hints.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;
class SoundHandlerScript;

class MissionCompleteHandlerScript : public engine::Component {
    FPS_COMPONENT(MissionCompleteHandlerScript, engine::Component)
public:
    // The last level of the campaign has no next one.
    static constexpr int kLastLevelID = 41;

    engine::Ref<engine::Text> headshotTM;
    engine::Ref<engine::Text> totalKillTM;
    engine::Ref<engine::Text> achievedCoinsTM;
    engine::Ref<engine::Text> TimeTag;
    int killMultiplier = 400;
    int headshotMultiplier = 600;
    int RewardedAmount = 0;
    int tKIlls = 0;
    int tHeadshot = 0;
    engine::Ref<MMStatsHolder> mmData;
    engine::Ref<SoundHandlerScript> shs;
    engine::Ref<engine::GameObject> btnNext;
    std::vector<engine::Ref<engine::GameObject>> objToDisableOnStart;
    engine::Ref<engine::GameObject> handTutorial;
    engine::Ref<engine::GameObject> iconHolder;
    std::vector<int> rewardedLevelCount;
    // Per entry of rewardedLevelCount: 0 grenades, 1 health kits.
    std::vector<int> rewardType;
    engine::Ref<engine::GameObject> RewardedScreen;
    // Picture names: 0 the grenade icon, 1 the icon of a level without an item reward.
    std::vector<std::string> icons;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> rewardeditemText;
    engine::Ref<engine::GameObject> weaponRewardScreen;
    std::string profix;

    void awake() override;
    void onEnable() override;

    void EnableHandtutorial();
    void GiveReward();
    // Starts the payout sequence on this screen.
    void AddTotalCoins(int amount);
};

}  // namespace game
