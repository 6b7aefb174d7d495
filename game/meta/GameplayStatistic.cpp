// GameplayStatistic.cpp -- writes the first-run values in their fixed order, the marker last.
#include "game/meta/GameplayStatistic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/meta/SavedState.h"
#include "game/meta/SavedKeys.h"

namespace game {

void GameplayStatistic::reflect(engine::TypeBuilder<GameplayStatistic>& t) {
    t.field("isCleared", &GameplayStatistic::isCleared);
}
FPS_REGISTER(GameplayStatistic)

void GameplayStatistic::onEnable() {
    engine::SaveStore& store = world().store();
    if (isCleared) store.deleteAll();
    if (store.getInt(savedkey::firstRunDone) != 0) {
        checkSavedCounters(store);
        return;
    }
    engine::log().info("Reset");
    // One commit: a full disk or a crash leaves either every first-run value or none, never half a seeding.
    engine::SaveStore::Batch batch(store);

    store.setFloat(savedkey::sensitivity, 3.5f);
    store.setInt(savedkey::EquipWeapon, 17);
    store.setInt(savedkey::isAutoFire, 0);
    store.setInt(savedkey::MMT, 0);
    store.setInt(savedkey::isSound, 0);
    store.setInt(savedkey::GrenadeCounter, 3);
    store.setInt(savedkey::EquipedWeaponID, kFirstRunWeapon);
    store.setInt(savedkey::haveCoins, 1000);
    store.setInt(savedkey::LevelCount, 0);
    for (const char* owned : {savedkey::Pistol_1, savedkey::Carbin}) store.setInt(owned, 1);
    for (const char* locked : {savedkey::CQ16, savedkey::spectreM4, savedkey::DoublePistol, savedkey::pdr,
                               savedkey::thumper, savedkey::HMG, savedkey::Sniper, savedkey::BFG, savedkey::RPG})
        store.setInt(locked, 0);
    store.setFloat(savedkey::music, 0.6f);
    store.setFloat(savedkey::sound, 0.5f);

    // 111 to 4563 inclusive: the integer range excludes its maximum.
    store.setString(savedkey::PlayerName, "Soldier" + std::to_string(world().random().range(111, 4564)));

    store.setInt(savedkey::playerIconID, 3);
    store.setInt(savedkey::SelectedFlagID, 24);
    for (const char* zero : {savedkey::PlayerKills, savedkey::PlayerHeadshots, savedkey::haveGrenades,
                             savedkey::haveHealthKit, savedkey::isTDMT})
        store.setInt(zero, 0);
    store.setInt(savedkey::PlayerKillRank, 100);
    store.setInt(savedkey::PlayerHeadshotRank, 100);
    store.setInt(savedkey::isTDMPlayed, 0);

    // Last: should the batch still fail to land, the next run seeds again in full.
    store.setInt(savedkey::firstRunDone, 1);
}

}  // namespace game
