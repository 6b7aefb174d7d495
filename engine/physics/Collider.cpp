// Collider.cpp -- joining and leaving the physics world when switched on and off.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Ties a collider's lifetime hooks to the physics world: enabling adds it, and disabling or
// destroying removes it if a physics world can still be found. The rest reads the slot or converts
// points through the owning object.
Collider::~Collider() = default;

void Collider::reflect(TypeBuilder<Collider>& t) { t.field("isTrigger", &Collider::isTrigger); }
FPS_REGISTER(Collider)

void Collider::onEnable() { world().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (auto* pw = world().findSystem<PhysicsWorld>()) pw->removeCollider(*this);
}

void Collider::onDestroy() {
    if (auto* pw = world().findSystem<PhysicsWorld>()) pw->removeCollider(*this);
}

// Null both while the collider is out of the world and when it has no body.
Rigidbody* Collider::attachedRigidbody() const {
    return slot_ && slot_->attached ? slot_->attached->owner : nullptr;
}

Vec3 Collider::toLocal(const Vec3& worldPoint) const { return gameObject()->inverseTransformPoint(worldPoint); }
Vec3 Collider::toWorld(const Vec3& localPoint) const { return gameObject()->transformPoint(localPoint); }

}  // namespace engine
