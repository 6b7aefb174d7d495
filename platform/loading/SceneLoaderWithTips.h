// SceneLoaderWithTips.h -- loads a scene in the background behind a loading screen showing a random tip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AsyncLoad;
class Image;
class Text;
}  // namespace engine

namespace platform {

class SceneLoaderWithTips : public engine::Component {
    FPS_COMPONENT(SceneLoaderWithTips, engine::Component)
  public:
    std::vector<std::string> tips;
    // Switched on while loading; usually a full-screen panel of this scene.
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Text> tipText;
    // Its fill shows the progress.
    engine::Ref<engine::Image> progressBar;
    // Real seconds the screen stays up at least, so a fast load still lets the tip be read.
    float minimumSeconds = 0.0f;

    // Starts loading `scene`; false when a load is already running or the scene is unknown.
    bool loadScene(std::string scene);
    bool isLoading() const { return load_ != nullptr; }
    // 0..1 over the reading and building of the scene.
    float progress() const { return progress_; }
    std::string currentTip() const { return tip_; }

    void update() override;

  private:
    std::shared_ptr<engine::AsyncLoad> load_;
    float progress_ = 0.0f;
    std::string tip_;
    double startedAt_ = 0;
};

}  // namespace platform
