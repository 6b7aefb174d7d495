// TutorialHandlerScript.h -- the tutorial level's steps: look around, move, fire, switch weapons, then the real
// enemies come in.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;

class TutorialHandlerScript : public engine::Component {
    FPS_COMPONENT(TutorialHandlerScript, engine::Component)
public:
    // By step: 0 look around, 1 joystick, 2 fire, 3 weapon switch, 4 tutorial complete.
    std::vector<std::string> tutorialText;
    engine::Ref<engine::GameObject> tutorialDialogue;
    engine::Ref<engine::Text> desTM;
    engine::Ref<MMStatsHolder> mmStatsHandler;
    std::vector<engine::Ref<engine::GameObject>> btnFire;
    engine::Ref<engine::GameObject> lookAreaTutorial;
    engine::Ref<engine::GameObject> joystickTutorial;
    engine::Ref<engine::GameObject> fireTriggerer;
    engine::Ref<engine::GameObject> weaponSwitcherTutorial;
    engine::Ref<engine::GameObject> demoEnemy;
    engine::Ref<engine::GameObject> SwitcherT;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::GameObject> enemies;
    bool isTutorialCompleted = false;

    void start() override;

    void TriggerLookAreaWithDelay();
    void TriggerLookAreaT();
    void TriggerJoyStickTutorialWithDelay();
    void TriggerJoyStickTutorial();
    void TriggerFireTutorial();
    void TriggerWeaponSwitcherTutorial();
    void DisablingAnimDemoEnemy();
    void HideDemoEnemy();
    void TriggerSwitchTutorialWithDelay();
    void TriggerMissionTutorialComplete();
    void AutoDisableDes();
    void ToSetIsTutorialCompleted(bool toSet) { isTutorialCompleted = toSet; }

    // True once the last step ran; steps that fall due afterwards do nothing.
    bool completed() const { return completed_; }

private:
    void say(std::size_t step);
    void setFireButtons(bool on);
    bool completed_ = false;
};

}  // namespace game
