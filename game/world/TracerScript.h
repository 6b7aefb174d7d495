// TracerScript.h -- a tracer (line or bullet) that removes itself a moment after it appears.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class TracerScript : public engine::Component {
    FPS_COMPONENT(TracerScript, engine::Component)
  public:
    // Seconds of game time the tracer lives.
    float despawnTime = 0.1f;

    void start() override;

  private:
    engine::Sequence despawn();
};

}  // namespace game
