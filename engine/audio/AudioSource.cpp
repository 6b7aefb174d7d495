// AudioSource.cpp -- starting, pausing and advancing a source's main clip and one-shots.
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// One-shots beyond this steal the oldest slot, so a runaway loop cannot grow a source without bound.
constexpr std::size_t kMaxOneShots = 32;
}  // namespace

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .readOnly("isPlaying", &AudioSource::isPlaying)
        .readOnly("time", &AudioSource::time)
        .op("Play", &AudioSource::playOp)
        .op("Stop", &AudioSource::stopOp)
        .op("Pause", &AudioSource::pauseOp)
        .op("UnPause", &AudioSource::unPauseOp)
        .op("PlayOneShot", &AudioSource::playOneShotOp)
        .op("IsPlaying", &AudioSource::isPlayingOp);
}
FPS_REGISTER(AudioSource)

void AudioSource::play() {
    // The clip is checked before the enabled state, so a source without a clip logs the warning
    // even while disabled.
    if (!clip) {
        log().warning("AudioSource on " + gameObject()->path() + " has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // advanceAudio() compares this with the current frame and does not move a clip in the frame it
    // started, so its first voice is at time 0.
    startFrame_ = world().clock().frameCount();
    auto& audio = world().system<AudioSystem>();
    // Every start registers again, because the system drops sources once they stop sounding. A
    // restart adds no second entry, since addSource() ignores a source already listed.
    audio.addSource(*this);
    audio.started(this, *clip.get(), volume, false, loop, gameObject()->position());
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c) {
        log().warning("AudioSource on " + gameObject()->path() + ": PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    // One-shots are appended in start order, so index 0 is the oldest: a 33rd sound evicts the
    // first of 32.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({c, 0, volumeScale, world().clock().frameCount()});
    auto& audio = world().system<AudioSystem>();
    audio.addSource(*this);
    audio.started(this, *c, volume * volumeScale, true, false, gameObject()->position());
}

void AudioSource::playOneShotOp(std::string name) {
    // A name the library cannot resolve gives null, which playOneShot() reports with a warning and
    // ignores.
    playOneShot(AudioLibrary::of(world()).clip(name));
}

// Leaves the source registered; the system's next frameStep() drops it because isPlaying() is now
// false.
void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::pause() {
    // Freezes the main clip and the one-shots together. With nothing sounding the call is ignored.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    // A paused source counts as not playing, so frameStep() has probably dropped it. Without
    // registering again it would never advance.
    world().system<AudioSystem>().addSource(*this);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::setTime(float t) {
    const float len = clip ? clip->length() : 0.0f;
    // Clamps to the clip: 5 on a 2 s clip gives 2, and a non-looping clip then ends at its next
    // step. Without a clip the result is 0.
    time_ = t < 0 ? 0 : (t > len ? len : t);
}

void AudioSource::playClipAtPoint(const AudioClipRef& c, const Vec3& position, float volume) {
    if (World* w = World::current()) w->system<AudioSystem>().playClipAtPoint(c.shared(), position, volume);
}

void AudioSource::advanceAudio(double realSeconds, bool listenerPaused, std::uint64_t frame) {
    // A clip taken away while playing ends the main sound.
    if (playing_ && !clip) playing_ = false;
    if (paused_ || (listenerPaused && !ignoreListenerPause)) return;
    // A negative pitch still moves forward: -2 over 0.01 s advances 0.02 s.
    const double step = realSeconds * std::fabs(pitch);
    if (playing_ && startFrame_ != frame) {
        const double len = clip ? clip->length() : 0.0;
        time_ += step;
        // Ends a clip without length here, which also keeps a zero divisor away from fmod below.
        if (len <= 0) {
            playing_ = false;
            time_ = 0;
        } else if (time_ >= len) {
            if (loop) {
                // Keeps the overshoot so loops stay in time: 1.02 s into a 1 s clip becomes 0.02.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (OneShot& o : oneShots_)
        if (o.startFrame != frame) o.time += step;
    // Runs after the advance, so a finished one-shot is gone before the system builds voices from
    // the list.
    std::erase_if(oneShots_, [](const OneShot& o) { return o.time >= o.clip->length(); });
}

void AudioSource::onEnable() {
    // Runs on each enable, not just the first, so re-enabling the object starts the clip again.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Clears the paused flag too, so a later unPause() cannot register a disabled source.
    stop();
    if (auto* s = world().findSystem<AudioSystem>()) s->removeSource(*this);
}

void AudioSource::onDestroy() {
    if (auto* s = world().findSystem<AudioSystem>()) s->removeSource(*this);
}

}  // namespace engine
