// DroidDestroyer.cpp -- a wreck's life: aligned, a second's pause, falling and burning, a 4 s fade, gone.
#include "game/drones/DroidDestroyer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Replaces a drone with its wreck and plays the wreck out over time. SetTarget copies pose and
// motion from the drone before the two swap places, and start launches Destruct, a sequence that
// resumes over many frames and drives the rest. While burning, applyBurn reads renderers_ and
// original_ in step by index; for the fade, renderers_ is filled afresh. burnLevel and visibility
// hold the progress, so their starting values decide how much of each stage is left to run.
void DroidDestroyer::reflect(engine::TypeBuilder<DroidDestroyer>& t) {
    t.field("_rigidbody", &DroidDestroyer::_rigidbody)
        .field("effect", &DroidDestroyer::effect)
        .field("partsToDestroy", &DroidDestroyer::partsToDestroy)
        .field("burnEffects", &DroidDestroyer::burnEffects)
        .field("deactivateOnly", &DroidDestroyer::deactivateOnly)
        .field("destructionDelay", &DroidDestroyer::destructionDelay)
        .field("destructionSpeed", &DroidDestroyer::destructionSpeed)
        .field("addTorque", &DroidDestroyer::addTorque)
        .field("torqueScale", &DroidDestroyer::torqueScale)
        .field("mode", &DroidDestroyer::mode)
        .field("burnMaterial", &DroidDestroyer::burnMaterial)
        .field("charColor", &DroidDestroyer::charColor)
        .field("emberColor", &DroidDestroyer::emberColor)
        .field("burnLevel", &DroidDestroyer::burnLevel)
        .field("visibility", &DroidDestroyer::visibility);
}
FPS_REGISTER(DroidDestroyer)

namespace {
// Depth-first, parent before children, so with duplicate names the first one met wins; null when
// no node has the name.
engine::GameObject* findNamed(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (auto& c : root.children())
        if (engine::GameObject* f = findNamed(*c, name)) return f;
    return nullptr;
}

// A node is posed before its children because moving a parent carries its children along; the
// other order would spoil poses already set. Nodes without a namesake keep their place relative to
// their parent.
void alignTree(engine::GameObject& target, engine::GameObject& node) {
    if (engine::GameObject* twin = findNamed(target, node.name()))
        node.setPositionAndRotation(twin->position(), twin->rotation());
    for (auto& c : node.children()) alignTree(target, *c);
}

// Uniform over the sphere: a uniform height z and a uniform angle, with the circle's radius at
// that height, so z = 0.6 gives r = 0.8. The max keeps rounding from handing sqrt a negative
// number.
engine::Vec3 randomUnit(engine::Random& rng) {
    const float z = rng.range(-1.0f, 1.0f);
    const float a = rng.range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void DroidDestroyer::AlignToTransform(engine::GameObject* target, engine::GameObject* ragdoll) {
    if (target && ragdoll) alignTree(*target, *ragdoll);
}

void DroidDestroyer::SetTarget(engine::GameObject* target) {
    engine::GameObject& wreck = *gameObject();
    // The wreck stays off while it is posed and comes back on only after the drone is off, so the
    // two are not active together.
    wreck.setActive(false);
    AlignToTransform(target, &wreck);
    if (!_rigidbody) _rigidbody = wreck.getComponent<engine::Rigidbody>();
    auto* droneBody = target ? target->getComponent<engine::Rigidbody>() : nullptr;
    if (_rigidbody && droneBody) {
        _rigidbody->setVelocity(droneBody->velocity());
        // Either a random tumble in the wreck's own axes or the drone's spin is applied, not both.
        if (addTorque)
            _rigidbody->addTorque(wreck.transformDirection(randomUnit(world().random()) * torqueScale), mode);
        else
            _rigidbody->setAngularVelocity(droneBody->angularVelocity());
    }
    if (target) target->setActive(false);
    wreck.setActive(true);
}

void DroidDestroyer::start() { startSequence(Destruct()); }

// Blends from the saved materials, not the current ones, so repeated calls do not compound: red
// 0.5 toward 0.08 at level 0.5 gives 0.29 however many frames led there. Renderers that have gone
// are skipped without shifting the index.
void DroidDestroyer::applyBurn() {
    for (std::size_t i = 0; i < renderers_.size(); ++i)
        if (engine::MeshRenderer* r = renderers_[i].get()) {
            const engine::Material& m = original_[i];
            r->material.color = mix(m.color, charColor, burnLevel);
            // Embers glow brightest halfway through and die down as the metal burns out.
            r->material.emission = mix(m.emission, emberColor, std::sin(burnLevel * 3.14159265f) * 0.8f);
        }
}

engine::Sequence DroidDestroyer::Destruct() {
    co_await engine::wait(1.0f);
    engine::GameObject& wreck = *gameObject();
    if (!_rigidbody) _rigidbody = wreck.getComponent<engine::Rigidbody>();
    if (_rigidbody) _rigidbody->isKinematic = false;
    for (auto* r : wreck.getComponentsInChildren<engine::MeshRenderer>()) {
        renderers_.emplace_back(r);
        // Pushed together with the renderer, since applyBurn pairs the two lists by index.
        original_.push_back(r->material);
    }
    if (effect) effect->setActive(true);
    while (burnLevel < 1) {
        // A rate of zero or less would never reach 1, so the burn counts as complete at once and
        // applyBurn is not run. A rate of 0.5 takes two seconds.
        if (destructionSpeed <= 0) {
            burnLevel = 1;
            break;
        }
        burnLevel = std::min(1.0f, burnLevel + world().clock().deltaTime() * destructionSpeed);
        applyBurn();
        co_await engine::nextFrame();
    }
    for (auto& p : partsToDestroy)
        if (p) p->setActive(false);
    for (auto& e : burnEffects)
        if (e) e->setActive(true);
    // Gathered again because the parts and burn effects have just been switched; original_ is no
    // longer needed, as the burn material now replaces every look.
    renderers_.clear();
    for (auto* r : wreck.getComponentsInChildren<engine::MeshRenderer>()) {
        r->material = burnMaterial;
        renderers_.emplace_back(r);
    }
    // The pieces freeze where they lie; the trigger stays, so walking away still clears the wreck.
    for (auto* c : wreck.getComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger) world().destroy(c);
    for (auto* b : wreck.getComponentsInChildren<engine::Rigidbody>(true)) world().destroy(b);
    while (visibility > 0) {
        visibility = std::max(0.0f, visibility - 0.25f * world().clock().deltaTime());
        for (auto& r : renderers_)
            if (r) {
                // Scaled from the template's alpha, not the current one, so the fade stays linear:
                // alpha 0.8 at visibility 0.5 gives 0.4.
                r->material.color.a = burnMaterial.color.a * visibility;
                r->material.transparent = true;
            }
        co_await engine::nextFrame();
    }
    co_await engine::wait(1.0f);
    if (deactivateOnly)
        wreck.setActive(false);
    else
        world().destroy(&wreck);
}

// The player leaving removes the wreck at whatever stage it has reached, and deactivateOnly has no
// say here.
void DroidDestroyer::onTriggerExit(engine::Collider& other) {
    if (other.gameObject()->compareTag("Player")) world().destroy(gameObject());
}

}  // namespace game
