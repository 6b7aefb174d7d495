// Animation.h -- the simple clip player: plays one of its clips on its object tree, with crossfades.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClipRef.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
    FPS_COMPONENT(Animation, Component)
  public:
    // Played by play() without a name, and on switching on when playAutomatically is set.
    AnimClipRef clip;
    std::vector<AnimClipRef> clips;
    bool playAutomatically = true;
    // Multiplies playback; negative plays backwards (a clip started that way begins at its end).
    float speed = 1;
    // Run on real time, unaffected by slow motion and pause.
    bool unscaledTime = false;

    // Plays the clip, cutting off whatever else played. A clip that is already playing keeps its time (use
    // rewind() to restart it). False when there is no such clip.
    bool play(std::string_view name);
    bool play();
    // Back to the start of the playing clip (its end when playing backwards).
    void rewind();
    // Blends from the current pose into the clip over `fadeSeconds`.
    bool crossFade(std::string_view name, float fadeSeconds = 0.3f);
    // Stops playback; the pose stays where it is.
    void stop();
    bool isPlaying() const { return current_.active(); }
    bool isPlaying(std::string_view name) const;
    // The playing clip's name, empty when none.
    std::string currentClipName() const;
    // Length of one of this player's clips (or of a library clip), 0 when unknown.
    float clipLength(std::string_view name) const;
    bool hasClip(std::string_view name) const;
    // Time into the playing clip (unwrapped), and that divided by its length.
    float time() const { return static_cast<float>(current_.time()); }
    void setTime(float t) { current_.setTime(t); }
    float normalizedTime() const { return current_.normalizedTime(); }
    // Evaluates the playing clip at its current time without advancing it.
    void sample();

    // Stepped by the animation system.
    void advance(float gameDt, float realDt);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    bool playOp(std::string name) { return play(name); }
    void stopOp() { stop(); }
    bool isPlayingOp(std::string name) const { return name.empty() ? isPlaying() : isPlaying(name); }
    std::shared_ptr<const AnimationClip> find(std::string_view name) const;
    // Fires the events of `c` passed between the two times; false when an event replaced what is playing.
    bool fireEvents(const std::shared_ptr<const AnimationClip>& c, double from, double to,
                    std::uint64_t generation);

    ClipPlayer current_;
    ClipPlayer fading_;
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;
    std::uint64_t generation_ = 0;
    Pose pose_;
    Pose fadePose_;
};

}  // namespace engine
