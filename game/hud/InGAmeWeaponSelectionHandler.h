// InGAmeWeaponSelectionHandler.h -- the weapon shop a player opens during a level: six paged lists, buying with
// coins and equipping at once, with the game slowed to a crawl while it is open.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class InGameINventoryHandler;
class SoundHandlerScript;
class weaponselector;

class InGAmeWeaponSelectionHandler : public engine::Component {
    FPS_COMPONENT(InGAmeWeaponSelectionHandler, engine::Component)
public:
    // The game's speed while the shop is open; not 0, so real-time read-outs keep running.
    static constexpr float kShopTimeScale = 0.0001f;
    static constexpr int kListCount = 6;

    // The six lists by list id: pistols, rifles, SMGs, shotguns, sniper rifles, rocket launchers.
    std::vector<engine::Ref<engine::GameObject>> weaponScreens;
    std::vector<std::string> listNames;
    engine::Ref<engine::Text> listNameTM;
    int currentListID = 0;
    engine::Ref<engine::Text> coinsTM;
    std::vector<engine::Ref<engine::GameObject>> allIcons;
    engine::Ref<SoundHandlerScript> shs;
    engine::Ref<weaponselector> weaponHandler;
    engine::Ref<engine::GameObject> NotEnoughCashScreen;
    engine::Ref<engine::GameObject> btnExit;
    engine::Ref<engine::GameObject> btnNotEnoughCashBAck;
    engine::Ref<engine::GameObject> btnAdOn;
    engine::Ref<engine::Image> selectedWeaponIcon;
    // The HUD inventory panel; told to skip its next lock when the shop closes.
    engine::Ref<InGameINventoryHandler> pistolHandler;

    // Per category, indexed by the weapon's place in its list: the saved ownership key, the button, the lock
    // mark, the coin price, the weapon selector slot and the equipped mark.
    std::vector<std::string> pistolsTag;
    std::vector<engine::Ref<engine::Button>> btnPistols;
    std::vector<engine::Ref<engine::GameObject>> pistolsLock;
    std::vector<int> pistolsAmount;
    std::vector<int> pistolInGameID;
    std::vector<engine::Ref<engine::GameObject>> pistolsSprites;

    std::vector<std::string> riflesTag;
    std::vector<engine::Ref<engine::Button>> btnRifles;
    std::vector<engine::Ref<engine::GameObject>> riflesLock;
    std::vector<int> riflesAmount;
    std::vector<int> rifleInGameID;
    std::vector<engine::Ref<engine::GameObject>> riflesSprites;

    std::vector<std::string> smgsTag;
    std::vector<engine::Ref<engine::Button>> btnSMG;
    std::vector<engine::Ref<engine::GameObject>> SMGLock;
    std::vector<int> smgsAmount;
    std::vector<int> smgInGameID;
    std::vector<engine::Ref<engine::GameObject>> smgSprites;

    std::vector<std::string> shotgunsTag;
    std::vector<engine::Ref<engine::Button>> btnShotguns;
    std::vector<engine::Ref<engine::GameObject>> shotgunLock;
    std::vector<int> shotgunsAmount;
    std::vector<int> shotgunInGameID;
    std::vector<engine::Ref<engine::GameObject>> shotgunSprites;

    std::vector<std::string> snipersTag;
    std::vector<engine::Ref<engine::Button>> btnSnipers;
    std::vector<engine::Ref<engine::GameObject>> sniperLock;
    std::vector<int> snipersAmount;
    std::vector<int> sniperInGameID;
    std::vector<engine::Ref<engine::GameObject>> snipersSprites;

    std::vector<std::string> rpgsTag;
    std::vector<engine::Ref<engine::Button>> btnRPG;
    std::vector<engine::Ref<engine::GameObject>> rpgLock;
    std::vector<int> rpgAmount;
    std::vector<int> rpgInGameID;
    std::vector<engine::Ref<engine::GameObject>> rpgsSprites;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void TriggerScreen(int screenID);
    void BtnOnNextClick();
    void BtnOnBackClick();
    void DisableAllScreens();
    void EquipPistolWeapon(int weaponID);
    void EquipRifleWeapon(int weaponID);
    void EquipSMGWeapon(int weaponID);
    void EquipShotgunWeapon(int weaponID);
    void EquipSniperWeapon(int weaponID);
    void EquipRPGWeapon(int weaponID);
    // Not reachable by name: an operation argument cannot be a list.
    void SettingWeaponStatus(const std::vector<std::string>& gunsTag,
                             const std::vector<engine::Ref<engine::Button>>& btns,
                             const std::vector<engine::Ref<engine::GameObject>>& gunsLock);
    void ReductCash(int amount);
    // Hides every equipped mark of the six lists.
    void SetSelectedWeaponIcon();

private:
    struct Category {
        const char* name;
        std::vector<std::string>* tags;
        std::vector<engine::Ref<engine::Button>>* buttons;
        std::vector<engine::Ref<engine::GameObject>>* locks;
        std::vector<int>* prices;
        std::vector<int>* slots;
        std::vector<engine::Ref<engine::GameObject>>* sprites;
    };
    Category category(int listID);
    void equip(int listID, int weaponID);
    engine::Sequence reductCashSteps(int amount);
    weaponselector* selector();
    SoundHandlerScript* director();
};

}  // namespace game
