// AiVoice.cpp -- chance rolls and a shared quiet interval between barks.
#include "platform/ai/AiVoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace platform::ai {

// Plays a soldier's barks, with every kind passing through bark(). An ordinary bark needs the
// component active, the shared quiet interval over and a winning roll, in that order; death is
// forced past all three. The kinds share quietUntil_, so one bark holds back the others.
void AiVoice::reflect(engine::TypeBuilder<AiVoice>& t) {
    t.field("audio", &AiVoice::audio)
        .field("damagedClips", &AiVoice::damagedClips)
        .field("suppressedClips", &AiVoice::suppressedClips)
        .field("spottedClips", &AiVoice::spottedClips)
        .field("deathClips", &AiVoice::deathClips)
        .field("damagedChance", &AiVoice::damagedChance)
        .field("suppressedChance", &AiVoice::suppressedChance)
        .field("spottedChance", &AiVoice::spottedChance)
        .field("minInterval", &AiVoice::minInterval)
        .op("MaybePlayDamaged", &AiVoice::maybePlayDamaged)
        .op("MaybePlaySuppressed", &AiVoice::maybePlaySuppressed);
}
FPS_REGISTER(AiVoice)

bool AiVoice::maybePlayDamaged() {
    return bark(damagedClips, damagedChance, false);
}
bool AiVoice::maybePlaySuppressed() {
    return bark(suppressedClips, suppressedChance, false);
}
bool AiVoice::maybePlaySpotted() {
    return bark(spottedClips, spottedChance, false);
}
void AiVoice::playDeath() {
    bark(deathClips, 1.0f, true);
}

bool AiVoice::bark(const std::vector<engine::AudioClipRef>& clips, float chance, bool force) {
    if (!isActiveAndEnabled() && !force) return false;
    engine::World& w = world();
    const double now = w.clock().time();
    if (!force && now < quietUntil_) return false;
    // Roll even when the odds are certain, so every call draws the same number of randoms.
    const float roll = w.random().value();
    // With a chance of 0.35 a roll of 0.2 passes and 0.6 fails. A failed roll returns before the
    // interval is set, so the next call may try at once.
    if (!force && !(roll < chance || chance >= 1.0f)) return false;
    // A forced death bark sets this too, which quiets ordinary barks after it.
    quietUntil_ = now + minInterval;
    ++barks_;
    // Must come before the random pick, which needs at least one clip to index.
    if (clips.empty()) return true;
    const engine::AudioClipRef& clip =
        clips[static_cast<std::size_t>(w.random().range(0, static_cast<int>(clips.size())))];
    engine::AudioSource* src = audio.get();
    if (!src) src = getComponent<engine::AudioSource>();
    if (src && clip) src->playOneShot(clip);
    return true;
}

}  // namespace platform::ai
