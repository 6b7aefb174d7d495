// InGAmeWeaponSelectionHandler.cpp -- purchases go to the store at the tap (the read-out counting down after is
// only presentation), so a weapon bought here is owned in the menu and in every later level.
#include "game/hud/InGAmeWeaponSelectionHandler.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/hud/CoinCountUp.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/InGameINventoryHandler.h"
#include "game/player/weaponselector.h"

namespace game {

// Lookups by name, such as those HudLinks makes, match these strings exactly, so renaming a member
// must leave its string alone.
void InGAmeWeaponSelectionHandler::reflect(engine::TypeBuilder<InGAmeWeaponSelectionHandler>& t) {
    using S = InGAmeWeaponSelectionHandler;
    t.field("weaponScreens", &S::weaponScreens)
        .field("listNames", &S::listNames)
        .field("listNameTM", &S::listNameTM)
        .field("currentListID", &S::currentListID)
        .field("coinsTM", &S::coinsTM)
        .field("allIcons", &S::allIcons)
        .field("shs", &S::shs)
        .field("weaponHandler", &S::weaponHandler)
        .field("NotEnoughCashScreen", &S::NotEnoughCashScreen)
        .field("btnExit", &S::btnExit)
        .field("btnNotEnoughCashBAck", &S::btnNotEnoughCashBAck)
        .field("btnAdOn", &S::btnAdOn)
        .field("selectedWeaponIcon", &S::selectedWeaponIcon)
        .field("pistolHandler", &S::pistolHandler)
        .field("pistolsTag", &S::pistolsTag)
        .field("btnPistols", &S::btnPistols)
        .field("pistolsLock", &S::pistolsLock)
        .field("pistolsAmount", &S::pistolsAmount)
        .field("pistolInGameID", &S::pistolInGameID)
        .field("pistolsSprites", &S::pistolsSprites)
        .field("riflesTag", &S::riflesTag)
        .field("btnRifles", &S::btnRifles)
        .field("riflesLock", &S::riflesLock)
        .field("riflesAmount", &S::riflesAmount)
        .field("rifleInGameID", &S::rifleInGameID)
        .field("riflesSprites", &S::riflesSprites)
        .field("smgsTag", &S::smgsTag)
        .field("btnSMG", &S::btnSMG)
        .field("SMGLock", &S::SMGLock)
        .field("smgsAmount", &S::smgsAmount)
        .field("smgInGameID", &S::smgInGameID)
        .field("smgSprites", &S::smgSprites)
        .field("shotgunsTag", &S::shotgunsTag)
        .field("btnShotguns", &S::btnShotguns)
        .field("shotgunLock", &S::shotgunLock)
        .field("shotgunsAmount", &S::shotgunsAmount)
        .field("shotgunInGameID", &S::shotgunInGameID)
        .field("shotgunSprites", &S::shotgunSprites)
        .field("snipersTag", &S::snipersTag)
        .field("btnSnipers", &S::btnSnipers)
        .field("sniperLock", &S::sniperLock)
        .field("snipersAmount", &S::snipersAmount)
        .field("sniperInGameID", &S::sniperInGameID)
        .field("snipersSprites", &S::snipersSprites)
        .field("rpgsTag", &S::rpgsTag)
        .field("btnRPG", &S::btnRPG)
        .field("rpgLock", &S::rpgLock)
        .field("rpgAmount", &S::rpgAmount)
        .field("rpgInGameID", &S::rpgInGameID)
        .field("rpgsSprites", &S::rpgsSprites)
        .op("TriggerScreen", &S::TriggerScreen)
        .op("BtnOnNextClick", &S::BtnOnNextClick)
        .op("BtnOnBackClick", &S::BtnOnBackClick)
        .op("DisableAllScreens", &S::DisableAllScreens)
        .op("EquipPistolWeapon", &S::EquipPistolWeapon)
        .op("EquipRifleWeapon", &S::EquipRifleWeapon)
        .op("EquipSMGWeapon", &S::EquipSMGWeapon)
        .op("EquipShotgunWeapon", &S::EquipShotgunWeapon)
        .op("EquipSniperWeapon", &S::EquipSniperWeapon)
        .op("EquipRPGWeapon", &S::EquipRPGWeapon)
        .op("ReductCash", &S::ReductCash)
        .op("SetSelectedWeaponIcon", &S::SetSelectedWeaponIcon);
}
FPS_REGISTER(InGAmeWeaponSelectionHandler)

InGAmeWeaponSelectionHandler::Category InGAmeWeaponSelectionHandler::category(int listID) {
    // The braces fill Category in declaration order. Locks and sprites share a type, as do prices
    // and slots, so swapping two of them would still compile and quietly mix up the lists. The
    // pointers refer to this component's own vectors, so a Category must not outlive it.
    switch (listID) {
        case 0: return {"pistol", &pistolsTag, &btnPistols, &pistolsLock, &pistolsAmount, &pistolInGameID, &pistolsSprites};
        case 1: return {"rifle", &riflesTag, &btnRifles, &riflesLock, &riflesAmount, &rifleInGameID, &riflesSprites};
        case 2: return {"SMG", &smgsTag, &btnSMG, &SMGLock, &smgsAmount, &smgInGameID, &smgSprites};
        case 3: return {"shotgun", &shotgunsTag, &btnShotguns, &shotgunLock, &shotgunsAmount, &shotgunInGameID,
                        &shotgunSprites};
        case 4: return {"sniper", &snipersTag, &btnSnipers, &sniperLock, &snipersAmount, &sniperInGameID, &snipersSprites};
        // Any id outside 0 to 4 lands here, not just 5, so callers have to keep to 0 up to
        // kListCount - 1.
        default: return {"RPG", &rpgsTag, &btnRPG, &rpgLock, &rpgAmount, &rpgInGameID, &rpgsSprites};
    }
}

void InGAmeWeaponSelectionHandler::awake() {
    if (!shs) shs = SoundHandlerScript::Insatnce;
}

// Looks the selector up on first need and keeps it, so the scene is searched again only while the
// reference is empty. The result can still be null, and callers check for that.
weaponselector* InGAmeWeaponSelectionHandler::selector() {
    if (!weaponHandler) weaponHandler = world().findObjectOfType<weaponselector>();
    return weaponHandler.get();
}

SoundHandlerScript* InGAmeWeaponSelectionHandler::director() {
    // Tried again here because the sound handler may not have existed yet when awake() ran.
    if (!shs) shs = SoundHandlerScript::Insatnce;
    return shs.get();
}

// Brings the shop in line with the store each time it opens: the balance is reread, the first list
// is shown, and weapons bought earlier lose their locks. onDisable() undoes the slowdown and the
// pause flag set here.
void InGAmeWeaponSelectionHandler::onEnable() {
    world().clock().setTimeScale(kShopTimeScale);
    if (UIManagerScript* hud = UIManagerScript::Insatnce.get()) hud->isGamePause = true;
    // Writes a bare decimal number, which CoinCountUp::shift needs in order to parse the read-out;
    // a label or separator in this text would stop the count-down at its first tick.
    if (coinsTM) coinsTM->setText(std::to_string(world().store().getInt("haveCoins")));
    TriggerScreen(0);
    for (int list = 0; list < kListCount; ++list) {
        Category c = category(list);
        SettingWeaponStatus(*c.tags, *c.buttons, *c.locks);
    }
}

void InGAmeWeaponSelectionHandler::onDisable() {
    if (pistolHandler) pistolHandler->isOnce = true;
    // Switches every list off outright, including one still sliding away, so the next opening
    // starts with none showing.
    for (auto& screen : weaponScreens)
        if (screen) screen->setActive(false);
    if (UIManagerScript* hud = UIManagerScript::Insatnce.get()) hud->isGamePause = false;
    // Returns to normal speed whatever the scale was before the shop opened; an earlier
    // slow-motion value is not restored.
    world().clock().setTimeScale(1);
}

void InGAmeWeaponSelectionHandler::TriggerScreen(int screenID) {
    // The check comes before any change, so a bad id leaves the current list and its title as they
    // were.
    if (screenID < 0 || screenID >= static_cast<int>(weaponScreens.size())) {
        engine::log().error("InGAmeWeaponSelectionHandler: no weapon list " + std::to_string(screenID));
        return;
    }
    currentListID = screenID;
    for (auto& screen : weaponScreens) {
        if (!screen || !screen->activeSelf()) continue;
        // An animated list slides itself away; a still one would stay under the new list, so it goes now.
        if (auto* anim = screen->getComponent<engine::Animator>())
            anim->setBool("isOn", false);
        else
            screen->setActive(false);
    }
    // Titles may be fewer than screens; a list without one keeps the previous title on show.
    if (screenID < static_cast<int>(listNames.size()) && listNameTM)
        listNameTM->setText(listNames[static_cast<std::size_t>(screenID)]);
    // Comes after the loop above, which would otherwise switch the new list straight off again.
    if (auto& shown = weaponScreens[static_cast<std::size_t>(screenID)]) shown->setActive(true);
}

void InGAmeWeaponSelectionHandler::BtnOnNextClick() {
    // Wraps from the last list to the first: 4 goes to 5, and 5 goes to 0.
    TriggerScreen(currentListID >= kListCount - 1 ? 0 : currentListID + 1);
}

void InGAmeWeaponSelectionHandler::BtnOnBackClick() {
    // Wraps the other way: 1 goes to 0, and 0 goes to 5.
    TriggerScreen(currentListID <= 0 ? kListCount - 1 : currentListID - 1);
}

void InGAmeWeaponSelectionHandler::DisableAllScreens() {
    for (auto& screen : weaponScreens)
        if (screen) screen->setActive(false);
}

void InGAmeWeaponSelectionHandler::EquipPistolWeapon(int weaponID) { equip(0, weaponID); }
void InGAmeWeaponSelectionHandler::EquipRifleWeapon(int weaponID) { equip(1, weaponID); }
void InGAmeWeaponSelectionHandler::EquipSMGWeapon(int weaponID) { equip(2, weaponID); }
void InGAmeWeaponSelectionHandler::EquipShotgunWeapon(int weaponID) { equip(3, weaponID); }
void InGAmeWeaponSelectionHandler::EquipSniperWeapon(int weaponID) { equip(4, weaponID); }
void InGAmeWeaponSelectionHandler::EquipRPGWeapon(int weaponID) { equip(5, weaponID); }

// One tap does one of three things: equip an owned weapon and close the shop, show the
// not-enough-cash panel, or buy. Buying does not equip; the next tap on the same weapon finds it
// owned and takes the first path.
void InGAmeWeaponSelectionHandler::equip(int listID, int weaponID) {
    if (SoundHandlerScript* s = director()) s->TriggerWeaponSwitchSFX();
    Category c = category(listID);
    const auto i = static_cast<std::size_t>(weaponID);
    // Tags, prices and slots must all have an entry, since each is indexed below without a further
    // check. Locks and sprites are optional and are checked where they are used. A negative id
    // would turn into a huge index in the cast, so its sign is tested first.
    if (weaponID < 0 || i >= c.tags->size() || i >= c.prices->size() || i >= c.slots->size()) {
        engine::log().error(std::string("InGAmeWeaponSelectionHandler: no ") + c.name + " weapon " +
                            std::to_string(weaponID));
        return;
    }
    engine::SaveStore& store = world().store();
    const std::string& key = (*c.tags)[i];
    // Any non-zero value under the weapon's tag means it is owned; a purchase stores 1.
    if (store.getInt(key) != 0) {
        const int slot = (*c.slots)[i];
        if (weaponselector* w = selector()) w->SwitchWeaponWithIndex(slot);
        // Saves the selector slot, not the position in the list, and does so even when the level
        // has no selector to switch.
        store.setInt("EquipWeapon", slot);
        // Clears the marks of all six lists before the new one is shown, because the previously
        // equipped weapon may belong to another category.
        SetSelectedWeaponIcon();
        if (i < c.sprites->size() && (*c.sprites)[i]) (*c.sprites)[i]->setActive(true);
        // Closing goes through onDisable(), which brings back normal speed and clears the pause
        // flag.
        gameObject()->setActive(false);
        return;
    }
    const int price = (*c.prices)[i];
    // A balance equal to the price is enough: 500 coins buy a 500-coin weapon and leave 0.
    if (store.getInt("haveCoins") < price) {
        engine::log().info("You Don't Have Enough Cash!");
        if (NotEnoughCashScreen) NotEnoughCashScreen->setActive(true);
        if (btnNotEnoughCashBAck) btnNotEnoughCashBAck->setActive(true);
        if (btnExit) btnExit->setActive(false);
        if (btnAdOn) btnAdOn->setActive(false);
        return;
    }
    ReductCash(price);
    if (i < c.locks->size() && (*c.locks)[i]) (*c.locks)[i]->setActive(false);
    store.setInt(key, 1);
}

void InGAmeWeaponSelectionHandler::SettingWeaponStatus(const std::vector<std::string>& gunsTag,
                                                       const std::vector<engine::Ref<engine::Button>>& btns,
                                                       const std::vector<engine::Ref<engine::GameObject>>& gunsLock) {
    engine::SaveStore& store = world().store();
    // Stops at the shorter of the two lists. This only unlocks: an unowned weapon's button and
    // lock keep the state they already had.
    for (std::size_t i = 0; i < btns.size() && i < gunsTag.size(); ++i) {
        if (store.getInt(gunsTag[i]) == 0) continue;
        if (btns[i]) btns[i]->interactable = true;
        if (i < gunsLock.size() && gunsLock[i]) gunsLock[i]->setActive(false);
    }
}

void InGAmeWeaponSelectionHandler::ReductCash(int amount) { startSequence(reductCashSteps(amount)); }

// Takes the whole amount off the saved balance in one write, then lowers the shop's read-out in
// steps. The waits affect only the display, so a count cut short does not change what was paid.
engine::Sequence InGAmeWeaponSelectionHandler::reductCashSteps(int amount) {
    engine::SaveStore& store = world().store();
    store.setInt("haveCoins", store.getInt("haveCoins") - amount);
    // The HUD's own coin read-out would otherwise show the old balance until the next level.
    if (UIManagerScript* hud = UIManagerScript::Insatnce.get()) CoinCountUp::shift(hud->inGameCashCount.get(), -amount);
    // With nothing to count there are no ticks; the store and the HUD read-out have been handled
    // by this point.
    if (amount <= 0) co_return;
    // For a price of 1000 the step is 100, giving ten ticks over about half a second. A price of 7
    // is below ten, so it goes in a single tick of 7.
    const int step = CoinCountUp::stepOf(amount);
    engine::Ref<engine::Text> readOut = coinsTM;
    for (int counter = 0; counter < amount; counter += step) {
        // Real time is needed here: at the shop's time scale a wait in game time would last ten
        // thousand times longer.
        co_await engine::waitReal(0.05f);
        // Ends the count when the read-out is gone or no longer holds a plain number.
        if (!CoinCountUp::shift(readOut.get(), -step)) co_return;
        if (SoundHandlerScript* s = director()) s->CoinsAdOnSFX();
    }
}

void InGAmeWeaponSelectionHandler::SetSelectedWeaponIcon() {
    for (int list = 0; list < kListCount; ++list)
        for (auto& icon : *category(list).sprites)
            if (icon) icon->setActive(false);
}

}  // namespace game
