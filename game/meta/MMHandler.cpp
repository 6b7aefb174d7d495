// MMHandler.cpp -- menu navigation by fixed tables; the menu is rebuilt from the store on every visit.
#include "game/meta/MMHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "game/meta/PlayerName.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/EnvSelectionScript.h"
#include "game/meta/LanguageTranslatorScript.h"
#include "game/meta/UpdatedLevelSelectionHandler.h"
#include "game/core/ScreenIds.h"
#include "game/meta/fake_loading.h"
#include "platform/Services.h"
#include "platform/loading/SceneLoaderWithTips.h"

namespace game {

// Shared access point for other menu code, such as the level buttons, which call OnBtnPlayClick()
// through it. Callers must test it first, as it is empty until a menu has awoken.
engine::Ref<MMHandler> MMHandler::instance;

void MMHandler::reflect(engine::TypeBuilder<MMHandler>& t) {
    using M = MMHandler;
    // The operation names are looked up as text. "delayseven" and "delayeleven" are also passed to
    // invoke() further down, so renaming either one means changing those strings as well.
    t.staticField("instance", &M::instance)
        .field("screen", &M::screen)
        .field("logo", &M::logo)
        .field("msh", &M::msh)
        .field("coinsCounter", &M::coinsCounter)
        .field("coinTextProfile", &M::coinTextProfile)
        .field("playerKills", &M::playerKills)
        .field("playerHeadshots", &M::playerHeadshots)
        .field("playerNameTag", &M::playerNameTag)
        .field("playerIcons", &M::playerIcons)
        .field("playerMIcon", &M::playerMIcon)
        .field("playerProfileIcon", &M::playerProfileIcon)
        .field("flagsSprites", &M::flagsSprites)
        .field("selectedPlayerFlag", &M::selectedPlayerFlag)
        .field("profileFlag", &M::profileFlag)
        .field("btnFlags", &M::btnFlags)
        .field("selectedImage", &M::selectedImage)
        .field("flagsName", &M::flagsName)
        .field("flagsSprites_", &M::flagsSprites_)
        .field("flagNameT", &M::flagNameT)
        .field("mmFlagImage", &M::mmFlagImage)
        .field("selectedFlagID", &M::selectedFlagID)
        .field("bgSource", &M::bgSource)
        .field("sfxSource", &M::sfxSource)
        .field("musicSlider", &M::musicSlider)
        .field("sfxSlider", &M::sfxSlider)
        .field("sensitivityHandler", &M::sensitivityHandler)
        .field("btnTDM", &M::btnTDM)
        .field("notTM", &M::notTM)
        .field("btnModeSelectionT", &M::btnModeSelectionT)
        .field("arrow", &M::arrow)
        .field("objToDisable", &M::objToDisable)
        .field("buttonToSetInteracableFalsOnCQ", &M::buttonToSetInteracableFalsOnCQ)
        .field("weaponsIcon", &M::weaponsIcon)
        .field("ObjToEnableOnCQ", &M::ObjToEnableOnCQ)
        .field("btnCQ16", &M::btnCQ16)
        .field("buttonToSetInteracableFalsOnSpectre", &M::buttonToSetInteracableFalsOnSpectre)
        .field("weaponsIconOnSpectre", &M::weaponsIconOnSpectre)
        .field("ObjToEnableOnSpectre", &M::ObjToEnableOnSpectre)
        .field("btnSpectre", &M::btnSpectre)
        .field("scrollView", &M::scrollView)
        .field("loadingScreen", &M::loadingScreen)
        .field("fake_loading", &M::fake_loading)
        .field("rateUsLink", &M::rateUsLink)
        .field("moreGameLink", &M::moreGameLink)
        .field("btnRateUs", &M::btnRateUs)
        .field("btnMoreGames", &M::btnMoreGames)
        .field("linkNote", &M::linkNote)
        .field("linkNoteTime", &M::linkNoteTime)
        .op("OnBtnPlayClick", &M::OnBtnPlayClick)
        .op("BtnOnBackClickGeneric", &M::BtnOnBackClickGeneric)
        .op("BtnOnMapClick", &M::BtnOnMapClick)
        .op("BtnOnRankClick", &M::BtnOnRankClick)
        .op("BtnOnSettingClick", &M::BtnOnSettingClick)
        .op("BtnOnWeaponStoreClick", &M::BtnOnWeaponStoreClick)
        .op("BtnOnFreeCoinsClick", &M::BtnOnFreeCoinsClick)
        .op("BtnOnPlayerProfileIconClick", &M::BtnOnPlayerProfileIconClick)
        .op("BtnHomeClick", &M::BtnHomeClick)
        .op("BtnOnStoreClick", &M::BtnOnStoreClick)
        .op("BtnOnDemoEnvSelection", &M::BtnOnDemoEnvSelection)
        .op("BtnOnTutorialLevelClick", &M::BtnOnTutorialLevelClick)
        .op("TryMultiplayerMode", &M::TryMultiplayerMode)
        .op("OnEnvClick", &M::OnEnvClick)
        .op("BtnOnLanguageFlagClick", &M::BtnOnLanguageFlagClick)
        .op("SetMusic", &M::SetMusic)
        .op("SetSound", &M::SetSound)
        .op("ToSetSensitivity", &M::ToSetSensitivity)
        .op("AdjustSensitivity", &M::AdjustSensitivity)
        .op("TriggerMMProfileT", &M::TriggerMMProfileT)
        .op("BtnOnQuit", &M::BtnOnQuit)
        .op("BtnOnRateUSClick", &M::BtnOnRateUSClick)
        .op("BtnOnMoreGameClick", &M::BtnOnMoreGameClick)
        .op("BtnOnMusicClick", &M::BtnOnMusicClick)
        .op("BtnOnRewardedVideoButtonClick", &M::BtnOnRewardedVideoButtonClick)
        .op("DirectInGameplay", &M::DirectInGameplay)
        .op("BtnBackSFX", &M::BtnBackSFX)
        .op("BtnForwardSFX", &M::BtnForwardSFX)
        .op("BtnStoreSFX", &M::BtnStoreSFX)
        .op("BtnAdCoinSFX", &M::BtnAdCoinSFX)
        .op("BtnYesSFX", &M::BtnYesSFX)
        .op("BtnNoSFX", &M::BtnNoSFX)
        .op("BtnNormalSFX", &M::BtnNormalSFX)
        .op("BtnLevelClicklSFX", &M::BtnLevelClicklSFX)
        .op("BtnEnvClickSFX", &M::BtnEnvClickSFX)
        .op("TriggerApperingSFX", &M::TriggerApperingSFX)
        .op("UpdatedMMPlayerFlag", &M::UpdatedMMPlayerFlag)
        .op("SetPlayerMIcon", &M::SetPlayerMIcon)
        .op("TriggerGameplay", &M::TriggerGameplay)
        .op("DirectToGameplay", &M::DirectToGameplay)
        .op("delayseven", &M::delayseven)
        .op("delayeleven", &M::delayeleven);
}
FPS_REGISTER(MMHandler)

namespace {
// The surviving holder wins over a menu scene's own copy, which removes itself on its first frame.
MMStatsHolder* holderOf(engine::World& world) {
    // The static Ref can still point at an object that has been destroyed, so being non-empty is
    // not enough. Only then does the search through the world run.
    if (MMStatsHolder::Instance && !MMStatsHolder::Instance->isDestroyed()) return MMStatsHolder::Instance.get();
    return world.findObjectOfType<MMStatsHolder>(true);
}
}  // namespace

namespace {

// Picture tables are scene data; a key pointing past them must not take the menu down.
const std::string* pick(const std::vector<std::string>& table, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        engine::log().error(std::string("MMHandler: no ") + what + " " + std::to_string(index));
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

// An unassigned object is skipped silently, so a menu scene may leave optional parts out.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

// Searches only while msh is empty and then keeps the result. It can still return null, so each
// caller decides what to do without a holder.
MMStatsHolder* MMHandler::holder() {
    if (!msh) msh = holderOf(world());
    return msh.get();
}

// A bad index just answers false without a log, unlike showScreen(), because the navigation code
// asks about many screens in a row.
bool MMHandler::isScreenShown(int index) const {
    if (index < 0 || index >= static_cast<int>(screen.size())) return false;
    const auto& s = screen[static_cast<std::size_t>(index)];
    return s && s->activeSelf();
}

// Switches one screen and leaves the others alone. Callers have to hide the screen they are
// leaving themselves, or two would be up at once.
void MMHandler::showScreen(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(screen.size())) {
        engine::log().error("MMHandler: no screen " + std::to_string(index));
        return;
    }
    show(screen[static_cast<std::size_t>(index)], on);
}

void MMHandler::hideAllScreens() {
    for (auto& s : screen) show(s, false);
}

void MMHandler::awake() {
    // A live menu that registered earlier keeps the slot; a new one takes over only when the slot
    // is empty or its owner has been destroyed.
    if (!instance || instance->isDestroyed()) instance = this;
    // The saved name goes through PlayerName::shown() and is not put on the label raw.
    if (playerNameTag) playerNameTag->setText(PlayerName::shown(world().store().getString("PlayerName")));
    msh = holderOf(world());
    SetPlayerMIcon();
    // A button that would open nothing is not offered.
    if (rateUsLink.empty()) show(btnRateUs, false);
    if (moreGameLink.empty()) show(btnMoreGames, false);
    if (linkNote) linkNote->gameObject()->setActive(false);
}

// Rebuilds the menu in two stages. Labels, volumes, flag and language come from the store and need
// no holder; after that the holder's flags decide whether a screen other than home opens first.
// The audio sources must be found before the volumes are applied, because both volume blocks test
// them.
void MMHandler::onEnable() {
    auto& store = world().store();
    // Team match opens at a saved LevelCount of 50; at 49 the button and its notice stay as the
    // scene set them. Nothing here closes it again.
    if (store.getInt("LevelCount") >= 50) {
        if (btnTDM) btnTDM->interactable = true;
        show(notTM, false);
    }
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerMMSelectionBG();
    if (auto* bg = world().findWithTag("BGSource")) bgSource = bg->getComponent<engine::AudioSource>();
    if (auto* sfx = world().findWithTag("SFXSource")) sfxSource = sfx->getComponent<engine::AudioSource>();
    if (playerKills) playerKills->setText(std::to_string(store.getInt("PlayerKills")));
    if (playerHeadshots) playerHeadshots->setText(std::to_string(store.getInt("PlayerHeadshots")));
    if (float music = store.getFloat("music"); music > 0 && bgSource) {
        bgSource->volume = music;
        if (musicSlider) musicSlider->setValueWithoutNotify(music);
    }
    if (float sound = store.getFloat("sound"); sound > 0 && sfxSource) {
        sfxSource->volume = sound;
        if (sfxSlider) sfxSlider->setValueWithoutNotify(sound);
    }
    UpdatedMMPlayerFlag();
    // Replays the saved language through the tap handler, so the flag highlight, the label and the
    // translator are all set by one path. The key is written back with the value it already had.
    BtnOnLanguageFlagClick(store.getInt("languageID"));
    if (coinsCounter) coinsCounter->setText(std::to_string(store.getInt("haveCoins")));
    // A level may have left time slowed or stopped. A scale of 1 or more is not touched.
    if (world().clock().timeScale() < 1) world().clock().setTimeScale(1);
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->TriggerMMSelectionBG();
    // Set without notifying, so that showing the saved value does not fire the slider's own
    // handler and store it again.
    if (sensitivityHandler) sensitivityHandler->setValueWithoutNotify(store.getFloat("sensitivity"));
    if (coinTextProfile) coinTextProfile->setText(std::to_string(store.getInt("haveCoins")));
    // Set once, when more than 1000 coins are held: 1000 is not enough, 1001 is. Spending the
    // coins later does not clear it.
    if (store.getInt("isTDMT") == 0 && store.getInt("haveCoins") > 1000) store.setInt("isTDMT", 1);

    // Everything below needs the holder, so without one the menu still shows its saved values and
    // stays on the screen the scene opened.
    MMStatsHolder* h = holder();
    if (!h) {
        engine::log().error("MMHandler: no stats holder in the menu");
        return;
    }
    // The holder can outlive a menu visit, so the team names and flags of an earlier match would
    // otherwise still be in its lists.
    h->TeamANames.clear();
    h->TeamAFlagSprites.clear();
    h->TeamBFlagSprites.clear();
    h->TeamBNames.clear();
    if (h->isModeSelection) {
        showScreen(menuscreen::kHome, false);
        showScreen(menuscreen::kModeSelection, true);
        // The request is used up here. If it stayed set, each later visit would skip home and open
        // mode selection again.
        h->isModeSelection = false;
        show(btnModeSelectionT, true);
    }
    MMStatsHolder* found = holderOf(world());
    if (!found) return;
    // This flag is tested first, so it wins if both special modes are set. Neither branch clears
    // its flag: OnBtnPlayClick() still needs it to send the player from the loadout straight into
    // the level.
    if (found->isCQ16) {
        showScreen(menuscreen::kHome, false);
        showScreen(menuscreen::kLoadout, true);
        store.setInt("CQ16", 1);
        // A negative amount makes this a charge: 8000 coins become 3000.
        addToSavedCounter(store, "haveCoins", -5000);
        // objToDisable serves both special modes, while the button, icon and enable lists are
        // separate for each. An object added to it disappears in both.
        for (auto& o : objToDisable) show(o, false);
        for (auto& b : buttonToSetInteracableFalsOnCQ)
            if (b) b->interactable = false;
        for (auto& i : weaponsIcon)
            if (i) i->color = engine::Color::gray;
        for (auto& o : ObjToEnableOnCQ) show(o, true);
        if (btnCQ16) btnCQ16->setLocalScale({1.1f, 1.1f, 1.1f});
        if (scrollView) {
            // Both axes are locked, so the loadout list stays where it is while this mode is being
            // prepared.
            scrollView->horizontal = false;
            scrollView->vertical = false;
        }
    } else if (found->isSpectre) {
        // Same preparation as the branch above with its own lists, but without a charge or a saved
        // key.
        showScreen(menuscreen::kHome, false);
        showScreen(menuscreen::kLoadout, true);
        for (auto& i : weaponsIconOnSpectre)
            if (i) i->color = engine::Color::gray;
        for (auto& b : buttonToSetInteracableFalsOnSpectre)
            if (b) b->interactable = false;
        for (auto& o : ObjToEnableOnSpectre) show(o, true);
        for (auto& o : objToDisable) show(o, false);
        if (btnSpectre) btnSpectre->setLocalScale({1.1f, 1.1f, 1.1f});
        if (scrollView) {
            scrollView->horizontal = false;
            scrollView->vertical = false;
        }
    }
}

// Common path for the home row. A tap on the screen that is already open returns before anything
// is hidden, so it neither flickers nor repeats the sound. Otherwise everything is hidden first,
// which leaves only the requested screen showing. The logo goes off here and BtnHomeClick() turns
// it back on.
void MMHandler::openFromHomeRow(int index, bool hideHomeAgain) {
    if (isScreenShown(index)) return;
    hideAllScreens();
    show(logo, false);
    if (hideHomeAgain) showScreen(menuscreen::kHome, false);
    showScreen(index, true);
    TriggerApperingSFX();
}

void MMHandler::BtnOnMapClick() { openFromHomeRow(menuscreen::kModeSelection, true); }
void MMHandler::BtnOnRankClick() { openFromHomeRow(menuscreen::kRankBoards, true); }
void MMHandler::BtnOnSettingClick() { openFromHomeRow(menuscreen::kSettings, false); }
void MMHandler::BtnOnWeaponStoreClick() { openFromHomeRow(menuscreen::kLoadout, false); }
void MMHandler::BtnOnFreeCoinsClick() { openFromHomeRow(menuscreen::kFreeCoins, false); }
void MMHandler::BtnOnPlayerProfileIconClick() { openFromHomeRow(menuscreen::kProfile, false); }

// The only home row button with its own body, because it shows the logo where the others hide it
// and also plays a click.
void MMHandler::BtnHomeClick() {
    if (isScreenShown(menuscreen::kHome)) return;
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(0);
    hideAllScreens();
    showScreen(menuscreen::kHome, true);
    show(logo, true);
    TriggerApperingSFX();
}

// One button serves the whole route, and the screen showing now decides what it does. The checks
// run in order and each matching block returns, so one press moves one step. In solo mode the
// route is home, mode selection, loadout, level grid, level. Without a holder the mode is -1,
// which matches no mode branch.
void MMHandler::OnBtnPlayClick() {
    MMStatsHolder* h = holder();
    const int mode = h ? h->selectedMode : -1;
    // Modes 0 and 1 both move on to the loadout; any other value leaves this screen up.
    if (isScreenShown(menuscreen::kModeSelection)) {
        if (mode == 0) {
            engine::log().info("Is Solo Mode Selected!");
            platform::Services::of(world()).analytics().progressionEvent(platform::ProgressionStatus::Start,
                                                                           "On Play Button Click!");
            showScreen(menuscreen::kModeSelection, false);
            showScreen(menuscreen::kLoadout, true);
            TriggerApperingSFX();
        } else if (mode == 1) {
            engine::log().info("Is Squard Mode Selected!");
            showScreen(menuscreen::kModeSelection, false);
            showScreen(menuscreen::kLoadout, true);
            TriggerApperingSFX();
        } else if (mode == 2) {
            engine::log().info("Is Free For All Mode Selected!");
        }
        return;
    }
    // Also reached from a level button, which stores its level in the holder and then calls this
    // method, so the grid starts the level just picked.
    if (isScreenShown(menuscreen::kLevelGrid)) {
        engine::log().info("Trigger Scene");
        if (auto* grid = world().findObjectOfType<UpdatedLevelSelectionHandler>(true))
            grid->TriggerGameplyaScene();
        else
            engine::log().error("MMHandler: no level grid in the menu");
        TriggerApperingSFX();
        return;
    }
    if (isScreenShown(menuscreen::kTeamEnvironments)) {
        engine::log().info("Reducting ------------");
        if (auto* picker = world().findObjectOfType<EnvSelectionScript>(true))
            picker->AmountTDMReduct();
        else
            engine::log().error("MMHandler: no team-match environment picker in the menu");
        showScreen(menuscreen::kTeamEnvironments, false);
        showScreen(menuscreen::kTeamLobby, true);
        TriggerApperingSFX();
        return;
    }
    // The mode picks the next screen: 0 goes to the level grid, 1 to the team environments and 2
    // to the free-for-all environments. The last two arrive through invoke() after 0.6, with the
    // loadout already hidden.
    if (isScreenShown(menuscreen::kLoadout)) {
        if (mode == 1) {
            showScreen(menuscreen::kLoadout, false);
            invoke("delayseven", 0.6f);
            TriggerApperingSFX();
        } else if (mode == 2) {
            showScreen(menuscreen::kLoadout, false);
            invoke("delayeleven", 0.6f);
            TriggerApperingSFX();
        } else if (mode == 0 && h && (h->isCQ16 || h->isSpectre)) {
            // Cleared before the level starts because the holder may survive into the next menu
            // visit. A flag left set would make onEnable() open the loadout again, and for CQ16
            // take the coins a second time.
            h->isCQ16 = false;
            h->isSpectre = false;
            showScreen(menuscreen::kLoadout, false);
            DirectToGameplay();
        } else if (mode == 0) {
            showScreen(menuscreen::kLoadout, false);
            showScreen(menuscreen::kLevelGrid, true);
            TriggerApperingSFX();
        }
        return;
    }
    // Reached from home and from any screen without a block of its own above. It starts the route
    // at mode selection.
    hideAllScreens();
    showScreen(menuscreen::kHome, false);
    showScreen(menuscreen::kModeSelection, true);
    TriggerApperingSFX();
}

// Walks the play route backwards one step per press. The else chain matters: a screen shown by one
// branch would otherwise be found by a later test and closed in the same press. From home it opens
// the leave screen, and a screen without a branch stays as it is.
void MMHandler::BtnOnBackClickGeneric() {
    if (isScreenShown(menuscreen::kHome)) {
        showScreen(menuscreen::kHome, false);
        showScreen(menuscreen::kLeaveHome, true);
    } else if (isScreenShown(menuscreen::kModeSelection)) {
        showScreen(menuscreen::kModeSelection, false);
        showScreen(menuscreen::kHome, true);
    } else if (isScreenShown(menuscreen::kLoadout)) {
        showScreen(menuscreen::kLoadout, false);
        showScreen(menuscreen::kModeSelection, true);
    } else if (isScreenShown(menuscreen::kLevelGrid)) {
        showScreen(menuscreen::kLevelGrid, false);
        MMStatsHolder* h = holder();
        // In mode 2 the way back leads to the free-for-all environments, after the same 0.6 delay
        // used on the way in. Other modes, or no holder at all, return to the loadout.
        if (h && h->selectedMode == 2)
            invoke("delayeleven", 0.6f);
        else
            showScreen(menuscreen::kLoadout, true);
    } else if (isScreenShown(menuscreen::kTeamEnvironments)) {
        showScreen(menuscreen::kTeamEnvironments, false);
        showScreen(menuscreen::kLoadout, true);
    } else if (isScreenShown(menuscreen::kSettings)) {
        showScreen(menuscreen::kSettings, false);
        showScreen(menuscreen::kHome, true);
    } else if (isScreenShown(menuscreen::kFreeForAllEnvironments)) {
        showScreen(menuscreen::kFreeForAllEnvironments, false);
        showScreen(menuscreen::kLoadout, true);
    }
}

// These two exist as separate operations because invoke() is given only a name and a delay, with
// no screen index.
void MMHandler::delayseven() { showScreen(menuscreen::kTeamEnvironments, true); }
void MMHandler::delayeleven() { showScreen(menuscreen::kFreeForAllEnvironments, true); }

// Skips the level grid and starts the level at the saved count. With LevelCount 7, entry 7 of
// LevelsData gives the environment, and that number picks the scene name. Both lookups are range
// checked, and a miss is logged and leaves the game in the menu.
void MMHandler::DirectToGameplay() {
    MMStatsHolder* h = holder();
    if (!h) {
        engine::log().error("MMHandler: no stats holder to start a level from");
        return;
    }
    h->selectedLevelID = world().store().getInt("LevelCount");
    const int level = h->selectedLevelID;
    if (level < 0 || level >= static_cast<int>(h->LevelsData.size())) {
        engine::log().error("MMHandler: level " + std::to_string(level) + " is not in the level table");
        return;
    }
    const int env = h->LevelsData[static_cast<std::size_t>(level)].envID;
    const std::string* scene = pick(h->envSceneName, env, "environment scene");
    if (!scene) return;
    // The loader with tips is preferred; a menu without one still starts the level through the
    // plain scene load.
    if (auto* loader = world().findObjectOfType<platform::SceneLoaderWithTips>(true))
        loader->loadScene(*scene);
    else
        world().scenes().load(*scene);
    TriggerApperingSFX();
}

// Starts a match from the environment last stored by OnEnvClick(), unlike DirectToGameplay(),
// which derives it from the level. The scene is not loaded here; the name is handed to the loading
// bar object.
void MMHandler::TriggerGameplay() {
    MMStatsHolder* h = holder();
    if (!h) {
        engine::log().error("MMHandler: no stats holder to start a match from");
        return;
    }
    const std::string* scene = pick(h->envSceneName, h->selectedEnvID, "environment scene");
    if (!scene || !fake_loading) return;
    // The bar reads the name on its first frame, so it goes in before the bar is switched on.
    if (auto* bar = fake_loading->getComponent<game::fake_loading>()) bar->SceneNameToLoad = *scene;
    fake_loading->setActive(true);
}

void MMHandler::TryMultiplayerMode() {
    if (MMStatsHolder* h = holder()) {
        h->selectedMode = 1;
        // Starts from environment 0, so a choice left over from another mode is not carried in.
        // OnEnvClick() replaces it once the player picks one.
        h->selectedEnvID = 0;
    }
    showScreen(menuscreen::kLoadout, false);
    showScreen(menuscreen::kTeamEnvironments, true);
    TriggerApperingSFX();
}

// Stores the number unchecked. The range test happens in TriggerGameplay(), where it is used as an
// index.
void MMHandler::OnEnvClick(int env_ID) {
    if (MMStatsHolder* h = holder()) h->selectedEnvID = env_ID;
}

void MMHandler::BtnOnStoreClick() { loadOwnScene("WeaponSelection"); }

void MMHandler::BtnOnDemoEnvSelection() {
    // The level choice is put in the holder before the load begins, so it is in place whenever the
    // new scene asks for it.
    if (MMStatsHolder* h = holder()) h->selectedLevelID = 0;
    loadOwnScene("WarhouseEnvironment");
    world().store().setInt("MMTutorial", 1);
}

void MMHandler::BtnOnTutorialLevelClick() {
    if (MMStatsHolder* h = holder()) {
        // Mode and level are both reset, since an earlier team or free-for-all choice could still
        // be stored in the holder.
        h->selectedMode = 0;
        h->selectedLevelID = 0;
    }
    loadOwnScene("TutorialLevel");
}

// The loading screen goes up before the load is requested, so it covers the whole wait. The
// watcher starts only if a load was actually returned.
void MMHandler::loadOwnScene(const std::string& name) {
    show(loadingScreen, true);
    asyncLoadLevel = world().scenes().loadAsync(name);
    if (asyncLoadLevel) startSequence(watchOwnLoad());
}

engine::Sequence MMHandler::watchOwnLoad() {
    // A local copy of the handle is watched, so a second load that replaces the member does not
    // switch this sequence to a different one. It looks once per frame and ends on success or
    // failure; without the failure test a broken load would keep it running forever.
    auto load = asyncLoadLevel;
    while (load && !load->isDone() && !load->failed()) co_await engine::nextFrame();
}

// Runs for a tap and also from onEnable() with the saved value. The choice is stored first, then
// shown on the flags, the label and the menu flag, and last passed to the translator.
void MMHandler::BtnOnLanguageFlagClick(int flagID) {
    BtnForwardSFX();
    world().store().setInt("languageID", flagID);
    for (std::size_t i = 0; i < btnFlags.size(); ++i) {
        // Compared for every flag, so the old choice is reset in the same pass: with flagID 2,
        // flag 2 grows to 2.1 and all others return to 2.0. The marker list may be shorter than
        // the flag list.
        const bool chosen = static_cast<int>(i) == flagID;
        if (btnFlags[i]) btnFlags[i]->setLocalScale(chosen ? engine::Vec3{2.1f, 2.1f, 2.1f}
                                                            : engine::Vec3{2.0f, 2.0f, 2.0f});
        if (i < selectedImage.size()) show(selectedImage[i], chosen);
    }
    if (flagNameT)
        if (const std::string* n = pick(flagsName, flagID, "language name")) flagNameT->setText(*n);
    if (mmFlagImage)
        if (const std::string* p = pick(flagsSprites_, flagID, "language flag")) mmFlagImage->overridePicture = *p;
    selectedFlagID = flagID;
    if (auto* translator = world().findObjectOfType<LanguageTranslatorScript>()) translator->userSelectedLanguage(flagID);
}

// Called with the slider's value. It is saved even when no music source was found, and a source
// that exists changes at once.
void MMHandler::SetMusic(float value) {
    world().store().setFloat("music", value);
    if (bgSource) bgSource->volume = value;
}

void MMHandler::SetSound(float value) {
    world().store().setFloat("sound", value);
    if (sfxSource) sfxSource->volume = value;
}

// Both operations write the same key, so whichever one a control is wired to, onEnable() reads the
// result back.
void MMHandler::ToSetSensitivity(float value) { world().store().setFloat("sensitivity", value); }
void MMHandler::AdjustSensitivity(float value) { world().store().setFloat("sensitivity", value); }

// A one-time pointer to the profile: any non-zero MMT ends it at once. The key is written after
// the profile has been opened, so later calls do nothing.
void MMHandler::TriggerMMProfileT() {
    if (world().store().getInt("MMT") != 0) return;
    show(arrow, true);
    BtnOnPlayerProfileIconClick();
    world().store().setInt("MMT", 1);
}

void MMHandler::BtnOnQuit() { platform::Services::of(world()).device().quit(); }
void MMHandler::BtnOnRateUSClick() { openLink(rateUsLink, "Your browser was asked to open the store page."); }
void MMHandler::BtnOnMoreGameClick() { openLink(moreGameLink, "Your browser was asked to open our games page."); }

// The device only reports whether the request was passed on, so the note speaks of asking the
// browser and never claims that the page opened. Without a note label the link still opens, just
// silently.
void MMHandler::openLink(const std::string& url, const char* note) {
    if (url.empty()) return;
    const bool asked = platform::Services::of(world()).device().openUrl(url);
    if (!linkNote) return;
    linkNote->setText(asked ? note : "The browser could not be asked to open the page.");
    linkNote->gameObject()->setActive(true);
    // The earlier timer must stop first, or it would hide the new note too soon. With a note time
    // of 4, taps at 0 and 3 would lose the second note at 4 instead of 7.
    if (linkNoteSequence_) stopSequence(linkNoteSequence_);
    linkNoteSequence_ = startSequence(hideLinkNote());
}

engine::Sequence MMHandler::hideLinkNote() {
    // Real time: the menu never pauses, but the note must not depend on the time scale either.
    co_await engine::waitReal(linkNoteTime);
    // Tested again after the wait, since many frames have passed since the note was shown.
    if (linkNote) linkNote->gameObject()->setActive(false);
}

namespace {
// Runs the given call only when a sound handler is in the world, so the button sounds below stay
// silent without one instead of failing. The reference is used within the call and must not be
// stored.
template <class F>
void withDirector(engine::World& world, F&& f) {
    if (auto* shs = world.findObjectOfType<SoundHandlerScript>()) f(*shs);
}
}  // namespace

void MMHandler::BtnBackSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerBackSFX(); }); }
void MMHandler::BtnForwardSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerForwardSFX(); }); }
void MMHandler::BtnStoreSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerStoreSFX(); }); }
void MMHandler::BtnAdCoinSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerCoinAdOnSFX(); }); }
void MMHandler::BtnYesSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerBtnYesSFX(); }); }
void MMHandler::BtnNoSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerBtnNoSFX(); }); }
void MMHandler::BtnNormalSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerBtnNormalSFX(); }); }
void MMHandler::BtnLevelClicklSFX() {
    withDirector(world(), [](SoundHandlerScript& s) { s.TriggerLevelClickSFX(); });
}
void MMHandler::BtnEnvClickSFX() { withDirector(world(), [](SoundHandlerScript& s) { s.TriggerEnvSFX(); }); }

// Uses the shared sound handler directly rather than searching the world, and does nothing when
// there is none. The navigation methods call it after switching screens.
void MMHandler::TriggerApperingSFX() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerWindowApperSFX();
}

// Reads the saved flag number and puts one picture on both the menu and the profile. It is an
// operation as well, so the pictures can be refreshed after a new choice without reopening the
// menu.
void MMHandler::UpdatedMMPlayerFlag() {
    const std::string* flag = pick(flagsSprites, world().store().getInt("SelectedFlagID"), "flag picture");
    if (!flag) return;
    if (selectedPlayerFlag) selectedPlayerFlag->picture = *flag;
    if (profileFlag) profileFlag->picture = *flag;
}

void MMHandler::SetPlayerMIcon() {
    // The picture is looked up once for both images, so they cannot differ. A saved number outside
    // the table leaves both as they were.
    const std::string* icon = pick(playerIcons, world().store().getInt("playerIconID"), "avatar picture");
    if (!icon) return;
    if (playerMIcon) playerMIcon->picture = *icon;
    if (playerProfileIcon) playerProfileIcon->picture = *icon;
}

}  // namespace game
