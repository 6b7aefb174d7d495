// SceneManager.cpp -- scene switching in place and in stages across frames.
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace fs = std::filesystem;

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

// Plain concatenation with no checks of its own; callers run exists() on the name first.
std::string SceneManager::pathOf(std::string_view name) const {
    return world_.contentDir() + "/scenes/" + std::string(name) + ".json";
}

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Passing ec makes a missing scenes folder give an empty list instead of an exception.
    for (auto& e : fs::directory_iterator(world_.contentDir() + "/scenes", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the fallback in firstScene() stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The name becomes part of a path, so '/' or ".." anywhere in it is refused before the disk is
// consulted; even "a..b" fails.
bool SceneManager::exists(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    return fs::is_regular_file(pathOf(name), ec);
}

// Falls back to the alphabetically first scene when scenes.json is missing, malformed or has no
// string "first". The configured name is returned as written; load() checks that it exists.
std::string SceneManager::firstScene() const {
    nlohmann::json doc;
    std::string error;
    if (SceneLoader::readJson(world_.contentDir() + "/scenes.json", doc, error) && doc.is_object() &&
        doc.contains("first") && doc["first"].is_string())
        return doc["first"].get<std::string>();
    auto names = sceneNames();
    return names.empty() ? std::string() : names.front();
}

bool SceneManager::load(std::string_view name) {
    if (!exists(name)) {
        log().error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the content folder");
        return false;
    }
    // Only one request is held: a second load() before processPending() replaces the first.
    requested_ = std::string(name);
    return true;
}

bool SceneManager::loadNow(std::string_view name, std::string* error) {
    if (!exists(name)) {
        const std::string e = "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the content folder";
        log().error(e);
        if (error) *error = e;
        return false;
    }
    // The new tree is built completely before activate(), so a failed load leaves the current
    // scene and its name unchanged.
    LoadResult r = SceneLoader(world_).loadSceneFile(pathOf(name));
    if (!r.ok) {
        log().error(r.error);
        if (error) *error = r.error;
        return false;
    }
    activate(std::string(name), std::move(r.roots));
    return true;
}

void SceneManager::activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots) {
    // Set before the swap, so currentName() already gives the new name while replaceScene() runs.
    current_ = name;
    world_.replaceScene(std::move(roots));
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    op->name_ = std::string(name);
    if (!exists(name)) {
        log().error("Scene '" + op->name_ + "' couldn't be loaded because it is not in the content folder");
        // An unknown scene is never queued; the caller gets a handle that is already done and
        // failed.
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    async_.push_back(op);
    return op;
}

void SceneManager::processPending() {
    // One stage per frame, so a loading bar sees progress move while the menu keeps running.
    for (std::size_t i = 0; i < async_.size(); ++i) {
        AsyncLoad& op = *async_[i];
        // With activation allowed from the start, a load takes three calls: progress goes to 0.45,
        // then 0.9, then 1.
        if (op.stage_ == 0) {
            std::string error;
            if (!SceneLoader::readJson(pathOf(op.name_), op.doc_, error)) {
                log().error(error);
                op.failed_ = op.done_ = true;
            }
            op.progress_ = 0.45f;
            op.stage_ = 1;
        } else if (op.stage_ == 1) {
            // The loader takes text, so the parsed JSON is serialized again; the path serves as
            // the label in errors.
            LoadResult r = SceneLoader(world_).loadSceneText(op.doc_.dump(), pathOf(op.name_));
            op.doc_ = nullptr;
            if (!r.ok) {
                log().error(r.error);
                op.failed_ = op.done_ = true;
            } else {
                op.roots_ = std::move(r.roots);
            }
            op.progress_ = 0.9f;
            op.stage_ = 2;
        } else if (op.stage_ == 2 && op.allowSceneActivation) {
            op.stage_ = 3;
            // The queue may hold the last reference, so this copy keeps the load alive past the
            // erase, which leaves op unusable if the caller dropped its handle.
            auto keep = async_[i];
            async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
            keep->progress_ = 1.0f;
            keep->done_ = true;
            activate(keep->name_, std::move(keep->roots_));
            return;  // the activation replaced the world's scene: other loads continue next frame
        }
    }
    std::erase_if(async_, [](const std::shared_ptr<AsyncLoad>& op) { return op->failed_; });
    // Reached only when no background load was activated in this call; otherwise the request waits
    // for the next one.
    if (!requested_.empty()) {
        // Taken out before loading, so a load() made during the swap is kept for the next call.
        const std::string name = std::move(requested_);
        requested_.clear();
        loadNow(name);
    }
}

}  // namespace engine
