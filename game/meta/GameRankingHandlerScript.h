// GameRankingHandlerScript.h -- a fixed list of numbered, empty rank rows, made once when its scene starts.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace game {

class GameRankingHandlerScript : public engine::Component {
    FPS_COMPONENT(GameRankingHandlerScript, engine::Component)
public:
    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::GameObject> scrollContent;
    engine::Ref<engine::GameObject> scrollItemPrefab;
    int count = 100;

    void start() override;
};

}  // namespace game
