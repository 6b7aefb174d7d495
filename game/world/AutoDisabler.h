// AutoDisabler.h -- a pop-up that hides itself a while after it is shown (headshot, streak and alert banners).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class AutoDisabler : public engine::Component {
    FPS_COMPONENT(AutoDisabler, engine::Component)
public:
    // Seconds of game time the object stays shown.
    float time = 2;
    // Shrinks to nothing first and goes 2 s later, for the headshot banner's exit.
    bool isHeadshotAnim = false;

    void onEnable() override;

private:
    engine::Sequence hideLater();
    engine::Vec3 shownScale_{1, 1, 1};
    bool haveScale_ = false;
};

}  // namespace game
