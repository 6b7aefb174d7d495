// MMHandler.h -- the main menu: its screens, wallet and totals, settings, and every way out into a level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
// Keeps the whole main menu behind one component: references to its widgets, picture names and
// link addresses sit in public fields, while public methods take button clicks and slider values.
// Screens are addressed by number, their position in `screen`, so the handlers and the private
// screen helpers depend on the order of that list. Level loads and the link note run over time,
// which is why their state (`asyncLoadLevel`, `linkNoteSequence_`) lives in the component and not
// in a single call.
class AsyncLoad;
class AudioSource;
class Button;
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine

namespace game {

// A declaration is enough here because the class appears only inside a Ref and as a pointer. Code
// that reads a member through `msh` must include game/core/MMStatsHolder.h itself.
class MMStatsHolder;

class MMHandler : public engine::Component {
    FPS_COMPONENT(MMHandler, engine::Component)
public:
    // Static, so it is shared by the whole process and not kept per world. Test it before use,
    // since it refers to nothing until a menu has been put into it.
    static engine::Ref<MMHandler> instance;

    // The position in this list is the screen's number. Inserting or reordering entries changes
    // what every index passed to isScreenShown means; adding at the end keeps the existing
    // numbers.
    std::vector<engine::Ref<engine::GameObject>> screen;
    engine::Ref<engine::GameObject> logo;
    engine::Ref<MMStatsHolder> msh;
    engine::Ref<engine::Text> coinsCounter;
    engine::Ref<engine::Text> coinTextProfile;
    engine::Ref<engine::Text> playerKills;
    engine::Ref<engine::Text> playerHeadshots;
    engine::Ref<engine::Text> playerNameTag;
    // Picture names.
    std::vector<std::string> playerIcons;
    engine::Ref<engine::Image> playerMIcon;
    engine::Ref<engine::Image> playerProfileIcon;
    // PlayerRankInfo::playerFlagID indexes this list, so its order must agree with flag numbers
    // already saved. The offline bots use numbers up to 39, so it takes at least 40 entries for
    // each of them to have a flag.
    std::vector<std::string> flagsSprites;
    engine::Ref<engine::Image> selectedPlayerFlag;
    engine::Ref<engine::Image> profileFlag;
    std::vector<engine::Ref<engine::GameObject>> btnFlags;
    std::vector<engine::Ref<engine::GameObject>> selectedImage;
    std::vector<std::string> flagsName;
    std::vector<std::string> flagsSprites_;
    engine::Ref<engine::Text> flagNameT;
    engine::Ref<engine::Image> mmFlagImage;
    // 0 is an ordinary flag number, not a mark for "none": the offline bot Maverick carries flag
    // 0.
    int selectedFlagID = 0;
    engine::Ref<engine::AudioSource> bgSource;
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Slider> sensitivityHandler;
    engine::Ref<engine::Button> btnTDM;
    engine::Ref<engine::GameObject> notTM;
    engine::Ref<engine::GameObject> btnModeSelectionT;
    engine::Ref<engine::GameObject> arrow;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;
    // The four members from here to `btnCQ16` have counterparts of the same types, in the same
    // order, in the Spectre group below. Look at both groups when changing one.
    std::vector<engine::Ref<engine::Button>> buttonToSetInteracableFalsOnCQ;
    std::vector<engine::Ref<engine::Image>> weaponsIcon;
    std::vector<engine::Ref<engine::GameObject>> ObjToEnableOnCQ;
    engine::Ref<engine::GameObject> btnCQ16;
    std::vector<engine::Ref<engine::Button>> buttonToSetInteracableFalsOnSpectre;
    std::vector<engine::Ref<engine::Image>> weaponsIconOnSpectre;
    std::vector<engine::Ref<engine::GameObject>> ObjToEnableOnSpectre;
    engine::Ref<engine::GameObject> btnSpectre;
    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::GameObject> fake_loading;
    // Shared ownership: the load object lives as long as this pointer or another copy of it does,
    // so resetting the field alone need not destroy it.
    std::shared_ptr<engine::AsyncLoad> asyncLoadLevel;
    std::string rateUsLink;
    std::string moreGameLink;
    // The rate and more-games buttons, hidden while their address is empty, and the line that says the
    // browser was asked to open one.
    engine::Ref<engine::GameObject> btnRateUs;
    engine::Ref<engine::GameObject> btnMoreGames;
    engine::Ref<engine::Text> linkNote;
    // Real seconds the note stays up.
    float linkNoteTime = 4.0f;

    void awake() override;
    void onEnable() override;

    void OnBtnPlayClick();
    void BtnOnBackClickGeneric();
    void BtnOnMapClick();
    void BtnOnRankClick();
    void BtnOnSettingClick();
    void BtnOnWeaponStoreClick();
    void BtnOnFreeCoinsClick();
    void BtnOnPlayerProfileIconClick();
    void BtnHomeClick();
    void BtnOnStoreClick();
    void BtnOnDemoEnvSelection();
    // The menu walk's way into the tutorial level; unlike the demo it does not end the walk.
    void BtnOnTutorialLevelClick();
    void TryMultiplayerMode();
    void OnEnvClick(int env_ID);
    void BtnOnLanguageFlagClick(int flagID);
    // Sliders hand their new value (handler with passValue).
    void SetMusic(float value);
    void SetSound(float value);
    void ToSetSensitivity(float value);
    void AdjustSensitivity(float value);
    void TriggerMMProfileT();
    void BtnOnQuit();
    void BtnOnRateUSClick();
    void BtnOnMoreGameClick();
    void BtnOnMusicClick() {}
    void BtnOnRewardedVideoButtonClick() {}
    void DirectInGameplay() {}

    void BtnBackSFX();
    void BtnForwardSFX();
    void BtnStoreSFX();
    void BtnAdCoinSFX();
    void BtnYesSFX();
    void BtnNoSFX();
    void BtnNormalSFX();
    void BtnLevelClicklSFX();
    void BtnEnvClickSFX();
    void TriggerApperingSFX();

    void UpdatedMMPlayerFlag();
    void SetPlayerMIcon();
    void TriggerGameplay();
    // Not to be confused with DirectInGameplay, whose body is empty: a call to that one compiles
    // and does nothing.
    void DirectToGameplay();
    void delayseven();
    void delayeleven();

    // True when screen `index` exists and is switched on.
    bool isScreenShown(int index) const;

private:
    void showScreen(int index, bool show);
    void hideAllScreens();
    void openFromHomeRow(int index, bool hideHomeAgain);
    void loadOwnScene(const std::string& name);
    engine::Sequence watchOwnLoad();
    void openLink(const std::string& url, const char* note);
    engine::Sequence hideLinkNote();
    std::uint64_t linkNoteSequence_ = 0;
    // Hands out a plain pointer, so the caller does not own the result and must not delete it.
    MMStatsHolder* holder();
};

}  // namespace game
