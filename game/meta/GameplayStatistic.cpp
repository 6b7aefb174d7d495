// GameplayStatistic.cpp -- writes the first-run values in their fixed order, the marker last.
#include "game/meta/GameplayStatistic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/meta/SavedState.h"

namespace game {

void GameplayStatistic::reflect(engine::TypeBuilder<GameplayStatistic>& t) {
    t.field("isCleared", &GameplayStatistic::isCleared);
}
FPS_REGISTER(GameplayStatistic)

void GameplayStatistic::onEnable() {
    engine::SaveStore& store = world().store();
    if (isCleared) store.deleteAll();
    if (store.getInt("v1.0") != 0) {
        checkSavedCounters(store);
        return;
    }
    engine::log().info("Reset");
    // One commit: a full disk or a crash leaves either every first-run value or none, never half a seeding.
    engine::SaveStore::Batch batch(store);

    store.setFloat("sensitivity", 3.5f);
    store.setInt("EquipWeapon", 17);
    store.setInt("isAutoFire", 0);
    store.setInt("MMT", 0);
    store.setInt("isSound", 0);
    store.setInt("GrenadeCounter", 3);
    store.setInt("EquipedWeaponID", kFirstRunWeapon);
    store.setInt("haveCoins", 1000);
    store.setInt("LevelCount", 0);
    for (const char* owned : {"Pistol_1", "Carbin"}) store.setInt(owned, 1);
    for (const char* locked : {"CQ16", "spectreM4", "DoublePistol", "pdr", "thumper", "HMG", "Sniper", "BFG", "RPG"})
        store.setInt(locked, 0);
    store.setFloat("music", 0.6f);
    store.setFloat("sound", 0.5f);

    // 111 to 4563 inclusive: the integer range excludes its maximum.
    store.setString("PlayerName", "Soldier" + std::to_string(world().random().range(111, 4564)));

    store.setInt("playerIconID", 3);
    store.setInt("SelectedFlagID", 24);
    for (const char* zero : {"PlayerKills", "PlayerHeadshots", "haveGrenades", "haveHealthKit", "isTDMT"})
        store.setInt(zero, 0);
    store.setInt("PlayerKillRank", 100);
    store.setInt("PlayerHeadshotRank", 100);
    store.setInt("isTDMPlayed", 0);

    // Last: should the batch still fail to land, the next run seeds again in full.
    store.setInt("v1.0", 1);
}

}  // namespace game
