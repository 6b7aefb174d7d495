// playercontroller.cpp -- first-person movement, ladders, hit points, fall damage and the player's death.
#include "game/player/playercontroller.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "game/tdm/DTMManagerScript.h"
#include "platform/input/InputLayer.h"

#if __has_include("game/player/raycastfire.h")
#include "game/player/raycastfire.h"
// Set only if the header above is found, and reflect then registers rFire, whose type is merely
// forward-declared in playercontroller.h.
#define FPS_PLAYER_HAS_RAYCASTFIRE 1
#endif

namespace game {

// Each string is the name under which other code reaches the member; sendMessage("Damage", ...) in
// raycastfire.cpp relies on such a name, so renaming a string cuts its callers off without a
// compile error.
void playercontroller::reflect(engine::TypeBuilder<playercontroller>& t) {
    using P = playercontroller;
    t.field("respondstoInput", &P::respondstoInput)
        .field("jumpHeight", &P::jumpHeight)
        .field("jumpinterval", &P::jumpinterval)
        .field("nextjump", &P::nextjump)
        .field("maxhitpoints", &P::maxhitpoints)
        .field("hitpoints", &P::hitpoints)
        .field("playerHealthDiveder", &P::playerHealthDiveder)
        .field("regen", &P::regen)
        .field("gravity", &P::gravity)
        .field("normalspeed", &P::normalspeed)
        .field("runspeed", &P::runspeed)
        .field("crouchspeed", &P::crouchspeed)
        .field("normalHeight", &P::normalHeight)
        .field("crouchHeight", &P::crouchHeight)
        .field("camerahighposition", &P::camerahighposition)
        .field("cameralowposition", &P::cameralowposition)
        .field("dampTime", &P::dampTime)
        .field("climbspeed", &P::climbspeed)
        .field("falltreshold", &P::falltreshold)
        .field("falldamage", &P::falldamage)
        .field("canclimb", &P::canclimb)
        .field("canrun", &P::canrun)
        .field("canrun2", &P::canrun2)
        .field("speed", &P::speed)
        .field("crouching", &P::crouching)
        .field("running", &P::running)
        .field("airTime", &P::airTime)
        .field("prevGrounded", &P::prevGrounded)
        .field("nextcheck", &P::nextcheck)
        .field("moveDirection", &P::moveDirection)
        .field("targetVelocity", &P::targetVelocity)
        .field("targetDirection", &P::targetDirection)
        .field("forward", &P::forward)
        .field("right", &P::right)
        .field("localvelocity", &P::localvelocity)
        .field("cameranextposition", &P::cameranextposition)
        .field("cameranewpositionY", &P::cameranewpositionY)
        .field("cameranewposition", &P::cameranewposition)
        .field("addVector", &P::addVector)
        .field("climbladder", &P::climbladder)
        .field("ladderposition", &P::ladderposition)
        .field("ladderforward", &P::ladderforward)
        .field("climbdirection", &P::climbdirection)
        .field("mycamera", &P::mycamera)
        .field("reference", &P::reference)
        .field("recoilCamera", &P::recoilCamera)
        .field("healthtext", &P::healthtext)
        .field("healthBar", &P::healthBar)
        .field("painflashtexture", &P::painflashtexture)
        .field("hurtsounds", &P::hurtsounds)
        .field("myAudioSource", &P::myAudioSource)
        .field("myAudioSource2", &P::myAudioSource2)
        .field("walkloop", &P::walkloop)
        .field("runloop", &P::runloop)
        .field("crouchloop", &P::crouchloop)
        .field("climbloop", &P::climbloop)
        .field("jumpclip", &P::jumpclip)
        .field("landclip", &P::landclip)
        .field("Deadplayer", &P::Deadplayer)
        .field("TDM_Deadplayer", &P::TDM_Deadplayer)
        .field("weaponroot", &P::weaponroot)
        .field("head", &P::head)
        .field("weaponanimator", &P::weaponanimator)
        .field("headanimator", &P::headanimator)
        .field("mask", &P::mask)
        .field("controller", &P::controller)
        .field("rotatescript", &P::rotatescript)
        .field("inventory", &P::inventory)
        .field("crossHair", &P::crossHair)
        .op("Damage", &P::Damage)
        // The blast message of the AI package's explosions (a barrel's blast, a soldier's grenade): the player has
        // no hit zones, so it counts as plain damage.
        .op("SingleHitBoxDamage", &P::Damage)
        .op("crouchcheck", &P::crouchcheck)
        .op("ToSetRun", &P::ToSetRun);
#ifdef FPS_PLAYER_HAS_RAYCASTFIRE
    // Scenes can name the player's hitscan component once the weapon family is in the build.
    t.field("rFire", &P::rFire);
#endif
}
FPS_REGISTER(playercontroller)

void playercontroller::start() {
    // The helper carries the camera's yaw and nothing else; update turns it each frame and reads
    // its forward vector as the walking direction.
    engine::GameObject* ref = world().createObject(gameObject()->name() + " reference");
    reference = ref;
    if (weaponroot) weaponanimator = weaponroot->getComponent<engine::Animator>();
    if (head) headanimator = head->getComponent<engine::Animator>();
    // The capsule is the one component update cannot do without: if it is missing, update returns
    // at once. The other lookups may come back null and are tested where they are used.
    controller = getComponent<engine::CharacterController>();
    rotatescript = getComponent<playerrotate>();
    inventory = getComponent<weaponselector>();

    // The first update divides by speed before it assigns it, so it needs a starting value here.
    speed = normalspeed;
    if (painflashtexture) painflashtexture->color.a = 0;
    // The goal is standing height, while the eased height starts from where the camera really is,
    // so the view glides from its authored position instead of jumping.
    cameranextposition = camerahighposition;
    if (mycamera) cameranewpositionY = mycamera->localPosition().y;
}

void playercontroller::onDestroy() {
    // The view helper lives at the scene root and would outlast a removed player.
    if (reference) world().destroy(reference.get());
}

// Keeps the weapon and head animators on the same flag; either may be absent.
void playercontroller::setBothBool(const char* name, bool value) {
    if (weaponanimator) weaponanimator->setBool(name, value);
    if (headanimator) headanimator->setBool(name, value);
}

void playercontroller::playStepLoop(const engine::AudioClipRef& clip) {
    // Called on every frame of movement, so it must not restart a loop that is already sounding.
    if (!myAudioSource) return;
    myAudioSource->loop = true;
    // A change of gait starts the new loop from its beginning; the same gait resumes where it paused.
    if (myAudioSource->clip.get() != clip.get()) {
        // A null clip still replaces the old one, so the previous gait's loop cannot be resumed by
        // mistake.
        myAudioSource->clip = clip;
        if (clip) myAudioSource->play();
        return;
    }
    if (myAudioSource->isPlaying() || !clip) return;
    if (myAudioSource->isPaused())
        myAudioSource->unPause();
    else
        myAudioSource->play();
}

void playercontroller::update() {
    // The order of a frame matters: velocity and ground contact left by the last move are read
    // first, then moveDirection is built, then the death test runs, and only after that does the
    // capsule move and landing get judged. moveDirection lives on between frames because its y
    // part accumulates gravity.
    engine::CharacterController* capsule = controller.get();
    if (!capsule) return;
    engine::World& w = world();
    const float dt = w.clock().deltaTime();
    const double now = w.clock().time();
    platform::InputLayer& input = platform::InputLayer::of(w);

    // Walking follows the view's yaw only, so looking down does not slow the player.
    if (reference && mycamera) {
        reference->setRotation(engine::Quat::euler(0, mycamera->eulerAngles().y, 0));
        forward = reference->forward();
    } else {
        forward = gameObject()->forward();
    }
    // Dropping y shortens the vector when the fallback facing is tilted, so it is normalized again
    // before it is used as a direction.
    forward.y = 0;
    forward = forward.normalized();
    // A quarter turn about the up axis: forward (0,0,1) gives right (1,0,0), and forward (1,0,0)
    // gives right (0,0,-1).
    right = engine::Vec3{forward.z, 0, -forward.x};

    // Running always moves forward, whatever the stick says.
    const float h = input.getAxis("Horizontal");
    float v = input.getAxis("Vertical");
    if (input.getButton("Run1")) v = 1;

    // Velocity in the body's own axes, so z is the forward part. The capsule has not moved yet
    // this frame, so this still describes earlier movement.
    localvelocity = gameObject()->inverseTransformDirection(capsule->velocity());
    if (crossHair) crossHair->setBool("isWalk", localvelocity.z > 0.5f);

    const bool grounded = capsule->isGrounded();
    // Actual speed as a share of the speed chosen last frame. At speed 4, moving at 0.3 gives
    // 0.075, which is under the 0.1 threshold below and counts as standing still.
    const float moveRatio = speed != 0 ? localvelocity.length() / speed : 0;

    // Touching the ground ends the climb even inside the ladder's trigger, so the player can walk
    // away at the bottom.
    if (climbladder && !grounded && canclimb) {
        // Climbing: the weapon goes away and the stick's forward push becomes the ladder's direction.
        if (inventory) inventory->hideweapons = true;
        // Time on the ladder is not falling time; a drop from it is measured from the moment of
        // letting go.
        airTime = 0;
        crouching = false;
        if (moveRatio >= 0.1f) {
            playStepLoop(climbloop);
        } else if (myAudioSource) {
            myAudioSource->stop();
        }
        const engine::Vec3 toLadder = ladderposition - gameObject()->position();
        // A pull of length one toward the ladder, whatever the distance. Within 0.05 it is zero,
        // otherwise the direction would keep flipping as the player overshoots the point.
        addVector = toLadder.length() > 0.05f ? toLadder.normalized() : engine::Vec3{0, 0, 0};
        if (rotatescript) {
            rotatescript->climbing = true;
            rotatescript->ladderforward = ladderforward;
        }
        // Normalizing makes half a push climb as fast as a full one: climbdirection (0,1,0) with v
        // = 0.5 and no pull gives (0,2,0) at climbspeed 2, and a negative v climbs down.
        moveDirection = ((climbdirection * v).normalized() + addVector) * climbspeed;
    } else {
        if (inventory) inventory->hideweapons = false;
        if (rotatescript) rotatescript->climbing = false;
        // Normalized so that a diagonal is no faster: h = 1 and v = 1 would otherwise have length
        // 1.41.
        targetVelocity = (right * h + forward * v).normalized();

        if (grounded) {
            airTime = 0;
            // Read before the height is chosen, so a change of stance reaches the capsule in the
            // same frame.
            if (input.getButtonDown("Crouch")) crouchcheck();

            const float height = crouching ? crouchHeight : normalHeight;
            capsule->height = height;
            // The centre sits at half the height to keep the capsule's bottom at the object's
            // origin: height 2 gives 1, height 1 gives 0.5. Changing one without the other would
            // lift or sink the feet.
            capsule->center = engine::Vec3{0, height / 2, 0};
            canrun = !crouching;
            canrun2 = !crouching;
            // These flags are refreshed only on the ground, so in the air they keep the values of
            // the last grounded frame.
            canclimb = !crouching;
            cameranextposition = crouching ? cameralowposition : camerahighposition;

            if (input.getButton("Jump") && now > nextjump) {
                nextjump = static_cast<float>(now) + jumpinterval;
                // The value is used as an upward speed, not a distance: with 2 and gravity 20 the
                // rise is spent after 0.1 seconds.
                moveDirection.y = jumpHeight;
                if (myAudioSource && jumpclip) myAudioSource->playOneShot(jumpclip);
                setBothBool("jump", true);
                // Jumping out of a crouch stands the player up if there is head room. The height
                // was already set above, so the capsule grows on the next grounded frame.
                if (crouching) crouchcheck();
            } else {
                setBothBool("jump", false);
            }

            if (moveRatio >= 0.1f) {
                // speed still holds last frame's choice here. The exact float comparison works
                // because speed is only ever assigned from these same fields.
                if (speed == runspeed)
                    playStepLoop(runloop);
                else if (speed == crouchspeed)
                    playStepLoop(crouchloop);
                else
                    playStepLoop(walkloop);
            } else if (myAudioSource) {
                // Paused, not stopped, so that playStepLoop can pick the loop up where it was
                // left.
                myAudioSource->pause();
            }
        } else {
            airTime += dt;
            // Gravity builds up over frames: a jump that starts at 2 with gravity 20 has reached
            // about -8 after half a second.
            moveDirection.y -= gravity * dt;
            // A jump can start only a full interval after landing.
            nextjump = static_cast<float>(now) + jumpinterval;
            if (myAudioSource) myAudioSource->pause();
        }

        // Needs real forward motion, not just the button. From a standstill Run1 first gives
        // normal speed, and run speed follows once the forward velocity passes 0.5; a wall that
        // stops the player ends the run.
        running = input.getButton("Run1") && canrun && canrun2 && localvelocity.z > 0.5f;
        speed = running ? runspeed : (crouching ? crouchspeed : normalspeed);

        if (respondstoInput) {
            targetVelocity = targetVelocity * speed;
            moveDirection.x = targetVelocity.x;
            moveDirection.z = targetVelocity.z;
        } else {
            // Only the horizontal part is cleared, so a player without control still falls.
            moveDirection.x = 0;
            moveDirection.z = 0;
        }
    }

    // A dead player neither moves nor heals: the rest of the frame is skipped.
    if (hitpoints <= 0) {
        // Damage only lowers hitpoints; death is acted on here, so the player is not switched off
        // or destroyed in the middle of a damage message.
        die();
        return;
    }

    // The camera eases toward the standing or crouching eye height.
    engine::GameObject* cam = mycamera.get();
    if (cam && engine::Camera::main(w)) {
        // Each frame covers a share of the remaining gap: at dt 0.02 that is 8 percent, so going
        // from 1.75 toward 0.9 the first step ends at 1.682.
        cameranewpositionY = engine::lerp(cam->localPosition().y, cameranextposition, dt * 4);
    }

    const float shownSpeed = localvelocity.length();
    for (engine::Animator* a : {weaponanimator.get(), headanimator.get()}) {
        if (!a) continue;
        a->setBool("grounded", grounded);
        a->setFloat("speed", shownSpeed, dampTime, 0.1f);
    }

    if (cam) {
        const engine::Vec3 lp = cam->localPosition();
        // Only y is replaced, which leaves sideways and forward offsets set elsewhere intact.
        cameranewposition = engine::Vec3{lp.x, cameranewpositionY, lp.z};
        cam->setLocalPosition(cameranewposition);
    }

    capsule->move(moveDirection * dt);

    // Read again because the move may have changed ground contact; the earlier value describes the
    // start of the frame.
    const bool nowGrounded = capsule->isGrounded();
    // Catches every loss of ground contact, walking off an edge as well as jumping.
    if (prevGrounded && !nowGrounded) {
        if (myAudioSource2 && jumpclip) myAudioSource2->playOneShot(jumpclip);
    }
    if (!prevGrounded && nowGrounded) {
        // airTime is still that of the fall, since it is cleared only by the next grounded frame.
        // With falltreshold 2 and falldamage 50, a fall of 2.5 seconds costs 250, and exactly 2
        // seconds costs nothing.
        if (airTime > falltreshold) Damage(airTime * falldamage * 2);
        const bool stepPlaying = myAudioSource && myAudioSource->isPlaying();
        if (!stepPlaying && now > nextcheck && myAudioSource && landclip) myAudioSource->playOneShot(landclip);
        // Every landing restarts the wait, even a silent one: after landings at 10 and 10.5
        // seconds, the sound is possible again only after 11.3.
        nextcheck = static_cast<float>(now) + 0.8f;
    }
    // Starts out false, so the first ground contact after spawning is treated as a landing.
    prevGrounded = nowGrounded;

    // Not capped: the last step may end slightly above the maximum, which stops it.
    if (hitpoints < maxhitpoints) hitpoints += regen * dt;

    if (healthtext) {
        // lrint rounds halves to even under the default rounding mode: 99.5 reads 100, 98.5 reads 98.
        const long shown = std::lrint(static_cast<double>(hitpoints / 10.0f));
        healthtext->setText(std::to_string(shown));
    }
    if (healthBar && maxhitpoints != 0) healthBar->setFillAmount(hitpoints / maxhitpoints);
}

void playercontroller::die() {
    engine::World& w = world();
    engine::GameObject* self = gameObject();
    // The pose is copied first so that the dead body appears where the player stood.
    const engine::Vec3 pos = self->position();
    const engine::Quat rot = self->rotation();
    // Without a stats holder the death is handled as a solo one.
    const bool tdm = MMStatsHolder::Instance && MMStatsHolder::Instance->selectedMode == 1;
    if (tdm) {
        engine::log().info("TDM Die!");
        // The object is switched off rather than destroyed, and its members are still read below.
        self->setActive(false);
        if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->ToSetTDMPlayerUI(false);
        DTMManagerScript* manager = DTMManagerScript::Instance.get();
        if (manager) manager->IncreamntInTeamADeathsCounter(rFire ? rFire->playerID : 0);
        if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerGettingHit();
        if (TDM_Deadplayer) w.instantiate(*TDM_Deadplayer, pos, rot);
        // Comes last: the death is counted and the body placed before the manager is asked for a
        // respawn.
        if (manager) manager->RespawnPlayer();
    } else {
        engine::log().info("Solo Die!");
        if (auto* shs = w.findObjectOfType<SoundHandlerScript>()) shs->TriggerDieSFX();
        if (Deadplayer) w.instantiate(*Deadplayer, pos, rot);
        // Also last, because the prefab reference above belongs to the object being destroyed.
        w.destroy(self);
    }
}

void playercontroller::Damage(float damage) {
    // The camera kick is a third of the damage: 30 points send 10.
    if (recoilCamera) recoilCamera->sendMessage("dorecoil", damage / 3, engine::MessageScope::Self, false);

    const bool stepPlaying = myAudioSource && myAudioSource->isPlaying();
    // Tested before the subtraction, so the killing hit can still be heard, while hits on a player
    // already below zero are silent.
    if (!stepPlaying && hitpoints >= 0) {
        if (hurtsounds.size() >= 2) {
            engine::Random& rnd = world().random();
            // Index 0 is left out, which is why two clips are the minimum. With exactly two, k is
            // 1 each time and the clips alternate.
            const int k = rnd.range(1, static_cast<int>(hurtsounds.size()));
            if (myAudioSource2) {
                // A pitch between 0.9 and 1.0 varies the sound. It stays set on this source, so a
                // later jump clip played there has it too.
                myAudioSource2->pitch = 0.9f + 0.1f * rnd.value();
                myAudioSource2->playOneShot(hurtsounds[static_cast<std::size_t>(k)]);
            }
            // Keeping the last clip at 0, out of the draw, means the same clip never plays twice in a row.
            std::swap(hurtsounds[static_cast<std::size_t>(k)], hurtsounds[0]);
        } else if (!hurtSoundWarned_) {
            hurtSoundWarned_ = true;
            engine::log().error("playercontroller: at least two hurt sounds are needed; playing none");
        }
    }

    // Not clamped, so hitpoints can go below zero; the next update compares with <= 0 for that
    // reason.
    hitpoints -= damage;
}

void playercontroller::crouchcheck() {
    auto& physics = world().system<engine::PhysicsWorld>();
    std::vector<engine::RaycastHit> hits;
    // All hits are collected, not just the nearest, because the player's own colliders may lie in
    // front of a real obstacle.
    physics.raycastAll(gameObject()->position(), engine::Vec3::up, kHeadRoom, hits, static_cast<std::uint32_t>(mask),
                       engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        // The player's own capsule and what it carries never block standing up.
        if (hit.gameObject && (hit.gameObject == gameObject() || hit.gameObject->isChildOf(gameObject()))) continue;
        // One foreign obstacle is enough to leave the stance as it was. The test comes before the
        // toggle, so it applies to both directions.
        return;
    }
    // Only the flag changes here; update turns it into capsule height, camera height and speed.
    crouching = !crouching;
    engine::log().info(std::string("Crouching : ----------- ") + (crouching ? "True" : "False"));
}

void playercontroller::ToSetRun(int /*toSet*/) {}

}  // namespace game
