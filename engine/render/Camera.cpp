// Camera.cpp -- choosing the main camera, projection matrices and viewport conversions.
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// Keeps a list of enabled cameras, picks from it by world, and converts between world space and
// the viewport. The enable, disable and destroy hooks maintain the list; main and allCameras read
// it and check each entry again. The conversions go through camera-local space, where z points
// forward, and use the same half extents as projectionMatrix, so a change to one must be made in
// the others.
constexpr std::array<std::string_view, 3> kClearNames{"Skybox", "SolidColor", "DepthOnly"};

// Cameras in the order they were switched on; shared by every world, filtered by world on use.
std::vector<Ref<Camera>>& enabledCameras() {
    static std::vector<Ref<Camera>> list;
    return list;
}

// Also sweeps out references that have gone null, so the list does not gather dead entries.
void forget(Camera* c) {
    auto& list = enabledCameras();
    std::erase_if(list, [c](const Ref<Camera>& r) { return !r || r.get() == c; });
}
}  // namespace

// The names follow the enum's values: SolidColor is 1 in both.
std::span<const std::string_view> enumNames(CameraClear) {
    return kClearNames;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("clearColor", &Camera::clearColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("overlay", &Camera::overlay)
        .field("aspect", &Camera::aspect);
}
FPS_REGISTER(Camera)

void Camera::onEnable() {
    // Removing first prevents a duplicate entry and moves a camera that is enabled again to the
    // end of the order.
    forget(this);
    enabledCameras().emplace_back(this);
}
void Camera::onDisable() {
    forget(this);
}
void Camera::onDestroy() {
    forget(this);
}

Camera* Camera::main() {
    World* w = World::current();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(World& world) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (const Ref<Camera>& r : enabledCameras()) {
        Camera* c = r.get();
        if (!c || !c->gameObject() || c->gameObject()->world() != &world || !c->isActiveAndEnabled())
            continue;
        if (!first) first = c;
        // The strict comparison keeps the camera enabled earlier when depths tie. The tag outranks
        // depth: a tagged camera at depth 5 beats an untagged one at -1.
        if (c->gameObject()->compareTag("MainCamera") && (!tagged || c->depth < tagged->depth)) tagged = c;
    }
    return tagged ? tagged : first;
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> out;
    for (const Ref<Camera>& r : enabledCameras()) {
        Camera* c = r.get();
        if (c && c->gameObject() && c->gameObject()->world() == &world && c->isActiveAndEnabled())
            out.push_back(c);
    }
    // A plain sort could swap cameras of equal depth and change which one draws on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Mat4 Camera::viewMatrix() const {
    return Mat4::view(gameObject()->position(), gameObject()->rotation());
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The size is half the height, so 5 with an aspect of 2 shows an area 20 wide and 10 high.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return Mat4::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

Vec3 Camera::worldToViewportPoint(const Vec3& p) const {
    const Vec3 local = gameObject()->rotation().inverse() * (p - gameObject()->position());
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return {0.5f + 0.5f * local.x / w, 0.5f + 0.5f * local.y / h, local.z};
    }
    const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point level with the camera would divide by zero; it is reported at the centre of the
    // view.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / (local.z * t * aspect), 0.5f + 0.5f * local.y / (local.z * t), local.z};
}

// Undoes worldToViewportPoint: in the same setup (0.75, 0.5, 2) leads back to the local point (1,
// 0, 2). In perspective a z of 0 always gives the camera's own position.
Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
    Vec3 local;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        local = {(v.x * 2 - 1) * w, (v.y * 2 - 1) * h, v.z};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        local = {(v.x * 2 - 1) * t * aspect * v.z, (v.y * 2 - 1) * t * v.z, v.z};
    }
    return gameObject()->position() + gameObject()->rotation() * local;
}

Vec3 Camera::viewportPointToDirection(const Vec2& v) const {
    // Orthographic rays are parallel, so the viewport point makes no difference.
    if (orthographic) return gameObject()->forward();
    const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const Vec3 local{(v.x * 2 - 1) * t * aspect, (v.y * 2 - 1) * t, 1};
    return (gameObject()->rotation() * local).normalized();
}

}  // namespace engine
