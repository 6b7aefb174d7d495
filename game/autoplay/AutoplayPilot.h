// AutoplayPilot.h -- a bot that plays the player through the touch-input layer: hunts the living soldiers along
// navigation paths, turns onto the ones it can see, shoots, reloads, and notes how the level ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "game/autoplay/PilotConsumables.h"

namespace game {

class playercontroller;

class AutoplayPilot : public engine::Component {
    FPS_COMPONENT(AutoplayPilot, engine::Component)
public:
    // ---- tuning ----------------------------------------------------------------------------------------------
    // Soldiers seen farther than this are walked toward while shot at.
    float engageRange = 45;
    // Closer than this the head is aimed at (a headshot kills at once); farther, the body (a surer hit).
    float headshotRange = 18;
    // Share of the look error taken per frame at 60 frames a second, and the most degrees turned per frame.
    float lookShare = 0.08f;
    float maxTurn = 8;
    // Fire when the aim is within this many degrees of the aim point (or the angle a 0.2 m target spans).
    float fireTolerance = 0.8f;
    float waypointRadius = 0.8f;
    // A folded drone shrugs off hits: it is walked up to this close (where it notices the player and wakes)
    // before the pilot stops to shoot it.
    float droneApproach = 9;
    // Closer than this a melee strike is tried.
    float meleeRange = 2.5f;
    // Seconds between path plans while hunting.
    float repathInterval = 1.0f;
    // Moving less than this many metres in `stuckTime` seconds while hunting counts as stuck.
    float stuckDistance = 0.4f;
    float stuckTime = 1.5f;
    // Stands where it is and never fires: a level lost on purpose (tests of the failed ending).
    bool standStill = false;

    // ---- what it is doing (read by tests, the console and the runner) ---------------------------------------
    // "idle", "hunt", "fetch" (walking to a dropped weapon), "fight", "switch" (choosing another gun on the
    // weapon wheel), "paused" or "done".
    std::string activity = "idle";
    engine::Ref<engine::GameObject> target;
    bool targetVisible = false;
    bool firing = false;
    int reloadsAsked = 0;
    // Times the weapon wheel was used to trade an empty gun for another.
    int gunSwitches = 0;
    // Grenades thrown at groups of soldiers, and health kits used when low.
    int grenadesThrown = 0;
    int healthKitsUsed = 0;
    // "complete" or "failed" once a result screen is up; empty before.
    std::string result;

    void update() override;
    void onDisable() override;

    // The soldiers still fighting in the loaded level.
    static std::vector<engine::GameObject*> livingSoldiers(engine::World& world);
    // The same into a buffer (cleared first): the pilot looks every frame and must not allocate to do so.
    static void livingSoldiers(engine::World& world, std::vector<engine::GameObject*>& out);
    // The drones still standing in the loaded level: awake ones, and sleeping ones hanging under their
    // switched-on activators (walking up to them wakes them).
    static void livingDrones(engine::World& world, std::vector<engine::GameObject*>& out);
    // Where a drone is shot at: the middle of its body.
    static engine::Vec3 droneAimPoint(const engine::GameObject& drone);
    // The route being walked (corners from the planned path), for tests.
    const std::vector<engine::Vec3>& route() const { return route_; }

private:
    struct Body {
        playercontroller* controller = nullptr;
        engine::GameObject* player = nullptr;
        engine::GameObject* eye = nullptr;
        std::uint32_t mask = 0;
    };
    bool findBody(Body& body);
    bool checkResult();
    void hold(const char* button, bool down);
    void releaseAll();
    void look(const Body& body, const engine::Vec3& point, bool aiming);
    void walk(const Body& body, const engine::Vec3& worldDirection);
    void stand();
    void setStick(const engine::Vec2& stick);
    // Lets go of "Aim" and "Fire1".
    void ceaseFire();
    void fight(const Body& body, engine::GameObject& soldier, const engine::Vec3& aimPoint);
    // Walks the navigation path toward `goal`, looking ahead; `what` names the activity.
    void travel(const Body& body, const engine::Vec3& goal, const char* what);
    // The gun in hand has no rounds left, loaded or in reserve.
    bool isDry(const Body& body) const;
    void manageAmmo(const Body& body, bool inCombat);
    bool planRoute(const engine::Vec3& from, const engine::Vec3& to);
    // Shoots at or walks toward the nearest drones; false when there are none.
    bool huntDrones(const Body& body, float range, bool soldiersLeft);
    // Steps through the weapon wheel once the gun in hand is dry; true while it is busy with that.
    bool switchGun(const Body& body);
    enum class SwitchStep { None, Opening, Moving, Choosing };

    std::vector<std::string> held_;
    // Scratch lists kept between frames so the steady fight allocates nothing.
    std::vector<engine::GameObject*> soldiers_;
    std::vector<engine::GameObject*> zones_;
    std::vector<engine::GameObject*> drones_;
    std::vector<engine::Vec3> route_;
    std::size_t nextCorner_ = 0;
    engine::Vec3 routeGoal_{0, 0, 0};
    double nextPlan_ = 0;
    double nextReload_ = 0;
    double nextMelee_ = 0;
    SwitchStep switchStep_ = SwitchStep::None;
    double switchAt_ = 0;
    double nextSwitch_ = 0;
    engine::Vec3 stuckFrom_{0, 0, 0};
    double stuckSince_ = 0;
    double sidestepUntil_ = 0;
    float sidestepSign_ = 1;
    PilotConsumables consumables_;
    // Until then the aim is raised by lobLoft_ metres for a grenade on its way out.
    double lobUntil_ = 0;
    float lobLoft_ = 0;
    // When the walk toward a group out of grenade reach began; -1 while not closing in.
    double closingSince_ = -1;
};

}  // namespace game
