// UIManagerScript.cpp -- screens opened on real-time delays, the HUD's pause, pop-ups, controls and settings.
#include "game/core/ScreenIds.h"
#include "game/hud/UIManagerScript.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/player/raycastfire.h"
#include "platform/Services.h"
#include "platform/input/InputLayer.h"
#include "platform/loading/SceneLoaderWithTips.h"

namespace game {

// Drives the in-level HUD through one shared instance. Screen requests become sequences that wait
// in real time, then show the screen, slow the clock almost to a stop and hide otherUI; resuming
// undoes this. The flag isGamePause, the clock's time scale and the active screens together decide
// each frame whether the pointer is locked for play. Settings live in the save store and are read
// back from it to set pictures, the weapon and the sound. awake has to register the instance
// before SetFireState, which reaches the cross-hair through it.
engine::Ref<UIManagerScript> UIManagerScript::Insatnce;

void UIManagerScript::reflect(engine::TypeBuilder<UIManagerScript>& t) {
    using U = UIManagerScript;
    // These strings are also call names: invoke passes "ToSetState" and "DisablingPopupDialogue"
    // as text, so renaming an op here means changing the matching invoke call too.
    t.staticField("Insatnce", &U::Insatnce)
        .field("Screens", &U::Screens)
        .field("TDMPlayerUI", &U::TDMPlayerUI)
        .field("controllerUI", &U::controllerUI)
        .field("otherUI", &U::otherUI)
        .field("playerJoyStick", &U::playerJoyStick)
        .field("isGamePause", &U::isGamePause)
        .field("popupDialog", &U::popupDialog)
        .field("popupText", &U::popupText)
        .field("popupStayTime", &U::popupStayTime)
        .field("soloModeUI", &U::soloModeUI)
        .field("btnFire", &U::btnFire)
        .field("sensitivityHandler", &U::sensitivityHandler)
        .field("onOffSprites", &U::onOffSprites)
        .field("btnIsMusic", &U::btnIsMusic)
        .field("btnIsAutoFire", &U::btnIsAutoFire)
        .field("loadingScreen", &U::loadingScreen)
        .field("autoFireSprites", &U::autoFireSprites)
        .field("btnAutoFireImage", &U::btnAutoFireImage)
        .field("btnFires", &U::btnFires)
        .field("crosshairSprites", &U::crosshairSprites)
        .field("crossHair", &U::crossHair)
        .field("progressionBar", &U::progressionBar)
        .field("stickDeckCanvas", &U::stickDeckCanvas)
        .field("rateUsLink", &U::rateUsLink)
        .field("crossHairImages", &U::crossHairImages)
        .field("onEnemyCrossHair", &U::onEnemyCrossHair)
        .field("inGameCashCount", &U::inGameCashCount)
        .field("cashAnimText", &U::cashAnimText)
        .field("msh", &U::msh)
        .field("badge", &U::badge)
        .op("TriggerScreen", &U::TriggerScreen)
        .op("TriggerScreenWithoutDelay", &U::TriggerScreenWithoutDelay)
        .op("BtnOnResumeClick", &U::BtnOnResumeClick)
        .op("ToSetTimeScle", &U::ToSetTimeScle)
        .op("IsGameStatus", &U::IsGameStatus)
        .op("TriggerPopUpMessage", &U::TriggerPopUpMessage)
        .op("DisablingPopupDialogue", &U::DisablingPopupDialogue)
        .op("ToSetPlayerUI", &U::ToSetPlayerUI)
        .op("ToSetTDMPlayerUI", &U::ToSetTDMPlayerUI)
        .op("ToSetOtherUI", &U::ToSetOtherUI)
        .op("DisableUIOnDance", &U::DisableUIOnDance)
        .op("DisableSoloModeOtherUI", &U::DisableSoloModeOtherUI)
        .op("ToSetPlayerJoyStick", &U::ToSetPlayerJoyStick)
        .op("SetCrossHairOnEnemy", &U::SetCrossHairOnEnemy)
        .op("AddInGameCashCounter", &U::AddInGameCashCounter)
        .op("AddTotalCoins", &U::AddTotalCoins)
        .op("SetFireState", &U::SetFireState)
        .op("ToSetState", &U::ToSetState)
        .op("OnAutoFireClick", &U::OnAutoFireClick)
        .op("OnSoundClick", &U::OnSoundClick)
        .op("ToSetSensitivity", &U::ToSetSensitivity)
        .op("ToSetTouchSensitivity", &U::ToSetTouchSensitivity)
        .op("BtnOnRestartClick", &U::BtnOnRestartClick)
        .op("BtnOnMainClick", &U::BtnOnMainClick)
        .op("BtnOnNextClick", &U::BtnOnNextClick)
        .op("LoadLevel", &U::LoadLevel)
        .op("LoadSceneWithName", &U::LoadSceneWithName)
        .op("BtnOnRateUSClick", &U::BtnOnRateUSClick)
        .op("TriggerIronSightSFX", &U::TriggerIronSightSFX)
        .op("TriggerInventoryEnabler", &U::TriggerInventoryEnabler)
        .op("TriggerCoinAdOnClick", &U::TriggerCoinAdOnClick)
        .op("TriggerBackOnClick", &U::TriggerBackOnClick)
        .op("TriggerNextOnClick", &U::TriggerNextOnClick)
        .op("TriggerNormalClick", &U::TriggerNormalClick);
}
FPS_REGISTER(UIManagerScript)

namespace {

// The player's hitscan weapon carries the auto-fire flag; levels without one (menus, cut-scenes) simply skip it.
void setHitscanAutoFire(engine::World& world, bool on) {
    // Looked up again on every call rather than cached, so a weapon that appeared since the last
    // call is found.
    if (auto* gun = world.findObjectOfType<raycastfire>()) gun->isAutoFire = on;
}

// Returns a pointer into the caller's list, valid until that list changes, or null after logging a
// bad index. listName is there just for that message.
const std::string* pictureAt(const std::vector<std::string>& pictures, std::size_t index, const char* listName) {
    if (index < pictures.size()) return &pictures[index];
    engine::log().error(std::string("UIManagerScript: ") + listName + " has no entry " + std::to_string(index));
    return nullptr;
}

// A missing image is skipped before the list is checked, so a HUD without that button logs
// nothing. A bad index leaves the old picture in place.
void showPicture(engine::Image* image, const std::vector<std::string>& pictures, std::size_t index,
                 const char* listName) {
    if (!image) return;
    if (const std::string* p = pictureAt(pictures, index, listName)) image->picture = *p;
}

}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------------------------

void UIManagerScript::awake() {
    // The first manager keeps the slot; a later one does not replace it while the reference is
    // set.
    if (!Insatnce) Insatnce = this;
    world().system<engine::AppLifecycle>().subscribe(*this, [this](engine::AppEvent e) { onAppEvent(e); });
    msh = world().findObjectOfType<MMStatsHolder>();
    if (!msh) msh = MMStatsHolder::Instance;
    // Must follow the registration above: with auto-fire off it resets the cross-hair through
    // Insatnce and would skip that if the slot were still empty.
    SetFireState();
    // In mode 0 the saved flag is pushed to the weapon a second time after one second, which also
    // reaches a weapon that did not exist yet during awake.
    if (msh && msh->selectedMode == 0) invoke("ToSetState", 1.0f);
}

void UIManagerScript::onEnable() {
    // False means draw the saved state without toggling it; true here would flip the player's
    // sound setting at each enabling.
    OnSoundClick(false);
    // Starts the read-out from the saved balance. The count-up later changes just this text, so
    // enabling the HUD again brings back what the store holds.
    if (inGameCashCount) inGameCashCount->setText(std::to_string(world().store().getInt("haveCoins")));
    if (sensitivityHandler) sensitivityHandler->setValue(world().store().getFloat("sensitivity"));
}

void UIManagerScript::update() {
    auto& input = platform::InputLayer::of(world());
    // Worked out anew each frame, so code that opens or closes a screen does not have to tell the
    // input layer.
    input.setPointerLockWanted(playingWithNothingOpen());
    // The animator sits on the cross-hair's own object and may be absent; the fire button then
    // leaves just the log lines.
    engine::Animator* anim = crossHair ? crossHair->gameObject()->getComponent<engine::Animator>() : nullptr;
    if (input.getButtonDown("Fire1")) {
        engine::log().info("Pressed");
        if (anim) anim->setBool("isFire", true);
    }
    if (input.getButtonUp("Fire1")) {
        engine::log().info("Released");
        if (anim) anim->setBool("isFire", false);
    }
}

// update no longer runs once the HUD is disabled, so its last request would stay in force and keep
// the pointer captured.
void UIManagerScript::onDisable() { platform::InputLayer::of(world()).setPointerLockWanted(false); }

bool UIManagerScript::playingWithNothingOpen() const {
    // The loading screen is tested on its own because it is a separate field, not necessarily an
    // entry of Screens.
    if (isGamePause || (loadingScreen && loadingScreen->activeInHierarchy())) return false;
    for (const auto& screen : Screens)
        if (screen && screen->activeInHierarchy()) return false;
    // The pick-up message box is left out on purpose: it is a passing note with nothing to click, and taking
    // the mouse away for it in the middle of a fight would stop the player's aim.
    return true;
}

// ---- screens and pause -------------------------------------------------------------------------------------

void UIManagerScript::setAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    // Empty references in a list are skipped, so a level may leave slots unfilled.
    for (const auto& o : objects)
        if (o) o->setActive(active);
}

// The clock and the flag change together here and in resumeGame. At this scale one second of game
// time takes 100,000 real seconds, so anything that must run under pause has to wait in real time.
void UIManagerScript::pauseGame() {
    world().clock().setTimeScale(kPauseTimeScale);
    isGamePause = true;
}

void UIManagerScript::resumeGame() {
    world().clock().setTimeScale(1.0f);
    isGamePause = false;
}

// The range tests come before the indexing and short-circuit it: -1 fails the first test and never
// reaches Screens. Looks at the screen's own active flag, whatever its parents are.
bool UIManagerScript::screenShown(int screenID) const {
    const auto i = static_cast<std::size_t>(screenID);
    return screenID >= 0 && i < Screens.size() && Screens[i] && Screens[i]->activeSelf();
}

// Reacts to lost focus and outside pause requests. When the game is already paused nothing is
// opened, so the pause screen does not land on top of another one.
void UIManagerScript::onAppEvent(engine::AppEvent event) {
    if (event != engine::AppEvent::FocusLost && event != engine::AppEvent::PauseAsked) return;
    if (isGamePause) return;
    TriggerScreenWithoutDelay(hudscreen::kPause);
}

// Returns at once; the screen opens later from the sequence. Requests are not merged, so several
// may be waiting at the same time.
void UIManagerScript::TriggerScreen(int screenID, float time) {
    startSequence(TriggerInGameScreenWithDelay(screenID, time));
}

void UIManagerScript::TriggerScreenWithoutDelay(int screenID) {
    // The pause cue belongs to this entry point: opening the same screen through TriggerScreen is
    // silent.
    if (screenID == hudscreen::kPause && SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerBtnPauseSfx();
    TriggerScreen(screenID, 0.0f);
}

// The tests on the failed screen and the index come after the wait, because the mission can be
// lost while a request is still waiting. A request dropped at either test neither pauses the game
// nor hides any controls.
engine::Sequence UIManagerScript::TriggerInGameScreenWithDelay(int screenID, float time) {
    // Real-time waits: the request often comes during the boss's slow motion or under another pause.
    if (screenID == hudscreen::kMissionComplete) {
        // The badge always takes the same five seconds, whatever delay the caller asked for.
        co_await engine::waitReal(1.0f);
        if (badge) badge->setActive(true);
        co_await engine::waitReal(4.0f);
        if (badge) badge->setActive(false);
    } else {
        co_await engine::waitReal(time);
    }
    // A failed mission is final: nothing may cover its screen.
    if (screenShown(hudscreen::kMissionFailed)) co_return;
    const auto i = static_cast<std::size_t>(screenID);
    if (screenID < 0 || i >= Screens.size() || !Screens[i]) {
        engine::log().error("UIManagerScript: no screen " + std::to_string(screenID));
        co_return;
    }
    // Show, pause and hide run without a wait between them, so no frame sees the screen open with
    // the game still running.
    Screens[i]->setActive(true);
    pauseGame();
    setAll(otherUI, false);
}

// Closes the pause screen alone; any other open screen stays up while the clock runs again.
// screenShown has already checked the index and the reference, so Screens can be indexed directly.
void UIManagerScript::BtnOnResumeClick() {
    if (screenShown(hudscreen::kPause)) Screens[hudscreen::kPause]->setActive(false);
    resumeGame();
    // Switches on the whole list, including entries that were hidden before the pause.
    setAll(otherUI, true);
}

// True lets time run and false pauses. Screens and otherUI are left as they are, unlike in
// BtnOnResumeClick.
void UIManagerScript::ToSetTimeScle(bool toSet) {
    if (toSet)
        resumeGame();
    else
        pauseGame();
}

// Sets the flag alone and leaves the clock running as before. While it is true the pointer is
// released and onAppEvent opens no pause screen.
void UIManagerScript::IsGameStatus(bool toSet) { isGamePause = toSet; }

// ---- pop-ups -----------------------------------------------------------------------------------------------

void UIManagerScript::TriggerPopUpMessage(std::string message) {
    if (popupText) {
        popupText->setText("");
        popupText->setText(message);
    }
    // The text goes in first, so the box does not appear with the previous message.
    if (popupDialog) popupDialog->setActive(true);
    // Game time on purpose: a message shown under pause stays readable until play resumes.
    invoke("DisablingPopupDialogue", popupStayTime);
}

void UIManagerScript::DisablingPopupDialogue() {
    if (popupDialog) popupDialog->setActive(false);
}

// ---- control sets ------------------------------------------------------------------------------------------

void UIManagerScript::ToSetPlayerUI(bool toSet) { setAll(controllerUI, toSet); }

// The stick canvas is switched as a component, apart from the objects in the list, so both have to
// follow the same flag.
void UIManagerScript::ToSetTDMPlayerUI(bool toSet) {
    setAll(TDMPlayerUI, toSet);
    if (stickDeckCanvas) stickDeckCanvas->setEnabled(toSet);
}

void UIManagerScript::ToSetOtherUI(bool toSet) { setAll(otherUI, toSet); }

void UIManagerScript::DisableUIOnDance() { ToSetOtherUI(false); }

void UIManagerScript::DisableSoloModeOtherUI() { setAll(soloModeUI, false); }

void UIManagerScript::ToSetPlayerJoyStick(bool) {}

// ---- cross-hair and coins ----------------------------------------------------------------------------------

void UIManagerScript::SetCrossHairOnEnemy(bool onEnemy) {
    const engine::Color tint = onEnemy ? engine::Color::red : engine::Color::white;
    // Only the parts go back to white: the main image keeps its last enemy tint, as players know it.
    if (onEnemy && crossHair) crossHair->color = tint;
    for (const auto& img : crossHairImages)
        if (img) img->color = tint;
    // These marks are visible just while the aim is on an enemy.
    setAll(onEnemyCrossHair, onEnemy);
    if (crossHair) {
        // The size is set outright rather than multiplied, so repeated calls do not make the
        // cross-hair grow.
        const float s = onEnemy ? 2.1f : 1.8f;
        crossHair->gameObject()->setLocalScale(engine::Vec3{s, s, s});
    }
}

void UIManagerScript::AddInGameCashCounter() {
    // Raises the read-out by 400, in ten steps of 40.
    AddTotalCoins(400);
    if (cashAnimText && !cashAnimText->activeSelf()) cashAnimText->setActive(true);
}

void UIManagerScript::AddTotalCoins(int amount) { startSequence(AddTotalCoinsSequence(amount)); }

// Adds a tenth of the amount per tick: 400 gives a step of 40, and the counter runs from 0 to 360,
// so ten ticks of 0.05 s take about half a second. The waits are in real time, so the count also
// runs under pause.
engine::Sequence UIManagerScript::AddTotalCoinsSequence(int amount) {
    engine::log().info("T_TC ");
    // Below 10 the tenth would be 0 and the count would never end; such amounts land in one tick.
    int step = amount / 10;
    if (step == 0) step = amount;
    // Zero and negative amounts leave the step at zero or below, so the loop body does not run and
    // the text stays unchanged.
    for (int counter = 0; step > 0 && counter < amount; counter += step) {
        engine::log().info("T_TC IN");
        co_await engine::waitReal(0.05f);
        // Tested after every wait, since the label may have gone away in the meantime.
        if (!inGameCashCount) co_return;
        // The current text is the running total. No wait lies between reading and writing it, so
        // two counts running at once both add to it instead of overwriting each other.
        const std::string& shown = inGameCashCount->text();
        int value = 0;
        auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
        // The whole text must be one integer; an empty label, a currency sign or a thousands
        // separator ends the count without touching it.
        if (ec != std::errc() || end != shown.data() + shown.size()) co_return;
        inGameCashCount->setText(std::to_string(value + step));
    }
}

// ---- settings ----------------------------------------------------------------------------------------------

void UIManagerScript::SetFireState() {
    // The store is the source here: the button picture and the weapon flag both follow the saved
    // value, and anything other than 1 means off.
    if (world().store().getInt("isAutoFire") == 1) {
        setHitscanAutoFire(world(), true);
        showPicture(btnAutoFireImage, autoFireSprites, 1, "autoFireSprites");
    } else {
        // Takes the cross-hair out of its on-enemy look. It goes through the shared instance,
        // which need not be this object.
        if (Insatnce) Insatnce->SetCrossHairOnEnemy(false);
        showPicture(btnAutoFireImage, autoFireSprites, 0, "autoFireSprites");
        setHitscanAutoFire(world(), false);
    }
}

// Sends the saved flag to the weapon and leaves the button picture and cross-hair alone; awake
// schedules it by name.
void UIManagerScript::ToSetState() { setHitscanAutoFire(world(), world().store().getInt("isAutoFire") == 1); }

void UIManagerScript::OnAutoFireClick() {
    engine::log().info("__");
    engine::SaveStore& store = world().store();
    // Saved before SetFireState runs, because that method reads the new value back from the store.
    store.setInt("isAutoFire", store.getInt("isAutoFire") == 1 ? 0 : 1);
    SetFireState();
}

void UIManagerScript::OnSoundClick(bool isOnClick) {
    engine::SaveStore& store = world().store();
    // The key counts the other way round: 0 is sound on, other values are off. soundOn holds the
    // state before the click, so the lines after the early return apply its opposite.
    const bool soundOn = store.getInt("isSound") == 0;
    if (!isOnClick) {
        showPicture(btnIsMusic, onOffSprites, soundOn ? 1 : 0, "onOffSprites");
        return;
    }
    // A switched-off listener is found again among the disabled components.
    auto* listener = world().findObjectOfType<engine::AudioListener>(true);
    // With sound on, a click stores 1, shows picture 0, disables the listener and sets the volume
    // to 0; the next click reverses all four.
    store.setInt("isSound", soundOn ? 1 : 0);
    showPicture(btnIsMusic, onOffSprites, soundOn ? 0 : 1, "onOffSprites");
    if (listener)
        listener->setEnabled(!soundOn);
    else
        engine::log().warning("UIManagerScript: no audio listener in the scene");
    // Non-spatial sound plays on without a listener, so the switch also holds the master volume at 0; it goes
    // back with this level, as the switched-off listener does.
    engine::AudioListener::volume = soundOn ? 0.0f : 1.0f;
    // Remembers that this manager did the muting, so onDestroy knows whether there is a volume to
    // restore.
    mutedListener_ = soundOn;
}

void UIManagerScript::onDestroy() {
    // The volume is static and outlives this manager; without the reset the next scene would start
    // silent. The saved setting is not changed.
    if (mutedListener_) engine::AudioListener::volume = 1.0f;
}

void UIManagerScript::ToSetSensitivity(engine::Slider* slider) {
    if (!slider) {
        engine::log().error("UIManagerScript: ToSetSensitivity without a slider");
        return;
    }
    // Writes the setting alone; the level hub is not told, in contrast to ToSetTouchSensitivity,
    // which uses the same key.
    world().store().setFloat("sensitivity", slider->value());
}

void UIManagerScript::ToSetTouchSensitivity(float toSet) {
    // The level hub owns the look speed; a level without one still keeps the setting.
    GameManagerScript* gm = GameManagerScript::Instance ? GameManagerScript::Instance.get()
                                                        : world().findObjectOfType<GameManagerScript>();
    if (gm)
        gm->ToSetTouchSensitivity(toSet);
    else
        engine::log().warning("UIManagerScript: no level hub for the look speed");
    // Outside the branch above, so the value is kept with or without a hub, and onEnable puts it
    // back on the slider.
    world().store().setFloat("sensitivity", toSet);
}

// ---- scene changes -----------------------------------------------------------------------------------------

void UIManagerScript::BtnOnRestartClick() { LoadLevel(world().scenes().currentName()); }

void UIManagerScript::BtnOnMainClick(std::string sceneName) { LoadLevel(std::move(sceneName)); }

// Advances the holder's level and finds the scene to load. Each lookup is checked against its list
// first, and a miss is logged and loads nothing.
void UIManagerScript::BtnOnNextClick() {
    if (!msh) {
        engine::log().error("UIManagerScript: no stats holder for the next level");
        return;
    }
    msh->selectedLevelID += 1;
    int sceneIndex = msh->selectedEnvID;
    // Mode 2 stays in the selected environment. Other modes take it from the level's row: moving
    // from level 3 to 4 reads LevelsData[4].envID, and that number picks the entry in
    // envSceneName.
    if (msh->selectedMode != 2) {
        const auto level = static_cast<std::size_t>(msh->selectedLevelID);
        if (msh->selectedLevelID < 0 || level >= msh->LevelsData.size()) {
            engine::log().error("UIManagerScript: no level row " + std::to_string(msh->selectedLevelID));
            return;
        }
        sceneIndex = msh->LevelsData[level].envID;
    }
    if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= msh->envSceneName.size()) {
        engine::log().error("UIManagerScript: no scene for environment " + std::to_string(sceneIndex));
        return;
    }
    // Goes through the scene loader object, not through LoadLevel and this HUD's own progress bar.
    LoadSceneWithName(msh->envSceneName[static_cast<std::size_t>(sceneIndex)]);
}

void UIManagerScript::LoadLevel(std::string sceneName) { startSequence(LoadLevelSequence(std::move(sceneName))); }

// The name is taken by value because the sequence outlives the call that started it; a reference
// could dangle after the first wait.
engine::Sequence UIManagerScript::LoadLevelSequence(std::string sceneName) {
    // Shown before the load is requested. While it is active, playingWithNothingOpen is false and
    // the pointer is released.
    if (loadingScreen) loadingScreen->setActive(true);
    asyncLoadLevel = world().scenes().loadAsync(sceneName);
    // Hold our own handle: the field may be replaced by another load while this one runs.
    const std::shared_ptr<engine::AsyncLoad> load = asyncLoadLevel;
    if (!load) {
        engine::log().error("UIManagerScript: cannot load " + sceneName);
        co_return;
    }
    // Polls once per frame until the load is done or has failed; testing isDone alone could spin
    // forever on a failure. A progress of 0.45 fills half the bar, 0.45 / 0.9 = 0.5.
    while (!load->isDone() && !load->failed()) {
        // The engine stops at 0.9 until activation, so that reads as a full bar.
        if (progressionBar) progressionBar->setFillAmount(load->progress() / 0.9f);
        // Hands control back to the engine; without it the loop would hold up the very frames the
        // load needs.
        co_await engine::nextFrame();
    }
    if (load->failed()) engine::log().error("UIManagerScript: loading " + sceneName + " failed");
}

void UIManagerScript::LoadSceneWithName(std::string sceneName) {
    auto* loader = world().findObjectOfType<platform::SceneLoaderWithTips>();
    if (!loader) {
        engine::log().error("UIManagerScript: no scene loader for " + sceneName);
        return;
    }
    // The name is moved last, after the error message above had its chance to use it.
    loader->loadScene(std::move(sceneName));
}

void UIManagerScript::BtnOnRateUSClick() { platform::Services::of(world()).device().openUrl(rateUsLink); }

// ---- button cues -------------------------------------------------------------------------------------------

void UIManagerScript::TriggerIronSightSFX() {
    // The cue methods from here on look up the sound handler at each click and stay silent when
    // there is none; they do not search the world for it.
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerIronSightSFX();
}
// Plays the inventory cue and nothing more; showing the inventory is not done here.
void UIManagerScript::TriggerInventoryEnabler() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerShowInventorySFX();
}
// Just the click sound; no video is requested from this method.
void UIManagerScript::TriggerCoinAdOnClick() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerCoinAdOnSFX();
}
void UIManagerScript::TriggerBackOnClick() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerBackSFX();
}
void UIManagerScript::TriggerNextOnClick() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerForwardSFX();
}
void UIManagerScript::TriggerNormalClick() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerBtnNormalSFX();
}

}  // namespace game
