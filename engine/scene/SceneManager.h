// SceneManager.h -- named scenes: load in place at the end of a frame, or in the background with held activation.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// A background load. Progress rises to 0.9 while the scene is read and built; it stays there until
// `allowSceneActivation` is set, then the scene replaces the current one and the load is done.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    int stage_ = 0;
    bool done_ = false;
    bool failed_ = false;
    nlohmann::json doc_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // Scene names are the files under content/scenes; content/scenes.json may name the first scene.
    std::vector<std::string> sceneNames() const;
    bool exists(std::string_view name) const;
    std::string firstScene() const;
    const std::string& currentName() const { return current_; }

    // Replaces the current scene at the end of this frame. False (and an error line) for an unknown scene.
    bool load(std::string_view name);
    // Replaces the current scene now; for tools and tests between frames. False when the load failed.
    bool loadNow(std::string_view name, std::string* error = nullptr);
    std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
    // Advances pending loads; the world calls this at the end of every frame.
    void processPending();

private:
    std::string pathOf(std::string_view name) const;
    void activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots);

    World& world_;
    std::string current_;
    std::string requested_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
};

}  // namespace engine
