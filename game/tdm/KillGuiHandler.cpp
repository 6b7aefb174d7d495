// KillGuiHandler.cpp -- the kill feed of a team match.
#include "game/tdm/KillGuiHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Fills one row of the kill feed with two names and a random weapon picture, then shows it. The
// row is the first one not on screen.
void KillGuiHandler::reflect(engine::TypeBuilder<KillGuiHandler>& t) {
    using K = KillGuiHandler;
    t.field("killHolder", &K::killHolder)
        .field("killBy", &K::killBy)
        .field("killPerson", &K::killPerson)
        .field("gunsVectorImage", &K::gunsVectorImage)
        .field("gunsVector", &K::gunsVector)
        .op("ShowKIllSlide", &K::ShowKIllSlide);
}
FPS_REGISTER(KillGuiHandler)

void KillGuiHandler::ShowKIllSlide(std::string killBy_, std::string killPerson_, int /*gunID*/) {
    // A missing holder counts as not shown, so its index can be picked; the bounds and null checks
    // below then skip what is absent.
    const auto shown = [&](std::size_t i) { return i < killHolder.size() && killHolder[i] && killHolder[i]->activeSelf(); };
    // If all three rows are up, the loop leaves slot at 0 and the first row is reused.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSlots); ++i) {
        if (!shown(i)) {
            slot = i;
            break;
        }
    }
    if (slot < killBy.size() && killBy[slot]) killBy[slot]->setText(killBy_);
    if (slot < killPerson.size() && killPerson[slot]) killPerson[slot]->setText(killPerson_);
    // An empty picture list offers no index to draw, so the image then keeps its picture.
    if (slot < gunsVectorImage.size() && gunsVectorImage[slot] && !gunsVector.empty()) {
        const int pick = world().random().range(0, static_cast<int>(gunsVector.size()));
        gunsVectorImage[slot]->picture = gunsVector[static_cast<std::size_t>(pick)];
    }
    if (slot < killHolder.size() && killHolder[slot]) {
        // A row shown again starts its own hiding over.
        if (killHolder[slot]->activeSelf()) killHolder[slot]->setActive(false);
        killHolder[slot]->setActive(true);
    }
}

}  // namespace game
