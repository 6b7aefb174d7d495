// AmbianceSoundPlayer.cpp -- three independent game-time timers playing one-shots on the emitter's own source.
#include "game/audio/AmbianceSoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Plays three clips on independent repeating timers. start pairs time[i], the first delay, with
// repeatTime[i], the interval, and schedules the three GenerateAmbianceSound methods by name. Each
// firing goes through playEntry, which takes the clip at the same index and plays it on the
// AudioSource found beside this component.
void AmbianceSoundPlayer::reflect(engine::TypeBuilder<AmbianceSoundPlayer>& t) {
    using A = AmbianceSoundPlayer;
    t.field("time", &A::time)
        .field("repeatTime", &A::repeatTime)
        .field("ambianceSound1Solo", &A::ambianceSound1Solo)
        .op("GenerateAmbianceSound1", &A::GenerateAmbianceSound1)
        .op("GenerateAmbianceSound2", &A::GenerateAmbianceSound2)
        .op("GenerateAmbianceSound03", &A::GenerateAmbianceSound03);
}
FPS_REGISTER(AmbianceSoundPlayer)

void MMCutSceneSFX::reflect(engine::TypeBuilder<MMCutSceneSFX>&) {}
FPS_REGISTER(MMCutSceneSFX)

void CutSceneStats::reflect(engine::TypeBuilder<CutSceneStats>& t) {
    t.field("weaponEquipDelay", &CutSceneStats::weaponEquipDelay)
        .field("viewSwitchingDelay", &CutSceneStats::viewSwitchingDelay)
        .field("transitionSpeed", &CutSceneStats::transitionSpeed)
        .field("rotSpeed", &CutSceneStats::rotSpeed);
}
FPS_REGISTER(CutSceneStats)

void AmbianceSoundPlayer::start() {
    // The timers take names, not function pointers, so the spelling has to match the op names in
    // reflect, including the 03 of the last one.
    static const char* const kTimers[] = {"GenerateAmbianceSound1", "GenerateAmbianceSound2", "GenerateAmbianceSound03"};
    // Checked before any timer starts, so a short list schedules none of the three; entries past
    // the third are ignored.
    if (time.size() < 3 || repeatTime.size() < 3) {
        engine::log().error("AmbianceSoundPlayer on " + gameObject()->name() + " needs three delays and three repeats");
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) invokeRepeating(kTimers[i], time[i], repeatTime[i]);
}

void AmbianceSoundPlayer::playEntry(std::size_t index) {
    auto* source = getComponent<engine::AudioSource>();
    // The clip count is not checked in start: with two clips the third timer still runs and each
    // firing ends here.
    if (!source || index >= ambianceSound1Solo.size()) return;
    source->playOneShot(ambianceSound1Solo[index]);
}

void AmbianceSoundPlayer::GenerateAmbianceSound1() { playEntry(0); }
void AmbianceSoundPlayer::GenerateAmbianceSound2() { playEntry(1); }
void AmbianceSoundPlayer::GenerateAmbianceSound03() { playEntry(2); }

}  // namespace game
