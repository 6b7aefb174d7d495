// weaponselector.cpp -- the player's weapon slots, timed switching, the reserve-ammunition table and the wheel.
#include "game/player/weaponselector.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/meta/SavedState.h"
#include "game/player/playercontroller.h"
#include "platform/input/InputLayer.h"

namespace game {

// Keeps the player's selected weapon, the reserve ammunition per slot and the weapon wheel. awake
// settles on a usable slot and turns the weapon objects off, start draws that slot and builds the
// wheel, and update then runs the texts, the wheel input and the hiding on a ladder each frame.
// Weapons are shown and put away by timed sequences that send a message and toggle the object
// around a wait. On the wheel, currentrow and currentweapon name a row and a position in it, and
// refreshWheel turns the pair into the slot id weaponIndex that the sequences take.
void weaponselector::reflect(engine::TypeBuilder<weaponselector>& t) {
    using S = weaponselector;
    t.field("Weapons", &S::Weapons)
        .field("HaveWeapons", &S::HaveWeapons)
        .field("WeaponsAmmo", &S::WeaponsAmmo)
        .field("grenade", &S::grenade)
        .field("lastGrenade", &S::lastGrenade)
        .field("selectInterval", &S::selectInterval)
        .field("nextselect", &S::nextselect)
        .field("previousWeapon", &S::previousWeapon)
        .field("switchsound", &S::switchsound)
        .field("myaudioSource", &S::myaudioSource)
        .field("canswitch", &S::canswitch)
        .field("hideweapons", &S::hideweapons)
        .field("oldhideweapons", &S::oldhideweapons)
        .field("ammotext", &S::ammotext)
        .field("grenadetext", &S::grenadetext)
        .field("currentammo", &S::currentammo)
        .field("AIM", &S::AIM)
        .field("oldAmmo", &S::oldAmmo)
        .field("oldTotalAmmo", &S::oldTotalAmmo)
        .field("mycanvas", &S::mycanvas)
        .field("inventoryOn", &S::inventoryOn)
        .field("uiswitchsound", &S::uiswitchsound)
        .field("uiswitchsound2", &S::uiswitchsound2)
        .field("myaudio", &S::myaudio)
        .field("selectColor", &S::selectColor)
        .field("deselectColor", &S::deselectColor)
        .field("selectedrowColor", &S::selectedrowColor)
        .field("selectedposition", &S::selectedposition)
        .field("vertical1", &S::vertical1)
        .field("vertical2", &S::vertical2)
        .field("horizontal1", &S::horizontal1)
        .field("horizontal2", &S::horizontal2)
        .field("weaponsprites", &S::weaponsprites)
        .field("weaponspriteprefab", &S::weaponspriteprefab)
        .field("currentweapon", &S::currentweapon)
        .field("currentrow", &S::currentrow)
        .field("vUI1", &S::vUI1)
        .field("vUI2", &S::vUI2)
        .field("hUI1", &S::hUI1)
        .field("hUI2", &S::hUI2)
        .field("sUI", &S::sUI)
        .field("hUI1number", &S::hUI1number)
        .field("hUI2number", &S::hUI2number)
        .field("vUI1number", &S::vUI1number)
        .field("vUI2number", &S::vUI2number)
        .field("weaponIndex", &S::weaponIndex)
        .field("oldinventoryOn", &S::oldinventoryOn)
        .field("categorieslist", &S::categorieslist)
        .field("playercontrol", &S::playercontrol)
        .field("equipWeapon", &S::equipWeapon)
        .field("isOnce", &S::isOnce)
        .op("SwitchWeaponWithIndex", &S::SwitchWeaponWithIndex)
        .op("UpdateCurrentWeaponAmmo", &S::UpdateCurrentWeaponAmmo)
        .op("InitCurrentWeaponAmmo", &S::InitCurrentWeaponAmmo)
        .op("PickAmmo", &S::PickAmmo)
        .op("showAIM", &S::showAIM)
        .op("playSwithSound", &S::playSwithSound)
        .op("selectWeapon", &S::selectWeapon)
        .op("hidecurrentWeapon", &S::hidecurrentWeapon)
        .op("unhidecurrentWeapon", &S::unhidecurrentWeapon);
}
FPS_REGISTER(weaponselector)

const std::vector<std::vector<int>>& weaponselector::categorySlots() {
    // The outer index is the wheel row and the inner order is the order of stepping, so row 3,
    // position 6 is slot 32. The number of rows must equal kCategoryCount, because rows are
    // wrapped with that constant before they index this table.
    static const std::vector<std::vector<int>> slots{
        {0, 1, 2, 3},
        {4, 5, 6, 7, 8},
        {9, 10, 11, 12},
        {13, 14, 15, 16, 17, 18, 32},
        {19, 20, 21, 22},
        {23, 24, 25, 26, 27, 28, 29},
        {30, 31},
    };
    return slots;
}

namespace {

// In C++ the remainder of a negative number is zero or negative, hence the added n and the second
// remainder: wrap(-1, 7) goes -1, 6, 6, and wrap(7, 7) gives 0. An n of zero returns 0 instead of
// dividing by it.
int wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

}  // namespace

void weaponselector::awake() {
    playercontrol = getComponent<playercontroller>();
    // Only the selected slot may run: a weapon that starts adds its reserve to the table.
    for (auto& w : Weapons)
        if (w) w->setActive(false);
    grenade = 10;
    currentweapon = world().store().getInt("EquipedWeaponID");
    // A slot counts as a weapon only if it is in range and its reference is set. The range tests
    // come first because the last test indexes the vector.
    const auto isWeapon = [this](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < Weapons.size() && Weapons[static_cast<std::size_t>(index)];
    };
    if (!isWeapon(currentweapon) && !Weapons.empty()) {
        // A damaged or edited store must not send the player in unarmed: the level could not be won.
        int fallback = kFirstRunWeapon;
        // Slot 0 stands in when the first-run slot is itself out of range or empty.
        if (!isWeapon(fallback)) fallback = 0;
        engine::log().warning("saved EquipedWeaponID " + std::to_string(currentweapon) + " is not one of the " +
                              std::to_string(Weapons.size()) + " weapons; carrying weapon " + std::to_string(fallback));
        currentweapon = fallback;
        // Only the first-run weapon is written back. A fallback to slot 0 holds for this level
        // alone, and the store keeps its old value.
        if (fallback == kFirstRunWeapon) world().store().setInt("EquipedWeaponID", fallback);
    }
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), true);
    // Filled only when empty, because InitCurrentWeaponAmmo can create the table first and add a
    // reserve that must survive.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::start() {
    selectWeapon(currentweapon);
    // The ladder and the wheel put away the weapon of weaponIndex, so it must name the one on show.
    weaponIndex = currentweapon;
    // Starting values without wrapping; refreshWheel works them out again, within their ranges,
    // while the wheel is open.
    hUI1number = 1;
    hUI2number = 2;
    vUI1number = currentweapon + 1;
    vUI2number = currentweapon + 2;
    currentrow = 0;
    inventoryOn = false;
    oldinventoryOn = false;
    categorieslist.clear();
    // Builds one picture list per row, parallel to categorySlots. A slot without a picture gets an
    // empty string instead of being left out, so that one position indexes both tables in
    // refreshWheel.
    for (const auto& cat : categorySlots()) {
        std::vector<std::string> pictures;
        for (int slot : cat)
            pictures.push_back(slot < static_cast<int>(weaponsprites.size()) ? weaponsprites[static_cast<std::size_t>(slot)]
                                                                            : std::string());
        categorieslist.push_back(std::move(pictures));
    }
    // Must follow the loop above, since the wheel takes its first pictures from categorieslist.
    buildWheel();
}

void weaponselector::onEnable() { showAIM(true); }

engine::GameObject* weaponselector::weaponOf(int slot, const char* what) const {
    if (slot < 0 || slot >= static_cast<int>(Weapons.size())) {
        if (!what) return nullptr;
        engine::log().error("weaponselector: " + std::string(what) + " of slot " + std::to_string(slot) +
                            " outside the " + std::to_string(Weapons.size()) + " weapon slots");
        return nullptr;
    }
    // A slot in range may still hold an empty reference. That gives null with no error line, so
    // callers test the result in either case.
    return Weapons[static_cast<std::size_t>(slot)].get();
}

// ---- timed steps --------------------------------------------------------------------------------------------

void weaponselector::selectWeapon(int index) { startSequence(selectWeaponSteps(index)); }
void weaponselector::hidecurrentWeapon(int index) { startSequence(hideSteps(index, false)); }
void weaponselector::unhidecurrentWeapon(int index) { startSequence(unhideSteps(index, false)); }

// The old weapon gets doRetract at once, while its object is still active, and the objects are
// toggled only after the wait. The old slot is looked up again after the wait, so a change of
// previousWeapon in between takes effect.
engine::Sequence weaponselector::selectWeaponSteps(int index) {
    if (engine::GameObject* old = weaponOf(previousWeapon, "retract")) {
        old->sendMessage("doRetract", {}, engine::MessageScope::Broadcast, false);
    }
    co_await engine::wait(kSelectDelay);
    // The old object goes off before the new one comes on. If index equals previousWeapon, the
    // other order would leave the chosen weapon switched off.
    if (engine::GameObject* old = weaponOf(previousWeapon, nullptr)) old->setActive(false);
    if (engine::GameObject* next = weaponOf(index, "select")) {
        next->setActive(true);
        next->sendMessage("doNormal", {}, engine::MessageScope::Broadcast, false);
    }
}

// Sends the retract message first and switches the object off 0.15 seconds later. This is shorter
// than the 0.5 seconds of selectWeaponSteps, so in a switch the old weapon is gone before the new
// one is drawn.
engine::Sequence weaponselector::hideSteps(int index, bool ladder) {
    if (engine::GameObject* w = weaponOf(index, "hide")) {
        w->sendMessage("doRetract", {}, engine::MessageScope::Broadcast, false);
    }
    co_await engine::wait(kHideDelay);
    if (engine::GameObject* w = weaponOf(index, nullptr)) w->setActive(false);
    // Only ladder steps were counted by update, so the others must leave before the decrement
    // below. Otherwise the count could reach zero while a ladder step is still waiting.
    if (!ladder) {
        oldhideweapons = hideweapons;
        co_return;
    }
    // What was applied, not what is asked now: a ladder left within the delay still gets its weapon back.
    oldhideweapons = true;
    if (hideStepsRunning_ > 0) --hideStepsRunning_;
}

// Waits as long as hideSteps does, so ladder steps land in the order they were started and the
// latest request decides what is on show.
engine::Sequence weaponselector::unhideSteps(int index, bool ladder) {
    co_await engine::wait(kHideDelay);
    if (engine::GameObject* w = weaponOf(index, "show")) {
        w->setActive(true);
        w->sendMessage("doNormal", {}, engine::MessageScope::Broadcast, false);
    }
    if (!ladder) {
        oldhideweapons = hideweapons;
        co_return;
    }
    oldhideweapons = false;
    if (hideStepsRunning_ > 0) --hideStepsRunning_;
}

// ---- operations -----------------------------------------------------------------------------------------------

void weaponselector::SwitchWeaponWithIndex(int weaponID) {
    // kNoWeapon is 1000, so the first request for a real slot passes this test, even for the
    // weapon already on show. That weapon is then hidden after 0.15 seconds and drawn again at
    // 0.5.
    if (weaponID == equipWeapon) return;
    selectWeapon(weaponID);
    // Until the first switch the weapon on show is the one the level started with.
    const int shown = isOnce ? equipWeapon : currentweapon;
    isOnce = true;
    hidecurrentWeapon(shown);
    equipWeapon = weaponID;
    weaponIndex = weaponID;
}

// Replaces the reserve of the selected slot, while InitCurrentWeaponAmmo adds to it. With 30 in
// the table, 12 passed here leaves 12, and 12 passed there leaves 42.
void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    if (currentweapon < 0 || currentweapon >= static_cast<int>(WeaponsAmmo.size())) {
        engine::log().error("weaponselector: no ammunition entry for slot " + std::to_string(currentweapon));
        return;
    }
    WeaponsAmmo[static_cast<std::size_t>(currentweapon)] = amountAmmo;
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    // Creates the table if a weapon reports before awake has done so; without it the bounds test
    // below would drop the amount.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (currentweapon < 0 || currentweapon >= static_cast<int>(WeaponsAmmo.size())) {
        engine::log().error("weaponselector: no ammunition entry for slot " + std::to_string(currentweapon));
        return;
    }
    WeaponsAmmo[static_cast<std::size_t>(currentweapon)] += amountAmmo;
}

// Adds to the reserve of any slot in the table, but tells a weapon only when its slot is the
// selected one. Other slots simply keep the larger number.
void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(WeaponsAmmo.size())) {
        engine::log().error("weaponselector: no ammunition entry for slot " + std::to_string(weaponNumber));
        return;
    }
    int& entry = WeaponsAmmo[static_cast<std::size_t>(weaponNumber)];
    entry += amountAmmo;
    if (weaponNumber != currentweapon) return;
    if (engine::GameObject* w = weaponOf(weaponNumber, "pickAmmo")) {
        // Sends the new total, not the amount picked up: a reserve of 20 plus 15 sends 35.
        w->sendMessage("pickAmmo", entry, engine::MessageScope::Broadcast, false);
    }
}

void weaponselector::showAIM(bool show) {
    if (AIM) AIM->setActive(show);
}

void weaponselector::playSwithSound() {
    if (myaudioSource && switchsound) myaudioSource->playOneShot(switchsound, 1.0f);
}

// ---- wheel ------------------------------------------------------------------------------------------------------

void weaponselector::buildWheel() {
    engine::GameObject* canvas = mycanvas ? mycanvas->gameObject() : nullptr;
    // Makes one wheel picture under the canvas, from the prefab if there is one and from a bare
    // object otherwise. Missing parts are added, so either way the result has a rectangle to place
    // and an image to tint.
    auto make = [&](const char* name, const engine::Vec2& at, const engine::Color& tint) -> engine::GameObject* {
        engine::GameObject* o = weaponspriteprefab ? world().instantiate(*weaponspriteprefab, canvas)
                                                   : world().createObject(name, canvas);
        o->setName(name);
        auto* rect = o->getComponent<engine::UiRect>();
        if (!rect) rect = o->addComponent<engine::UiRect>();
        rect->anchoredPosition = at;
        auto* image = o->getComponent<engine::Image>();
        if (!image) image = o->addComponent<engine::Image>();
        image->color = tint;
        return o;
    };
    vUI1 = make("vUI1", vertical1, selectedrowColor);
    vUI2 = make("vUI2", vertical2, selectedrowColor);
    hUI1 = make("hUI1", horizontal1, deselectColor);
    hUI2 = make("hUI2", horizontal2, deselectColor);
    sUI = make("sUI", selectedposition, selectColor);
    wheelBuilt_ = true;
    // Sets the picture at a position of a row. The position wraps, so a row shorter than the
    // position asked for still gives one of its own pictures.
    auto picture = [&](engine::GameObject* o, int row, int index) {
        if (!o) return;
        const auto& cat = categorieslist[static_cast<std::size_t>(row)];
        if (auto* image = o->getComponent<engine::Image>())
            image->picture = cat.empty() ? std::string() : cat[static_cast<std::size_t>(wrap(index, static_cast<int>(cat.size())))];
    };
    // First view: row 0 with position 0 in the centre and 1 and 2 as neighbours, and the first
    // weapons of rows 1 and 2 beside it. refreshWheel replaces these pictures once the wheel
    // opens.
    picture(vUI1.get(), 0, 1);
    picture(vUI2.get(), 0, 2);
    picture(hUI1.get(), 1, 0);
    picture(hUI2.get(), 2, 0);
    picture(sUI.get(), 0, 0);
    setWheelShown(false);
}

// Called every frame by update whether the wheel is open or not, so it touches an object only when
// its active state has to change.
void weaponselector::setWheelShown(bool shown) {
    const auto& slots = categorySlots()[static_cast<std::size_t>(wrap(currentrow, kCategoryCount))];
    // A category of one or two weapons has no second neighbour to show.
    const bool secondNeighbour = slots.size() >= 3;
    for (auto* o : {vUI1.get(), vUI2.get(), hUI1.get(), hUI2.get(), sUI.get()}) {
        // In the two-weapon row {30, 31} with position 0 selected, the second neighbour wraps to
        // (0 + 2) % 2 = 0, which would repeat the centre picture.
        const bool want = shown && (o != vUI2.get() || secondNeighbour);
        if (o && o->activeSelf() != want) o->setActive(want);
    }
}

void weaponselector::refreshWheel() {
    // Before start has filled the picture lists, the row look-ups below would be out of range.
    if (categorieslist.size() != static_cast<std::size_t>(kCategoryCount)) return;
    currentrow = wrap(currentrow, kCategoryCount);
    const auto& slots = categorySlots()[static_cast<std::size_t>(currentrow)];
    const auto& pictures = categorieslist[static_cast<std::size_t>(currentrow)];
    const int n = static_cast<int>(slots.size());
    // The highlighted weapon is kept as entered; only its reading wraps into the category.
    const int at = wrap(currentweapon, n);
    // For row 3 and position 6 of its 7 weapons, the next rows are 4 and 5, the vertical
    // neighbours wrap to positions 0 and 1, and weaponIndex below becomes slot 32.
    hUI1number = wrap(currentrow + 1, kCategoryCount);
    hUI2number = wrap(currentrow + 2, kCategoryCount);
    vUI1number = wrap(at + 1, n);
    vUI2number = wrap(at + 2, n);
    auto show = [](engine::GameObject* o, const std::string& pic) {
        if (!o) return;
        if (auto* image = o->getComponent<engine::Image>()) image->picture = pic;
    };
    show(sUI.get(), pictures[static_cast<std::size_t>(at)]);
    show(vUI1.get(), pictures[static_cast<std::size_t>(vUI1number)]);
    show(vUI2.get(), pictures[static_cast<std::size_t>(vUI2number)]);
    // front() needs a non-empty list. This holds as long as no row of categorySlots is empty, so
    // keep at least one slot in each.
    show(hUI1.get(), categorieslist[static_cast<std::size_t>(hUI1number)].front());
    show(hUI2.get(), categorieslist[static_cast<std::size_t>(hUI2number)].front());
    // The slot id that update passes to the hide and draw steps. It is set anew on each open
    // frame, so closing the wheel draws the weapon last highlighted.
    weaponIndex = slots[static_cast<std::size_t>(at)];
}

void weaponselector::refreshAmmoText() {
    if (currentweapon < 0 || currentweapon >= static_cast<int>(WeaponsAmmo.size())) return;
    const int total = WeaponsAmmo[static_cast<std::size_t>(currentweapon)];
    // The text is rebuilt only when one of the two numbers has changed. Both remembered values
    // start at -1, so a clip of 10 writes the text on the first pass.
    if (currentammo == oldAmmo && total == oldTotalAmmo) return;
    oldAmmo = currentammo;
    oldTotalAmmo = total;
    if (!ammotext) return;
    // -1 marks a slot without ammunition (a knife, the bomb): no text at all.
    ammotext->setText(total == -1 ? std::string() : std::to_string(currentammo) + " / " + std::to_string(total));
}

void weaponselector::update() {
    engine::World& w = world();
    platform::InputLayer& input = platform::InputLayer::of(w);
    const double now = w.clock().time();

    refreshAmmoText();
    if (grenadetext) grenadetext->setText(std::to_string(grenade));

    // The wheel cannot be opened or closed by its button while climbing. A missing player
    // controller counts as not climbing.
    const bool onLadder = playercontrol && playercontrol->climbladder;
    if (input.device().getButtonDown("Inventory") && canswitch && !onLadder) {
        inventoryOn = !inventoryOn;
        if (myaudio && switchsound) myaudio->playOneShot(switchsound);
    }

    // Acts once per change of inventoryOn, however it came about. Closing with Fire1 further down
    // changes the flag after this test, so the chosen weapon is drawn from the next frame on.
    if (inventoryOn != oldinventoryOn) {
        oldinventoryOn = inventoryOn;
        if (inventoryOn) {
            hidecurrentWeapon(weaponIndex);
        } else {
            selectWeapon(weaponIndex);
            // The wheel's choice is now the weapon on show, for the next switch to put away.
            equipWeapon = weaponIndex;
            isOnce = true;
        }
    }

    if (inventoryOn) {
        if (playercontrol) playercontrol->respondstoInput = false;
        if (now > nextselect && canswitch && !hideweapons) {
            const float hAxis = input.device().getAxis("Horizontal");
            const float vAxis = input.device().getAxis("Vertical");
            bool moved = false;
            // Horizontal input wins when both axes are pressed. A row change goes back to position
            // 0, since the old position may not exist in the new row.
            if (hAxis != 0) {
                // A negative axis goes to the next row and a positive one to the row before: from
                // row 0, positive input gives wrap(-1, 7) = 6.
                currentrow = wrap(currentrow + (hAxis < 0 ? 1 : -1), kCategoryCount);
                currentweapon = 0;
                if (myaudio && uiswitchsound) myaudio->playOneShot(uiswitchsound);
                moved = true;
            } else if (vAxis != 0) {
                const int n = static_cast<int>(categorySlots()[static_cast<std::size_t>(wrap(currentrow, kCategoryCount))].size());
                // currentweapon can lie beyond the row, as it starts out as the stored slot, so it
                // is wrapped before the step too. With 9 in a row of 4 the position is 1, and a
                // downward step makes it 2.
                currentweapon = wrap(wrap(currentweapon, n) + (vAxis > 0 ? -1 : 1), n);
                if (myaudio && uiswitchsound2) myaudio->playOneShot(uiswitchsound2);
                moved = true;
            }
            // Holding an axis moves one step per interval instead of one per frame. With the
            // default of 2, a move at time 10 blocks the next until the clock has passed 12.
            if (moved) nextselect = static_cast<float>(now) + selectInterval;
        }
        // Runs after the input and before Fire1, so this frame's move is already in weaponIndex
        // when the wheel closes. It also brings currentrow into range before setWheelShown reads
        // it.
        refreshWheel();
        setWheelShown(true);
        if (input.getButtonDown("Fire1")) {
            playSwithSound();
            inventoryOn = false;
        }
    } else {
        setWheelShown(false);
        // Written on each frame with the wheel closed, so a value set elsewhere lasts only until
        // the next update.
        if (playercontrol) playercontrol->respondstoInput = true;
    }

    // Each change starts one step, measured against what the steps under way will leave behind, so a held
    // value does not start a new step every frame until the first one lands.
    const bool willBeHidden = hideStepsRunning_ > 0 ? pendingHide_ : oldhideweapons;
    // If hideweapons turns true and then false 0.05 seconds later, two steps are counted. The hide
    // lands at 0.15 and leaves oldhideweapons true, but pendingHide_ is already false, so no third
    // step starts. The show lands at 0.20 and brings the count back to zero.
    if (hideweapons != willBeHidden) {
        pendingHide_ = hideweapons;
        ++hideStepsRunning_;
        startSequence(hideweapons ? hideSteps(weaponIndex, true) : unhideSteps(weaponIndex, true));
    }
}

}  // namespace game
