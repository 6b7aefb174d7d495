// SoundHandlerScript.cpp -- the cues: music replaces, voice lines may wait their turn, effects play on top.
#include "game/audio/SoundHandlerScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Turns game events into sound on two sources: bgSource holds one music track or jingle at a time,
// otherSource plays one-shots for voice lines and effects. The first instance to wake is published
// in Insatnce and kept across scene loads. Each cue picks a clip, as a fixed member, a random draw
// or a checked index, and passes it to a small helper that copes with an unset source.
// TriggerPlayerDeadSFX switches bgSource off and TriggerWinLoss switches it on again, so a music
// cue between the two sets up its track without sounding.
engine::Ref<SoundHandlerScript> SoundHandlerScript::Insatnce;

void SoundHandlerScript::reflect(engine::TypeBuilder<SoundHandlerScript>& t) {
    using S = SoundHandlerScript;
    // The names are plain strings, so renaming a member does not rename its entry; both have to be
    // kept in step, odd spellings included.
    t.staticField("Insatnce", &S::Insatnce)
        .field("bgSource", &S::bgSource)
        .field("otherSource", &S::otherSource)
        .field("mmBG", &S::mmBG)
        .field("btnStoreSFX", &S::btnStoreSFX)
        .field("btnLevelClickSFX", &S::btnLevelClickSFX)
        .field("btnEnvClickSFX", &S::btnEnvClickSFX)
        .field("weaponType", &S::weaponType)
        .field("LWSBG", &S::LWSBG)
        .field("pistolReadySFX", &S::pistolReadySFX)
        .field("RifleReadySFX", &S::RifleReadySFX)
        .field("SMGReadySFX", &S::SMGReadySFX)
        .field("ShotgunReadySFX", &S::ShotgunReadySFX)
        .field("SniperReadySFX", &S::SniperReadySFX)
        .field("RPGReadySFX", &S::RPGReadySFX)
        .field("weaponSwitchSFX", &S::weaponSwitchSFX)
        .field("gameplayBG", &S::gameplayBG)
        .field("missionCompleteFailedClips", &S::missionCompleteFailedClips)
        .field("desDialogueSFX", &S::desDialogueSFX)
        .field("btnOkAppear", &S::btnOkAppear)
        .field("btnPause", &S::btnPause)
        .field("ironSightSFX", &S::ironSightSFX)
        .field("showInventorySFX", &S::showInventorySFX)
        .field("headshotSFX", &S::headshotSFX)
        .field("dieSFX", &S::dieSFX)
        .field("playerDeadSound", &S::playerDeadSound)
        .field("btnForwardSFX", &S::btnForwardSFX)
        .field("btnBackSFX", &S::btnBackSFX)
        .field("btnAddCoinSFX", &S::btnAddCoinSFX)
        .field("btnNoSFX", &S::btnNoSFX)
        .field("btnYesSFX", &S::btnYesSFX)
        .field("btnNormalSFX", &S::btnNormalSFX)
        .field("coinSFX", &S::coinSFX)
        .field("starSFX", &S::starSFX)
        .field("typingSFX", &S::typingSFX)
        .field("timerTik", &S::timerTik)
        .field("weaponFireSfx", &S::weaponFireSfx)
        .field("buttonClicks", &S::buttonClicks)
        .field("hitCompanionMembersVO", &S::hitCompanionMembersVO)
        .field("hitEnemyMembersVO", &S::hitEnemyMembersVO)
        .field("matchWinVO", &S::matchWinVO)
        .field("matchLossVO", &S::matchLossVO)
        .field("takingLeadVO", &S::takingLeadVO)
        .field("losingLeadVO", &S::losingLeadVO)
        .field("reloadingVO", &S::reloadingVO)
        .field("atStartVO", &S::atStartVO)
        .field("atExplosionVO", &S::atExplosionVO)
        .field("atGrenaadeVO", &S::atGrenaadeVO)
        .field("atSurpriseVO", &S::atSurpriseVO)
        .field("rnd", &S::rnd)
        .field("isReloadTemp", &S::isReloadTemp)
        .field("isSurprised", &S::isSurprised)
        .field("tdmSlam", &S::tdmSlam)
        .field("apperingSFX", &S::apperingSFX);
    // Only the cues are registered, not awake or the private helpers. A new cue needs its own
    // entry here before it can be reached by name.
    t.op("TriggerMMSelectionBG", &S::TriggerMMSelectionBG)
        .op("TriggerLWSelection", &S::TriggerLWSelection)
        .op("TriggerGameplay", &S::TriggerGameplay)
        .op("TriggerWinLoss", &S::TriggerWinLoss)
        .op("TriggerPlayerDeadSFX", &S::TriggerPlayerDeadSFX)
        .op("TriggerAtStartVO", &S::TriggerAtStartVO)
        .op("TriggerAtExplosionVO", &S::TriggerAtExplosionVO)
        .op("TriggerAtGrenadeVO", &S::TriggerAtGrenadeVO)
        .op("TriggerReloadingVO", &S::TriggerReloadingVO)
        .op("TriggerMatchWinVO", &S::TriggerMatchWinVO)
        .op("TriggerMatchLossVO", &S::TriggerMatchLossVO)
        .op("TriggerTakingLeadVO", &S::TriggerTakingLeadVO)
        .op("TriggerLosingLeadVO", &S::TriggerLosingLeadVO)
        .op("TriggerGettingHit", &S::TriggerGettingHit)
        .op("TriggerGivingHit", &S::TriggerGivingHit)
        .op("TriggerSurpriseVO", &S::TriggerSurpriseVO)
        .op("TriggerDieSFX", &S::TriggerDieSFX)
        .op("TriggerWindowApperSFX", &S::TriggerWindowApperSFX)
        .op("TriggerWinSlam", &S::TriggerWinSlam)
        .op("TriggerStoreSFX", &S::TriggerStoreSFX)
        .op("TriggerLevelClickSFX", &S::TriggerLevelClickSFX)
        .op("TriggerEnvSFX", &S::TriggerEnvSFX)
        .op("TriggerBackSFX", &S::TriggerBackSFX)
        .op("TriggerForwardSFX", &S::TriggerForwardSFX)
        .op("TriggerBtnYesSFX", &S::TriggerBtnYesSFX)
        .op("TriggerBtnNoSFX", &S::TriggerBtnNoSFX)
        .op("TriggerBtnNormalSFX", &S::TriggerBtnNormalSFX)
        .op("TriggerCoinAdOnSFX", &S::TriggerCoinAdOnSFX)
        .op("TriggerBtnPauseSfx", &S::TriggerBtnPauseSfx)
        .op("TriggerBtnAppearSFX", &S::TriggerBtnAppearSFX)
        .op("TriggerDesDialogueSFX", &S::TriggerDesDialogueSFX)
        .op("TriggerIronSightSFX", &S::TriggerIronSightSFX)
        .op("TriggerShowInventorySFX", &S::TriggerShowInventorySFX)
        .op("TriggerWeaponSwitchSFX", &S::TriggerWeaponSwitchSFX)
        .op("TriggerHeadShotSFX", &S::TriggerHeadShotSFX)
        .op("CoinsAdOnSFX", &S::CoinsAdOnSFX)
        .op("TriggerStarSFX", &S::TriggerStarSFX)
        .op("TriggerTypingSFX", &S::TriggerTypingSFX)
        .op("TriggerTimerSFX", &S::TriggerTimerSFX)
        .op("BtnClickSFX", &S::BtnClickSFX)
        .op("TriggerWeaponSelectionWeaponSFX", &S::TriggerWeaponSelectionWeaponSFX)
        .op("TriggerWeaponType", &S::TriggerWeaponType)
        .op("TriggerPistolSFX", &S::TriggerPistolSFX)
        .op("TriggerRifleSFX", &S::TriggerRifleSFX)
        .op("TriggerSMGSFX", &S::TriggerSMGSFX)
        .op("TriggerShotgunSFX", &S::TriggerShotgunSFX)
        .op("TriggerSniperSFX", &S::TriggerSniperSFX)
        .op("TriggerRPGSFX", &S::TriggerRPGSFX);
}
FPS_REGISTER(SoundHandlerScript)

void SoundHandlerScript::awake() {
    // Three cases: no director yet, so this one takes the place; another one holds it, so this
    // copy goes; or this one already holds it and nothing changes.
    if (!Insatnce) {
        world().keepAcrossLoads(gameObject());
        Insatnce = this;
    } else if (Insatnce.get() != this) {
        // A later scene's copy: the first director, with its sources and its music rotation, stays.
        world().destroy(gameObject());
    }
}

// ---- helpers -----------------------------------------------------------------------------------------------------

const SoundHandlerScript::Clip* SoundHandlerScript::entryOf(const Clips& clips, int index, const char* listName) const {
    // Negative indices and those at or past the end both give null. With three entries 0 to 2
    // pass, while -1 and 3 are logged and refused.
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        engine::log().error(std::string("SoundHandlerScript: ") + listName + " has no entry " + std::to_string(index));
        return nullptr;
    }
    // The pointer leads into the member list itself, so it holds only while that list is not
    // resized; the callers here use it at once and do not keep it.
    return &clips[static_cast<std::size_t>(index)];
}

void SoundHandlerScript::oneShot(const Clip& clip, float volumeScale) {
    // An unset source or clip ends quietly here, which is why the fixed cues below can call
    // without checks of their own.
    if (otherSource && clip) otherSource->playOneShot(clip, volumeScale);
}

void SoundHandlerScript::randomOneShot(const Clips& clips) {
    // An empty list has to leave before the draw, since there is no valid index to pick.
    if (clips.empty()) return;
    // The size is passed as the upper bound and relied on to be excluded: four clips must give 0
    // to 3. Draws are independent, so the same clip can come up twice running.
    oneShot(clips[static_cast<std::size_t>(world().random().range(0, static_cast<int>(clips.size())))]);
}

void SoundHandlerScript::quietVoice(const Clips& clips) {
    // A line refused here is dropped for good, as nothing remembers it for later. An unset source
    // passes this test and is caught in oneShot instead.
    if (otherSource && otherSource->isPlaying()) return;
    randomOneShot(clips);
}

void SoundHandlerScript::playMusic(const Clip& clip, float volume, bool loop) {
    if (!bgSource) return;
    // Clip, loop and volume are written before play, so the new track starts with its own settings
    // and not those of the previous cue. They are written even when the source is switched off.
    bgSource->clip = clip;
    bgSource->loop = loop;
    bgSource->volume = volume;
    // A switched-off music source stays silent until the result jingle switches it on again.
    if (bgSource->isActiveAndEnabled()) bgSource->play();
}

// ---- music -------------------------------------------------------------------------------------------------------

void SoundHandlerScript::TriggerMMSelectionBG() { playMusic(mmBG, 0.2f, true); }

void SoundHandlerScript::TriggerLWSelection() {
    // Needed although playMusic tests the source too: the call below reads bgSource->loop while
    // building its arguments.
    if (!bgSource) return;
    // The loop flag is carried over from whatever played last: true after the menu or gameplay
    // music, false after a result jingle.
    playMusic(LWSBG, 1.0f, bgSource->loop);
}

void SoundHandlerScript::TriggerGameplay() {
    // The step comes before the lookup, so from the default 0 the tracks run 1, 2, 0, 1. The cycle
    // length is fixed at three, so gameplayBG needs three entries; where one is lacking, entryOf
    // logs it and the current music is left alone.
    rnd = (rnd + 1) % 3;
    if (const Clip* c = entryOf(gameplayBG, rnd, "gameplayBG")) playMusic(*c, 0.1f, true);
}

void SoundHandlerScript::TriggerWinLoss(int soundID) {
    if (!bgSource) return;
    // Has to come before playMusic, which starts only an active and enabled source; the player's
    // death may have switched this one off.
    bgSource->setEnabled(true);
    bgSource->volume = 1;
    // Both sources are stopped before soundID is checked, so an index outside the list leaves
    // silence and an error line, not the old music.
    bgSource->stop();
    if (otherSource) otherSource->stop();
    if (const Clip* c = entryOf(missionCompleteFailedClips, soundID, "missionCompleteFailedClips"))
        playMusic(*c, 1.0f, false);
}

void SoundHandlerScript::TriggerPlayerDeadSFX() {
    // Disabled and not merely stopped, so that later music cues stay silent too. The death sound
    // is unaffected because it goes to otherSource.
    if (bgSource) bgSource->setEnabled(false);
    oneShot(playerDeadSound);
}

// ---- voice lines -------------------------------------------------------------------------------------------------

void SoundHandlerScript::TriggerAtStartVO() { quietVoice(atStartVO); }
void SoundHandlerScript::TriggerAtExplosionVO() { quietVoice(atExplosionVO); }
void SoundHandlerScript::TriggerAtGrenadeVO() { quietVoice(atGrenaadeVO); }
void SoundHandlerScript::TriggerReloadingVO() { quietVoice(reloadingVO); }
// From here on the lines skip the busy test and can sound over one already playing, where the four
// cues above would drop theirs.
void SoundHandlerScript::TriggerMatchWinVO() { randomOneShot(matchWinVO); }
void SoundHandlerScript::TriggerMatchLossVO() { randomOneShot(matchLossVO); }
void SoundHandlerScript::TriggerTakingLeadVO() { randomOneShot(takingLeadVO); }
void SoundHandlerScript::TriggerLosingLeadVO() { randomOneShot(losingLeadVO); }
void SoundHandlerScript::TriggerGettingHit() { randomOneShot(hitCompanionMembersVO); }
void SoundHandlerScript::TriggerGivingHit() { randomOneShot(hitEnemyMembersVO); }
void SoundHandlerScript::TriggerSurpriseVO() { randomOneShot(atSurpriseVO); }
void SoundHandlerScript::TriggerDieSFX() { randomOneShot(dieSFX); }
void SoundHandlerScript::TriggerWindowApperSFX() { randomOneShot(apperingSFX); }
// A single clip, not a list, so there is no draw.
void SoundHandlerScript::TriggerWinSlam() { oneShot(tdmSlam); }

// ---- effects -----------------------------------------------------------------------------------------------------

void SoundHandlerScript::TriggerStoreSFX() { oneShot(btnStoreSFX); }
void SoundHandlerScript::TriggerLevelClickSFX() { oneShot(btnLevelClickSFX); }
void SoundHandlerScript::TriggerEnvSFX() { oneShot(btnEnvClickSFX); }
void SoundHandlerScript::TriggerBackSFX() { oneShot(btnBackSFX); }
void SoundHandlerScript::TriggerForwardSFX() { oneShot(btnForwardSFX); }
void SoundHandlerScript::TriggerBtnYesSFX() { oneShot(btnYesSFX); }
void SoundHandlerScript::TriggerBtnNoSFX() { oneShot(btnNoSFX); }
void SoundHandlerScript::TriggerBtnNormalSFX() { oneShot(btnNormalSFX); }
void SoundHandlerScript::TriggerCoinAdOnSFX() { oneShot(btnAddCoinSFX); }
void SoundHandlerScript::TriggerBtnPauseSfx() { oneShot(btnPause); }
void SoundHandlerScript::TriggerBtnAppearSFX() { oneShot(btnOkAppear); }
void SoundHandlerScript::TriggerDesDialogueSFX() { oneShot(desDialogueSFX); }
void SoundHandlerScript::TriggerIronSightSFX() { oneShot(ironSightSFX); }
void SoundHandlerScript::TriggerShowInventorySFX() { oneShot(showInventorySFX); }
void SoundHandlerScript::TriggerWeaponSwitchSFX() { oneShot(weaponSwitchSFX); }
void SoundHandlerScript::TriggerHeadShotSFX() { oneShot(headshotSFX, 0.4f); }
// Each call draws a new volume scale between 0.3 and 1, so a run of coins varies in loudness. The
// star and typing cues do the same within their own ranges.
void SoundHandlerScript::CoinsAdOnSFX() { oneShot(coinSFX, world().random().range(0.3f, 1.0f)); }
void SoundHandlerScript::TriggerStarSFX() { oneShot(starSFX, world().random().range(0.5f, 1.0f)); }
void SoundHandlerScript::TriggerTypingSFX() { oneShot(typingSFX, world().random().range(0.1f, 0.5f)); }
void SoundHandlerScript::TriggerTimerSFX() { oneShot(timerTik); }

void SoundHandlerScript::BtnClickSFX(int id) {
    // The id is a zero-based position in buttonClicks, so the order of the authored list decides
    // which button gets which sound.
    if (const Clip* c = entryOf(buttonClicks, id, "buttonClicks")) oneShot(*c);
}

void SoundHandlerScript::TriggerWeaponSelectionWeaponSFX(int id) {
    // Leaves before the lookup, so without an effects source a bad id is not logged here; the
    // other indexed cues look up first and do log it.
    if (!otherSource) return;
    if (const Clip* c = entryOf(weaponFireSfx, id, "weaponFireSfx")) oneShot(*c);
}

void SoundHandlerScript::TriggerWeaponType(int weaponID) {
    if (const Clip* c = entryOf(weaponType, weaponID, "weaponType")) oneShot(*c);
}

void SoundHandlerScript::TriggerPistolSFX(int weaponID) {
    // The index counts within this weapon class's own list, not across all weapons: 1 here is the
    // second pistol clip, and 1 in TriggerRifleSFX is the second rifle clip.
    if (const Clip* c = entryOf(pistolReadySFX, weaponID, "pistolReadySFX")) oneShot(*c);
}
void SoundHandlerScript::TriggerRifleSFX(int weaponID) {
    // The quoted name serves only the error line, but it has to change together with the list or
    // the log will point at the wrong one.
    if (const Clip* c = entryOf(RifleReadySFX, weaponID, "RifleReadySFX")) oneShot(*c);
}
void SoundHandlerScript::TriggerSMGSFX(int weaponID) {
    if (const Clip* c = entryOf(SMGReadySFX, weaponID, "SMGReadySFX")) oneShot(*c);
}
void SoundHandlerScript::TriggerShotgunSFX(int weaponID) {
    if (const Clip* c = entryOf(ShotgunReadySFX, weaponID, "ShotgunReadySFX")) oneShot(*c);
}
void SoundHandlerScript::TriggerSniperSFX(int weaponID) {
    if (const Clip* c = entryOf(SniperReadySFX, weaponID, "SniperReadySFX")) oneShot(*c);
}
void SoundHandlerScript::TriggerRPGSFX(int weaponID) {
    // An entry that exists but has no clip set passes entryOf and is dropped in oneShot, so
    // silence without an error line points to an unset clip or source, not to a bad index.
    if (const Clip* c = entryOf(RPGReadySFX, weaponID, "RPGReadySFX")) oneShot(*c);
}

}  // namespace game
