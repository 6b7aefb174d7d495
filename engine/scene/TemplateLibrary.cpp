// TemplateLibrary.cpp -- lazy loading and ownership of templates.
#include "engine/scene/TemplateLibrary.h"

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

TemplateLibrary::TemplateLibrary(World& world) : world_(world) {}
// Defined here because destroying the map needs the complete GameObject type, which the header
// only forward-declares.
TemplateLibrary::~TemplateLibrary() = default;

bool TemplateLibrary::has(std::string_view name) const { return templates_.find(name) != templates_.end(); }

// Reusing a name destroys the earlier tree, so pointers handed out for it dangle.
GameObject* TemplateLibrary::add(std::string name, std::unique_ptr<GameObject> root) {
    world_.adopt(*root);
    auto& slot = templates_[std::move(name)];
    slot = std::move(root);
    return slot.get();
}

GameObject* TemplateLibrary::get(std::string_view name, std::string* error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    const std::string key(name);
    // A key stays in loading_ while its file is built: if "a" needs "b" and "b" needs "a", the
    // second get("a") stops here instead of recursing forever.
    if (loading_.count(key)) {
        if (error) *error = "template \"" + key + "\" refers to itself";
        return nullptr;
    }
    const std::string path = world_.contentDir() + "/templates/" + key + ".json";
    loading_.insert(key);
    LoadResult r = SceneLoader(world_).loadTemplateFile(path);
    // Cleared on failure too, so a later get() can try again.
    loading_.erase(key);
    if (!r.ok) {
        if (error) *error = "template \"" + key + "\": " + r.error;
        return nullptr;
    }
    return add(key, std::move(r.roots.front()));
}

}  // namespace engine
