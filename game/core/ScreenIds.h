// ScreenIds.h -- the HUD's and the main menu's screens, by the index their scenes list them at.
#pragma once

namespace game {

// UIManagerScript::Screens.
namespace hudscreen {
inline constexpr int kPause = 0;
inline constexpr int kMissionComplete = 1;
inline constexpr int kMissionFailed = 2;
}  // namespace hudscreen

// MMHandler::screen.
namespace menuscreen {
inline constexpr int kHome = 0;
inline constexpr int kModeSelection = 1;
inline constexpr int kLevelGrid = 2;
inline constexpr int kSettings = 3;
inline constexpr int kLoadout = 4;
inline constexpr int kProfile = 5;
inline constexpr int kFreeCoins = 6;
inline constexpr int kTeamEnvironments = 7;
inline constexpr int kTeamLobby = 8;
inline constexpr int kRankBoards = 9;
// Where Back leads from the home screen.
inline constexpr int kLeaveHome = 10;
inline constexpr int kFreeForAllEnvironments = 11;
}  // namespace menuscreen

}  // namespace game
