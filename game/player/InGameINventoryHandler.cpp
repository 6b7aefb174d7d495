// InGameINventoryHandler.cpp -- the panel only switches button interactability, never the buttons' objects, so
// held touch buttons and their read-outs stay where they are.
#include "game/player/InGameINventoryHandler.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace game {

// Opens and closes a panel and switches the listed HUD buttons off and on with it. EnableScreen
// uses up isOnce, so a skipped lock applies to a single opening, while DisableScreen enables the
// buttons in either case.
void InGameINventoryHandler::reflect(engine::TypeBuilder<InGameINventoryHandler>& t) {
    using I = InGameINventoryHandler;
    t.field("resetPos", &I::resetPos)
        .field("isOnce", &I::isOnce)
        .field("btns", &I::btns)
        .op("EnableScreen", &I::EnableScreen)
        .op("DisableScreen", &I::DisableScreen)
        .op("SetIsOnce", &I::SetIsOnce)
        .op("SetButtonStats", &I::SetButtonStats);
}
FPS_REGISTER(InGameINventoryHandler)

void InGameINventoryHandler::EnableScreen() {
    gameObject()->setActive(true);
    // After SetIsOnce(true) the first opening leaves the buttons as they are and the second locks
    // them.
    if (isOnce)
        isOnce = false;
    else
        SetButtonStats(false);
}

void InGameINventoryHandler::DisableScreen() {
    gameObject()->setActive(false);
    SetButtonStats(true);
}

void InGameINventoryHandler::SetIsOnce(bool toSet) {
    isOnce = toSet;
    engine::log().info("SET");
}

void InGameINventoryHandler::SetButtonStats(bool toSet) {
    for (auto& b : btns)
        if (b) b->interactable = toSet;
}

// Without resetPos the panel stays where it was. The layout position is copied only if both
// objects have a UiRect; otherwise the object's own position is set.
void InGameINventoryHandler::onDisable() {
    if (!resetPos) return;
    auto* rect = getComponent<engine::UiRect>();
    auto* home = resetPos->getComponent<engine::UiRect>();
    if (rect && home)
        rect->anchoredPosition = home->anchoredPosition;
    else
        gameObject()->setPosition(resetPos->position());
}

}  // namespace game
