// GameRankingHandlerScript.cpp -- rows are stacked by the template's height, since the content has no layout.
#include "game/meta/GameRankingHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/ScrollRect.h"
#include "game/meta/RankSystemHandler.h"

namespace game {

// Clones scrollItemPrefab under scrollContent count times when the component starts, leaving row
// placement and content size to the helpers of RankSystemHandler. Row numbers start at zero, so
// the default count of 100 gives Rank_0 to Rank_99.
void GameRankingHandlerScript::reflect(engine::TypeBuilder<GameRankingHandlerScript>& t) {
    using G = GameRankingHandlerScript;
    t.field("scrollView", &G::scrollView)
        .field("scrollContent", &G::scrollContent)
        .field("scrollItemPrefab", &G::scrollItemPrefab)
        .field("count", &G::count);
}
FPS_REGISTER(GameRankingHandlerScript)

void GameRankingHandlerScript::start() {
    // Both are dereferenced below, so neither may be empty; scrollView is optional.
    if (!scrollContent || !scrollItemPrefab) {
        engine::log().warning("GameRankingHandlerScript: no row template or content to fill");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* row = world().instantiate(*scrollItemPrefab, scrollContent.get());
        row->setName("Rank_" + std::to_string(i));
        RankSystemHandler::stackRow(*row, i);
        // A template kept inactive in the scene still gives visible rows.
        row->setActive(true);
    }
    RankSystemHandler::fitContent(*scrollContent, count);
    // Comes after fitContent because a normalized position is relative to the content's size.
    if (scrollView) scrollView->setNormalizedPosition({0, 1});
}

}  // namespace game
