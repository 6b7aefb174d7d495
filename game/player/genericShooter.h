// genericShooter.h -- the plain first-person gun: poses, field of view, magazine and reserve, fire rate and reload.
#pragma once

#include <string>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
}  // namespace engine

namespace game {

class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;

class genericShooter : public engine::Component {
    FPS_COMPONENT(genericShooter, engine::Component)
public:
    // How far one shot kicks the weapon back along its local z.
    static constexpr float kKickMin = -0.05f;
    static constexpr float kKickMax = -0.01f;
    // Grenades are at least this far apart, in seconds since level load.
    static constexpr float kGrenadeInterval = 1;
    static constexpr float kCarbineReloadSpeed = 1.5f;

    // ---- poses ------------------------------------------------------------------------------------------
    engine::Vec3 normalposition{0, 0, 0};
    engine::Vec3 aimposition{0, 0, 0};
    engine::Vec3 retractPos{0, -0.5f, 0};
    engine::Vec3 runposition{0, 0, 0};
    float runXrotation = 0;
    float runYrotation = 0;
    float speed = 5;

    // ---- fields of view ---------------------------------------------------------------------------------
    float aimFOV = 45;
    float normalFOV = 60;
    float weaponaimFOV = 40;
    float weaponnormalFOV = 50;
    float nextField = 60;
    float weaponnextfield = 50;

    // ---- sounds -----------------------------------------------------------------------------------------
    engine::Ref<engine::AudioSource> myAudioSource;
    engine::Ref<engine::AudioSource> fireAudioSource;
    engine::AudioClipRef emptySound;
    engine::AudioClipRef fireSound;
    engine::AudioClipRef readySound;
    engine::AudioClipRef reloadSound;

    // ---- ballistics -------------------------------------------------------------------------------------
    int projectilecount = 1;
    float inaccuracy = 0.05f;
    float spreadNormal = 0.05f;
    float spreadAim = 0.01f;
    float force = 500;
    float damage = 50;
    float range = 100;
    float recoil = 5;

    // ---- animation (clip names of myanimation) ----------------------------------------------------------
    std::string fireAnim;
    float fireAnimSpeed = 1;
    std::string reloadAnim;
    std::string readyAnim;
    std::string hideAnim;
    engine::Ref<engine::Animation> myanimation;

    // ---- cosmetics --------------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> shell;
    engine::Ref<engine::GameObject> shellPos;
    float shellejectdelay = 0;
    engine::Ref<engine::GameObject> muzzle;
    engine::Ref<engine::GameObject> muzzlesmoke;
    engine::Ref<engine::GameObject> clipShell;
    engine::Ref<engine::GameObject> scope_cam;

    // ---- ammunition -------------------------------------------------------------------------------------
    int ammo = 0;
    int currentammo = 0;
    int clipSize = 0;

    // ---- state ------------------------------------------------------------------------------------------
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    bool isreloading = false;
    engine::Vec3 wantedrotation{0, 0, 0};
    bool isOnceReloadVO = false;

    // ---- references -------------------------------------------------------------------------------------
    engine::Ref<engine::Camera> weaponcamera;
    engine::Ref<engine::GameObject> recoilCamera;
    engine::Ref<engine::GameObject> grenadethrower;
    engine::Ref<engine::GameObject> meleeweapon;
    engine::Ref<engine::GameObject> rayfirer;
    engine::Ref<engine::GameObject> player;
    engine::Ref<raycastfire> weaponfirer;
    engine::Ref<playercontroller> playercontrol;
    engine::Ref<weaponselector> inventory;
    engine::Ref<camerarotate> cameracontroller;
    engine::Ref<raycastfire> rFire;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    virtual void onstart();
    virtual void fire();
    virtual void reload();
    void doRetract();
    void doNormal();
    void pickAmmo(int reserve);

    // Whether the weapon's animation is playing (which holds back firing and reloading).
    bool animationPlaying() const;

protected:
    // The frame's work every member shares before its fire button: the reload key, spread and fields of view
    // pushed on, grenade and melee, poses. False while the game is paused, when nothing else may run.
    bool updateShared();
    // What one shot does after the kick: rays by default, a projectile for launchers.
    virtual void shoot();
    // The reload's length in seconds; members with their own reload animations override it.
    virtual float reloadLength();
    // The shared reload, but with an empty magazine it plays `anim` and `sound` (when there is such an
    // animation) in place of reloadAnim and reloadSound, its length included.
    void reloadPreferringEmpty(std::string& anim, engine::AudioClipRef& sound);
    // Moves rounds from the reserve into the magazine; members that load a fixed amount override it.
    virtual void refill();
    engine::Sequence reloadSequence(float t);
    engine::Sequence hideClipShell(float after);
    engine::Sequence ejectShell(float after);
    virtual engine::Sequence throwSequence();
    virtual engine::Sequence meleeSequence();
    void playAnim(const std::string& name, float animSpeed = 1);
    void pushBallistics();
    engine::Camera* mainCamera() const;
    virtual void applyPose(float s);
    // Melee members carry no rounds and override this to stay ready.
    virtual void handleEmpty(bool firePressed);

    // A throw or a melee strike under way; neither starts again until it ends.
    bool throwing_ = false;
    bool striking_ = false;
};

}  // namespace game
