// AiVoice.h -- a soldier's barks: hurt, suppressed, target spotted and death, each by its own chance.
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace platform::ai {

class AiVoice : public engine::Component {
    FPS_COMPONENT(AiVoice, engine::Component)
  public:
    engine::Ref<engine::AudioSource> audio;
    std::vector<engine::AudioClipRef> damagedClips;
    std::vector<engine::AudioClipRef> suppressedClips;
    std::vector<engine::AudioClipRef> spottedClips;
    std::vector<engine::AudioClipRef> deathClips;
    // 0..1 per call.
    float damagedChance = 0.35f;
    float suppressedChance = 0.5f;
    float spottedChance = 0.5f;
    // No two barks closer than this (seconds); death ignores it.
    float minInterval = 1.2f;

    // Each rolls its own chance; true when a bark played (a bark without clips still counts, silently).
    bool maybePlayDamaged();
    bool maybePlaySuppressed();
    bool maybePlaySpotted();
    void playDeath();

    int barksPlayed() const { return barks_; }

  private:
    bool bark(const std::vector<engine::AudioClipRef>& clips, float chance, bool force);
    double quietUntil_ = -1e9;
    int barks_ = 0;
};

}  // namespace platform::ai
