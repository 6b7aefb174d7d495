// GameInstances.cpp -- forgets every single instance the game keeps.
#include "game/core/GameInstances.h"

#include "game/ads/AdsManager.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/meta/RankSystemHandler.h"
#include "game/tdm/DTMManagerScript.h"
#include "game/tutorial/MMTutorial.h"

namespace game {

// Resets the managers' static instance pointers to null without destroying the objects behind
// them. Code such as EnemySpawner::hub and EnemyWrapperScript tests these pointers before use, so
// it finds no manager until one is set again. A new manager with a static instance needs its own
// line here.
void forgetInstances() {
    MMStatsHolder::Instance = nullptr;
    GameManagerScript::Instance = nullptr;
    LevelPlacemenetManager::Instance = nullptr;
    TimeManagerScript::Instance = nullptr;
    UIManagerScript::Insatnce = nullptr;
    SoundHandlerScript::Insatnce = nullptr;
    AdsManager::Instance = nullptr;
    DTMManagerScript::Instance = nullptr;
    RankSystemHandler::Instance = nullptr;
    MMTutorial::Instance = nullptr;
}

}  // namespace game
