// TriggeringFireTutorial.h -- the zone that starts the tutorial's firing step when anything walks into it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class TutorialHandlerScript;

class TriggeringFireTutorial : public engine::Component {
    FPS_COMPONENT(TriggeringFireTutorial, engine::Component)
public:
    bool isOnce = false;
    engine::Ref<engine::GameObject> effect;
    engine::Ref<engine::Animator> fireBoardAnimator;
    engine::Ref<TutorialHandlerScript> tHandler;

    void onTriggerEnter(engine::Collider& other) override;
    void HideTutorialDialogue();
};

}  // namespace game
