// FaceDeciderMMPlayer.cpp -- shows one face and hides none: the scene authors every face hidden.
#include "game/meta/FaceDeciderMMPlayer.h"

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/reflect/Reflect.h"

namespace game {

void FaceDeciderMMPlayer::reflect(engine::TypeBuilder<FaceDeciderMMPlayer>& t) {
    t.field("faces", &FaceDeciderMMPlayer::faces);
}
FPS_REGISTER(FaceDeciderMMPlayer)

void FaceDeciderMMPlayer::onEnable() {
    if (faces.empty()) return;
    const int i = world().random().range(0, static_cast<int>(faces.size()));
    if (auto& face = faces[static_cast<std::size_t>(i)]) face->setActive(true);
}

}  // namespace game
