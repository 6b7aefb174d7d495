// ToEnableOrDisableInteractionScript.cpp -- released characters get the fixed walking speed, not what they had.
#include "game/tutorial/ToEnableOrDisableInteractionScript.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// Holds a set of objects, buttons and one agent blocked between onEnable and onDisable. Both walk
// the same lists, so whatever is listed is switched off by the first and on by the second. Empty
// references are skipped one by one. ToSetAnimator stands apart from that pair and acts on this
// component's own object.
void ToEnableOrDisableInteractionScript::reflect(engine::TypeBuilder<ToEnableOrDisableInteractionScript>& t) {
    using T = ToEnableOrDisableInteractionScript;
    t.field("flagImages", &T::flagImages)
        .field("flagsSprites", &T::flagsSprites)
        .field("objToDisable", &T::objToDisable)
        .field("btnToDisable", &T::btnToDisable)
        .field("agent", &T::agent)
        .op("ToSetAnimator", &T::ToSetAnimator);
}
FPS_REGISTER(ToEnableOrDisableInteractionScript)

void ToEnableOrDisableInteractionScript::onEnable() {
    for (auto& o : objToDisable)
        if (o) o->setActive(false);
    for (auto& b : btnToDisable)
        if (b) b->interactable = false;
    // Stops at the shorter list: with three images and two names, the third image keeps its
    // picture.
    for (std::size_t i = 0; i < flagImages.size() && i < flagsSprites.size(); ++i)
        if (flagImages[i]) flagImages[i]->overridePicture = flagsSprites[i];
    if (agent) agent->speed = 0;
}

// No earlier state is recorded, so an object or button that was already off before the block comes
// out on. The flag pictures keep their override.
void ToEnableOrDisableInteractionScript::onDisable() {
    for (auto& o : objToDisable)
        if (o) o->setActive(true);
    for (auto& b : btnToDisable)
        if (b) b->interactable = true;
    if (agent) agent->speed = kReleasedSpeed;
}

void ToEnableOrDisableInteractionScript::ToSetAnimator() {
    if (auto* anim = gameObject()->getComponent<engine::Animator>()) anim->setEnabled(false);
}

}  // namespace game
