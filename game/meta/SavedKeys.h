// SavedKeys.h -- the names of everything the game keeps in the save store, in one place. The texts are the
// saved keys themselves: renaming one here orphans what players have already saved under it.
#pragma once

namespace game::savedkey {

// ---- wallet, counters and stock ----------------------------------------------------------------------------
inline constexpr const char* haveCoins = "haveCoins";
inline constexpr const char* PlayerKills = "PlayerKills";
inline constexpr const char* PlayerHeadshots = "PlayerHeadshots";
inline constexpr const char* PlayerKillRank = "PlayerKillRank";
inline constexpr const char* PlayerHeadshotRank = "PlayerHeadshotRank";
inline constexpr const char* haveGrenades = "haveGrenades";
inline constexpr const char* haveHealthKit = "haveHealthKit";
inline constexpr const char* GrenadeCounter = "GrenadeCounter";
// The daily bonus's last claimed day.
inline constexpr const char* LastClaimed = "LastClaimed";
// The offline rank boards' rivals: seeded once, then moved on by what the player has gained since.
inline constexpr const char* RankBotsSeeded = "RankBotsSeeded";
inline constexpr const char* RankBotsSeenKills = "RankBotsSeenKills";
inline constexpr const char* RankBotsSeenHeadshots = "RankBotsSeenHeadshots";

// ---- progress ------------------------------------------------------------------------------------------------
// The next mission level.
inline constexpr const char* LevelCount = "LevelCount";
// Followed by an environment number: the next free-for-all level there.
inline constexpr const char* LevelCountEnv = "LevelCountEnv";
// Followed by an environment number: levels played there / whether it is open.
inline constexpr const char* Env = "Env_";
inline constexpr const char* isEnv = "isEnv_";
inline constexpr const char* isTDMPlayed = "isTDMPlayed";
// Set once the first run's defaults are written.
inline constexpr const char* firstRunDone = "v1.0";

// ---- weapons -------------------------------------------------------------------------------------------------
inline constexpr const char* EquipedWeaponID = "EquipedWeaponID";
inline constexpr const char* EquipWeapon = "EquipWeapon";
// Bought-weapon flags, by the shop's names.
inline constexpr const char* Pistol_1 = "Pistol_1";
inline constexpr const char* Carbin = "Carbin";
inline constexpr const char* CQ16 = "CQ16";
inline constexpr const char* spectreM4 = "spectreM4";
inline constexpr const char* DoublePistol = "DoublePistol";
inline constexpr const char* pdr = "pdr";
inline constexpr const char* thumper = "thumper";
inline constexpr const char* HMG = "HMG";
inline constexpr const char* Sniper = "Sniper";
inline constexpr const char* BFG = "BFG";
inline constexpr const char* RPG = "RPG";

// ---- tutorials -----------------------------------------------------------------------------------------------
inline constexpr const char* MMT = "MMT";
inline constexpr const char* MMTutorial = "MMTutorial";
inline constexpr const char* isTDMT = "isTDMT";
inline constexpr const char* btnNextT = "btnNextT";
inline constexpr const char* tdmBtnNext = "tdmBtnNext";

// ---- profile and settings ------------------------------------------------------------------------------------
inline constexpr const char* PlayerName = "PlayerName";
inline constexpr const char* playerIconID = "playerIconID";
inline constexpr const char* SelectedFlagID = "SelectedFlagID";
inline constexpr const char* languageID = "languageID";
inline constexpr const char* sensitivity = "sensitivity";
inline constexpr const char* isAutoFire = "isAutoFire";
inline constexpr const char* sound = "sound";
inline constexpr const char* music = "music";
inline constexpr const char* isSound = "isSound";

}  // namespace game::savedkey
