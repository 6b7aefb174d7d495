// AudioSystem.cpp -- advancing sources, spatialising voices and recording started sounds.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// Tracks the sounding sources, the listeners and the sounds played at a point, and turns them into
// a fresh list of voices each frame. Sources register through addSource() and report each start to
// started(), which keeps the log and the counts. frameStep() then advances them, and addVoice()
// works out gain and pan from the active listener. Sources that are no longer playing leave the
// list at the end of the step, so starting or resuming one has to register it again.
AudioSystem::AudioSystem(World& world) : world_(world), library_([&w = world]() { return w.contentDir(); }) {}

void AudioSystem::started(AudioSource* source, const AudioClip& clip, float volume, bool oneShot, bool loop,
                          const Vec3& position) {
    // Drops just over half at once, so the costly shift of the vector is rare: a full 4096 loses
    // 2049 and keeps 2047.
    if (record_.size() >= recordCapacity_ && !record_.empty())
        record_.erase(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(record_.size() / 2 + 1));
    SoundRecord r;
    r.time = world_.clock().time();
    r.realTime = world_.clock().realTime();
    r.frame = world_.clock().frameCount();
    r.clip = clip.name();
    // Counted apart from the record, so trimming the record does not lower the totals.
    if (auto it = started_.find(r.clip); it != started_.end()) ++it->second;
    else started_.emplace(r.clip, 1);
    // playClipAtPoint() passes no source, which leaves the path empty.
    r.source = source && source->gameObject() ? source->gameObject()->path() : std::string();
    r.volume = volume;
    r.oneShot = oneShot;
    r.loop = loop;
    r.position = position;
    record_.push_back(std::move(r));
}

std::size_t AudioSystem::countStarted(std::string_view clip) const {
    const auto it = started_.find(clip);
    return it == started_.end() ? 0 : it->second;
}

void AudioSystem::playClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vec3& position,
                                  float volume) {
    // A null clip is ignored without a warning and is not recorded.
    if (!clip) return;
    started(nullptr, *clip, volume, true, false, position);
    points_.push_back({clip, 0, volume, position, world_.clock().frameCount()});
}

void AudioSystem::addSource(AudioSource& s) {
    // Keeps one entry per source; a second would advance it twice per frame and double its voices.
    for (auto& r : sources_)
        if (r.get() == &s) return;
    sources_.emplace_back(&s);
}

void AudioSystem::removeSource(AudioSource& s) {
    for (auto& r : sources_)
        if (r.get() == &s) r = nullptr;
    // During a step the slot is only cleared, because erasing would shift the entries frameStep()
    // is indexing. The step's own clean-up removes it.
    if (!stepping_) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

void AudioSystem::addListener(AudioListener& l) {
    for (auto& r : listeners_)
        if (r.get() == &l) return;
    listeners_.emplace_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
    // Also sweeps out references whose listener no longer exists.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
}

AudioListener* AudioSystem::listener() const {
    // With several listeners, the first registered one that is enabled is used.
    for (auto& r : listeners_)
        if (AudioListener* l = r.get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::addVoice(const AudioClip& clip, double time, float pitch, bool loop, float volume,
                           const Vec3& position, float spatialBlend, float minDistance, float maxDistance) {
    Voice v;
    // The voice borrows the clip, so it is valid only while something else keeps that clip alive.
    v.clip = &clip;
    v.time = time;
    v.pitch = pitch;
    v.loop = loop;
    v.position = position;
    v.spatialBlend = clamp01(spatialBlend);
    float gain = volume * AudioListener::volume;
    // Unpositioned sounds skip distance and pan. Without a listener, positioned ones also play
    // centred and unattenuated.
    if (v.spatialBlend > 0) {
        if (AudioListener* l = listener()) {
            GameObject* ears = l->gameObject();
            const Vec3 offset = position - ears->position();
            const float d = offset.length();
            // The floor keeps a minimum distance of 0 from turning lo / d into silence everywhere.
            const float lo = std::fmax(minDistance, 1e-3f);
            // Inverse-distance roll-off inside the audible range, silence beyond it.
            const float attenuation = d <= lo ? 1.0f : (d >= maxDistance ? 0.0f : lo / d);
            // Blends between no attenuation and the full one: minimum 1 at distance 4 gives 0.25,
            // and a blend of 0.5 makes that 0.625.
            gain *= lerp(1.0f, attenuation, v.spatialBlend);
            // Pan is the direction's share along the listener's right axis: about 0.71 at 45
            // degrees to the right, fully blended. A sound at the ears has no direction and stays
            // centred.
            if (d > 1e-4f) v.pan = clamp(dot(ears->right(), offset / d), -1.0f, 1.0f) * v.spatialBlend;
        }
    }
    v.gain = gain;
    voices_.push_back(v);
}

void AudioSystem::frameStep(float) {
    const double real = world_.clock().realDeltaTime();
    const bool listenerPaused = AudioListener::pause;
    // Sounds started during this frame's updates keep their first moment for the mixer.
    const std::uint64_t frame = world_.clock().frameCount();
    stepping_ = true;
    voices_.clear();
    // Sources added during the loop wait for the next frame.
    const std::size_t n = sources_.size();
    for (std::size_t i = 0; i < n && i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].get();
        if (!s) continue;
        s->advanceAudio(real, listenerPaused, frame);
        // Tested after the advance, so a source that has just finished adds no voice.
        if (!s->isPlaying()) continue;
        // A muted source still advances and yields voices with zero gain, so unmuting picks it up
        // mid-clip.
        const bool silent = s->mute;
        const Vec3 at = s->gameObject()->position();
        // One-shots can keep a source playing after its main clip has ended, so the main clip is
        // tested separately.
        if (s->mainPlaying() && s->clip && !s->isPaused() && (!listenerPaused || s->ignoreListenerPause))
            addVoice(*s->clip.get(), s->time(), s->pitch, s->loop, silent ? 0.0f : s->volume, at,
                     s->spatialBlend, s->minDistance, s->maxDistance);
        if (!listenerPaused || s->ignoreListenerPause)
            for (const AudioSource::OneShot& o : s->oneShots())
                addVoice(*o.clip, o.time, s->pitch, false, silent ? 0.0f : s->volume * o.volumeScale, at,
                         s->spatialBlend, s->minDistance, s->maxDistance);
    }
    stepping_ = false;
    // Sources that fell silent leave the list until they play again.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });

    // Point sounds freeze while the listener is paused and have no way to opt out.
    if (!listenerPaused) {
        for (PointVoice& p : points_)
            if (p.startFrame != frame) p.time += real;
        // Finished sounds go before the voices are built, so none is mixed past its end.
        std::erase_if(points_, [](const PointVoice& p) { return p.time >= p.clip->length(); });
    }
    if (!listenerPaused)
        for (const PointVoice& p : points_)
            addVoice(*p.clip, p.time, 1, false, p.volume, p.position, 1, 1, 500);
}

}  // namespace engine
