// WeaponSelectionHandler.cpp -- the shop reads and writes ownership straight through the store, so leaving
// it any way keeps what was bought and equipped.
#include "game/meta/WeaponSelectionHandler.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/meta/ShopWeaponModel.h"
#include "platform/Services.h"

namespace game {

// Runs the weapon shop: each slot's data sits at the same index in parallel lists, and a list tap
// or a browse button ends in EnableWeaponByID, which redraws the whole view for one slot.
// Ownership, coins and the equipped weapon live in the save store, so the view is worked out from
// there again on each redraw. Buying checks the coins, records ownership, equips the weapon and
// lets a sequence count the coin display down. Bar fills, the coin count and the scene load run as
// sequences, while sounds go through a director that may be absent.
void WeaponSelectionHandler::reflect(engine::TypeBuilder<WeaponSelectionHandler>& t) {
    using W = WeaponSelectionHandler;
    t.field("weaponsTag", &W::weaponsTag)
        .field("orgWeaponID", &W::orgWeaponID)
        .field("weaponsAmountInGame", &W::weaponsAmountInGame)
        .field("weaponsName", &W::weaponsName)
        .field("weaponsInfo", &W::weaponsInfo)
        .field("weaponPower", &W::weaponPower)
        .field("weaponDamage", &W::weaponDamage)
        .field("weaponRange", &W::weaponRange)
        .field("weaponGrip", &W::weaponGrip)
        .field("weaponModels", &W::weaponModels)
        .field("highLighter", &W::highLighter)
        .field("selectedWeaponID", &W::selectedWeaponID)
        .field("selectedWeaponInGameID", &W::selectedWeaponInGameID)
        .field("SelectedWeaponTag", &W::SelectedWeaponTag)
        .field("powerBar", &W::powerBar)
        .field("damageBar", &W::damageBar)
        .field("rangeBar", &W::rangeBar)
        .field("gripBar", &W::gripBar)
        .field("powerPercentageText", &W::powerPercentageText)
        .field("damagePercentageText", &W::damagePercentageText)
        .field("rangePercentageText", &W::rangePercentageText)
        .field("gripPercentageText", &W::gripPercentageText)
        .field("weaponName", &W::weaponName)
        .field("weaponInfo", &W::weaponInfo)
        .field("weaponInGameAmountTM", &W::weaponInGameAmountTM)
        .field("coinsCounter", &W::coinsCounter)
        .field("dialogueNotEnoughCash", &W::dialogueNotEnoughCash)
        .field("lockedData", &W::lockedData)
        .field("unlockData", &W::unlockData)
        .field("btnBuyInGame", &W::btnBuyInGame)
        .field("equipLabel", &W::equipLabel)
        .field("equippedMarks", &W::equippedMarks)
        .field("btnNext", &W::btnNext)
        .field("btnBack", &W::btnBack)
        .field("loadingScreen", &W::loadingScreen)
        .field("objToDisable", &W::objToDisable)
        .field("mmPlayer", &W::mmPlayer)
        .field("shs", &W::shs)
        .op("BtnOnWeaponClick", &W::BtnOnWeaponClick)
        .op("OnBtnNextClick", &W::OnBtnNextClick)
        .op("OnBtnBackClick", &W::OnBtnBackClick)
        .op("EnableWeaponByID", &W::EnableWeaponByID)
        .op("BtnOnBuyClick", &W::BtnOnBuyClick)
        .op("BtnOnEquipClick", &W::BtnOnEquipClick)
        .op("UpdatingState", &W::UpdatingState)
        .op("CheckWeaponStatus", &W::CheckWeaponStatus)
        .op("off_btn", &W::off_btn)
        .op("WeaponFireTesterClick", &W::WeaponFireTesterClick)
        .op("MMSceneTrigger", &W::MMSceneTrigger)
        .op("DisableObjectAnimator", &W::DisableObjectAnimator)
        .op("TriggerBtnAdOnCoin", &W::TriggerBtnAdOnCoin)
        .op("TriggerBtnBackSFX", &W::TriggerBtnBackSFX)
        .op("TriggerBtnEquipedSFX", &W::TriggerBtnEquipedSFX);
}
FPS_REGISTER(WeaponSelectionHandler)

namespace {

// Index of the last shop slot. It goes with the ten entries in slotOfEquipped, so a longer row
// needs both changed.
constexpr int kLastSlot = 9;

void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

// The text's integer, or nothing when it does not hold one.
bool readInt(const engine::Text* t, int& out) {
    if (!t) return false;
    const std::string& s = t->text();
    // from_chars stops at the first character that is no digit and still reports success, so "250
    // c" would pass as 250. Comparing end with the end of the text rejects it.
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
    return err == std::errc{} && end == s.data() + s.size() && !s.empty();
}

// Bounds-checked lookup for the per-slot lists: a list shorter than the row gives nullptr instead
// of a read past its end. The pointer leads into the vector, so it must not be kept across a
// resize.
template <class T>
const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// The position in the table is the shop slot and the value is the in-game ID: 24 stands third, so
// it gives slot 2. An ID that is not listed gives -1.
int WeaponSelectionHandler::slotOfEquipped(int inGameID) {
    static constexpr std::array<int, 10> kInGame{4, 17, 24, 13, 6, 14, 11, 19, 26, 28};
    for (std::size_t i = 0; i < kInGame.size(); ++i)
        if (kInGame[i] == inGameID) return static_cast<int>(i);
    return -1;
}

SoundHandlerScript* WeaponSelectionHandler::director() {
    // Looks again whenever the reference is empty, so a director that appears after awake is still
    // found. The result can be null, and callers must test it.
    if (!shs) shs = world().findObjectOfType<SoundHandlerScript>();
    return shs.get();
}

void WeaponSelectionHandler::awake() { shs = world().findObjectOfType<SoundHandlerScript>(); }

void WeaponSelectionHandler::onEnable() {
    auto& store = world().store();
    setText(coinsCounter, std::to_string(store.getInt("haveCoins")));
    // Raises a slowed or paused clock back to normal, and leaves a scale of 1 or more as it is.
    if (world().clock().timeScale() < 1) world().clock().setTimeScale(1);
    // An equipped ID without a shop slot gives -1, and the shop then opens on the slot already
    // held in selectedWeaponID.
    if (int slot = slotOfEquipped(store.getInt("EquipedWeaponID")); slot >= 0) selectedWeaponID = slot;
    BtnOnWeaponClick(selectedWeaponID);
    if (auto* intro = gameObject()->getComponent<engine::Animation>()) intro->setEnabled(true);
}

void WeaponSelectionHandler::onDisable() {
    for (auto& o : objToDisable) show(o, false);
    if (mmPlayer) mmPlayer->speed = 7;
}

// weaponsTag sets the valid range because its keys hold ownership. The other lists may be shorter
// and are checked at each use through at().
bool WeaponSelectionHandler::validSlot(int id, const char* what) const {
    const int n = static_cast<int>(weaponsTag.size());
    if (id >= 0 && id < n) return true;
    engine::log().error(std::string("WeaponSelectionHandler: ") + what + ": no shop slot " + std::to_string(id));
    return false;
}

void WeaponSelectionHandler::BtnOnWeaponClick(int weaponID) {
    for (auto& h : highLighter) show(h, false);
    if (auto* h = at(highLighter, weaponID)) show(*h, true);
    EnableWeaponByID(weaponID);
    selectedWeaponID = weaponID;
}

void WeaponSelectionHandler::showUnlocked(bool owned) {
    for (auto& o : unlockData) show(o, owned);
    // The first entry of unlockData is the one expected to carry the equip button. It is made
    // pressable when the weapon is owned.
    if (owned && !unlockData.empty() && unlockData.front())
        if (auto* equip = unlockData.front()->getComponent<engine::Button>()) equip->interactable = true;
}

// Marks follow the stored ID, not the slot on show: with 17 carried, a slot whose orgWeaponID is
// 17 stays marked while another is viewed. The label does depend on the slot on show.
void WeaponSelectionHandler::showEquipped(int slot) {
    const int carried = world().store().getInt("EquipedWeaponID");
    for (std::size_t i = 0; i < equippedMarks.size(); ++i)
        show(equippedMarks[i], i < orgWeaponID.size() && orgWeaponID[i] == carried);
    const int* shown = at(orgWeaponID, slot);
    const bool equipped = shown && *shown == carried;
    setText(equipLabel, equipped ? "EQUIPPED" : "EQUIP");
}

void WeaponSelectionHandler::showOwned(bool owned) {
    for (auto& o : lockedData) show(o, !owned);
    showUnlocked(owned);
}

void WeaponSelectionHandler::EnableWeaponByID(int id) {
    // Done before the slot check, so an old "not enough coins" message goes away even when the ID
    // is refused.
    if (dialogueNotEnoughCash) dialogueNotEnoughCash->gameObject()->setActive(false);
    if (!validSlot(id, "show")) return;
    auto& store = world().store();
    const auto slot = static_cast<std::size_t>(id);
    // Any value but 0 counts as owned. Showing an owned weapon also equips it, as its in-game ID
    // goes straight to the store.
    if (store.getInt(weaponsTag[slot]) != 0) {
        show(btnBuyInGame, false);
        if (const int* inGame = at(orgWeaponID, id)) {
            store.setInt("EquipedWeaponID", *inGame);
            engine::log().info(std::to_string(store.getInt("EquipedWeaponID")) + " Equiped Weapon ID!");
        }
        showUnlocked(true);
    } else {
        show(btnBuyInGame, true);
        showUnlocked(false);
    }
    for (auto& m : weaponModels) show(m, false);
    // BtnOnBuyClick reads the price back from this text, so it must stay a bare integer with no
    // currency sign or separators.
    if (const int* price = at(weaponsAmountInGame, id)) setText(weaponInGameAmountTM, std::to_string(*price));

    // A quick browse must not leave the previous slot's fills running into this slot's bars.
    for (auto seq : barFills_) stopSequence(seq);
    barFills_.clear();
    // Ties each bar to its number and its stat list, so one loop serves all four and a new stat
    // needs just one more row.
    const struct {
        engine::Ref<engine::Image>& bar;
        engine::Ref<engine::Text>& number;
        const std::vector<float>& stats;
    } bars[] = {{damageBar, damagePercentageText, weaponDamage},
                {powerBar, powerPercentageText, weaponPower},
                {rangeBar, rangePercentageText, weaponRange},
                {gripBar, gripPercentageText, weaponGrip}};
    for (auto& b : bars) {
        // A slot without a stat counts as 0. The number appears at once while the bar climbs to
        // it: 0.75 shows 75, and the cast drops any fraction, so 0.755 also shows 75.
        const float stat = at(b.stats, id) ? *at(b.stats, id) : 0.0f;
        if (b.bar) barFills_.push_back(startSequence(fillBar(b.bar, stat)));
        setText(b.number, std::to_string(static_cast<int>(std::fabs(stat * 100.0f))));
    }
    if (const auto* n = at(weaponsName, id)) setText(weaponName, *n);
    if (const auto* i = at(weaponsInfo, id)) setText(weaponInfo, *i);
    if (auto* m = at(weaponModels, id)) show(*m, true);
    // Must come after the store write above, or the marks and the label would still show the
    // weapon carried before.
    showEquipped(id);

    // Only the ends of the row disable a browse button; any other slot lets both work again, or a list tap
    // from an end would leave one greyed out.
    if (btnNext) btnNext->interactable = id != kLastSlot;
    if (btnBack) btnBack->interactable = id != 0;
    if (auto* d = director()) d->TriggerWeaponSelectionWeaponSFX(id);
}

engine::Sequence WeaponSelectionHandler::fillBar(engine::Ref<engine::Image> bar, float target) {
    // Needs a live bar, which the caller has checked. The fill climbs 0.02 per wait, so a stat of
    // 0.75 takes 38 steps and stops at about 0.76, just past the target.
    bar->setFillAmount(0);
    // The image keeps its fill within 0..1, so a full bar ends the loop even for a stat above 1.
    while (bar && bar->fillAmount() < target && bar->fillAmount() < 1.0f) {
        co_await engine::waitReal(0.005f);
        // The image can be destroyed during the wait, so the reference is tested again before it
        // is used.
        if (!bar) co_return;
        bar->setFillAmount(bar->fillAmount() + 0.02f);
    }
}

void WeaponSelectionHandler::OnBtnNextClick() {
    // The index is not clamped here. Staying in the row relies on EnableWeaponByID turning btnNext
    // off at slot 9.
    ++selectedWeaponID;
    EnableWeaponByID(selectedWeaponID);
    if (selectedWeaponID == kLastSlot) {
        if (btnNext) btnNext->interactable = false;
    } else if (selectedWeaponID > 0) {
        if (btnBack) btnBack->interactable = true;
    }
}

void WeaponSelectionHandler::OnBtnBackClick() {
    // Mirror of OnBtnNextClick: btnBack being off at slot 0 is what keeps the index from going
    // below zero.
    --selectedWeaponID;
    EnableWeaponByID(selectedWeaponID);
    if (selectedWeaponID == 0) {
        if (btnBack) btnBack->interactable = false;
    } else if (selectedWeaponID <= kLastSlot) {
        if (btnNext) btnNext->interactable = true;
    }
}

void WeaponSelectionHandler::BtnOnBuyClick() {
    if (!validSlot(selectedWeaponID, "buy")) return;
    const auto slot = static_cast<std::size_t>(selectedWeaponID);
    int price = 0;
    // The price charged is the one on display, set when the slot was shown. Text that holds no
    // number stops the purchase before anything is stored.
    if (!readInt(weaponInGameAmountTM.get(), price)) {
        engine::log().error("WeaponSelectionHandler: the price text holds no price");
        return;
    }
    auto& store = world().store();
    // Having exactly the price is enough: 500 coins buy a weapon that costs 500.
    if (store.getInt("haveCoins") < price) {
        if (dialogueNotEnoughCash) {
            const std::string* name = at(weaponsName, selectedWeaponID);
            dialogueNotEnoughCash->setText("You Don't Have Enough Coins To Buy " + (name ? *name : std::string()) +
                                           " !");
            dialogueNotEnoughCash->gameObject()->setActive(true);
        }
        return;
    }
    startSequence(deductCoins(price));
    // Ownership has to be stored before UpdatingState, which reads the same key back to choose the
    // view. In the other order the new weapon would still be drawn as locked.
    store.setInt(weaponsTag[slot], 1);
    UpdatingState(weaponsTag[slot]);
    // A bought weapon is equipped right away, and showEquipped then picks the new ID up from the
    // store.
    if (const int* inGame = at(orgWeaponID, selectedWeaponID)) store.setInt("EquipedWeaponID", *inGame);
    showEquipped(selectedWeaponID);
}

engine::Sequence WeaponSelectionHandler::deductCoins(int amount) {
    auto& store = world().store();
    // Takes the whole price from the store before the first wait, so the saved total does not
    // depend on the animation finishing.
    addToSavedCounter(store, "haveCoins", -amount);
    director();
    // The display falls by a tenth of the price at a time: 500 gives steps of 50, ten of them,
    // over about half a second of real time.
    const int step = amount / 10;
    // Below 10 coins the step is 0 and the display would never get there: the store is already right.
    if (step <= 0) co_return;
    for (int counted = 0; counted < amount; counted += step) {
        co_await engine::waitReal(0.05f);
        int shown = 0;
        // Counts down from whatever the text shows now. A missing or unreadable counter is
        // skipped, but the coin sound still plays.
        if (coinsCounter && readInt(coinsCounter.get(), shown)) coinsCounter->setText(std::to_string(shown - step));
        if (auto* d = director()) d->CoinsAdOnSFX();
    }
}

void WeaponSelectionHandler::BtnOnEquipClick() {
    world().store().setInt("EquipWeapon", selectedWeaponInGameID);
    showEquipped(selectedWeaponID);
}

void WeaponSelectionHandler::UpdatingState(const std::string& weaponTag) {
    // Goes by the stored flag, so a caller that changes ownership must write the store first.
    const bool owned = CheckWeaponStatus(weaponTag);
    engine::log().info(owned ? "is Unlocked " : "is locked");
    showOwned(owned);
}

bool WeaponSelectionHandler::CheckWeaponStatus(const std::string& weaponTag) {
    return world().store().getInt(weaponTag) != 0;
}

void WeaponSelectionHandler::CheckWeaponStatusWithID(const std::vector<std::string>& listTag, int weaponID) {
    const std::string* tag = at(listTag, weaponID);
    if (!tag) {
        engine::log().error("WeaponSelectionHandler: no weapon key " + std::to_string(weaponID));
        return;
    }
    const bool owned = CheckWeaponStatus(*tag);
    engine::log().info(owned ? "is Unlocked" : "is locked");
    // Remembers the key of a locked weapon. An owned one leaves the earlier value in place.
    if (!owned) SelectedWeaponTag = *tag;
    showOwned(owned);
}

void WeaponSelectionHandler::off_btn() {
    for (auto& o : lockedData) show(o, false);
}

void WeaponSelectionHandler::WeaponFireTesterClick() {
    const auto* model = at(weaponModels, selectedWeaponID);
    auto* gun = model && *model ? (*model)->getComponent<ShopWeaponModel>() : nullptr;
    // A tap during a shot is dropped before the vibration and the sound, so neither can repeat
    // while the gun is still firing.
    if (!gun || gun->isFiring()) return;
    platform::Services::of(world()).device().vibrate();
    gun->Fire();
    if (auto* d = director()) d->TriggerWeaponSelectionWeaponSFX(selectedWeaponID);
}

void WeaponSelectionHandler::MMSceneTrigger() {
    // The loading screen goes up before the load is requested, so it is already on while the scene
    // loads.
    show(loadingScreen, true);
    asyncLoad = world().scenes().loadAsync("MM");
    if (asyncLoad) startSequence(watchLoad());
}

engine::Sequence WeaponSelectionHandler::watchLoad() {
    // Holds its own share of the load, so the loop keeps watching the same one even if asyncLoad
    // is replaced. A failed load ends it as well as a finished one.
    auto load = asyncLoad;
    while (load && !load->isDone() && !load->failed()) co_await engine::nextFrame();
}

void WeaponSelectionHandler::DisableObjectAnimator() {
    if (auto* intro = gameObject()->getComponent<engine::Animation>()) intro->setEnabled(false);
}

void WeaponSelectionHandler::TriggerBtnAdOnCoin() {
    if (auto* d = director()) d->TriggerCoinAdOnSFX();
}
void WeaponSelectionHandler::TriggerBtnBackSFX() {
    if (auto* d = director()) d->TriggerBackSFX();
}
void WeaponSelectionHandler::TriggerBtnEquipedSFX() {
    if (auto* d = director()) d->TriggerWeaponSwitchSFX();
}

}  // namespace game
