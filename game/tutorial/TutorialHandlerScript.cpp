// TutorialHandlerScript.cpp -- the steps move strictly forward; a delayed step that comes due after completion
// must not take the fire buttons away for the rest of the level.
#include "game/tutorial/TutorialHandlerScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"

namespace game {

// Runs the tutorial level as a set of steps that are started from outside, some at once and some
// through a timed invoke by name. Each step shows its hint objects and puts its line of
// tutorialText in the dialogue through say. The private completed_ flag, not the reflected
// isTutorialCompleted, is what turns steps away once the last one has run. Apart from that flag no
// order is checked, so the callers must start the steps in sequence.
void TutorialHandlerScript::reflect(engine::TypeBuilder<TutorialHandlerScript>& t) {
    using T = TutorialHandlerScript;
    t.field("tutorialText", &T::tutorialText)
        .field("tutorialDialogue", &T::tutorialDialogue)
        .field("desTM", &T::desTM)
        .field("mmStatsHandler", &T::mmStatsHandler)
        .field("btnFire", &T::btnFire)
        .field("lookAreaTutorial", &T::lookAreaTutorial)
        .field("joystickTutorial", &T::joystickTutorial)
        .field("fireTriggerer", &T::fireTriggerer)
        .field("weaponSwitcherTutorial", &T::weaponSwitcherTutorial)
        .field("demoEnemy", &T::demoEnemy)
        .field("SwitcherT", &T::SwitcherT)
        .field("blocker", &T::blocker)
        .field("enemies", &T::enemies)
        .field("isTutorialCompleted", &T::isTutorialCompleted)
        .op("TriggerLookAreaWithDelay", &T::TriggerLookAreaWithDelay)
        .op("TriggerLookAreaT", &T::TriggerLookAreaT)
        .op("TriggerJoyStickTutorialWithDelay", &T::TriggerJoyStickTutorialWithDelay)
        .op("TriggerJoyStickTutorial", &T::TriggerJoyStickTutorial)
        .op("TriggerFireTutorial", &T::TriggerFireTutorial)
        .op("TriggerWeaponSwitcherTutorial", &T::TriggerWeaponSwitcherTutorial)
        .op("DisablingAnimDemoEnemy", &T::DisablingAnimDemoEnemy)
        .op("HideDemoEnemy", &T::HideDemoEnemy)
        .op("TriggerSwitchTutorialWithDelay", &T::TriggerSwitchTutorialWithDelay)
        .op("TriggerMissionTutorialComplete", &T::TriggerMissionTutorialComplete)
        .op("AutoDisableDes", &T::AutoDisableDes)
        .op("ToSetIsTutorialCompleted", &T::ToSetIsTutorialCompleted);
}
FPS_REGISTER(TutorialHandlerScript)

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void TutorialHandlerScript::say(std::size_t step) {
    if (!desTM) return;
    // With four texts, indexes 0 to 3 are valid: say(4) logs a warning and the previous line stays
    // on the dialogue.
    if (step < tutorialText.size())
        desTM->setText(tutorialText[step]);
    else
        engine::log().warning("TutorialHandlerScript: no text for step " + std::to_string(step));
}

void TutorialHandlerScript::setFireButtons(bool on) {
    for (auto& b : btnFire) show(b, on);
}

// The fire buttons stay hidden from here until the firing step or completion shows them.
void TutorialHandlerScript::start() {
    if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->ToSetPlayerUI(false);
    setFireButtons(false);
}

void TutorialHandlerScript::TriggerLookAreaWithDelay() { invoke("TriggerLookAreaT", 12.0f); }

void TutorialHandlerScript::TriggerLookAreaT() {
    if (completed_) return;
    show(tutorialDialogue, true);
    say(0);
    show(lookAreaTutorial, true);
}

void TutorialHandlerScript::TriggerJoyStickTutorialWithDelay() { invoke("TriggerJoyStickTutorial", 4.0f); }

void TutorialHandlerScript::TriggerJoyStickTutorial() {
    if (completed_) return;
    show(lookAreaTutorial, false);
    show(joystickTutorial, true);
    say(1);
    show(fireTriggerer, true);
}

void TutorialHandlerScript::TriggerFireTutorial() {
    if (completed_) return;
    say(2);
    setFireButtons(true);
}

// Queues two chains that meet: the demo enemy's animator flag clears at 3 s and the enemy is
// hidden 2 s after that, at 5 s, which is also when the switch step is due.
void TutorialHandlerScript::TriggerWeaponSwitcherTutorial() {
    if (completed_) return;
    invoke("DisablingAnimDemoEnemy", 3.0f);
    invoke("TriggerSwitchTutorialWithDelay", 5.0f);
}

void TutorialHandlerScript::DisablingAnimDemoEnemy() {
    if (!demoEnemy) return;
    if (auto* anim = demoEnemy->getComponent<engine::Animator>()) anim->setBool("isTrue", false);
    invoke("HideDemoEnemy", 2.0f);
}

void TutorialHandlerScript::HideDemoEnemy() { show(demoEnemy, false); }

void TutorialHandlerScript::TriggerSwitchTutorialWithDelay() {
    // Checked again because completion may come during the 5 s wait.
    if (completed_) return;
    setFireButtons(false);
    engine::log().info("Swicher T Triggered!");
    show(tutorialDialogue, true);
    say(3);
    show(weaponSwitcherTutorial, true);
}

// The first call wins; a repeat returns before it can queue another AutoDisableDes.
void TutorialHandlerScript::TriggerMissionTutorialComplete() {
    if (completed_) return;
    completed_ = true;
    // A switch step still pending would hide the fire buttons again. The demo enemy's calls are
    // not cancelled, since they touch only that enemy.
    cancelInvoke("TriggerSwitchTutorialWithDelay");
    cancelInvoke("TriggerLookAreaT");
    cancelInvoke("TriggerJoyStickTutorial");
    setFireButtons(true);
    show(SwitcherT, false);
    show(tutorialDialogue, true);
    say(4);
    invoke("AutoDisableDes", 5.0f);
    show(blocker, false);
    show(enemies, true);
}

// Takes down the handler's own object along with the dialogue, 5 s after completion, which leaves
// the closing line time to be read.
void TutorialHandlerScript::AutoDisableDes() {
    show(tutorialDialogue, false);
    gameObject()->setActive(false);
}

}  // namespace game
