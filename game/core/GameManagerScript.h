// GameManagerScript.h -- the hub of a level: start-up by mode, mission counters, boss decision, player services.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
// Declares the component that holds a level's shared state and offers services to the objects
// around it. Its public fields are registered by name in reflect, and other components read them
// directly, as LevelHandlerScript does with totalKilledEnemies. Enabling it starts the level once
// and then refreshes the counter, and completion depends on the kill, drone and boss counts
// together.
class AudioSource;
class Slider;
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;
class SoundHandlerScript;
class playerrotate;

class GameManagerScript : public engine::Component {
    FPS_COMPONENT(GameManagerScript, engine::Component)
public:
    // The first hub to be enabled; null before that, so users test it.
    static engine::Ref<GameManagerScript> Instance;

    std::vector<engine::Ref<engine::GameObject>> Enemies;
    engine::Ref<engine::GameObject> flyingDroneAI;
    // Must be 0 for the level to complete, as must bossKillCount.
    int flyingDroneKillCount = 0;
    engine::Ref<engine::GameObject> bossAI;
    int bossKillCount = 0;
    int totalKilledEnemies = 0;
    int totalHeadshot = 0;
    engine::Ref<engine::GameObject> player;
    std::vector<engine::Ref<engine::GameObject>> FPSPlayerData;
    engine::Ref<playerrotate> playerRotator;
    std::vector<engine::Ref<engine::GameObject>> levelPlacementHolder;
    std::vector<engine::Ref<engine::GameObject>> TDMEnvDataHolde;
    engine::Ref<engine::GameObject> TDMManager;
    engine::Ref<engine::GameObject> headshot;
    engine::Ref<engine::Text> alertTM;
    std::string droneAlertText;
    std::string bossAlterText;
    engine::Ref<engine::Text> enemiesCounter;
    // Copied from the solo handler at level start; without one it keeps its field value.
    int totalInLevelEnemy = 0;
    engine::Ref<SoundHandlerScript> shs;
    engine::Ref<MMStatsHolder> mmStatsHolder;
    engine::Ref<engine::AudioSource> bgSource;
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Text> levelsCounters;
    engine::Ref<engine::GameObject> weaponPickHolder;
    engine::Ref<engine::GameObject> weaponPickUp;
    engine::Ref<engine::Text> doubleKillTM;
    // Position in the cycle of SetDoubleKillCount, 0 to 3 between calls.
    int killCount_ = 0;
    // Set once the drone alert has been requested; isBoss does the same for the boss.
    bool isDrone = false;
    bool isBoss = false;
    engine::Ref<engine::GameObject> parentPopupTransform;
    // True once the boss decision is made, whether or not a boss came.
    bool isOnceBoss = false;

    // The level start runs once, at the first enabling, before that enabling's counter update.
    void onEnable() override;

    void SetEnemyCounter();
    void TriggerHeadshot();
    void SetDoubleKillCount();
    void TriggerFloatingDamage(engine::GameObject* gamObj, int id);
    engine::GameObject* GetRandomEnemy();
    // Null for an index outside Enemies or an empty slot.
    engine::GameObject* GetEnemyWithID(int enemiyID);
    engine::GameObject* GetFlyingDroneModel();
    engine::GameObject* GetBossModel();
    void EnablingWeaponPickUp(engine::GameObject* pos);
    void EnablingEnemies();
    void EnemyEnableWithDelay();
    void ToSetFpsController(bool toSet);
    void SwitchToFPSController();
    void ResetPlayerFPSPosition(engine::GameObject* playerPos);
    // Copies rotation and position; does nothing if either object is null.
    void ResetPlayerModelPosition(engine::GameObject* object, engine::GameObject* toSetPos);
    void ToSetTouchSensitivity(float amount);
    void SetMusic(engine::Slider* slider);
    void SetSound(engine::Slider* slider);
    void DoPlayerDie();
    int RollDamage();
    void ResumeCameraPath();
    void StopCameraPath();

private:
    void startLevel();
    bool started_ = false;
};

}  // namespace game
