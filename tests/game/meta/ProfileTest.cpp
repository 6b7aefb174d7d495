// ProfileTest.cpp -- the profile screen of the shipped menu: name entry and its cleaning, avatar, country,
// weapon showcase; and the menu character's random face.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/meta/FaceDeciderMMPlayer.h"
#include "game/meta/GameplayStatistic.h"
#include "game/meta/MMHandler.h"
#include "game/meta/NameInputField.h"
#include "game/meta/PlayerName.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kProfile = "Canvas/Screens/Screen5/";
const std::string kPage = kProfile + "ProfilePage/";

// ---- the cleaning rule -------------------------------------------------------------------------------------

struct NameCase {
    // Printed on failure to tell the rows apart.
    const char* what;
    // Raw UTF-8 bytes. Some literals are split in two because a hex escape swallows the hex digits
    // after it: "\x80" followed directly by "ce" would be read as one number.
    std::string typed;
    // What the rule must leave, with "Fallback" standing for a name that has nothing usable in it.
    std::string saved;
};

// Each table row runs as a test of its own, so one broken rule does not hide the others.
class PlayerNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, CleansTypedNames) {
    EXPECT_EQ(game::PlayerName::sanitize(GetParam().typed, "Fallback"), GetParam().saved) << GetParam().what;
}

// Forbidden characters go first, then the cut to 16, then the outer spaces. "Robert'); DROP TABLE
// kv;--" loses its signs and only then is cut to "Robert DROP TABL"; cutting first would leave
// "Robert DROP T". In "abcdefghijklmno pq" the 16th character is the space, so it is trimmed after
// the cut and 15 letters stay. The limit counts characters: 18 Cyrillic letters become 16, which
// is 32 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerNameTest,
    ::testing::Values(
        NameCase{"empty", "", "Fallback"}, NameCase{"spaces only", "     ", "Fallback"},
        NameCase{"surrounding spaces", "  Ace  ", "Ace"}, NameCase{"inner spaces stay", "Big  Al", "Big  Al"},
        NameCase{"too long", "abcdefghijklmnopqrst", "abcdefghijklmnop"},
        NameCase{"cut at a space", "abcdefghijklmno pq", "abcdefghijklmno"},
        NameCase{"controls", "Al\tice\n\x01\x7f", "Alice"},
        NameCase{"emoji", "Ali\xF0\x9F\x98\x80" "ce", "Alice"},
        NameCase{"emoji only", "\xF0\x9F\x98\x80\xF0\x9F\x94\xA5", "Fallback"},
        NameCase{"bidirectional override", "\xE2\x80\xAE" "evil", "evil"},
        NameCase{"zero-width space", "a\xE2\x80\x8B" "b", "ab"},
        NameCase{"Cyrillic", "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA", "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA"},
        NameCase{"Chinese", "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99", "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99"},
        NameCase{"Arabic", "\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85", "\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85"},
        NameCase{"accents", "Zo\xC3\xAB", "Zo\xC3\xAB"},
        NameCase{"limit counts characters, not bytes",
                 "\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6"
                 "\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6",
                 "\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6"
                 "\xD0\xB6\xD0\xB6\xD0\xB6\xD0\xB6"},
        NameCase{"broken UTF-8", "\xFF\xFE" "Bob\xC3", "Bob"},
        NameCase{"overlong encoding of a slash", "a\xC0\xAF" "b", "ab"},
        NameCase{"allowed signs", "x_y-z.9", "x_y-z.9"},
        NameCase{"SQL punctuation is not a name", "Robert'); DROP TABLE kv;--", "Robert DROP TABL"},
        NameCase{"SQL-looking but allowed", "DROP TABLE kv--", "DROP TABLE kv--"},
        NameCase{"bidirectional isolates", "\xE2\x81\xA6" "Vi" "\xE2\x81\xA9" "per" "\xE2\x81\xA8", "Viper"},
        NameCase{"bell", "\aBe\all", "Bell"},
        NameCase{"invisible Hangul fillers only", "\xE3\x85\xA4\xE1\x85\x9F\xE1\x85\xA0", "Fallback"},
        NameCase{"combining mark with no letter before it", "\xCC\x81" "Ana", "Ana"},
        NameCase{"combining mark after a space", "Ana \xCC\x81" "Bo", "Ana Bo"},
        NameCase{"combining mark on its letter", "Jose\xCC\x81", "Jose\xCC\x81"},
        NameCase{"unassigned Greek code point", "\xCD\xB8" "Kappa", "Kappa"},
        NameCase{"unassigned Bengali code point", "A\xE0\xA6\x84" "B", "AB"}));

// A name a damaged or edited store holds is cleaned by the same rule before the menu shows it.
TEST(PlayerNameFromStore, TheMenuShowsTheSavedNameCleaned) {
    // Builds its own world, since the name has to be damaged after the seeding and before the menu
    // first opens.
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
    world.createObject("Seed")->addComponent<game::GameplayStatistic>();
    world.step(kFrame);
    // Replaces the seeded name. The direction override, the bell and the isolate sign all have to
    // go, which leaves "Ace" and "7" joined.
    world.store().setString("PlayerName", "\xE2\x80\xAE" "Ace\a" "\xE2\x81\xA6" "7");
    ASSERT_TRUE(world.scenes().loadNow("MM"));
    world.step(kFrame);
    auto* tag = world.findPath("Canvas/TopBar/Name");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->getComponent<engine::Text>()->text(), "Ace7");
}

// ---- the profile screen in the shipped menu ------------------------------------------------------------------

class ProfileTest : public ::testing::Test {
protected:
    // Works on the shipped menu and opens it at once, so the tests of this fixture begin on the
    // home screen with a seeded store.
    void SetUp() override {
        world.setContentDir(FPS_CONTENT_DIR);
        platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        world.createObject("Seed")->addComponent<game::GameplayStatistic>();
        world.step(kFrame);
        openMenu();
    }
    // Loading the scene again on the same store stands for a later visit: what shows afterwards
    // must have been saved.
    void openMenu() {
        ASSERT_TRUE(world.scenes().loadNow("MM"));
        world.step(kFrame);
        ASSERT_TRUE(game::MMHandler::instance);
    }
    engine::GameObject* at(const std::string& path) {
        auto* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // False covers a missing object, a missing button and a refused click; only the missing object
    // is also recorded by at().
    bool click(const std::string& path) {
        auto* o = at(path);
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->click();
    }
    std::string text(const std::string& path) { return at(path)->getComponent<engine::Text>()->text(); }
    std::string picture(const std::string& path) { return at(path)->getComponent<engine::Image>()->picture; }
    // Goes through the top bar button as a player would, so the screen's own opening steps run.
    void openProfile() {
        ASSERT_TRUE(click("Canvas/TopBar/Profile"));
        ASSERT_TRUE(game::MMHandler::instance->isScreenShown(5));
    }
    // Closing is what saves the typed name, so tests look at the stored name after this call and
    // not before.
    void closeProfile() { ASSERT_TRUE(click(kProfile + "Home")); }
    // Looked up on each call instead of being kept, because openMenu() reloads the scene that
    // holds the entry.
    game::NameInputField& entry() { return *at(kPage + "NameEntry")->getComponent<game::NameInputField>(); }
    // Takes the object's name under Keys: characters have the prefix Key_, while Shift, Space and
    // Delete do not.
    void press(const std::string& keyName) { ASSERT_TRUE(click(kPage + "Keys/" + keyName)) << keyName; }
    engine::SaveStore& store() { return world.store(); }

    engine::World world;
};

// The avatar, flag and coins must match the seeded values the menu itself shows, here picture 3,
// flag 24 and 1000 coins.
TEST_F(ProfileTest, OpensWithTheSavedNameAvatarAndOwnedWeapons) {
    const std::string name = store().getString("PlayerName");
    openProfile();
    EXPECT_EQ(entry().text(), name);
    EXPECT_EQ(picture(kPage + "Avatar"), "avatars/avatar_3");
    EXPECT_FALSE(at(kProfile + "AvatarPage")->activeSelf()) << "the avatar page stays closed";
    EXPECT_EQ(picture(kPage + "Flag"), "flags/flag_24");
    EXPECT_EQ(text(kPage + "Coins"), "1000");
    // Pistol and carbine are owned on a fresh store; the rest keep their lock.
    for (int i = 0; i < 10; ++i) {
        // An owned weapon's tile cannot be clicked and has no lock; the other eight are the
        // reverse, so both checks use the same negated value.
        const bool owned = i < 2;
        auto* tile = at(kPage + "Weapons/W" + std::to_string(i));
        EXPECT_EQ(tile->getComponent<engine::Button>()->interactable, !owned) << i;
        EXPECT_EQ(at(kPage + "Weapons/W" + std::to_string(i) + "/Lock")->activeSelf(), !owned) << i;
    }
}

// The first letter becomes a capital by itself, but the X after the space needs Shift. The result
// has 8 characters, space and dash included, hence 8/16.
TEST_F(ProfileTest, TypedNameIsSavedWhenTheScreenClosesAndShownOnTheMenu) {
    openProfile();
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    for (const char* k : {"Key_n", "Key_o", "Key_v", "Key_a", "Space", "Shift", "Key_x", "Key_dash", "Key_7"})
        press(k);
    EXPECT_EQ(entry().text(), "Nova X-7");
    EXPECT_EQ(text(kPage + "Counter"), "8/16");
    closeProfile();
    EXPECT_EQ(store().getString("PlayerName"), "Nova X-7");
    // The menu's own label must follow on closing, without a reload.
    EXPECT_EQ(text("Canvas/TopBar/Name"), "Nova X-7");
    EXPECT_TRUE(game::MMHandler::instance->isScreenShown(0));
    openMenu();
    EXPECT_EQ(text("Canvas/TopBar/Name"), "Nova X-7") << "kept across visits";
}

// The counter has to be redrawn on erasing as well as on typing, including the last step to 0,
// where the placeholder returns.
TEST_F(ProfileTest, CounterFollowsTypingDownToAnEmptyEntry) {
    openProfile();
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    press("Key_a");
    press("Key_b");
    press("Key_c");
    EXPECT_EQ(text(kPage + "Counter"), "3/16");
    press("Delete");
    press("Delete");
    EXPECT_EQ(text(kPage + "Counter"), "1/16");
    press("Delete");
    EXPECT_EQ(text(kPage + "Counter"), "0/16");
    EXPECT_TRUE(at(kPage + "NameEntry/Placeholder")->activeSelf());
    // Eleven letters give a count of two digits, so a label that is not rewritten on clearing
    // would be plain to see.
    for (const char* k : {"Key_a", "Key_b", "Key_c", "Key_d", "Key_e", "Key_f", "Key_g", "Key_h", "Key_i", "Key_j", "Key_k"})
        press(k);
    EXPECT_EQ(text(kPage + "Counter"), "11/16");
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    EXPECT_EQ(text(kPage + "Counter"), "0/16") << "CLEAR leaves no stale count";
}

// The automatic capital depends on the entry being empty, not on the previous character: after "7"
// the k stays small. Shift works for one key only, so the second o is small again and "7kOo"
// results.
TEST_F(ProfileTest, KeyPadCapitalisesOnlyTheFirstLetterAndAfterShift) {
    openProfile();
    // Puts text in without the keys, as an already saved name would be; the next letter is then no
    // first letter.
    entry().setText("Ace");
    press("Key_b");
    EXPECT_EQ(entry().text(), "Aceb") << "a saved name is continued in lower case";
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    press("Key_7");
    press("Key_k");
    press("Shift");
    press("Key_o");
    press("Key_o");
    EXPECT_EQ(entry().text(), "7kOo");
    // Goes straight to the entry, past the key buttons, to show that the filter sits there.
    entry().Type("\xF0\x9F\x98\x80\t");
    EXPECT_EQ(entry().text(), "7kOo") << "keys that are no name characters type nothing";
}

// Physical typing goes through the UI system, which needs an entry that currently wants text. That
// is so only while the profile is open, before and after it the input is not taken.
TEST_F(ProfileTest, APhysicalKeyboardTypesWhileTheProfileShows) {
    auto& ui = world.system<engine::UiSystem>();
    EXPECT_FALSE(ui.typeText("x")) << "the menu's home screen takes no typing";
    openProfile();
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    EXPECT_TRUE(ui.typeText("Zo\xC3\xAB"));
    // The call returns true because an entry took the input, not because every character was kept:
    // only the space is added.
    EXPECT_TRUE(ui.typeText(" \xF0\x9F\x98\x80!"));  // an emoji and a sign: no name characters
    EXPECT_EQ(entry().text(), "Zo\xC3\xAB ");
    // Z, o, the accented letter and the space make 4, although the accented letter takes two
    // bytes.
    EXPECT_EQ(text(kPage + "Counter"), "4/16");
    // The first erase removes the space, the second the accented letter with both its bytes.
    // Removing a single byte would leave broken UTF-8.
    EXPECT_TRUE(ui.eraseText());
    EXPECT_TRUE(ui.eraseText());
    EXPECT_EQ(entry().text(), "Zo") << "a whole accented letter goes at once";
    closeProfile();
    EXPECT_EQ(store().getString("PlayerName"), "Zo");
    EXPECT_FALSE(ui.wantsText()) << "closing the profile ends the typing";
}

// The first press gives the capital Q and the next 15 the small ones. The last four still count as
// clicks, so press() passes, but they add nothing.
TEST_F(ProfileTest, EntryStopsAtTheLimit) {
    openProfile();
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    for (int i = 0; i < 20; ++i) press("Key_q");
    EXPECT_EQ(entry().length(), 16);
    EXPECT_EQ(entry().text(), "Q" + std::string(15, 'q'));
    // A letter of two bytes, refused like the others because the limit is in characters.
    entry().Type("\xD0\xB6");
    EXPECT_EQ(entry().length(), 16) << "no room for a letter of any script";
}

// Two spaces are trimmed to nothing, and the previously stored name then serves as the fallback.
TEST_F(ProfileTest, EmptyOrBlankNameKeepsThePreviousName) {
    const std::string before = store().getString("PlayerName");
    openProfile();
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    press("Space");
    press("Space");
    closeProfile();
    EXPECT_EQ(store().getString("PlayerName"), before);
    EXPECT_EQ(text("Canvas/TopBar/Name"), before);
}

// The end of the chain: the typed name, then the stored one, then plain "Soldier", without the
// extra characters a seeded name has.
TEST_F(ProfileTest, NothingValidAnywhereFallsBackToTheDefaultName) {
    store().setString("PlayerName", "");
    openMenu();
    openProfile();
    ASSERT_TRUE(click(kPage + "Keys/ClearAll"));
    closeProfile();
    EXPECT_EQ(store().getString("PlayerName"), "Soldier");
}

// The first text has 15 characters, all of them allowed, so it is kept whole. The second loses its
// quote, bracket and semicolons, and the limit then cuts it after "kv", so its dashes are gone
// too.
TEST_F(ProfileTest, SqlLookingNameIsStoredVerbatimAndHarmlessly) {
    openProfile();
    entry().setText("DROP TABLE kv--");
    closeProfile();
    EXPECT_EQ(store().getString("PlayerName"), "DROP TABLE kv--");
    // Unrelated keys are read back to show that saving such a name changes only the name.
    EXPECT_EQ(store().getInt("haveCoins"), 1000) << "the rest of the save is untouched";
    EXPECT_EQ(store().getInt("v1.0"), 1);
    openProfile();
    entry().setText("x'); DELETE FROM kv; --");
    closeProfile();
    EXPECT_EQ(store().getString("PlayerName"), "x DELETE FROM kv");
    EXPECT_EQ(store().getInt("haveCoins"), 1000);
}

// The pick is written on the tap itself; Confirm only leads back to the main page. Leaving from
// the avatar page must therefore keep it.
TEST_F(ProfileTest, PickedAvatarIsSavedAtOnceEvenWithoutConfirming) {
    openProfile();
    ASSERT_TRUE(click(kPage + "Avatar"));
    EXPECT_TRUE(at(kProfile + "AvatarPage")->activeSelf());
    EXPECT_FALSE(at(kProfile + "ProfilePage")->activeSelf());
    // The mark starts on the seeded avatar 3 and has to move with the pick, never sitting on two.
    EXPECT_TRUE(at(kProfile + "AvatarPage/Avatar3/Selected")->activeSelf());
    ASSERT_TRUE(click(kProfile + "AvatarPage/Avatar5"));
    EXPECT_EQ(store().getInt("playerIconID"), 5);
    EXPECT_TRUE(at(kProfile + "AvatarPage/Avatar5/Selected")->activeSelf());
    EXPECT_FALSE(at(kProfile + "AvatarPage/Avatar3/Selected")->activeSelf());
    // The Home button belongs to the screen and not to ProfilePage, so it works while that page is
    // hidden.
    closeProfile();
    EXPECT_EQ(store().getInt("playerIconID"), 5);
    EXPECT_EQ(picture("Canvas/TopBar/Avatar"), "avatars/avatar_5") << "closing refreshes the menu's avatar";
    openProfile();
    // Left on the avatar page, the screen must not come back there.
    EXPECT_TRUE(at(kProfile + "ProfilePage")->activeSelf()) << "the profile reopens on its main page";
    EXPECT_FALSE(at(kProfile + "AvatarPage")->activeSelf());
}

// The other way out: the profile page and the menu's top bar both show the new avatar while the
// profile is still open.
TEST_F(ProfileTest, ConfirmingTheAvatarReturnsToTheProfilePage) {
    openProfile();
    ASSERT_TRUE(click(kPage + "Avatar"));
    ASSERT_TRUE(click(kProfile + "AvatarPage/Avatar1"));
    ASSERT_TRUE(click(kProfile + "AvatarPage/Confirm"));
    EXPECT_TRUE(at(kProfile + "ProfilePage")->activeSelf());
    EXPECT_EQ(picture(kPage + "Avatar"), "avatars/avatar_1");
    EXPECT_EQ(picture("Canvas/TopBar/Avatar"), "avatars/avatar_1");
}

// One tap on a flag does it all: it saves the id, redraws both flags, closes the picker and goes
// home. It also sets MMT, the flag that keeps the profile hint from opening again.
TEST_F(ProfileTest, PickingAFlagSavesItAndGoesHomeSettingTheHint) {
    // Checked first, so that the 1 at the end is known to come from this visit.
    ASSERT_EQ(store().getInt("MMT"), 0);
    openProfile();
    ASSERT_TRUE(click(kPage + "Flag"));
    // Also requires the parents to be active, so the picker is really on view and not just
    // switched on.
    ASSERT_TRUE(at(kProfile + "CountryPicker")->activeInHierarchy());
    ASSERT_TRUE(click(kProfile + "CountryPicker/Flag7"));
    EXPECT_EQ(store().getInt("SelectedFlagID"), 7);
    EXPECT_EQ(picture("Canvas/TopBar/Flag"), "flags/flag_7");
    EXPECT_EQ(picture(kPage + "Flag"), "flags/flag_7");
    EXPECT_FALSE(at(kProfile + "CountryPicker")->activeSelf());
    EXPECT_TRUE(game::MMHandler::instance->isScreenShown(0));
    EXPECT_EQ(store().getInt("MMT"), 1);
}

// The lists hold paths without folder or ending, such as "flags/flag_7" for
// pictures/flags/flag_7.png. Missing files do not stop the loops, so one run names them all.
TEST_F(ProfileTest, EveryAvatarAndFlagHasAPicture) {
    auto& menu = *game::MMHandler::instance;
    ASSERT_EQ(menu.playerIcons.size(), 8u);
    ASSERT_EQ(menu.flagsSprites.size(), 40u);
    for (auto& p : menu.playerIcons)
        EXPECT_TRUE(std::filesystem::exists(std::string(FPS_CONTENT_DIR) + "/pictures/" + p + ".png")) << p;
    for (auto& p : menu.flagsSprites)
        EXPECT_TRUE(std::filesystem::exists(std::string(FPS_CONTENT_DIR) + "/pictures/" + p + ".png")) << p;
}

// ---- the menu character's face -----------------------------------------------------------------------------

TEST(FaceDeciderMMPlayerTest, ShowsOneFaceOfTheSetOnEveryEnablingAndHidesNone) {
    engine::World world;
    // A fixed seed makes the draws the same on every run.
    world.random().seed(7);
    auto* character = world.createObject("Character");
    // Switched off before the component is added, so that it is not enabled until its list of
    // faces is filled.
    character->setActive(false);
    auto* decider = character->addComponent<game::FaceDeciderMMPlayer>();
    std::vector<engine::GameObject*> faces;
    for (int i = 0; i < 4; ++i) {
        faces.push_back(world.createObject("Face" + std::to_string(i)));
        faces.back()->setActive(false);
        decider->faces.push_back(faces.back());
    }
    int shown = 0;
    for (int round = 0; round < 12; ++round) {
        // One on and off is one enabling, and so one draw per round.
        character->setActive(true);
        character->setActive(false);
        int now = 0;
        // The faces are separate objects, not children of the character, so they keep their own
        // state while it is off.
        for (auto* f : faces) now += f->activeSelf() ? 1 : 0;
        EXPECT_GE(now, shown) << "a face once shown is never hidden by the decider";
        shown = now;
    }
    // If the draws are even, twelve on the same face have a chance of 1 in 4 to the 11th power,
    // about one in four million.
    EXPECT_GE(shown, 2) << "twelve draws over four faces land on more than one";
}

}  // namespace
