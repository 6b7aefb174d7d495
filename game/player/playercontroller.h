// playercontroller.h -- first-person movement, ladders, hit points, fall damage and the player's death.
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class Image;
class Text;
}  // namespace engine

namespace game {

class playerrotate;
class weaponselector;
class raycastfire;

// Player body driven by update, which reads input and moves the capsule. Outside code steers it
// through public fields, such as the ladder fields, and through Damage, whose effect on life or
// death shows at the next update.
class playercontroller : public engine::Component {
    FPS_COMPONENT(playercontroller, engine::Component)
public:
    // ---- tuning --------------------------------------------------------------------------------------------
    bool respondstoInput = true;
    // Upward launch speed in units per second.
    float jumpHeight = 2;
    float jumpinterval = 1.5f;
    // Clock time after which a jump may start; pushed forward on each jump and throughout each
    // fall.
    float nextjump = 1.2f;
    float maxhitpoints = 1000;
    // Shown to the player divided by ten, so 1000 reads 100.
    float hitpoints = 1000;
    // The team match manager hands its damage divider here on every (re)spawn; the damage rule does not read it.
    float playerHealthDiveder = 1;
    // Hit points regained per second.
    float regen = 100;
    float gravity = 20;
    float normalspeed = 4;
    float runspeed = 8;
    float crouchspeed = 1;
    float normalHeight = 2;
    // Capsule heights in update; the centre is set to half of the chosen one.
    float crouchHeight = 1;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float dampTime = 2;
    float climbspeed = 2;
    // Seconds in the air that cost nothing; beyond them the whole fall time counts.
    float falltreshold = 2;
    // Damage is air time times this times two, so 0 switches fall damage off.
    float falldamage = 0;
    bool canclimb = true;
    bool canrun = true;
    bool canrun2 = true;

    // ---- run-time state ------------------------------------------------------------------------------------
    float speed = 0;
    bool crouching = false;
    bool running = false;
    float airTime = 0;
    bool prevGrounded = false;
    // Earliest clock time for the next landing sound, 0.8 seconds after the latest landing.
    float nextcheck = 0;
    // Velocity in units per second, kept between frames so that gravity can add up in y.
    engine::Vec3 moveDirection{0, 0, 0};
    engine::Vec3 targetVelocity{0, 0, 0};
    engine::Vec3 targetDirection{0, 0, 0};
    engine::Vec3 forward{0, 0, 1};
    engine::Vec3 right{1, 0, 0};
    engine::Vec3 localvelocity{0, 0, 0};
    // Eye height the camera is heading for; cameranewpositionY is the eased value on the way
    // there.
    float cameranextposition = 0;
    float cameranewpositionY = 0;
    engine::Vec3 cameranewposition{0, 0, 0};
    // Unit pull toward the ladder, or zero when close to it.
    engine::Vec3 addVector{0, 0, 0};
    // Written by the ladder triggers.
    bool climbladder = false;
    engine::Vec3 ladderposition{0, 0, 0};
    engine::Vec3 ladderforward{0, 0, 1};
    engine::Vec3 climbdirection{0, 1, 0};

    // ---- references ----------------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> mycamera;
    engine::Ref<engine::GameObject> reference;
    engine::Ref<engine::GameObject> recoilCamera;
    engine::Ref<engine::Text> healthtext;
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::Image> painflashtexture;
    // The order changes at run time: the clip played last is kept at index 0.
    std::vector<engine::AudioClipRef> hurtsounds;
    engine::Ref<engine::AudioSource> myAudioSource;
    engine::Ref<engine::AudioSource> myAudioSource2;
    engine::AudioClipRef walkloop;
    engine::AudioClipRef runloop;
    engine::AudioClipRef crouchloop;
    engine::AudioClipRef climbloop;
    engine::AudioClipRef jumpclip;
    engine::AudioClipRef landclip;
    engine::Ref<engine::GameObject> Deadplayer;
    engine::Ref<engine::GameObject> TDM_Deadplayer;
    engine::Ref<engine::GameObject> weaponroot;
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::Animator> weaponanimator;
    engine::Ref<engine::Animator> headanimator;
    // Layers that block standing up from a crouch.
    int mask = -1;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<playerrotate> rotatescript;
    engine::Ref<weaponselector> inventory;
    // Its playerID is reported with a team death; 0 is used when unset.
    engine::Ref<raycastfire> rFire;
    engine::Ref<engine::Animator> crossHair;

    void start() override;
    void update() override;
    void onDestroy() override;

    // Also receives SingleHitBoxDamage messages.
    void Damage(float damage);
    // Toggles the stance unless something is overhead.
    void crouchcheck();
    void ToSetRun(int toSet);

    // How far above the feet the head-room ray reaches.
    static constexpr float kHeadRoom = 2.2f;

private:
    void die();
    void playStepLoop(const engine::AudioClipRef& clip);
    void setBothBool(const char* name, bool value);
    // Limits the missing-sounds error to once per player.
    bool hurtSoundWarned_ = false;
};

}  // namespace game
