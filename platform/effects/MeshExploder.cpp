// MeshExploder.cpp -- pieces are small dynamic boxes; the world removes them after their lifetime.
#include "platform/effects/MeshExploder.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"

namespace platform {

// Breaks an object into a grid of small physics boxes that fly outward and vanish. Explode() does
// this once per component through shatter(), which can also be called directly for any object. For
// each mesh, shatter() spawns the pieces and then hides the original; the colliders are switched
// off at the end.
void MeshExploder::reflect(engine::TypeBuilder<MeshExploder>& t) {
    t.field("pieces", &MeshExploder::pieces)
        .field("force", &MeshExploder::force)
        .field("pieceLifetime", &MeshExploder::pieceLifetime)
        .op("Explode", &MeshExploder::Explode);
}
FPS_REGISTER(MeshExploder)

void MeshExploder::Explode() {
    // A second call does nothing, so repeated triggers do not spawn another set of pieces.
    if (exploded_) return;
    exploded_ = true;
    shatter(*gameObject(), pieces, force, pieceLifetime);
}

int MeshExploder::shatter(engine::GameObject& target, int pieces, float force, float pieceLifetime) {
    engine::World& world = *target.world();
    // The count is per axis and grows with its cube: 2 gives 8 boxes per mesh, and the limit of 6
    // gives 216.
    const int n = std::clamp(pieces, 1, 6);
    const engine::Vec3 centre = target.position();
    std::vector<engine::MeshRenderer*> meshes = target.getComponentsInChildren<engine::MeshRenderer>();
    int made = 0;
    for (engine::MeshRenderer* mesh : meshes) {
        engine::GameObject& part = *mesh->gameObject();
        const engine::Vec3 size = part.lossyScale();
        // The floor of 0.05 keeps flat or tiny parts from producing boxes with almost no
        // thickness.
        const engine::Vec3 piece{std::max(size.x / n, 0.05f), std::max(size.y / n, 0.05f), std::max(size.z / n, 0.05f)};
        const engine::Quat rot = part.rotation();
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < n; ++z) {
                    // Pieces fill the part's bounds, each keeps the part's material.
                    const engine::Vec3 local{(x + 0.5f) / n - 0.5f, (y + 0.5f) / n - 0.5f, (z + 0.5f) / n - 0.5f};
                    // The local point is a cell centre in a unit box, at -0.25 and 0.25 per axis
                    // for n = 2; this applies the part's position, rotation and scale.
                    const engine::Vec3 at = part.transformPoint(local);
                    engine::GameObject* p = world.createObject(part.name() + " piece");
                    p->setPositionAndRotation(at, rot);
                    p->setLocalScale(piece);
                    auto* r = p->addComponent<engine::MeshRenderer>();
                    r->mesh = engine::MeshType::Box;
                    r->material = mesh->material;
                    p->addComponent<engine::BoxCollider>();
                    auto* body = p->addComponent<engine::Rigidbody>();
                    // Mass follows volume: a 0.5 cube weighs 0.125 * 50 = 6.25, and small pieces
                    // stop at 0.05.
                    body->mass = std::max(0.05f, piece.x * piece.y * piece.z * 50.0f);
                    engine::Vec3 out = at - centre;
                    // A piece exactly at the centre, such as the middle one when n is 3, has no
                    // outward direction and goes up instead.
                    out = out.sqrLength() > 1e-6f ? out.normalized() : engine::Vec3::up;
                    // The vertical part is always positive, so the burst leans upward.
                    const engine::Vec3 jitter{world.random().range(-0.3f, 0.3f), world.random().range(0.2f, 0.6f),
                                              world.random().range(-0.3f, 0.3f)};
                    // Normalizing after the jitter makes force alone set the strength of the push.
                    body->addForce((out + jitter).normalized() * force, engine::ForceMode::VelocityChange);
                    // Up to one extra second each, so the pieces do not all disappear together.
                    world.destroy(p, pieceLifetime + world.random().range(0.0f, 1.0f));
                    ++made;
                }
        mesh->setEnabled(false);
    }
    // The original's own colliders stop blocking; the object itself stays for whoever owns it.
    for (auto* c : target.getComponentsInChildren<engine::Collider>()) c->setEnabled(false);
    return made;
}

}  // namespace platform
