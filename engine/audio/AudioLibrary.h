// AudioLibrary.h -- sound clips by name: registered in code, or synthesised from content/audio recipes on
// first use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class World;

class AudioLibrary {
  public:
    // `contentDir` gives the folder holding audio/ (asked on every load).
    explicit AudioLibrary(std::function<std::string()> contentDir);
    // The library of the world (owned by its AudioSystem).
    static AudioLibrary& of(World& world);

    // The clip, synthesised from audio/<name>.json on first use; null with `error` set when missing or
    // malformed (the failure is remembered and logged once).
    std::shared_ptr<const AudioClip> clip(std::string_view name, std::string* error = nullptr);
    std::shared_ptr<const AudioClip> add(AudioClip clip);
    // A clip with only a length, for headless runs and tests.
    std::shared_ptr<const AudioClip> addSilent(std::string name, float lengthSeconds);
    // Synthesises a recipe given as JSON text.
    std::shared_ptr<const AudioClip> addRecipeJson(std::string name, std::string_view text,
                                                   std::string* error = nullptr);

  private:
    std::function<std::string()> contentDir_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, std::string, std::less<>> failures_;
};

}  // namespace engine
