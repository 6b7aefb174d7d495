// AudioSource.h -- plays sound clips from an object: one main clip (looping or not) plus overlapping
// one-shots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class AudioSource : public Component {
    FPS_COMPONENT(AudioSource, Component)
  public:
    AudioClipRef clip;
    float volume = 1;
    // Playback rate: 2 plays an octave up in half the time.
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    // 0: plain stereo (UI, music); 1: fully positioned in the world.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    // Keeps playing silently.
    bool mute = false;
    // Keeps playing while the audio system's listenerPause is set (pause-menu sounds).
    bool ignoreListenerPause = false;

    // Starts the main clip from the beginning (restarting it when already playing).
    void play();
    // Plays `c` over whatever is playing, at volume * volumeScale; loop and pause of the main clip do not
    // apply.
    void playOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1);
    void playOneShot(const AudioClipRef& c, float volumeScale = 1) { playOneShot(c.shared(), volumeScale); }
    // Stops the main clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // The main clip or a one-shot is sounding (a paused clip is not).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float t);

    // Plays a positioned sound that outlives the calling object, in the current world.
    static void playClipAtPoint(const AudioClipRef& c, const Vec3& position, float volume = 1);

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        std::uint64_t startFrame = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    bool mainPlaying() const { return playing_; }

    // Stepped by the audio system with real seconds; sounds started during `frame` begin moving next frame.
    void advanceAudio(double realSeconds, bool listenerPaused, std::uint64_t frame);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void playOp() { play(); }
    void stopOp() { stop(); }
    void pauseOp() { pause(); }
    void unPauseOp() { unPause(); }
    void playOneShotOp(std::string name);
    bool isPlayingOp() const { return isPlaying(); }

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::uint64_t startFrame_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
