// SoundHandlerScript.h -- the game's one sound director: music and effects sources and one cue per sound event.
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundHandlerScript : public engine::Component {
    FPS_COMPONENT(SoundHandlerScript, engine::Component)
public:
    using Clip = engine::AudioClipRef;
    using Clips = std::vector<engine::AudioClipRef>;

    static engine::Ref<SoundHandlerScript> Insatnce;

    engine::Ref<engine::AudioSource> bgSource;
    engine::Ref<engine::AudioSource> otherSource;
    Clip mmBG, btnStoreSFX, btnLevelClickSFX, btnEnvClickSFX;
    Clips weaponType;
    Clip LWSBG;
    Clips pistolReadySFX, RifleReadySFX, SMGReadySFX, ShotgunReadySFX, SniperReadySFX, RPGReadySFX;
    Clip weaponSwitchSFX;
    Clips gameplayBG;
    Clips missionCompleteFailedClips;
    Clip desDialogueSFX, btnOkAppear, btnPause, ironSightSFX, showInventorySFX, headshotSFX;
    Clips dieSFX;
    Clip playerDeadSound, btnForwardSFX, btnBackSFX, btnAddCoinSFX, btnNoSFX, btnYesSFX, btnNormalSFX;
    Clip coinSFX, starSFX, typingSFX, timerTik;
    Clips weaponFireSfx, buttonClicks;
    Clips hitCompanionMembersVO, hitEnemyMembersVO, matchWinVO, matchLossVO, takingLeadVO, losingLeadVO;
    Clips reloadingVO, atStartVO, atExplosionVO, atGrenaadeVO, atSurpriseVO;
    int rnd = 0;
    bool isReloadTemp = false;
    bool isSurprised = false;
    Clip tdmSlam;
    Clips apperingSFX;

    void awake() override;

    // Music.
    void TriggerMMSelectionBG();
    void TriggerLWSelection();
    void TriggerGameplay();
    void TriggerWinLoss(int soundID);
    void TriggerPlayerDeadSFX();
    // Voice lines that never overlap another sound on the effects source.
    void TriggerAtStartVO();
    void TriggerAtExplosionVO();
    void TriggerAtGrenadeVO();
    void TriggerReloadingVO();
    // Voice lines that always play.
    void TriggerMatchWinVO();
    void TriggerMatchLossVO();
    void TriggerTakingLeadVO();
    void TriggerLosingLeadVO();
    void TriggerGettingHit();
    void TriggerGivingHit();
    void TriggerSurpriseVO();
    void TriggerDieSFX();
    void TriggerWindowApperSFX();
    void TriggerWinSlam();
    // Effects.
    void TriggerStoreSFX();
    void TriggerLevelClickSFX();
    void TriggerEnvSFX();
    void TriggerBackSFX();
    void TriggerForwardSFX();
    void TriggerBtnYesSFX();
    void TriggerBtnNoSFX();
    void TriggerBtnNormalSFX();
    void TriggerCoinAdOnSFX();
    void TriggerBtnPauseSfx();
    void TriggerBtnAppearSFX();
    void TriggerDesDialogueSFX();
    void TriggerIronSightSFX();
    void TriggerShowInventorySFX();
    void TriggerWeaponSwitchSFX();
    void TriggerHeadShotSFX();
    void CoinsAdOnSFX();
    void TriggerStarSFX();
    void TriggerTypingSFX();
    void TriggerTimerSFX();
    void BtnClickSFX(int id);
    void TriggerWeaponSelectionWeaponSFX(int id);
    void TriggerWeaponType(int weaponID);
    void TriggerPistolSFX(int weaponID);
    void TriggerRifleSFX(int weaponID);
    void TriggerSMGSFX(int weaponID);
    void TriggerShotgunSFX(int weaponID);
    void TriggerSniperSFX(int weaponID);
    void TriggerRPGSFX(int weaponID);

private:
    void oneShot(const Clip& clip, float volumeScale = 1);
    void randomOneShot(const Clips& clips);
    // Voice cues that drop their line while the effects source is busy.
    void quietVoice(const Clips& clips);
    void playMusic(const Clip& clip, float volume, bool loop);
    // The entry `index` of `clips`, or null (and an error line) when the authored list is too short.
    const Clip* entryOf(const Clips& clips, int index, const char* listName) const;
};

}  // namespace game
