// remotebomb.h -- the placed remote bomb: on the detonator's click it waits a moment, then bursts into its blast.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class remotebomb : public engine::Component {
    FPS_COMPONENT(remotebomb, engine::Component)
public:
    // Seconds from the detonator click to the blast.
    float waitdetonate = 0.8f;
    // Template of the blast placed where the bomb was.
    engine::Ref<engine::GameObject> explosion;

    // Starts the countdown to the blast; a second click while it runs changes nothing.
    void Detonate();
    bool detonating() const { return detonating_; }

private:
    engine::Sequence blast();
    bool detonating_ = false;
};

}  // namespace game
