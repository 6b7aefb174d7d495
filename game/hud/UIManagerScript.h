// UIManagerScript.h -- the in-level HUD: timed screens, pause, pop-ups, control sets, cross-hair, coins, settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

namespace engine {
enum class AppEvent;
class AsyncLoad;
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;

class UIManagerScript : public engine::Component {
    FPS_COMPONENT(UIManagerScript, engine::Component)
public:
    // The time scale every HUD screen pauses the game at; not 0, so real-time effects keep a heartbeat.
    static constexpr float kPauseTimeScale = 0.00001f;

    static engine::Ref<UIManagerScript> Insatnce;

    // By screen id (hudscreen:: in game/core/ScreenIds.h).
    std::vector<engine::Ref<engine::GameObject>> Screens;
    std::vector<engine::Ref<engine::GameObject>> TDMPlayerUI;
    std::vector<engine::Ref<engine::GameObject>> controllerUI;
    std::vector<engine::Ref<engine::GameObject>> otherUI;
    std::vector<engine::Ref<engine::GameObject>> playerJoyStick;
    bool isGamePause = false;
    engine::Ref<engine::GameObject> popupDialog;
    engine::Ref<engine::Text> popupText;
    float popupStayTime = 0;
    std::vector<engine::Ref<engine::GameObject>> soloModeUI;
    engine::Ref<engine::GameObject> btnFire;
    engine::Ref<engine::Slider> sensitivityHandler;
    // Picture names: 0 sound off, 1 sound on.
    std::vector<std::string> onOffSprites;
    engine::Ref<engine::Image> btnIsMusic;
    engine::Ref<engine::Image> btnIsAutoFire;
    engine::Ref<engine::GameObject> loadingScreen;
    // Picture names: 0 auto-fire off, 1 on.
    std::vector<std::string> autoFireSprites;
    engine::Ref<engine::Image> btnAutoFireImage;
    std::vector<engine::Ref<engine::GameObject>> btnFires;
    std::vector<std::string> crosshairSprites;
    // Its object also carries the Animator with the bool "isFire".
    engine::Ref<engine::Image> crossHair;
    engine::Ref<engine::Image> progressionBar;
    engine::Ref<engine::Canvas> stickDeckCanvas;
    std::string rateUsLink;
    std::vector<engine::Ref<engine::Image>> crossHairImages;
    std::vector<engine::Ref<engine::GameObject>> onEnemyCrossHair;
    engine::Ref<engine::Text> inGameCashCount;
    engine::Ref<engine::GameObject> cashAnimText;
    engine::Ref<MMStatsHolder> msh;
    engine::Ref<engine::GameObject> badge;
    std::shared_ptr<engine::AsyncLoad> asyncLoadLevel;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- screens and pause -------------------------------------------------------------------------------
    void TriggerScreen(int screenID, float time);
    void TriggerScreenWithoutDelay(int screenID);
    // The opening itself, not started; TriggerScreen runs it on this manager.
    engine::Sequence TriggerInGameScreenWithDelay(int screenID, float time);
    void BtnOnResumeClick();
    void ToSetTimeScle(bool toSet);
    void IsGameStatus(bool toSet);

    // ---- pop-ups -----------------------------------------------------------------------------------------
    void TriggerPopUpMessage(std::string message);
    void DisablingPopupDialogue();

    // ---- control sets ------------------------------------------------------------------------------------
    void ToSetPlayerUI(bool toSet);
    void ToSetTDMPlayerUI(bool toSet);
    void ToSetOtherUI(bool toSet);
    void DisableUIOnDance();
    void DisableSoloModeOtherUI();
    void ToSetPlayerJoyStick(bool toSet);

    // ---- cross-hair and coins ----------------------------------------------------------------------------
    void SetCrossHairOnEnemy(bool onEnemy);
    void AddInGameCashCounter();
    // Starts the read-out count-up; the saved balance is not touched here.
    void AddTotalCoins(int amount);
    engine::Sequence AddTotalCoinsSequence(int amount);

    // ---- settings ----------------------------------------------------------------------------------------
    void SetFireState();
    void ToSetState();
    void OnAutoFireClick();
    void OnSoundClick(bool isOnClick);
    void ToSetSensitivity(engine::Slider* slider);
    void ToSetTouchSensitivity(float toSet);

    // ---- scene changes -----------------------------------------------------------------------------------
    void BtnOnRestartClick();
    void BtnOnMainClick(std::string sceneName);
    void BtnOnNextClick();
    void LoadLevel(std::string sceneName);
    engine::Sequence LoadLevelSequence(std::string sceneName);
    void LoadSceneWithName(std::string sceneName);
    void BtnOnRateUSClick();

    // ---- button cues -------------------------------------------------------------------------------------
    void TriggerIronSightSFX();
    void TriggerInventoryEnabler();
    void TriggerCoinAdOnClick();
    void TriggerBackOnClick();
    void TriggerNextOnClick();
    void TriggerNormalClick();

private:
    static void setAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);
    void pauseGame();
    void resumeGame();
    bool screenShown(int screenID) const;
    // Play with nothing on top: no screen, no pause, no loading screen (the pointer then belongs to looking).
    bool playingWithNothingOpen() const;
    // Sent to the background or asked to pause from outside the HUD's buttons: the pause screen opens, as
    // a phone game pauses when a call comes in.
    void onAppEvent(engine::AppEvent event);
    bool mutedListener_ = false;
};

}  // namespace game
