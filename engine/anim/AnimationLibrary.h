// AnimationLibrary.h -- clips and animator controllers by name, loaded from content/anim on first use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class World;

class AnimationLibrary {
  public:
    // `contentDir` gives the folder holding anim/ (asked on every load, so a world may change it later).
    explicit AnimationLibrary(std::function<std::string()> contentDir);
    // The library of the world (owned by its AnimationSystem).
    static AnimationLibrary& of(World& world);

    // The clip, read from anim/<name>.json on first use; null with `error` set when missing or malformed
    // (the failure is remembered and logged once).
    std::shared_ptr<const AnimationClip> clip(std::string_view name, std::string* error = nullptr);
    // Registers a clip built in code (replacing one of the same name).
    std::shared_ptr<const AnimationClip> add(AnimationClip clip);
    // Registers a clip from JSON text; false with `error` set when malformed.
    bool addClipJson(std::string name, std::string_view text, std::string* error = nullptr);

    // The controller, read from anim/controllers/<name>.json on first use.
    std::shared_ptr<const AnimatorController> controller(std::string_view name, std::string* error = nullptr);
    std::shared_ptr<const AnimatorController> add(AnimatorController controller);
    bool addControllerJson(std::string name, std::string_view text, std::string* error = nullptr);

  private:
    std::function<std::string()> contentDir_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::string, std::less<>> failures_;
};

}  // namespace engine
