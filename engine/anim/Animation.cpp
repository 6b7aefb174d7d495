// Animation.cpp -- advancing, sampling, crossfading and firing the events of the clip player.
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Plays one clip at a time on a game object and can blend out the clip before it. Starting a clip
// resolves its name, puts it in current_ and, for a fade, copies the previous player to fading_.
// Each advance() moves both players, samples them into pose_, applies it and then sends the events
// that were passed. Starting, stopping or rewinding raises generation_, which is how advance()
// notices that an event handler changed playback and leaves the new state alone.
void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed)
        .field("unscaledTime", &Animation::unscaledTime)
        .op("Play", &Animation::playOp)
        .op("Stop", &Animation::stopOp)
        .op("Rewind", &Animation::rewind)
        .op("IsPlaying", &Animation::isPlayingOp);
}
FPS_REGISTER(Animation)

std::shared_ptr<const AnimationClip> Animation::find(std::string_view name) const {
    // The first match wins: the default clip, then the list, then the world's library. Empty
    // references are skipped, and without a world the result is null.
    if (clip && clip->name() == name) return clip.shared();
    for (const AnimClipRef& c : clips)
        if (c && c->name() == name) return c.shared();
    if (gameObject() && gameObject()->world()) return AnimationLibrary::of(*gameObject()->world()).clip(name);
    return nullptr;
}

// Looks only at this component's own clips, so play() can still succeed through the library for a
// name that gives false here.
bool Animation::hasClip(std::string_view name) const {
    if (clip && clip->name() == name) return true;
    for (const AnimClipRef& c : clips)
        if (c && c->name() == name) return true;
    return false;
}

float Animation::clipLength(std::string_view name) const {
    auto c = find(name);
    return c ? c->length() : 0.0f;
}

bool Animation::isPlaying(std::string_view name) const {
    return current_.active() && current_.clip()->name() == name;
}

std::string Animation::currentClipName() const {
    return current_.active() ? current_.clip()->name() : std::string();
}

bool Animation::play(std::string_view name) {
    return crossFade(name, 0);
}

// Goes back through the name, which find() compares with the default clip first, so that clip is
// the one started.
bool Animation::play() {
    if (!clip) {
        log().warning("Animation on " + gameObject()->path() + " has no default clip to play");
        return false;
    }
    return play(clip->name());
}

bool Animation::crossFade(std::string_view name, float fadeSeconds) {
    auto c = find(name);
    if (!c) {
        log().warning("Animation on " + gameObject()->path() + " has no clip \"" + std::string(name) + "\"");
        return false;
    }
    // Asking for the clip that is playing keeps its time, as authors expect from repeated play calls.
    if (current_.active() && current_.clip() == c.get()) {
        // A hard cut to the clip already playing still ends a fade in progress; its own time is
        // kept.
        if (fadeSeconds <= 0) fading_.reset();
        return true;
    }
    // Read the length now, because c is moved into start() below.
    const double start = speed < 0 ? c->length() : 0.0;
    ++generation_;
    if (fadeSeconds > 0 && current_.active()) {
        // Only one outgoing clip is kept: if A is fading into B when C starts, A is dropped and B
        // fades into C.
        fading_ = current_;
        fadeElapsed_ = 0;
        fadeLength_ = fadeSeconds;
    } else {
        fading_.reset();
    }
    current_.start(std::move(c), *gameObject(), start);
    return true;
}

// Raising the generation makes a running advance() drop its remaining events and skip its final
// reset, so a handler may rewind a clip that has just finished.
void Animation::rewind() {
    if (!current_.active()) return;
    ++generation_;
    current_.setTime(speed < 0 ? current_.length() : 0.0);
}

void Animation::stop() {
    ++generation_;
    current_.reset();
    fading_.reset();
}

// Only the current clip is sampled; a fade in progress does not contribute.
void Animation::sample() {
    pose_.clear();
    current_.sample(pose_);
    pose_.apply();
}

bool Animation::fireEvents(const std::shared_ptr<const AnimationClip>& c, double from, double to,
                           std::uint64_t generation) {
    if (!c || from == to) return generation_ == generation;
    Ref<GameObject> self(gameObject());
    c->forEachEventPassed(from, to, c->looping(), [&](const AnimationEvent& e) {
        // The event walk cannot be broken off, so once a handler has changed playback the
        // remaining events are passed over here.
        if (generation_ != generation || !self) return;
        self->sendMessage(e.function, e.arg, MessageScope::Self, /*requireReceiver=*/true);
    });
    return generation_ == generation;
}

void Animation::advance(float gameDt, float realDt) {
    if (!current_.active() && !fading_.active()) return;
    const float step = unscaledTime ? realDt : gameDt;
    // dt carries the sign and scale of speed, while the fade counts plain step: with a step of 0.1
    // and speed -2 the clips move by -0.2 and the fade by +0.1.
    const double dt = static_cast<double>(step) * speed;
    const std::uint64_t generation = generation_;

    const double fadeFrom = fading_.time();
    if (fading_.active()) {
        fading_.setTime(fading_.time() + dt);
        fadeElapsed_ += step;
    }
    const double from = current_.time();
    bool finished = false;
    if (current_.active()) {
        const AnimationClip& c = *current_.clip();
        double to = from + dt;
        // Looping time stays unwrapped so that the event search can tell how many passes a step
        // covered. Other clips stop at their ends: length 1, time 0.95 and dt 0.1 give 1.0, which
        // finishes Once but leaves ClampForever active.
        if (c.wrapMode() != WrapMode::Loop) {
            const double len = c.length();
            if (to >= len && dt > 0) {
                to = len;
                finished = c.wrapMode() == WrapMode::Once;
            } else if (to <= 0 && dt < 0) {
                to = 0;
                finished = c.wrapMode() == WrapMode::Once;
            }
            if (len <= 0) finished = c.wrapMode() == WrapMode::Once;
        }
        current_.setTime(to);
    }

    pose_.clear();
    if (fading_.active()) {
        fading_.sample(pose_);
        fadePose_.clear();
        current_.sample(fadePose_);
        // The weight is the elapsed share of the fade, so 0.1 s into a 0.3 s fade is about a third
        // of the incoming pose.
        pose_.blendToward(fadePose_, fadeLength_ > 0 ? fadeElapsed_ / fadeLength_ : 1.0f);
    } else {
        current_.sample(pose_);
    }
    pose_.apply();

    // The outgoing clip's events first: it was playing before the incoming one.
    // The clips are held here because an event may replace either player.
    const std::shared_ptr<const AnimationClip> outgoing = fading_.clipShared();
    const double fadeTo = fading_.time();
    const std::shared_ptr<const AnimationClip> incoming = current_.clipShared();
    const double to = current_.time();
    // Dropped only after sampling, so the last fade step is still blended, and after its clip and
    // times were copied for the events below.
    if (fading_.active() && fadeElapsed_ >= fadeLength_) fading_.reset();
    if (outgoing && !fireEvents(outgoing, fadeFrom, fadeTo, generation)) return;
    if (!fireEvents(incoming, from, to, generation)) return;
    // A clip without length still fires its events once.
    if (finished && incoming->length() <= 0) {
        Ref<GameObject> self(gameObject());
        // Both times clamp to 0 for such a clip, so fireEvents() above sent nothing.
        for (const AnimationEvent& e : incoming->events()) {
            if (generation_ != generation || !self) return;
            self->sendMessage(e.function, e.arg, MessageScope::Self, true);
        }
    }
    // A handler may have started another clip, which this reset must not stop.
    if (finished && generation_ == generation) {
        current_.reset();
        fading_.reset();
    }
}

void Animation::onEnable() {
    world().system<AnimationSystem>().add(*this);
    // Disabling leaves the players untouched, so a clip interrupted that way resumes at its old
    // time instead of being started again.
    if (playAutomatically && clip && !isPlaying()) play(clip->name());
}

void Animation::onDisable() {
    if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animation::onDestroy() {
    if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

}  // namespace engine
