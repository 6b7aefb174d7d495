// chainsaw.cpp -- the chainsaw: a melee weapon with a running blade and an idle loop between cuts.
#include "game/player/chainsaw.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/Reflect.h"

namespace game {

void chainsaw::reflect(engine::TypeBuilder<chainsaw>& t) {
    t.field("blade", &chainsaw::blade).field("idleAnim", &chainsaw::idleAnim);
}
FPS_REGISTER(chainsaw)

void chainsaw::onEnable() {
    knife::onEnable();
    if (blade) blade->setActive(true);
}

void chainsaw::onDisable() {
    if (blade) blade->setActive(false);
}

// The idle loop is not a swing: a cut interrupts it.
void chainsaw::fire() {
    if (myanimation && !idleAnim.empty() && myanimation->isPlaying(idleAnim)) myanimation->stop();
    knife::fire();
}

void chainsaw::lateUpdate() {
    if (!idleAnim.empty() && !animationPlaying() && !striking()) playAnim(idleAnim);
}

}  // namespace game
