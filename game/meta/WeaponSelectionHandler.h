// WeaponSelectionHandler.h -- the weapon shop scene: browse the ten shop weapons, buy them with coins, equip one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class AsyncLoad;
class Button;
class Image;
class NavMeshAgent;
class Text;
}  // namespace engine

namespace game {

class SoundHandlerScript;

class WeaponSelectionHandler : public engine::Component {
    FPS_COMPONENT(WeaponSelectionHandler, engine::Component)
public:
    // Per shop slot 0..9, all authored in the scene.
    std::vector<std::string> weaponsTag;
    std::vector<int> orgWeaponID;
    std::vector<int> weaponsAmountInGame;
    std::vector<std::string> weaponsName;
    std::vector<std::string> weaponsInfo;
    std::vector<float> weaponPower;
    std::vector<float> weaponDamage;
    std::vector<float> weaponRange;
    std::vector<float> weaponGrip;
    std::vector<engine::Ref<engine::GameObject>> weaponModels;
    std::vector<engine::Ref<engine::GameObject>> highLighter;

    int selectedWeaponID = 0;
    int selectedWeaponInGameID = 0;
    std::string SelectedWeaponTag;

    engine::Ref<engine::Image> powerBar;
    engine::Ref<engine::Image> damageBar;
    engine::Ref<engine::Image> rangeBar;
    engine::Ref<engine::Image> gripBar;
    engine::Ref<engine::Text> powerPercentageText;
    engine::Ref<engine::Text> damagePercentageText;
    engine::Ref<engine::Text> rangePercentageText;
    engine::Ref<engine::Text> gripPercentageText;
    engine::Ref<engine::Text> weaponName;
    engine::Ref<engine::Text> weaponInfo;
    engine::Ref<engine::Text> weaponInGameAmountTM;
    engine::Ref<engine::Text> coinsCounter;
    engine::Ref<engine::Text> dialogueNotEnoughCash;
    std::vector<engine::Ref<engine::GameObject>> lockedData;
    std::vector<engine::Ref<engine::GameObject>> unlockData;
    engine::Ref<engine::GameObject> btnBuyInGame;
    // The equip button's label and one mark per slot: which weapon goes into the next level, whatever slot
    // is on show.
    engine::Ref<engine::Text> equipLabel;
    std::vector<engine::Ref<engine::GameObject>> equippedMarks;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::GameObject> loadingScreen;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;
    engine::Ref<engine::NavMeshAgent> mmPlayer;
    engine::Ref<SoundHandlerScript> shs;
    std::shared_ptr<engine::AsyncLoad> asyncLoad;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void BtnOnWeaponClick(int weaponID);
    void OnBtnNextClick();
    void OnBtnBackClick();
    void EnableWeaponByID(int id);
    void BtnOnBuyClick();
    void BtnOnEquipClick();
    void UpdatingState(const std::string& weaponTag);
    bool CheckWeaponStatus(const std::string& weaponTag);
    // Not reachable by name: an operation argument cannot be a list.
    void CheckWeaponStatusWithID(const std::vector<std::string>& listTag, int weaponID);
    void off_btn();
    void WeaponFireTesterClick();
    void MMSceneTrigger();
    void DisableObjectAnimator();
    void TriggerBtnAdOnCoin();
    void TriggerBtnBackSFX();
    void TriggerBtnEquipedSFX();

    // The slot that in-level weapon `inGameID` opens the shop on, or -1 when it has none.
    static int slotOfEquipped(int inGameID);

private:
    bool validSlot(int id, const char* what) const;
    // The owned / unowned view: `showOwned` also switches lockedData, `showUnlocked` only the owned side.
    void showOwned(bool owned);
    void showUnlocked(bool owned);
    void showEquipped(int slot);
    engine::Sequence fillBar(engine::Ref<engine::Image> bar, float target);
    engine::Sequence deductCoins(int amount);
    engine::Sequence watchLoad();
    SoundHandlerScript* director();
    std::vector<std::uint64_t> barFills_;
};

}  // namespace game
