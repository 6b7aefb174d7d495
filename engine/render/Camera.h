// Camera.h -- a view into the world: projection settings, clear colour, draw order and point conversions.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

class World;

enum class CameraClear { Skybox, SolidColor, DepthOnly };
std::span<const std::string_view> enumNames(CameraClear);

class Camera : public Component {
    FPS_COMPONENT(Camera, Component)
  public:
    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    // Cameras draw in increasing depth; a higher one draws over (weapon and UI cameras).
    float depth = 0;
    CameraClear clearFlags = CameraClear::Skybox;
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    // Bit per layer drawn.
    int cullingMask = -1;
    bool orthographic = false;
    // Half the view's height in metres when orthographic.
    float orthographicSize = 5;
    // Drawn over the cameras below it (the weapon camera): their picture stays and only depth starts afresh,
    // whatever its clear setting says.
    bool overlay = false;
    // Width over height; the front end sets it from the window.
    float aspect = 16.0f / 9.0f;

    // The enabled camera tagged "MainCamera" with the lowest depth, or else the first enabled camera; null
    // when there is none. Without an argument, of the current world.
    static Camera* main();
    static Camera* main(World& world);
    // Enabled cameras of the world in drawing order (by depth, ties in the order they were switched on).
    static std::vector<Camera*> allCameras(World& world);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // x, y in 0..1 from the bottom left of the view; z is the distance in front of the camera.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    // Unit direction of the ray from the camera through a viewport point ((0.5, 0.5) is straight ahead).
    Vec3 viewportPointToDirection(const Vec2& viewport) const;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine
