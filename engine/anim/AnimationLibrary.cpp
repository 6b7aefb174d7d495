// AnimationLibrary.cpp -- loading clips and controllers from their JSON files and caching them by name.
#include "engine/anim/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
// Turns the JSON library's exceptions into a false return and a message that starts with `label`,
// so callers have a single way to handle errors. `out` is usable only when this returns true.
bool parseText(std::string_view text, const std::string& label, nlohmann::json& out, std::string& error) {
    try {
        // The third argument keeps exceptions switched on, which the catch below needs; without it
        // a malformed text would give a discarded value and no message.
        out = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {  // also numbers too large for a double
        error = label + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}
void setError(std::string* out, const std::string& e) {
    if (out) *out = e;
}
}  // namespace

AnimationLibrary::AnimationLibrary(std::function<std::string()> contentDir)
    : contentDir_(std::move(contentDir)) {}

AnimationLibrary& AnimationLibrary::of(World& world) {
    return world.system<AnimationSystem>().library();
}

// Looks in the cache first, then among the remembered failures, and reads the disk last. The
// pointer is shared with the cache, so a caller keeps its clip even when add() later replaces the
// name.
std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name, std::string* error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // The prefix keeps clips and controllers apart in the one failures_ map: a failed clip Door is
    // stored as clip:Door, a failed controller as controller:Door.
    const std::string key = "clip:" + std::string(name);
    if (auto f = failures_.find(key); f != failures_.end()) {
        setError(error, f->second);
        return nullptr;
    }
    const std::string path = contentDir_() + "/anim/" + std::string(name) + ".json";
    nlohmann::json doc;
    std::string why;
    AnimationClip c;
    if (name.empty()) {
        why = "an animation clip needs a name";
    } else if (SceneLoader::readJson(path, doc, why)) {
        std::string inner;
        // fromJson writes into a separate string so that the file path can be put in front of its
        // message.
        if (!AnimationClip::fromJson(doc, std::string(name), c, inner)) why = path + ": " + inner;
    }
    // A non-empty `why` is the one sign of failure here, so readJson has to fill it whenever it
    // returns false.
    if (!why.empty()) {
        log().error("Animation clip " + std::string(name) + ": " + why);
        failures_.emplace(key, why);
        setError(error, why);
        return nullptr;
    }
    return add(std::move(c));
}

std::shared_ptr<const AnimationClip> AnimationLibrary::add(AnimationClip c) {
    auto shared = std::make_shared<const AnimationClip>(std::move(c));
    // Drops an earlier failed load of this name, so no stale failure stays beside the registered
    // clip.
    failures_.erase("clip:" + shared->name());
    clips_[shared->name()] = shared;
    return shared;
}

// On failure nothing is stored: a clip already registered under the name stays, and the error is
// neither logged nor remembered, so the call can be repeated with corrected text.
bool AnimationLibrary::addClipJson(std::string name, std::string_view text, std::string* error) {
    nlohmann::json doc;
    std::string why;
    AnimationClip c;
    if (!parseText(text, name, doc, why) || !AnimationClip::fromJson(doc, name, c, why)) {
        setError(error, why);
        return false;
    }
    add(std::move(c));
    return true;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name,
                                                                       std::string* error) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    const std::string key = "controller:" + std::string(name);
    if (auto f = failures_.find(key); f != failures_.end()) {
        setError(error, f->second);
        return nullptr;
    }
    const std::string path = contentDir_() + "/anim/controllers/" + std::string(name) + ".json";
    nlohmann::json doc;
    std::string why;
    AnimatorController c;
    if (name.empty()) {
        why = "an animator controller needs a name";
    } else if (SceneLoader::readJson(path, doc, why)) {
        std::string inner;
        // The library passes itself in because states name their clips, and those are fetched
        // through clip(). Clips loaded on the way stay cached even if the controller then fails.
        if (!AnimatorController::fromJson(doc, std::string(name), *this, c, inner)) why = path + ": " + inner;
    }
    if (!why.empty()) {
        log().error("Animator controller " + std::string(name) + ": " + why);
        // The failure is kept until a controller of this name is added, so repeated requests do
        // not read the file or log again.
        failures_.emplace(key, why);
        setError(error, why);
        return nullptr;
    }
    return add(std::move(c));
}

std::shared_ptr<const AnimatorController> AnimationLibrary::add(AnimatorController c) {
    auto shared = std::make_shared<const AnimatorController>(std::move(c));
    failures_.erase("controller:" + shared->name());
    controllers_[shared->name()] = shared;
    return shared;
}

bool AnimationLibrary::addControllerJson(std::string name, std::string_view text, std::string* error) {
    nlohmann::json doc;
    std::string why;
    AnimatorController c;
    if (!parseText(text, name, doc, why) || !AnimatorController::fromJson(doc, name, *this, c, why)) {
        setError(error, why);
        return false;
    }
    add(std::move(c));
    return true;
}

}  // namespace engine
