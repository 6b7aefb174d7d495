// genericShooter.cpp -- the plain first-person gun: poses, field of view, magazine and reserve, fire rate and reload.
#include "game/player/genericShooter.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "platform/input/InputLayer.h"

namespace game {

// Runs a first-person gun from input through shot to reload. Each frame update calls updateShared,
// which eases the cameras and pose and starts throws and strikes, then handleEmpty, then fire if
// the state allows. The fire, shoot, reload and refill steps are separate so that a derived weapon
// can replace one and keep the rest. Longer actions run as sequences, and flags such as canfire,
// canaim and isreloading carry their state to the frame code.
void genericShooter::reflect(engine::TypeBuilder<genericShooter>& t) {
    using G = genericShooter;
    t.field("normalposition", &G::normalposition)
        .field("aimposition", &G::aimposition)
        .field("retractPos", &G::retractPos)
        .field("runposition", &G::runposition)
        .field("runXrotation", &G::runXrotation)
        .field("runYrotation", &G::runYrotation)
        .field("speed", &G::speed)
        .field("aimFOV", &G::aimFOV)
        .field("normalFOV", &G::normalFOV)
        .field("weaponaimFOV", &G::weaponaimFOV)
        .field("weaponnormalFOV", &G::weaponnormalFOV)
        .field("nextField", &G::nextField)
        .field("weaponnextfield", &G::weaponnextfield)
        .field("myAudioSource", &G::myAudioSource)
        .field("fireAudioSource", &G::fireAudioSource)
        .field("emptySound", &G::emptySound)
        .field("fireSound", &G::fireSound)
        .field("readySound", &G::readySound)
        .field("reloadSound", &G::reloadSound)
        .field("projectilecount", &G::projectilecount)
        .field("inaccuracy", &G::inaccuracy)
        .field("spreadNormal", &G::spreadNormal)
        .field("spreadAim", &G::spreadAim)
        .field("force", &G::force)
        .field("damage", &G::damage)
        .field("range", &G::range)
        .field("recoil", &G::recoil)
        .field("fireAnim", &G::fireAnim)
        .field("fireAnimSpeed", &G::fireAnimSpeed)
        .field("reloadAnim", &G::reloadAnim)
        .field("readyAnim", &G::readyAnim)
        .field("hideAnim", &G::hideAnim)
        .field("myanimation", &G::myanimation)
        .field("shell", &G::shell)
        .field("shellPos", &G::shellPos)
        .field("shellejectdelay", &G::shellejectdelay)
        .field("muzzle", &G::muzzle)
        .field("muzzlesmoke", &G::muzzlesmoke)
        .field("clipShell", &G::clipShell)
        .field("scope_cam", &G::scope_cam)
        .field("ammo", &G::ammo)
        .field("currentammo", &G::currentammo)
        .field("clipSize", &G::clipSize)
        .field("canaim", &G::canaim)
        .field("canfire", &G::canfire)
        .field("canreload", &G::canreload)
        .field("retract", &G::retract)
        .field("isreloading", &G::isreloading)
        .field("wantedrotation", &G::wantedrotation)
        .field("isOnceReloadVO", &G::isOnceReloadVO)
        .field("weaponcamera", &G::weaponcamera)
        .field("recoilCamera", &G::recoilCamera)
        .field("grenadethrower", &G::grenadethrower)
        .field("meleeweapon", &G::meleeweapon)
        .field("rayfirer", &G::rayfirer)
        .field("player", &G::player)
        .field("weaponfirer", &G::weaponfirer)
        .field("playercontrol", &G::playercontrol)
        .field("inventory", &G::inventory)
        .field("cameracontroller", &G::cameracontroller)
        .field("rFire", &G::rFire)
        .op("onstart", &G::onstart)
        .op("fire", &G::fire)
        .op("reload", &G::reload)
        .op("doRetract", &G::doRetract)
        .op("doNormal", &G::doNormal)
        .op("pickAmmo", &G::pickAmmo);
}
FPS_REGISTER(genericShooter)

namespace {

// Accepts null, and an object without a particle system is left alone, so both muzzle effects are
// optional.
void flash(engine::GameObject* o) {
    if (!o) return;
    if (auto* ps = o->getComponentInChildren<engine::ParticleSystem>()) ps->play();
}

}  // namespace

// Resolves the component links from the authored objects. A missing object leaves its link as it
// was, which is why later code tests each one before use.
void genericShooter::awake() {
    if (rayfirer) weaponfirer = rayfirer->getComponent<raycastfire>();
    if (player) playercontrol = player->getComponent<playercontroller>();
    if (!myanimation) myanimation = getComponent<engine::Animation>();
    if (recoilCamera) cameracontroller = recoilCamera->getComponent<camerarotate>();
    rFire = world().findObjectOfType<raycastfire>();
    // The enable step reloads before the first frame; it must already know the magazine size.
    if (clipSize <= 0) clipSize = currentammo;
}

void genericShooter::start() {
    // The rounds loaded at this point define a full magazine, so the authored currentammo sets the
    // capacity and replaces an authored clipSize.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->stop();
}

void genericShooter::onEnable() {
    // Switching off dropped any throw or strike that was under way.
    throwing_ = false;
    striking_ = false;
    reload();
    // Cleared after reload(), so the reload on enabling does not count: the next one only sets the
    // flag, and the voice line waits for the one after.
    isOnceReloadVO = false;
    isreloading = false;
}

// Copies this gun's figures into the ray firer. updateShared resends only inaccuracy, so a changed
// damage, range, force or projectilecount needs another call to take effect there.
void genericShooter::pushBallistics() {
    if (!weaponfirer) return;
    weaponfirer->inaccuracy = inaccuracy;
    weaponfirer->damage = damage;
    weaponfirer->range = range;
    weaponfirer->force = force;
    weaponfirer->projectilecount = projectilecount;
}

void genericShooter::onstart() {
    if (myAudioSource) myAudioSource->stop();
    if (fireAudioSource) fireAudioSource->stop();
    // The gun's own rayfirer is preferred, and a search of the world is the last resort. This must
    // be settled before pushBallistics, which does nothing without a firer.
    if (!weaponfirer && rayfirer) weaponfirer = rayfirer->getComponent<raycastfire>();
    if (!weaponfirer) weaponfirer = world().findObjectOfType<raycastfire>();
    pushBallistics();
    // Runs only while inventory is unset, so the selector is given the starting reserve when it is
    // first found, not on every draw.
    if (!inventory) {
        if (player) inventory = player->getComponent<weaponselector>();
        if (inventory) inventory->InitCurrentWeaponAmmo(ammo);
    }
    if (inventory) inventory->showAIM(false);
    if (myanimation) myanimation->stop();
    if (isreloading) {
        reload();
        return;
    }
    if (clipShell) clipShell->setActive(true);
    if (myAudioSource && readySound) {
        myAudioSource->clip = readySound;
        myAudioSource->volume = 1;
        myAudioSource->loop = false;
        myAudioSource->play();
    }
    playAnim(readyAnim);
    // applyPose clears canaim while the gun is retracted and never sets it again, so it has to be
    // restored here.
    canaim = true;
    canfire = true;
    if (inventory) inventory->showAIM(true);
}

void genericShooter::doNormal() { onstart(); }

// Plays the hiding clip only. The move to retractPos depends on the retract flag, which is not
// touched here.
void genericShooter::doRetract() {
    if (myanimation) playAnim(hideAnim);
}

// Replaces the reserve instead of adding to it: with 30 in reserve, pickAmmo(50) leaves 50. The
// magazine is unchanged.
void genericShooter::pickAmmo(int reserve) { ammo = reserve; }

bool genericShooter::animationPlaying() const { return myanimation && myanimation->isPlaying(); }

// An empty name or a missing animation component makes this a no-op, so clips are optional. The
// speed is written on every call, so the rate of an earlier clip does not carry over.
void genericShooter::playAnim(const std::string& name, float animSpeed) {
    if (!myanimation || name.empty()) return;
    myanimation->speed = animSpeed;
    myanimation->rewind();
    myanimation->play(name);
    myanimation->rewind();
}

// The recoil camera comes first, then the player's camera. The result may be null, and callers
// must check it.
engine::Camera* genericShooter::mainCamera() const {
    if (recoilCamera)
        if (auto* c = recoilCamera->getComponent<engine::Camera>()) return c;
    if (playercontrol && playercontrol->mycamera)
        if (auto* c = playercontrol->mycamera->getComponent<engine::Camera>()) return c;
    return nullptr;
}

// Picks one of three states, with retracting before running and running before the normal or aimed
// stance, then eases towards it. s is the blend step for this frame, already scaled by the frame
// time.
void genericShooter::applyPose(float s) {
    auto& input = platform::InputLayer::of(world());
    engine::GameObject& self = *gameObject();
    const bool running = playercontrol && playercontrol->running;
    engine::Vec3 target = self.localPosition();
    float factor = s;
    bool aimView = false;
    if (retract) {
        canaim = false;
        canfire = false;
        target = retractPos;
        factor = 2 * s;
    } else if (running) {
        canfire = false;
        target = runposition;
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        // Set again every frame in this stance, so handleEmpty has to run afterwards to keep an
        // empty gun from firing.
        canfire = true;
        wantedrotation = {0, 0, 0};
        const bool aimHeld = input.getButton("Aim") || input.getAxis("Aim") > 0.1f;
        if (aimHeld && canaim) {
            if (scope_cam) scope_cam->setActive(true);
            inaccuracy = spreadAim;
            target = aimposition;
            aimView = true;
            recoil = 1;
        } else {
            if (scope_cam) scope_cam->setActive(false);
            inaccuracy = spreadNormal;
            target = normalposition;
            recoil = 5;
        }
    }
    // Only the targets are set here; updateShared moves the cameras. The bow also compares
    // nextField with aimFOV to tell whether it is drawn.
    nextField = aimView ? aimFOV : normalFOV;
    weaponnextfield = aimView ? weaponaimFOV : weaponnormalFOV;
    // Each frame covers a share of the remaining distance: with s at 0.1 that is 10 percent, or 20
    // when retracting, while rotation covers 30.
    self.setLocalPosition(engine::lerp(self.localPosition(), target, factor));
    self.setLocalRotation(engine::slerp(self.localRotation(), engine::Quat::euler(wantedrotation), 3 * s));
}

// Reloads while there is a reserve. With magazine and reserve both empty it blocks firing and
// reloading and plays the empty sound.
void genericShooter::handleEmpty(bool firePressed) {
    if (currentammo <= 0 && ammo > 0) reload();
    if (currentammo > 0 || ammo > 0) return;
    canfire = false;
    canreload = false;
    const bool autoTriggered = rFire && rFire->startFire;
    // Waiting for the source to fall silent keeps a held trigger from restarting the sound every
    // frame.
    if ((firePressed || autoTriggered) && myAudioSource && !myAudioSource->isPlaying() && emptySound) {
        myAudioSource->clip = emptySound;
        myAudioSource->loop = false;
        myAudioSource->play();
    }
}

// Returns false when there is no HUD manager or the game is paused, and the caller must then skip
// the rest of its frame. applyPose comes last, so the throw and strike checks read canfire as it
// stood before this frame's pose.
bool genericShooter::updateShared() {
    UIManagerScript* hud = UIManagerScript::Insatnce.get();
    if (!hud || hud->isGamePause) return false;
    auto& input = platform::InputLayer::of(world());
    const float dt = world().clock().deltaTime();

    if (input.getButton("Reload") && currentammo < clipSize && ammo >= 1) reload();

    if (weaponfirer) weaponfirer->inaccuracy = inaccuracy;
    // With dt 0.02 the step is 4 percent of the gap, so a view at 60 heading for 40 moves to 59.2.
    if (engine::Camera* cam = mainCamera()) cam->fieldOfView = engine::lerp(cam->fieldOfView, nextField, 2 * dt);
    if (weaponcamera) weaponcamera->fieldOfView = engine::lerp(weaponcamera->fieldOfView, weaponnextfield, 2 * dt);
    if (inventory) inventory->currentammo = currentammo;

    if (input.getButtonUp("ThrowGrenade") && !animationPlaying() && inventory && inventory->grenade >= 1 &&
        !inventory->grenadeLocked && canfire &&
        world().clock().time() - inventory->lastGrenade > kGrenadeInterval && !throwing_) {
        // Stamped as the throw starts, so kGrenadeInterval is measured from the button's release
        // and not from the end of the animation.
        inventory->lastGrenade = static_cast<float>(world().clock().time());
        startSequence(throwSequence());
    }
    if (input.getButton("Melee") && !animationPlaying() && canfire && !striking_) startSequence(meleeSequence());

    applyPose(speed * dt);
    return true;
}

void genericShooter::update() {
    if (!updateShared()) return;
    auto& input = platform::InputLayer::of(world());
    const bool firePressed = input.getButton("Fire1") || input.getAxis("Fire1") > 0.1f;
    handleEmpty(firePressed);

    if (isreloading) {
        if (inventory) inventory->showAIM(false);
        return;
    }
    if (!canfire) return;
    // The argument is false while aiming. The weapon camera's aim and normal fields of view must
    // differ, or it would be false in the normal stance too.
    if (inventory) inventory->showAIM(weaponnextfield != weaponaimFOV);
    if (firePressed) {
        fire();
        if (weaponfirer) weaponfirer->isFireBtnPressed = true;
    } else if (weaponfirer) {
        weaponfirer->isFireBtnPressed = false;
    }
    // With the trigger held as well, this is a second call in the same frame, and a fire clip just
    // started by the first makes it return.
    if (rFire && rFire->startFire) fire();
}

// The step that RPG and flamethrower override to launch a rocket or burn a cone, while fire keeps
// the ammunition, sound and animation handling.
void genericShooter::shoot() {
    if (weaponfirer) weaponfirer->fire();
}

void genericShooter::fire() {
    // The playing clip sets the rate of fire: the next shot has to wait until it ends, so
    // fireAnimSpeed changes the rate too.
    if (animationPlaying()) return;
    // Rounds are spent only from a loaded magazine; an empty one waits for the reload.
    if (currentammo <= 0) return;
    engine::GameObject& self = *gameObject();
    engine::Vec3 p = self.localPosition();
    // Nothing here undoes the kick; applyPose eases the gun back to its stance over the following
    // frames.
    p.z += world().random().range(kKickMin, kKickMax);
    self.setLocalPosition(p);
    flash(muzzle.get());
    flash(muzzlesmoke.get());
    // Handed over before shoot(), because weapons with two barrels change muzzle between shots.
    if (weaponfirer) weaponfirer->currentmuzzle = muzzle;
    shoot();
    if (fireAudioSource && fireSound) fireAudioSource->playOneShot(fireSound, 1);
    playAnim(fireAnim, fireAnimSpeed);
    currentammo -= 1;
    if (shell) startSequence(ejectShell(shellejectdelay));
    // While the fire clip plays, reload() returns at once. handleEmpty then asks again each frame,
    // as long as there is a reserve.
    if (currentammo <= 0) reload();
}

// Gives the reload time in seconds, or 0 without a clip. The carbine's time is divided by the same
// factor its clip is sped up by in reload, so the two must change together.
float genericShooter::reloadLength() {
    float t = myanimation && !reloadAnim.empty() ? myanimation->clipLength(reloadAnim) : 0;
    if (gameObject()->name() == "arms@carbine") t /= kCarbineReloadSpeed;
    return t;
}

// Ignored while a clip plays, while canreload is off or during another reload, so callers may ask
// every frame. The length is taken once and shared by the sequences, which keeps them in step.
void genericShooter::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    const float t = reloadLength();
    startSequence(reloadSequence(t));
    if (clipShell) startSequence(hideClipShell(t * 0.5f));
    if (myAudioSource && reloadSound) {
        myAudioSource->clip = reloadSound;
        myAudioSource->volume = 1;
        myAudioSource->loop = false;
        myAudioSource->play();
    }
    playAnim(reloadAnim, gameObject()->name() == "arms@carbine" ? kCarbineReloadSpeed : 1.0f);
    if (isOnceReloadVO) {
        if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerReloadingVO();
    } else {
        isOnceReloadVO = true;
    }
}

// The new magazine replaces the old count instead of topping it up: with clipSize 30, 10 loaded
// and 50 in reserve, the result is 30 and 20. RPG and Thumper override this to move only the
// missing rounds.
void genericShooter::refill() {
    const int loaded = std::min(clipSize, ammo);
    currentammo = loaded;
    ammo -= loaded;
}

// Moves the rounds halfway through, so for a 2 second reload they arrive after 1 second.
// isreloading stays set to the end, which keeps update from firing the new rounds early. Climbing,
// switching and aiming are released only after the second wait.
engine::Sequence genericShooter::reloadSequence(float t) {
    if (playercontrol) playercontrol->canclimb = false;
    if (inventory) inventory->canswitch = false;
    isreloading = true;
    canaim = false;
    co_await engine::wait(t * 0.5f);
    refill();
    if (inventory) inventory->UpdateCurrentWeaponAmmo(ammo);
    co_await engine::wait(t * 0.5f);
    isreloading = false;
    canaim = true;
    if (inventory) inventory->canswitch = true;
    if (playercontrol) playercontrol->canclimb = true;
}

engine::Sequence genericShooter::hideClipShell(float after) {
    co_await engine::wait(after);
    if (clipShell) clipShell->setActive(false);
}

engine::Sequence genericShooter::ejectShell(float after) {
    co_await engine::wait(after);
    // Checked again because the template reference may have become empty during the wait.
    if (!shell) co_return;
    engine::GameObject& from = shellPos ? *shellPos : *gameObject();
    world().instantiate(*shell, from.position(), from.rotation());
}

// Hides the gun, waits for that clip, triggers the thrower, waits for its animation and brings the
// gun back. Without a thrower, or without an animation on it, the matching wait is skipped.
// throwing_ stays set throughout so that updateShared cannot start a second throw.
engine::Sequence genericShooter::throwSequence() {
    throwing_ = true;
    canfire = false;
    playAnim(hideAnim);
    co_await engine::until([this] { return !animationPlaying(); });
    if (grenadethrower) {
        grenadethrower->sendMessage("throwstuff", {}, engine::MessageScope::Self, false);
        engine::Animation* anim = grenadethrower->getComponent<engine::Animation>();
        if (anim) co_await engine::until([anim] { return !anim->isPlaying(); });
    }
    playAnim(readyAnim);
    canfire = true;
    throwing_ = false;
}

engine::Sequence genericShooter::meleeSequence() {
    striking_ = true;
    if (meleeweapon) {
        meleeweapon->sendMessage("domelee", {}, engine::MessageScope::Self, false);
        engine::Animation* anim = meleeweapon->getComponent<engine::Animation>();
        if (anim) co_await engine::until([anim] { return !anim->isPlaying(); });
    }
    // Holds striking_ for one more frame even when there is no melee weapon or animation to wait
    // for, so a held button cannot start another strike at once.
    co_await engine::nextFrame();
    striking_ = false;
}

}  // namespace game
