// ProfileScreenHandler.cpp -- choices are saved the moment they are made; the name when the screen closes.
#include "game/meta/ProfileScreenHandler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/MMHandler.h"
#include "game/meta/NameInputField.h"
#include "game/meta/PlayerName.h"

namespace game {

// Reads the save store when the screen opens and writes it back as the player makes choices.
// Opening shows the owned weapons as unlocked, marks the saved avatar and copies the name tag into
// the entry. An avatar tap is stored at once under "playerIconID", while the menu's own icon is
// refreshed later, on confirming or on closing. Closing cleans the typed name, stores it and
// returns to the profile panel, so the next opening does not start on the avatar panel.
void ProfileScreenHandler::reflect(engine::TypeBuilder<ProfileScreenHandler>& t) {
    using P = ProfileScreenHandler;
    t.field("playerNameIF", &P::playerNameIF)
        .field("PlayerNameTag", &P::PlayerNameTag)
        .field("IFLengthCounter", &P::IFLengthCounter)
        .field("profileScreen", &P::profileScreen)
        .field("avatarScreen", &P::avatarScreen)
        .field("playerIcon", &P::playerIcon)
        .field("isSelectedPlayerIcon", &P::isSelectedPlayerIcon)
        .field("mPlayerIcon", &P::mPlayerIcon)
        .field("weaponsTag", &P::weaponsTag)
        .field("weaponsButton", &P::weaponsButton)
        .field("weaponsLock", &P::weaponsLock)
        .field("defaultName", &P::defaultName)
        .op("OnBtnPlayerIconClick", &P::OnBtnPlayerIconClick)
        .op("OnBtnMainPlayerIconClick", &P::OnBtnMainPlayerIconClick)
        .op("OnBtnPlayerIconSureClick", &P::OnBtnPlayerIconSureClick)
        .op("UpdateTextLength", &P::UpdateTextLength);
}
FPS_REGISTER(ProfileScreenHandler)

namespace {

void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

// A set reference can still point to a destroyed menu, so both are tested. Callers get null in
// either case and skip the refresh.
MMHandler* menu() {
    return MMHandler::instance && !MMHandler::instance->isDestroyed() ? MMHandler::instance.get() : nullptr;
}

}  // namespace

void ProfileScreenHandler::onEnable() {
    auto& store = world().store();
    for (std::size_t i = 0; i < weaponsTag.size(); ++i) {
        // A stored 0 leaves the weapon's button and lock as they are; another value turns the
        // button off and hides the lock. The three lists run in parallel by index, and the two
        // shorter ones are checked because their lengths may differ.
        if (store.getInt(weaponsTag[i]) == 0) continue;
        if (i < weaponsButton.size() && weaponsButton[i]) weaponsButton[i]->interactable = false;
        if (i < weaponsLock.size()) show(weaponsLock[i], false);
    }
    // Replays the saved pick through the tap handler, so marks and picture are set in one place.
    OnBtnPlayerIconClick(store.getInt("playerIconID"));
    if (playerNameIF && PlayerNameTag) playerNameIF->setText(PlayerNameTag->text());
}

void ProfileScreenHandler::onDisable() {
    auto& store = world().store();
    // The entry only holds allowed characters; trimming and the fallback make it a name.
    const std::string typed = playerNameIF ? playerNameIF->text() : store.getString("PlayerName");
    const std::string saved = store.getString("PlayerName");
    // The fallbacks nest: a typed name with nothing usable gives way to the saved one, and that to
    // defaultName. With blanks typed and "Nova" saved the result is "Nova"; with nothing saved
    // either it is "Soldier".
    const std::string name = PlayerName::sanitize(typed, PlayerName::sanitize(saved, defaultName));
    if (PlayerNameTag) PlayerNameTag->setText(name);
    if (playerNameIF) playerNameIF->setText(name);
    show(avatarScreen, false);
    show(profileScreen, true);
    store.setString("PlayerName", name);
    // Comes after the name is stored, so the menu is refreshed with the save already up to date.
    if (auto* m = menu()) m->SetPlayerMIcon();
}

void ProfileScreenHandler::OnBtnPlayerIconClick(int iconID) {
    for (auto& mark : isSelectedPlayerIcon) show(mark, false);
    world().store().setInt("playerIconID", iconID);
    // The size is cast to int so that a negative id compares as negative. With 6 pictures, ids 0
    // to 5 pass; for 6 or -1 no mark is shown and the picture stays.
    if (iconID < 0 || iconID >= static_cast<int>(playerIcon.size())) {
        engine::log().error("ProfileScreenHandler: no avatar picture " + std::to_string(iconID));
        return;
    }
    const auto i = static_cast<std::size_t>(iconID);
    if (i < isSelectedPlayerIcon.size()) show(isSelectedPlayerIcon[i], true);
    if (mPlayerIcon) mPlayerIcon->picture = playerIcon[i];
}

void ProfileScreenHandler::OnBtnMainPlayerIconClick() {
    show(avatarScreen, true);
    show(profileScreen, false);
}

void ProfileScreenHandler::OnBtnPlayerIconSureClick() {
    show(avatarScreen, false);
    show(profileScreen, true);
    if (auto* m = menu()) m->SetPlayerMIcon();
}

void ProfileScreenHandler::UpdateTextLength() {
    if (!playerNameIF || !IFLengthCounter) return;
    // An emptied entry shows 0 too: keeping the last count (CLEAR after 11 letters left "11/16") misled.
    const int n = playerNameIF->length();
    IFLengthCounter->setText(std::to_string(n) + "/" + std::to_string(playerNameIF->characterLimit));
}

}  // namespace game
