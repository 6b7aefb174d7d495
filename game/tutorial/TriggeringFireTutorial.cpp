// TriggeringFireTutorial.cpp -- no tag check: a companion reaching the zone first starts the step just the same.
#include "game/tutorial/TriggeringFireTutorial.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "game/tutorial/TutorialHandlerScript.h"

namespace game {

// Passes the first collider to enter on to TutorialHandlerScript as the start of the firing step,
// then drops the joystick hint and, four seconds later, the dialogue. The handler owns the text,
// the hint and the dialogue; this zone only reaches them through tHandler, and each missing
// reference skips just its own part.
void TriggeringFireTutorial::reflect(engine::TypeBuilder<TriggeringFireTutorial>& t) {
    using T = TriggeringFireTutorial;
    t.field("isOnce", &T::isOnce)
        .field("effect", &T::effect)
        .field("fireBoardAnimator", &T::fireBoardAnimator)
        .field("tHandler", &T::tHandler)
        .op("HideTutorialDialogue", &T::HideTutorialDialogue);
}
FPS_REGISTER(TriggeringFireTutorial)

void TriggeringFireTutorial::onTriggerEnter(engine::Collider&) {
    if (isOnce) return;
    if (effect) effect->setActive(false);
    if (tHandler) tHandler->TriggerFireTutorial();
    if (fireBoardAnimator) fireBoardAnimator->setEnabled(true);
    isOnce = true;
    if (tHandler && tHandler->joystickTutorial) tHandler->joystickTutorial->setActive(false);
    // The call is made by name, and that name is also registered as an op in reflect: rename both
    // together.
    invoke("HideTutorialDialogue", 4.0f);
}

void TriggeringFireTutorial::HideTutorialDialogue() {
    if (tHandler && tHandler->tutorialDialogue) tHandler->tutorialDialogue->setActive(false);
}

}  // namespace game
