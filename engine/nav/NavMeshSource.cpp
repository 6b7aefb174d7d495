// NavMeshSource.cpp -- world-space triangles of box and plane navigation sources.
#include "engine/nav/NavMeshSource.h"

#include <array>

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> kShapeNames{"Box", "Plane"};

// Adds triangle a b c, flipped if needed so its face points along `outward`.
void addTriangle(std::vector<int>& indices, const std::vector<Vec3>& v, int a, int b, int c,
                 const Vec3& outward) {
    const Vec3 n = cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                         v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
    if (dot(n, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}
}  // namespace

std::span<const std::string_view> enumNames(NavMeshSourceShape) {
    return kShapeNames;
}

void NavMeshSource::reflect(TypeBuilder<NavMeshSource>& t) {
    t.field("shape", &NavMeshSource::shape)
        .field("center", &NavMeshSource::center)
        .field("size", &NavMeshSource::size);
}
FPS_REGISTER(NavMeshSource)

void NavMeshSource::awake() {
    world().system<NavigationSystem>();
}

void NavMeshSource::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const GameObject* owner = gameObject();
    if (!owner) return;
    const Mat4 toWorld = owner->localToWorld();
    const Vec3 h = size * 0.5f;
    const int first = static_cast<int>(vertices.size());
    // Windings are settled in world space, so mirrored (negatively scaled) objects come out right too.
    if (shape == NavMeshSourceShape::Plane) {
        for (int i = 0; i < 4; ++i) {
            const float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 2) ? 1.0f : -1.0f;
            vertices.push_back(toWorld.transformPoint(center + Vec3{sx * h.x, 0, sz * h.z}));
        }
        // Both faces: a plane is a surface, not a solid, so there is no inside to fill under it.
        for (const Vec3& facing : {Vec3::up, Vec3::down}) {
            addTriangle(indices, vertices, first, first + 1, first + 3, facing);
            addTriangle(indices, vertices, first, first + 3, first + 2, facing);
        }
        return;
    }
    for (int i = 0; i < 8; ++i) {
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
        vertices.push_back(toWorld.transformPoint(center + Vec3{sx * h.x, sy * h.y, sz * h.z}));
    }
    const Vec3 mid = toWorld.transformPoint(center);
    // Each face: the four corners whose bit `axis` equals `side`, in cyclic order.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            int quad[4];
            int n = 0;
            for (int i = 0; i < 8; ++i)
                if (((i >> axis) & 1) == side) quad[n++] = first + i;
            // quad holds corners in binary order (00, 01, 10, 11 of the two free bits): 0 1 3 2 walks around.
            const Vec3 faceMid =
                (vertices[static_cast<std::size_t>(quad[0])] + vertices[static_cast<std::size_t>(quad[3])]) *
                0.5f;
            const Vec3 outward = faceMid - mid;
            addTriangle(indices, vertices, quad[0], quad[1], quad[3], outward);
            addTriangle(indices, vertices, quad[0], quad[3], quad[2], outward);
        }
    }
}

}  // namespace engine
