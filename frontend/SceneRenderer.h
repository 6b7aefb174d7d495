// SceneRenderer.h -- draws the world through its cameras: sky, lit and shadowed shapes (instanced by shape
// and texture), outlines, particles, lines and transparent shapes sorted back to front.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "frontend/MeshLibrary.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace frontend {

class PictureLibrary;

class SceneRenderer {
  public:
    struct Settings {
        bool shadows = true;
        int shadowMapSize = 1024;
        // Half the side of the square the sun's shadow map covers around the main camera, in metres.
        float shadowRadius = 30;
    };
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int cameras = 0;
    };

    explicit SceneRenderer(PictureLibrary& pictures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the shapes; false (with `error`) when the GL context is not up to it.
    bool create(std::string* error = nullptr);
    Settings& settings() { return settings_; }
    // Draws every enabled camera of the world, in depth order, into the bound framebuffer.
    void render(engine::World& world, int width, int height);
    const Stats& stats() const { return stats_; }

  private:
    struct Instance {
        engine::MeshType mesh;
        unsigned texture;
        float data[kInstanceFloats];
        float distance;
    };
    struct Frame;
    void shadowPass(Frame& f);
    void drawCamera(Frame& f, engine::Camera& camera, bool first);
    void drawSky(Frame& f, const engine::Mat4& viewProj);
    void drawBatches(std::vector<Instance>& list, bool sorted);
    void drawOutlines(Frame& f, engine::Camera& camera, const engine::Mat4& viewProj);
    void drawParticles(Frame& f, engine::Camera& camera, const engine::Mat4& viewProj);
    void drawLines(Frame& f, engine::Camera& camera, const engine::Mat4& viewProj);
    void setLitUniforms(Frame& f, const engine::Mat4& viewProj, engine::Vec3 cameraPos);

    PictureLibrary& pictures_;
    Settings settings_;
    Stats stats_;
    MeshLibrary meshes_;
    unsigned litProgram_ = 0, depthProgram_ = 0, flatProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0,
             lineProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    unsigned emptyVao_ = 0;
    unsigned particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    std::size_t particleCapacity_ = 0, lineCapacity_ = 0;
    std::vector<float> scratch_;
};

}  // namespace frontend
