// AutoplayPilot.cpp -- the bot's decisions, one frame at a time, fed to the game as touch input.
#include "game/core/ScreenIds.h"
#include "game/autoplay/AutoplayPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflect.h"
#include "game/autoplay/PilotSight.h"
#include "game/autoplay/PilotSteering.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManagerScript.h"
#include "game/drones/AI.h"
#include "game/drones/AIActivator.h"
#include "game/drones/DroidHealth.h"
#include "game/drones/Sight.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/camerarotate.h"
#include "game/player/genericShooter.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "game/tdm/DTMManagerScript.h"
#include "game/tdm/HealthScript.h"
#include "platform/ai/AiBrain.h"
#include "platform/input/InputLayer.h"

namespace game {

void AutoplayPilot::reflect(engine::TypeBuilder<AutoplayPilot>& t) {
    using P = AutoplayPilot;
    t.field("engageRange", &P::engageRange)
        .field("standStill", &P::standStill)
        .field("headshotRange", &P::headshotRange)
        .field("lookShare", &P::lookShare)
        .field("maxTurn", &P::maxTurn)
        .field("fireTolerance", &P::fireTolerance)
        .field("waypointRadius", &P::waypointRadius)
        .field("droneApproach", &P::droneApproach)
        .field("meleeRange", &P::meleeRange)
        .field("repathInterval", &P::repathInterval)
        .field("stuckDistance", &P::stuckDistance)
        .field("stuckTime", &P::stuckTime)
        .field("activity", &P::activity)
        .field("target", &P::target)
        .field("targetVisible", &P::targetVisible)
        .field("firing", &P::firing)
        .field("reloadsAsked", &P::reloadsAsked)
        .field("gunSwitches", &P::gunSwitches)
        .field("grenadesThrown", &P::grenadesThrown)
        .field("healthKitsUsed", &P::healthKitsUsed)
        .field("result", &P::result);
}
FPS_REGISTER(AutoplayPilot)

namespace {

// Pitch and yaw sensitivity when the rigs cannot be read.
constexpr float kDefaultSensitivity = 6;
// Seconds between two reload requests, so a reload already under way is not asked for again and again.
constexpr double kReloadInterval = 0.5;
// How far a soldier may move from the end of the planned route before the route is planned again.
constexpr float kGoalDrift = 2.0f;
// How many of the nearest soldiers are looked at each frame.
constexpr std::size_t kSoldiersLooked = 3;
// Seconds the weapon wheel is given to open and to take a move, and between two changes of gun.
constexpr double kWheelPause = 0.25;
constexpr double kSwitchInterval = 3;
// A melee strike is tried when the soldier is within this many degrees of the view, at most this often.
constexpr float kMeleeCone = 25;
constexpr double kMeleeInterval = 0.5;

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return engine::Vec2{a.x - b.x, a.z - b.z}.length();
}

// The gun in hand is the slot on show: after a pick-up the selector shows the equipped slot while its
// `currentweapon` still names the wheel's last choice, so the index alone can point at a gun in the holster.
genericShooter* currentGun(const playercontroller& pc) {
    weaponselector* inv = pc.inventory.get();
    if (!inv) return nullptr;
    for (const auto& w : inv->Weapons)
        if (w && w->activeInHierarchy())
            if (auto* gun = w->getComponent<genericShooter>()) return gun;
    return nullptr;
}

}  // namespace

std::vector<engine::GameObject*> AutoplayPilot::livingSoldiers(engine::World& world) {
    std::vector<engine::GameObject*> out;
    livingSoldiers(world, out);
    return out;
}

void AutoplayPilot::livingSoldiers(engine::World& world, std::vector<engine::GameObject*>& out) {
    out.clear();
    world.forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const HealthScript* h = o.getComponent<HealthScript>();
        if (!h || h->health <= 0 || h->isCompanion) return;
        const auto* brain = o.getComponent<platform::ai::AiBrain>();
        // Companions and the player's side are on team 0.
        if (brain && (brain->isDead() || brain->team() == 0)) return;
        out.push_back(&o);
    });
}

void AutoplayPilot::livingDrones(engine::World& world, std::vector<engine::GameObject*>& out) {
    out.clear();
    world.forEachObject([&](engine::GameObject& o) {
        const DroidHealth* h = o.getComponent<DroidHealth>();
        if (!h || h->dead) return;
        const engine::GameObject* up = o.parent();
        const bool asleep = up && up->activeInHierarchy() && up->getComponent<AIActivator>();
        if (o.activeInHierarchy() || asleep) out.push_back(&o);
    });
}

engine::Vec3 AutoplayPilot::droneAimPoint(const engine::GameObject& drone) {
    if (const auto* c = drone.getComponent<engine::Collider>()) return Sight::boundsOf(*c).center;
    return drone.position();
}

bool AutoplayPilot::findBody(Body& body) {
    auto* pc = world().findObjectOfType<playercontroller>();
    if (!pc || pc->hitpoints <= 0) return false;
    body.controller = pc;
    body.player = pc->gameObject();
    if (raycastfire* gun = pc->rFire.get()) {
        body.eye = gun->gameObject();
        body.mask = static_cast<std::uint32_t>(gun->mask);
    } else {
        body.eye = pc->mycamera.get();
        body.mask = static_cast<std::uint32_t>(-1);
    }
    return body.eye != nullptr;
}

bool AutoplayPilot::checkResult() {
    result.clear();
    UIManagerScript* hud = UIManagerScript::Insatnce.get();
    if (!hud) return false;
    const auto shown = [&](std::size_t i) {
        return i < hud->Screens.size() && hud->Screens[i] && hud->Screens[i]->activeInHierarchy();
    };
    // A team match ends on its own result screen, decided by the two totals.
    if (DTMManagerScript* manager = DTMManagerScript::Instance.get()) {
        engine::GameObject* screen = manager->TDMCompletaionScreen.get();
        if (screen && screen->activeInHierarchy()) {
            result = manager->TeamAKills > manager->TeamBKills   ? "win"
                     : manager->TeamAKills < manager->TeamBKills ? "loss"
                                                                 : "draw";
            return true;
        }
    }
    // The failed screen wins: once it is up nothing else can open.
    if (shown(hudscreen::kMissionFailed)) result = "failed";
    else if (shown(hudscreen::kMissionComplete)) result = "complete";
    return !result.empty();
}

void AutoplayPilot::hold(const char* button, bool down) {
    const auto it = std::find(held_.begin(), held_.end(), button);
    auto& touch = platform::InputLayer::of(world()).touch();
    if (down && it == held_.end()) {
        touch.press(button);
        held_.emplace_back(button);
    } else if (!down && it != held_.end()) {
        touch.release(button);
        held_.erase(it);
    }
}

void AutoplayPilot::releaseAll() {
    platform::InputLayer& input = platform::InputLayer::of(world());
    for (const std::string& b : held_) input.touch().release(b);
    held_.clear();
    stand();
    input.device().setAxis("Horizontal", 0);
    firing = false;
}

void AutoplayPilot::ceaseFire() {
    hold("Aim", false);
    hold("Fire1", false);
    firing = false;
    targetVisible = false;
}

void AutoplayPilot::onDisable() {
    releaseAll();
}

void AutoplayPilot::look(const Body& body, const engine::Vec3& point, bool aiming) {
    const engine::Vec3 facing = body.eye->forward();
    const engine::Vec3 wanted = point - body.eye->position();
    const float yawError = engine::deltaAngle(PilotSteering::yawOf(facing), PilotSteering::yawOf(wanted));
    const float pitchError = PilotSteering::pitchOf(wanted) - PilotSteering::pitchOf(facing);

    float yawSens = kDefaultSensitivity, pitchSens = kDefaultSensitivity;
    if (auto* yawRig = body.player->getComponent<playerrotate>()) yawSens = aiming ? yawRig->aimSens : yawRig->normalSens;
    engine::GameObject* cam = body.controller->mycamera ? body.controller->mycamera.get() : body.eye;
    if (auto* pitchRig = cam->getComponent<camerarotate>()) pitchSens = aiming ? pitchRig->aimSens : pitchRig->normalSens;

    // The look follows its target with a lag measured in frames: scale the share with the frame time.
    const float share = std::min(0.5f, lookShare * world().clock().deltaTime() * 60.0f);
    auto& touch = platform::InputLayer::of(world()).touch();
    touch.addAxisDelta("Mouse X", PilotSteering::lookDelta(yawError, share, maxTurn, yawSens));
    touch.addAxisDelta("Mouse Y", PilotSteering::lookDelta(pitchError, share, maxTurn, pitchSens));
}

void AutoplayPilot::walk(const Body& body, const engine::Vec3& worldDirection) {
    setStick(PilotSteering::stickFor(body.player->forward(), worldDirection));
}

void AutoplayPilot::stand() {
    setStick({0, 0});
}

void AutoplayPilot::setStick(const engine::Vec2& stick) {
    auto& touch = platform::InputLayer::of(world()).touch();
    touch.setAxis("Horizontal", stick.x);
    touch.setAxis("Vertical", stick.y);
}

void AutoplayPilot::manageAmmo(const Body& body, bool inCombat) {
    genericShooter* gun = currentGun(*body.controller);
    if (!gun || gun->isreloading || gun->ammo <= 0) return;
    const double now = world().clock().time();
    if (now < nextReload_) return;
    // In a fight only an empty magazine is worth the pause; between fights any gap is topped up.
    const bool want = gun->currentammo <= 0 || (!inCombat && gun->currentammo < gun->clipSize);
    if (!want) return;
    platform::InputLayer::of(world()).touch().tap("Reload");
    ++reloadsAsked;
    nextReload_ = now + kReloadInterval;
}

void AutoplayPilot::fight(const Body& body, engine::GameObject& soldier, const engine::Vec3& aimPoint) {
    const float reach = (aimPoint - body.eye->position()).length();
    if (isDry(body) && reach > meleeRange) {
        // No rounds left: close in for the knife along the navmesh; the straight line toward a soldier seen
        // over a low wall or a crate runs into that wall for good.
        target = &soldier;
        travel(body, soldier.position(), "charge");
        return;
    }
    activity = "fight";
    target = &soldier;
    targetVisible = true;
    hold("Aim", true);
    look(body, aimPoint, true);

    const engine::Vec3 toTarget = aimPoint - body.eye->position();
    const float dist = toTarget.length();
    const float spans = dist > 0.01f ? std::atan(0.2f / dist) * engine::kRad2Deg : 90.0f;
    const float error = PilotSteering::aimError(body.eye->forward(), toTarget);
    genericShooter* gun = currentGun(*body.controller);
    const bool loaded = !gun || gun->currentammo > 0;
    firing = loaded && error <= std::max(fireTolerance, spans);
    hold("Fire1", firing);

    // The melee strike kills most soldiers at once: worth it whenever one is close, and the only way left
    // with no rounds at all.
    const double now = world().clock().time();
    if (dist < meleeRange && error < kMeleeCone && now >= nextMelee_) {
        platform::InputLayer::of(world()).touch().tap("Melee");
        nextMelee_ = now + kMeleeInterval;
    }
    if (dist > engageRange) walk(body, toTarget);
    else stand();
    manageAmmo(body, true);
    route_.clear();
}

bool AutoplayPilot::isDry(const Body& body) const {
    const genericShooter* gun = currentGun(*body.controller);
    return gun && gun->currentammo <= 0 && gun->ammo <= 0 && !gun->isreloading;
}

bool AutoplayPilot::planRoute(const engine::Vec3& from, const engine::Vec3& to) {
    route_.clear();
    nextCorner_ = 0;
    routeGoal_ = to;
    auto* nav = world().findSystem<engine::NavigationSystem>();
    if (!nav || nav->findPath(from, to, route_) == engine::NavPathStatus::Invalid) {
        route_.clear();
        return false;
    }
    // The first corner is where we stand.
    if (!route_.empty()) nextCorner_ = 1;
    return true;
}

void AutoplayPilot::travel(const Body& body, const engine::Vec3& goal, const char* what) {
    activity = what;
    ceaseFire();

    const engine::Vec3 feet = body.player->position();
    const double now = world().clock().time();
    if (route_.empty() || now >= nextPlan_ || flatDistance(goal, routeGoal_) > kGoalDrift) {
        planRoute(feet, goal);
        nextPlan_ = now + repathInterval;
    }
    while (nextCorner_ < route_.size() && flatDistance(feet, route_[nextCorner_]) < waypointRadius) ++nextCorner_;
    const engine::Vec3 corner = nextCorner_ < route_.size() ? route_[nextCorner_] : goal;

    engine::Vec3 heading = corner - feet;
    heading.y = 0;
    // Walked into something: hop and step aside for a moment, then plan afresh.
    if (flatDistance(feet, stuckFrom_) > stuckDistance) {
        stuckFrom_ = feet;
        stuckSince_ = now;
    } else if (now - stuckSince_ > stuckTime) {
        platform::InputLayer::of(world()).touch().tap("Jump");
        sidestepSign_ = -sidestepSign_;
        sidestepUntil_ = now + 0.6;
        stuckSince_ = now;
        nextPlan_ = now;
    }
    engine::Vec3 move = heading;
    if (now < sidestepUntil_) move = engine::Vec3{heading.z, 0, -heading.x} * sidestepSign_;
    walk(body, move);

    // Eyes level along the way (soldiers stand at about eye height), toward the corner ahead.
    const float eyeHeight = body.eye->position().y - feet.y;
    look(body, engine::Vec3{corner.x, corner.y + eyeHeight, corner.z}, false);
    manageAmmo(body, false);
}

bool AutoplayPilot::switchGun(const Body& body) {
    const double now = world().clock().time();
    platform::InputLayer& input = platform::InputLayer::of(world());
    switch (switchStep_) {
        case SwitchStep::None:
            if (!isDry(body) || now < nextSwitch_) return false;
            // Open the weapon wheel with the device's key, as a player with a keyboard or pad would.
            releaseAll();
            input.device().tap("Inventory");
            switchStep_ = SwitchStep::Opening;
            switchAt_ = now + kWheelPause;
            return true;
        case SwitchStep::Opening:
            if (now < switchAt_) return true;
            // One step along the wheel's categories: each starts with a different gun and its own reserve.
            input.device().setAxis("Horizontal", -1);
            switchStep_ = SwitchStep::Moving;
            return true;
        case SwitchStep::Moving:
            input.device().setAxis("Horizontal", 0);
            switchStep_ = SwitchStep::Choosing;
            switchAt_ = now + kWheelPause;
            return true;
        case SwitchStep::Choosing:
            if (now < switchAt_) return true;
            input.touch().tap("Fire1");
            ++gunSwitches;
            switchStep_ = SwitchStep::None;
            nextSwitch_ = now + kSwitchInterval;
            return true;
    }
    return false;
}

bool AutoplayPilot::huntDrones(const Body& body, float range, bool soldiersLeft) {
    std::vector<engine::GameObject*>& drones = drones_;
    livingDrones(world(), drones);
    if (drones.empty()) return false;
    const engine::Vec3 eye = body.eye->position();
    const auto nearer = [&](engine::GameObject* a, engine::GameObject* b) {
        return (droneAimPoint(*a) - eye).sqrLength() < (droneAimPoint(*b) - eye).sqrLength();
    };
    for (std::size_t i = 0; i < drones.size() && i < kSoldiersLooked; ++i)
        for (std::size_t j = i + 1; j < drones.size(); ++j)
            if (nearer(drones[j], drones[i])) std::swap(drones[i], drones[j]);
    for (std::size_t i = 0; i < drones.size() && i < kSoldiersLooked; ++i) {
        engine::GameObject& d = *drones[i];
        if (!d.activeInHierarchy()) continue;
        const engine::Vec3 aim = droneAimPoint(d);
        const AI* brain = d.getComponentInChildren<AI>(true);
        const bool ready = brain && brain->IsReady();
        if ((ready || (aim - eye).length() < droneApproach) &&
            PilotSight::clearShotAt(world(), eye, aim, body.mask, d, range)) {
            fight(body, d, aim);
            return true;
        }
    }
    // Soldiers still to find come first; a drone only ends the level once they are gone.
    if (soldiersLeft) return false;
    engine::GameObject& nearest = *drones.front();
    target = &nearest;
    const engine::Vec3 at = nearest.position();
    travel(body, engine::Vec3{at.x, body.player->position().y, at.z}, "hunt");
    return true;
}

void AutoplayPilot::update() {
    if (checkResult()) {
        activity = "done";
        releaseAll();
        return;
    }
    UIManagerScript* hud = UIManagerScript::Insatnce.get();
    if (hud && hud->isGamePause) {
        activity = "paused";
        releaseAll();
        return;
    }
    if (standStill) {
        activity = "idle";
        target = nullptr;
        releaseAll();
        return;
    }
    Body body;
    if (!findBody(body)) {
        activity = "idle";
        target = nullptr;
        releaseAll();
        return;
    }
    if (switchGun(body)) {
        activity = "switch";
        return;
    }
    if (consumables_.mendIfLow(world(), *body.controller)) ++healthKitsUsed;

    std::vector<engine::GameObject*>& soldiers = soldiers_;
    livingSoldiers(world(), soldiers);
    const engine::Vec3 eye = body.eye->position();
    // Only the nearest few are looked at: a partial selection sort puts them first without the buffer a
    // stable sort would allocate, and orders them the same way on every run of the same scene.
    const auto nearer = [&](engine::GameObject* a, engine::GameObject* b) {
        return (a->position() - eye).sqrLength() < (b->position() - eye).sqrLength();
    };
    for (std::size_t i = 0; i < soldiers.size() && i < kSoldiersLooked + 1; ++i)
        for (std::size_t j = i + 1; j < soldiers.size(); ++j)
            if (nearer(soldiers[j], soldiers[i])) std::swap(soldiers[i], soldiers[j]);
    // Keep shooting at the one already in the sights before looking at nearer ones.
    if (engine::GameObject* current = target.get()) {
        const auto it = std::find(soldiers.begin(), soldiers.end(), current);
        if (it != soldiers.end()) std::rotate(soldiers.begin(), it, it + 1);
    }
    const float range = body.controller->rFire ? body.controller->rFire->range : 100.0f;
    for (std::size_t i = 0; i < soldiers.size() && i < kSoldiersLooked; ++i) {
        engine::GameObject& s = *soldiers[i];
        const bool head = (s.position() - eye).length() < headshotRange;
        if (auto point = PilotSight::visiblePoint(world(), eye, body.mask, s, head, range, zones_)) {
            const float error = PilotSteering::aimError(body.eye->forward(), *point - eye);
            const double now = world().clock().time();
            if (now >= lobUntil_) {
                using Throw = PilotConsumables::Throw;
                const Throw t = consumables_.throwAtGroup(world(), eye, body.mask, s, soldiers, error, range, zones_);
                if (t == Throw::Thrown) {
                    ++grenadesThrown;
                    lobUntil_ = now + PilotConsumables::kLobSeconds;
                    lobLoft_ = PilotConsumables::loft((s.position() - eye).length());
                }
                // A group out of reach is worth a few steps toward it; not for long, it shoots back.
                if (t != Throw::TooFar) {
                    closingSince_ = -1;
                } else if (closingSince_ < 0 || now - closingSince_ < PilotConsumables::kCloseInSeconds) {
                    if (closingSince_ < 0) closingSince_ = now;
                    ceaseFire();
                    travel(body, s.position(), "close");
                    return;
                }
            }
            engine::Vec3 aim = *point;
            if (now < lobUntil_) aim.y += lobLoft_;
            fight(body, s, aim);
            return;
        }
    }
    // With no rounds left, a weapon dropped by the last kill beats fists.
    GameManagerScript* hub = GameManagerScript::Instance.get();
    engine::GameObject* pickup = hub ? hub->weaponPickUp.get() : nullptr;
    const bool fetch = isDry(body) && pickup && pickup->activeInHierarchy();
    if (huntDrones(body, range, !soldiers.empty() || fetch)) return;
    if (fetch) {
        travel(body, pickup->position(), "fetch");
        return;
    }
    if (!soldiers.empty()) {
        target = soldiers.front();
        travel(body, soldiers.front()->position(), "hunt");
        return;
    }
    activity = "idle";
    target = nullptr;
    ceaseFire();
    stand();
    manageAmmo(body, false);
}

}  // namespace game
