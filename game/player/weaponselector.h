// weaponselector.h -- the player's weapon slots, timed switching, the reserve-ammunition table and the wheel.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {
class AudioSource;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class playercontroller;

class weaponselector : public engine::Component {
    FPS_COMPONENT(weaponselector, engine::Component)
public:
    // Seconds from a switch request until the old weapon is put away / the new one is drawn.
    static constexpr float kHideDelay = 0.15f;
    static constexpr float kSelectDelay = 0.5f;
    // `equipWeapon` before the first switch.
    static constexpr int kNoWeapon = 1000;
    static constexpr int kCategoryCount = 7;

    std::vector<engine::Ref<engine::GameObject>> Weapons;
    std::vector<bool> HaveWeapons;
    std::vector<int> WeaponsAmmo;
    int grenade = 0;
    // Set by the HUD's grenade button while it is locked: no weapon throws then.
    bool grenadeLocked = false;
    float lastGrenade = 0;
    float selectInterval = 2;
    float nextselect = 2;
    int previousWeapon = 0;
    engine::AudioClipRef switchsound;
    engine::Ref<engine::AudioSource> myaudioSource;
    bool canswitch = false;
    bool hideweapons = false;
    bool oldhideweapons = false;
    engine::Ref<engine::Text> ammotext;
    engine::Ref<engine::Text> grenadetext;
    int currentammo = 10;
    engine::Ref<engine::GameObject> AIM;
    int oldAmmo = -1;
    int oldTotalAmmo = -1;
    engine::Ref<engine::UiRect> mycanvas;
    bool inventoryOn = false;
    engine::AudioClipRef uiswitchsound;
    engine::AudioClipRef uiswitchsound2;
    engine::Ref<engine::AudioSource> myaudio;
    engine::Color selectColor{1, 1, 1, 1};
    engine::Color deselectColor{1, 1, 1, 0.5f};
    engine::Color selectedrowColor{1, 1, 1, 0.8f};
    engine::Vec2 selectedposition{0, 0};
    engine::Vec2 vertical1{0, 0};
    engine::Vec2 vertical2{0, 0};
    engine::Vec2 horizontal1{0, 0};
    engine::Vec2 horizontal2{0, 0};
    // Picture names, index = slot id.
    std::vector<std::string> weaponsprites;
    engine::Ref<engine::GameObject> weaponspriteprefab;
    int currentweapon = 0;
    int currentrow = 0;
    engine::Ref<engine::GameObject> vUI1;
    engine::Ref<engine::GameObject> vUI2;
    engine::Ref<engine::GameObject> hUI1;
    engine::Ref<engine::GameObject> hUI2;
    engine::Ref<engine::GameObject> sUI;
    int hUI1number = 0;
    int hUI2number = 0;
    int vUI1number = 0;
    int vUI2number = 0;
    int weaponIndex = 0;
    bool oldinventoryOn = false;
    // Per category, the picture names of its weapons in wheel order.
    std::vector<std::vector<std::string>> categorieslist;
    engine::Ref<playercontroller> playercontrol;
    int equipWeapon = kNoWeapon;
    bool isOnce = false;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    void SwitchWeaponWithIndex(int weaponID);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    void InitCurrentWeaponAmmo(int amountAmmo);
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    void playSwithSound();
    // The timed steps; each starts its sequence on this selector.
    void selectWeapon(int index);
    void hidecurrentWeapon(int index);
    void unhidecurrentWeapon(int index);

    // The wheel's categories: slot ids (indices into `weaponsprites`) per category, in wheel order.
    static const std::vector<std::vector<int>>& categorySlots();

private:
    engine::Sequence selectWeaponSteps(int index);
    // `ladder`: started by a change of hideweapons, and so the one to record what it applied.
    engine::Sequence hideSteps(int index, bool ladder);
    engine::Sequence unhideSteps(int index, bool ladder);
    // The weapon object of a slot; null for a slot outside `Weapons`, with an error line naming `what` unless
    // it is null (the second look-up of a step already reported).
    engine::GameObject* weaponOf(int slot, const char* what) const;
    void buildWheel();
    void refreshWheel();
    void setWheelShown(bool shown);
    void refreshAmmoText();
    bool wheelBuilt_ = false;
    // The ladder's hide and show steps under way, and the value the last of them applies.
    int hideStepsRunning_ = 0;
    bool pendingHide_ = false;
};

}  // namespace game
