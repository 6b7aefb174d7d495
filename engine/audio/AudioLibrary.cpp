// AudioLibrary.cpp -- caching clips and synthesising recipe files.
#include "engine/audio/AudioLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Hands out clips by name from a cache, filling it on a miss by reading a recipe file and
// synthesising it. Failures are cached as well, so a bad name is read and logged once and then
// repeats its stored error. Clips from every source go through add(), which also clears a stored
// failure of that name.
AudioLibrary::AudioLibrary(std::function<std::string()> contentDir) : contentDir_(std::move(contentDir)) {}

AudioLibrary& AudioLibrary::of(World& world) {
    return world.system<AudioSystem>().library();
}

std::shared_ptr<const AudioClip> AudioLibrary::clip(std::string_view name, std::string* error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (auto f = failures_.find(name); f != failures_.end()) {
        if (error) *error = f->second;
        return nullptr;
    }
    // The directory is asked for on each uncached lookup; the name "jump" gives audio/jump.json
    // beneath it.
    const std::string path = contentDir_() + "/audio/" + std::string(name) + ".json";
    nlohmann::json doc;
    std::string why;
    SynthRecipe recipe;
    if (name.empty()) {
        why = "a sound needs a name";
    } else if (SceneLoader::readJson(path, doc, why)) {
        std::string inner;
        if (!SynthRecipe::fromJson(doc, recipe, inner)) why = path + ": " + inner;
    }
    if (!why.empty()) {
        log().error("Sound " + std::string(name) + ": " + why);
        failures_.emplace(std::string(name), why);
        if (error) *error = why;
        return nullptr;
    }
    return add(synthesize(recipe, std::string(name)));
}

std::shared_ptr<const AudioClip> AudioLibrary::add(AudioClip c) {
    auto shared = std::make_shared<const AudioClip>(std::move(c));
    failures_.erase(shared->name());
    // Replaces a clip of the same name; holders of the old pointer keep the old clip alive.
    clips_[shared->name()] = shared;
    return shared;
}

std::shared_ptr<const AudioClip> AudioLibrary::addSilent(std::string name, float lengthSeconds) {
    return add(AudioClip(std::move(name), lengthSeconds));
}

std::shared_ptr<const AudioClip> AudioLibrary::addRecipeJson(std::string name, std::string_view text,
                                                             std::string* error) {
    nlohmann::json doc;
    std::string why;
    SynthRecipe recipe;
    try {
        // The flags make parse errors throw and let the text contain comments.
        doc = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {  // also numbers too large for a double
        why = name + ": malformed JSON: " + e.what();
    }
    if (why.empty() && !SynthRecipe::fromJson(doc, recipe, why)) why = name + ": " + why;
    if (!why.empty()) {
        // Unlike clip(), a failure here is neither logged nor remembered, and a clip already
        // cached under the name stays.
        if (error) *error = why;
        return nullptr;
    }
    return add(synthesize(recipe, std::move(name)));
}

}  // namespace engine
