// remoter.cpp -- the remote bomb weapon: places a bomb on a surface, sets it off by remote, and in objective levels
// its first reload after a placement hands back the previous weapon and ends the mission.
#include "game/core/ScreenIds.h"
#include "game/player/remoter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/PlayerControllerWrapperScript.h"
#include "game/player/raycastfire.h"
#include "game/player/remotebomb.h"
#include "game/player/weaponselector.h"
#include "game/world/ObjToExplodeScript.h"
#include "platform/input/InputLayer.h"

namespace game {

// Runs a two-press cycle on one fire input: while bombready is false a press goes to placebomb(),
// and once it is true the next press goes to fire(). Each starts a timed sequence, placeSequence()
// or detonateSequence(), and the flags placing_ and detonating_ turn away presses while one runs.
// The placement stores the bomb in bombInstance, where the detonation finds it. A detonation leads
// into reload() when reserve ammo is left, and a non-empty messageOnRemoteThrow makes the first
// reload close the level through endObjective().
void remoter::reflect(engine::TypeBuilder<remoter>& t) {
    using R = remoter;
    t.field("smoothdamping", &R::smoothdamping)
        .field("placeSound", &R::placeSound)
        .field("placeAnim", &R::placeAnim)
        .field("mask", &R::mask)
        .field("handbomb", &R::handbomb)
        .field("bombprefab", &R::bombprefab)
        .field("bombposition", &R::bombposition)
        .field("bombInstance", &R::bombInstance)
        .field("bombready", &R::bombready)
        .field("messageOnRemoteThrow", &R::messageOnRemoteThrow)
        .field("PCWS", &R::PCWS)
        .field("isOnce", &R::isOnce)
        .op("placebomb", &R::placebomb);
}
FPS_REGISTER(remoter)

remoter::remoter() {
    runXrotation = 20;
    speed = 1;
    aimFOV = 45;
    normalFOV = 65;
    weaponnormalFOV = 32;
    weaponaimFOV = 20;
    // Both targets start at the unzoomed fields, so these lines must stay below the ones that set
    // normalFOV and weaponnormalFOV.
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    ammo = 200;
    currentammo = 20;
    clipSize = 20;
}

void remoter::onEnable() {
    // Unlike the guns, drawing the bomb must not reload: in an objective level a reload ends the mission.
    throwing_ = false;
    striking_ = false;
    // Clearing both flags lets the weapon work again if it was put away in mid-sequence. bombready
    // is left alone, so a bomb armed earlier can still be set off after the weapon is drawn again.
    placing_ = false;
    detonating_ = false;
    isOnceReloadVO = false;
    isreloading = false;
}

void remoter::onstart() {
    genericShooter::onstart();
    if (handbomb) handbomb->setActive(currentammo > 0);
}

void remoter::playPitched(const engine::AudioClipRef& clip) {
    if (!fireAudioSource || !clip) return;
    // A random value of 0.5 gives a pitch of 0.95. The pitch stays on the source after this clip.
    fireAudioSource->pitch = kPitchBase + kPitchSpread * world().random().value();
    fireAudioSource->playOneShot(clip, 1);
}

void remoter::update() {
    if (!updateShared()) return;
    auto& input = platform::InputLayer::of(world());

    if (isreloading) {
        if (inventory) inventory->showAIM(false);
        return;
    }
    if (!canfire) return;
    if (inventory) inventory->showAIM(weaponnextfield != weaponaimFOV);
    const bool firePressed = input.getButton("Fire1") || input.getAxis("Fire1") > 0.1f;
    // Passed on before the early return below, so the release reaches weaponfirer as well as the
    // press.
    if (weaponfirer) weaponfirer->isFireBtnPressed = firePressed;
    if (!firePressed) return;
    if (bombready)
        fire();
    else
        placebomb();
}

void remoter::placebomb() {
    if (animationPlaying() || placing_ || detonating_) return;
    // Without a bomb in hand there is nothing to place: only the empty click.
    if (currentammo <= 0) {
        // A held button comes through here every frame; the isPlaying test lets the click finish
        // instead of restarting it.
        if (myAudioSource && emptySound && !myAudioSource->isPlaying()) {
            myAudioSource->clip = emptySound;
            myAudioSource->loop = false;
            myAudioSource->play();
        }
        return;
    }
    // Without a clip the length is 0 and the bomb leaves the hand with no wait for the animation.
    const float t = myanimation && !placeAnim.empty() ? myanimation->clipLength(placeAnim) : 0;
    startSequence(placeSequence(t));
    playPitched(placeSound);
    playAnim(placeAnim);
    currentammo -= 1;
}

engine::Sequence remoter::placeSequence(float t) {
    placing_ = true;
    engine::log().info("Set Bomb");
    if (!messageOnRemoteThrow.empty()) {
        if (UIManagerScript* hud = UIManagerScript::Insatnce.get()) {
            if (hud->btnFire) hud->btnFire->setActive(false);
            hud->TriggerPopUpMessage(messageOnRemoteThrow);
        }
    }
    // The bomb leaves the hand halfway through the clip: with a clip of 1.2 seconds that is at
    // 0.6, and the detonator is live at 1.1.
    co_await engine::wait(t * 0.5f);
    if (handbomb) handbomb->setActive(false);
    if (!bombprefab) {
        engine::log().error("remoter: no bomb template on " + gameObject()->name());
    } else {
        // The surface is found before the bomb exists, so the ray cannot meet the bomb's own collider.
        const engine::Camera* cam = mainCamera();
        const engine::Vec3 ahead = cam ? cam->gameObject()->forward() : gameObject()->forward();
        // The ray starts at the weapon but follows the camera's direction, so the bomb goes where
        // the player looks.
        const auto hit = world().system<engine::PhysicsWorld>().raycast(
            gameObject()->position(), ahead, kPlaceReach, static_cast<std::uint32_t>(mask), engine::QueryTriggers::Ignore);
        const engine::GameObject& from = bombposition ? *bombposition : *gameObject();
        engine::GameObject* bomb = world().instantiate(*bombprefab, from.position(), from.rotation());
        bombInstance = bomb;
        if (bomb) {
            bomb->setActive(true);
            // With no surface in reach the bomb keeps its Rigidbody and the pose it was created
            // with.
            if (hit && hit->gameObject) {
                if (auto* body = bomb->getComponent<engine::Rigidbody>()) {
                    // Still until the removal at the end of the frame, so the next physics step cannot drop it.
                    body->isKinematic = true;
                    world().destroy(body);
                }
                // As a child of the surface the bomb moves along with it. Its forward axis is then
                // turned onto the surface normal, so on a level floor it points straight up.
                bomb->setParent(hit->gameObject, true);
                bomb->setPosition(hit->point);
                bomb->setRotation(engine::Quat::fromToRotation(engine::Vec3::forward, hit->normal));
            }
        }
    }
    co_await engine::wait(kArmDelay);
    // Until this is set, update() sends presses to placebomb(), where placing_ stops them.
    bombready = true;
    placing_ = false;
}

void remoter::fire() {
    if (animationPlaying() || detonating_) return;
    startSequence(detonateSequence());
}

engine::Sequence remoter::detonateSequence() {
    detonating_ = true;
    // The reference may be empty, for instance when no template was set; the sound, the animation
    // and the reload still follow.
    if (engine::GameObject* bomb = bombInstance.get()) {
        if (auto* b = bomb->getComponent<remotebomb>())
            b->Detonate();
        else
            engine::log().error("remoter: the placed bomb " + bomb->name() + " has no remotebomb");
    }
    playPitched(fireSound);
    playAnim(fireAnim);
    // From here the next accepted press places a new bomb.
    bombready = false;
    engine::log().info("Set Fire");
    co_await engine::wait(myanimation && !fireAnim.empty() ? myanimation->clipLength(fireAnim) : 0.0f);
    detonating_ = false;
    // With an empty reserve no reload starts here, and so endObjective() is not reached from here
    // either.
    if (ammo >= 1) reload();
}

void remoter::endObjective() {
    if (PCWS)
        PCWS->EquipWeapon(PCWS->weaponToEquipID);
    else
        engine::log().error("remoter: no PCWS to hand the previous weapon back on " + gameObject()->name());
    if (engine::GameObject* handler = world().findWithTag("LevelHandler"))
        if (auto* prop = handler->getComponent<ObjToExplodeScript>()) prop->ExplodeObjMesh();
    if (UIManagerScript* hud = UIManagerScript::Insatnce.get()) {
        hud->ToSetPlayerUI(false);
        hud->TriggerScreen(hudscreen::kMissionComplete, kMissionCompleteDelay);
    }
    // Keeps later reloads from ending the mission a second time.
    isOnce = true;
}

void remoter::reload() {
    // Comes before the canreload test, so the objective ends even when the reload itself is
    // refused.
    if (!messageOnRemoteThrow.empty() && !isOnce) endObjective();
    if (!canreload) return;
    const bool wasReloading = isreloading;
    genericShooter::reload();
    // The base reload may decline, so the ready animation plays only if isreloading changed from
    // false to true during the call.
    if (!wasReloading && isreloading) playAnim(readyAnim);
}

void remoter::refill() {
    genericShooter::refill();
    // placeSequence() hid the hand bomb; it is shown again only if the refill left a bomb to
    // place.
    if (handbomb) handbomb->setActive(currentammo > 0);
}

// Measures the same clip that reload() plays, so the two stay in step; 0 when there is no clip.
float remoter::reloadLength() {
    return myanimation && !readyAnim.empty() ? myanimation->clipLength(readyAnim) : 0;
}

}  // namespace game
