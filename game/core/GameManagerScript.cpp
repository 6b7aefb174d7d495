// GameManagerScript.cpp -- level start by mode, the "killed/total" counter, boss decision and completion.
#include "game/core/GameManagerScript.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/SoloModeHandlerScript.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/meta/SavedKeys.h"
#include "platform/effects/CombatText.h"

namespace game {

// Runs one level from its start to completion. The first enabling finds the stats holder and audio
// sources and switches on the solo or team objects by mode; from then on SetEnemyCounter compares
// kills with the total and decides on the boss, the completion screen and the next spawn. Nothing
// here raises totalKilledEnemies, so a kill must be added to that field before SetEnemyCounter is
// called. The other methods are small services for other components, and they skip references that
// are not set.
engine::Ref<GameManagerScript> GameManagerScript::Instance;

namespace {
// Floats print the way the rest of the game's log lines show them: shortest form, "0.6" not "0.600000".
std::string shortFloat(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string is built from the written range;
    // to_string is the fallback if the buffer were too small.
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Bounds-checked lookup shared by the enemy, environment and team lists. An index outside the list
// and an empty slot are treated alike: an error naming the list and the index, then null. With
// three entries, index 3 or -1 gives null, so callers need only a null test.
engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) {
        engine::log().error(std::string("GameManagerScript: no ") + what + " " + std::to_string(index));
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].get();
}
}  // namespace

void GameManagerScript::reflect(engine::TypeBuilder<GameManagerScript>& t) {
    using G = GameManagerScript;
    t.staticField("Instance", &G::Instance)
        .field("Enemies", &G::Enemies)
        .field("flyingDroneAI", &G::flyingDroneAI)
        .field("flyingDroneKillCount", &G::flyingDroneKillCount)
        .field("bossAI", &G::bossAI)
        .field("bossKillCount", &G::bossKillCount)
        .field("totalKilledEnemies", &G::totalKilledEnemies)
        .field("totalHeadshot", &G::totalHeadshot)
        .field("player", &G::player)
        .field("FPSPlayerData", &G::FPSPlayerData)
        .field("playerRotator", &G::playerRotator)
        .field("levelPlacementHolder", &G::levelPlacementHolder)
        .field("TDMEnvDataHolde", &G::TDMEnvDataHolde)
        .field("TDMManager", &G::TDMManager)
        .field("headshot", &G::headshot)
        .field("alertTM", &G::alertTM)
        .field("droneAlertText", &G::droneAlertText)
        .field("bossAlterText", &G::bossAlterText)
        .field("enemiesCounter", &G::enemiesCounter)
        .field("totalInLevelEnemy", &G::totalInLevelEnemy)
        .field("shs", &G::shs)
        .field("mmStatsHolder", &G::mmStatsHolder)
        .field("bgSource", &G::bgSource)
        .field("sfxSource", &G::sfxSource)
        .field("musicSlider", &G::musicSlider)
        .field("sfxSlider", &G::sfxSlider)
        .field("levelsCounters", &G::levelsCounters)
        .field("weaponPickHolder", &G::weaponPickHolder)
        .field("weaponPickUp", &G::weaponPickUp)
        .field("doubleKillTM", &G::doubleKillTM)
        .field("killCount_", &G::killCount_)
        .field("isDrone", &G::isDrone)
        .field("isBoss", &G::isBoss)
        .field("parentPopupTransform", &G::parentPopupTransform)
        .field("isOnceBoss", &G::isOnceBoss);
    // These names are plain strings, independent of the C++ identifiers. EnablingEnemies passes
    // "EnemyEnableWithDelay" to invoke, so that string has to stay the same in both places.
    t.op("SetEnemyCounter", &G::SetEnemyCounter)
        .op("TriggerHeadshot", &G::TriggerHeadshot)
        .op("SetDoubleKillCount", &G::SetDoubleKillCount)
        .op("TriggerFloatingDamage", &G::TriggerFloatingDamage)
        .op("GetRandomEnemy", &G::GetRandomEnemy)
        .op("GetEnemyWithID", &G::GetEnemyWithID)
        .op("GetFlyingDroneModel", &G::GetFlyingDroneModel)
        .op("GetBossModel", &G::GetBossModel)
        .op("EnablingWeaponPickUp", &G::EnablingWeaponPickUp)
        .op("EnablingEnemies", &G::EnablingEnemies)
        .op("EnemyEnableWithDelay", &G::EnemyEnableWithDelay)
        .op("ToSetFpsController", &G::ToSetFpsController)
        .op("SwitchToFPSController", &G::SwitchToFPSController)
        .op("ResetPlayerFPSPosition", &G::ResetPlayerFPSPosition)
        .op("ResetPlayerModelPosition", &G::ResetPlayerModelPosition)
        .op("ToSetTouchSensitivity", &G::ToSetTouchSensitivity)
        .op("SetMusic", &G::SetMusic)
        .op("SetSound", &G::SetSound)
        .op("DoPlayerDie", &G::DoPlayerDie)
        .op("RollDamage", &G::RollDamage)
        .op("ResumeCameraPath", &G::ResumeCameraPath)
        .op("StopCameraPath", &G::StopCameraPath);
}
FPS_REGISTER(GameManagerScript)

void GameManagerScript::onEnable() {
    if (!started_) {
        // Set before the call, so a level start that stops early on an error is not tried again at
        // the next enabling.
        started_ = true;
        startLevel();
    }
    // Only an empty slot is filled: a second hub does not displace the first.
    if (!Instance) Instance = this;
    // Runs at each enabling, without a kill behind it, and so also takes one off the solo
    // handler's aliveEnemies. It must follow startLevel, which sets the total: with both counts
    // still at 0 the level would pass as completed.
    SetEnemyCounter();
}

void GameManagerScript::startLevel() {
    engine::World& w = world();
    shs = w.findObjectOfType<SoundHandlerScript>();
    mmStatsHolder = w.findObjectOfType<MMStatsHolder>();
    engine::GameObject* bg = w.findWithTag("BGSource");
    engine::GameObject* sfx = w.findWithTag("SFXSource");
    bgSource = bg ? bg->getComponent<engine::AudioSource>() : nullptr;
    sfxSource = sfx ? sfx->getComponent<engine::AudioSource>() : nullptr;
    // Stops before the sources and the holder are dereferenced below. The sound director is not
    // required, as its use is guarded. onEnable carries on after this return and still updates the
    // counter.
    if (!bgSource || !sfxSource || !mmStatsHolder) {
        engine::log().error("GameManagerScript: the level needs audio sources tagged BGSource and SFXSource and a "
                            "stats holder; the level start stops here");
        return;
    }
    engine::SaveStore& store = w.store();
    const float music = store.getFloat(savedkey::music);
    engine::log().info(shortFloat(music) + " music ");
    // The source gets the saved volume directly, because the slider is optional.
    bgSource->volume = music;
    if (musicSlider) musicSlider->setValue(music);
    if (shs) shs->TriggerGameplay();
    const float sound = store.getFloat(savedkey::sound);
    sfxSource->volume = sound;
    if (sfxSlider) sfxSlider->setValue(sound);

    MMStatsHolder& msh = *mmStatsHolder;
    // Modes 0 and 2 differ only in where the environment index comes from. Mode 0 reads it from
    // the level's table row, so level 4 with envID 2 switches on holder 2; mode 2 uses
    // selectedEnvID as it stands.
    if (msh.selectedMode == 0 || msh.selectedMode == 2) {
        engine::log().info("Solo Mode");
        w.clock().setTimeScale(1);
        int holderIndex = msh.selectedEnvID;
        if (msh.selectedMode == 0) {
            const int level = msh.selectedLevelID;
            // A level outside the table ends the start here: no holder is switched on, and neither
            // the enemy total nor the level label is set.
            if (level < 0 || static_cast<std::size_t>(level) >= msh.LevelsData.size()) {
                engine::log().error("GameManagerScript: level " + std::to_string(level) + " is not in the level table");
                return;
            }
            holderIndex = msh.LevelsData[static_cast<std::size_t>(level)].envID;
        }
        if (engine::GameObject* holder = entry(levelPlacementHolder, holderIndex, "environment holder"))
            holder->setActive(true);
        // Copied once, so the solo handler must know its enemy count before the hub is first
        // enabled; later changes there do not reach this total.
        if (auto* solo = w.findObjectOfType<SoloModeHandlerScript>()) totalInLevelEnemy = solo->enemiesInSelectedLevel;
        // Ids count from 0 and the label from 1: id 0 shows "Level : 1".
        if (levelsCounters) levelsCounters->setText("Level : " + std::to_string(msh.selectedLevelID + 1));
    } else if (msh.selectedMode == 1) {
        engine::log().info("TDM Mode");
        if (TDMManager) TDMManager->setActive(true);
        if (engine::GameObject* env = entry(TDMEnvDataHolde, msh.selectedEnvID, "team match environment"))
            env->setActive(true);
    }
}

// The order matters: the boss decision comes before the completion test, so whatever
// InstantiateBoss changes in the hub's counts is seen in the same call. Team mode, or a hub
// without a stats holder, leaves at once.
void GameManagerScript::SetEnemyCounter() {
    if (!mmStatsHolder || (mmStatsHolder->selectedMode != 0 && mmStatsHolder->selectedMode != 2)) return;
    const MMStatsHolder& msh = *mmStatsHolder;
    auto* solo = world().findObjectOfType<SoloModeHandlerScript>();
    if (enemiesCounter)
        enemiesCounter->setText(std::to_string(totalKilledEnemies) + "/" + std::to_string(totalInLevelEnemy));
    // Zero is even too, so the call at level start also triggers the voice line, as do kills 2, 4
    // and so on.
    if (totalKilledEnemies % 2 == 0 && SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerSurpriseVO();

    // Level id 0 gets no boss. The draw gives 0 or 1, an even chance, while ids divisible by 3,
    // such as 3 and 6, get one whatever is drawn. isOnceBoss is set even when the draw fails, so
    // the decision is made once and not repeated by later calls.
    if (msh.selectedLevelID != 0 && totalInLevelEnemy == totalKilledEnemies && !isOnceBoss) {
        const int draw = world().random().range(0, 2);
        if ((draw == 1 || msh.selectedLevelID % 3 == 0) && solo) solo->InstantiateBoss();
        isOnceBoss = true;
    }

    auto* counterAnimator = enemiesCounter ? enemiesCounter->getComponent<engine::Animator>() : nullptr;
    // Both extra counts must be back at 0 before the level is complete: 10/10 with bossKillCount
    // at 1 only plays the counter animation.
    if (totalInLevelEnemy != totalKilledEnemies || flyingDroneKillCount != 0 || bossKillCount != 0) {
        if (counterAnimator) counterAnimator->setTrigger("isAdd");
    } else {
        if (counterAnimator) counterAnimator->setEnabled(false);
        if (enemiesCounter) enemiesCounter->color = engine::Color{0, 1, 0, 1};
        if (solo) solo->ShowMissionCompleteScreen();
    }

    if (solo) {
        solo->aliveEnemies -= 1;
        // Only the step that lands exactly on 0 spawns: from 1 it does, while from 0 the count
        // goes to -1 and nothing follows.
        if (solo->aliveEnemies == 0) {
            solo->SpawnEnemy();
            engine::log().info("Enemies Being Spawned");
        }
    }
}

// The headshot object doubles as a lock: while it is active, further headshots are neither counted
// nor heard, so something has to switch it off again. Without that object each solo call counts.
void GameManagerScript::TriggerHeadshot() {
    if ((headshot && headshot->activeSelf()) || (mmStatsHolder && mmStatsHolder->selectedMode == 1)) return;
    ++totalHeadshot;
    if (headshot) headshot->setActive(true);
    if (auto* director = world().findObjectOfType<SoundHandlerScript>()) director->TriggerHeadShotSFX();
}

// Steps through a cycle of four calls: the first clears the text, the second shows the double, the
// third the triple, and the fourth shows nothing and returns the count to 0, so the fifth behaves
// like the first.
void GameManagerScript::SetDoubleKillCount() {
    const int s = killCount_;
    killCount_ = s + 1;
    if (s == 0) {
        if (doubleKillTM) doubleKillTM->setText("");
    } else if (s == 1 || s == 2) {
        if (doubleKillTM) {
            doubleKillTM->setText(s == 1 ? "Double Kill" : "Tripple Kill");
            doubleKillTM->gameObject()->setActive(true);
        }
    } else {
        killCount_ = 0;
    }
}

void GameManagerScript::TriggerFloatingDamage(engine::GameObject* gamObj, int id) {
    // Drawn before the checks, so a call that shows nothing still advances the world's random
    // sequence. The upper bound is excluded: 13 to 20.
    const int shown = world().random().range(13, 21);
    if (!gamObj || (id != 0 && id != 1)) return;
    platform::CombatText::of(world()).show(*gamObj, static_cast<float>(shown),
                                           id == 1 ? platform::CombatTextStyle::Critical
                                                   : platform::CombatTextStyle::Normal);
}

engine::GameObject* GameManagerScript::GetRandomEnemy() {
    // Tested first because an empty list leaves no index to draw.
    if (Enemies.empty()) {
        engine::log().error("GameManagerScript: no enemy templates");
        return nullptr;
    }
    return GetEnemyWithID(world().random().range(0, static_cast<int>(Enemies.size())));
}

engine::GameObject* GameManagerScript::GetEnemyWithID(int enemiyID) { return entry(Enemies, enemiyID, "enemy template"); }

// The alert appears on the first request only. The return value is the referenced object itself,
// not a copy, and null if none is set.
engine::GameObject* GameManagerScript::GetFlyingDroneModel() {
    if (!isDrone) {
        isDrone = true;
        if (alertTM) {
            alertTM->setText(droneAlertText);
            alertTM->gameObject()->setActive(true);
        }
    }
    return flyingDroneAI.get();
}

// Has its own first-time flag but shares alertTM with the drone, so the later alert replaces the
// earlier text.
engine::GameObject* GameManagerScript::GetBossModel() {
    if (!isBoss) {
        isBoss = true;
        if (alertTM) {
            alertTM->setText(bossAlterText);
            alertTM->gameObject()->setActive(true);
        }
    }
    return bossAI.get();
}

void GameManagerScript::EnablingWeaponPickUp(engine::GameObject* pos) {
    engine::log().info("In Pickup!");
    // One pickup at a time: while it is active, a new position is ignored.
    if (!weaponPickUp || weaponPickUp->activeSelf() || !pos) return;
    // Moved while the pickup is still off, so it is switched on with its holder already in place.
    if (weaponPickHolder) weaponPickHolder->setPosition(pos->position());
    weaponPickUp->setActive(true);
}

void GameManagerScript::EnablingEnemies() { invoke("EnemyEnableWithDelay", 0.5f); }

void GameManagerScript::EnemyEnableWithDelay() {
    // Looked up when the delay ends, not when it was requested, so the container may appear in
    // between. Only its first child is switched on.
    engine::GameObject* container = world().findWithTag("EnemyContainer");
    if (container && container->childCount() > 0) container->child(0)->setActive(true);
}

void GameManagerScript::ToSetFpsController(bool toSet) {
    for (auto& o : FPSPlayerData)
        if (o) o->setActive(toSet);
}

void GameManagerScript::SwitchToFPSController() { ToSetFpsController(true); }

void GameManagerScript::ResetPlayerFPSPosition(engine::GameObject* playerPos) {
    ResetPlayerModelPosition(player.get(), playerPos);
}

void GameManagerScript::ResetPlayerModelPosition(engine::GameObject* object, engine::GameObject* toSetPos) {
    if (!object || !toSetPos) return;
    object->setRotation(toSetPos->rotation());
    object->setPosition(toSetPos->position());
}

void GameManagerScript::ToSetTouchSensitivity(float amount) {
    if (playerRotator) playerRotator->normalSens = amount;
}

void GameManagerScript::SetMusic(engine::Slider* slider) {
    if (!slider) return;
    const float v = slider->value();
    engine::log().info("Slider Value " + shortFloat(v));
    // Stored under the key startLevel reads, so the next level opens at this volume; it is saved
    // even when no source is there to change.
    world().store().setFloat(savedkey::music, v);
    if (bgSource) bgSource->volume = v;
}

void GameManagerScript::SetSound(engine::Slider* slider) {
    if (!slider) return;
    const float v = slider->value();
    engine::log().info("Slider Value " + shortFloat(v));
    world().store().setFloat(savedkey::sound, v);
    if (sfxSource) sfxSource->volume = v;
}

void GameManagerScript::DoPlayerDie() {
    // Only pushes the hit points below zero; nothing else about the death is handled here.
    if (auto* pc = world().findObjectOfType<playercontroller>()) pc->hitpoints = -1;
}

int GameManagerScript::RollDamage() { return world().random().range(13, 21); }

void GameManagerScript::ResumeCameraPath() {}

void GameManagerScript::StopCameraPath() { engine::log().info("Resuming Aim"); }

}  // namespace game
