// AudioSystem.h -- the world's audio service: owns the sound library, advances every source on real time (as
// a mixer would), works out what each voice sounds like from the listener, and keeps a record of every sound
// started.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"

namespace engine {

class AudioSource;
class AudioListener;

// One sound that was started, for tests and scenario checks.
struct SoundRecord {
    double time = 0;      // game time
    double realTime = 0;  // real time
    std::uint64_t frame = 0;
    std::string clip;
    std::string source;  // path of the playing object; empty for sounds played at a point
    float volume = 1;    // the source's volume times the one-shot's scale
    bool oneShot = false;
    bool loop = false;
    Vec3 position;
};

// What the front end mixes this frame.
struct Voice {
    const AudioClip* clip = nullptr;
    double time = 0;  // seconds into the clip
    float pitch = 1;
    bool loop = false;
    // Volume after mute, master volume and distance; pan -1 (left) .. 1 (right).
    float gain = 1;
    float pan = 0;
    Vec3 position;
    float spatialBlend = 0;
};

class AudioSystem final : public System {
  public:
    static constexpr int kOrder = 300;
    explicit AudioSystem(World& world);

    AudioLibrary& library() { return library_; }

    void frameStep(float dt) override;
    // Sounds played at a point belong to the scene they were played in.
    void sceneUnloading() override { points_.clear(); }

    // ---- the record
    // ------------------------------------------------------------------------------------------------
    // The most recent sounds started (at most the record capacity; the oldest half goes when it is full).
    const std::vector<SoundRecord>& record() const { return record_; }
    // How many times the clip was started since the last clearRecord(), counted even past the record's end.
    std::size_t countStarted(std::string_view clip) const;
    void clearRecord() {
        record_.clear();
        started_.clear();
    }
    // Oldest entries are dropped beyond this. The record lives as long as the world, through every level a
    // session plays, so it must stay small: a long session starts hundreds of thousands of sounds.
    static constexpr std::size_t kDefaultRecordCapacity = 4096;
    void setRecordCapacity(std::size_t n) { recordCapacity_ = n; }

    // ---- playing without a source
    // ---------------------------------------------------------------------------------- A positioned sound
    // at `position` that outlives whatever caused it (an exploding barrel).
    void playClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vec3& position,
                         float volume = 1);

    // ---- for the front end
    // -----------------------------------------------------------------------------------------
    const std::vector<Voice>& voices() const { return voices_; }
    AudioListener* listener() const;

    // ---- used by sources and listeners
    // -------------------------------------------------------------------------------
    void started(AudioSource* source, const AudioClip& clip, float volume, bool oneShot, bool loop,
                 const Vec3& position);
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);

  private:
    struct PointVoice {
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        float volume = 1;
        Vec3 position;
        std::uint64_t startFrame = 0;
    };
    void addVoice(const AudioClip& clip, double time, float pitch, bool loop, float volume,
                  const Vec3& position, float spatialBlend, float minDistance, float maxDistance);

    World& world_;
    AudioLibrary library_;
    std::vector<SoundRecord> record_;
    std::size_t recordCapacity_ = kDefaultRecordCapacity;
    // Starts per clip name: one entry per distinct clip, however long the session.
    std::map<std::string, std::size_t, std::less<>> started_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<PointVoice> points_;
    std::vector<Voice> voices_;
    bool stepping_ = false;
};

}  // namespace engine
