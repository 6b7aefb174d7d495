// MMTutorial.h -- how far a fresh player's walk through the menus has come; one copy lives across scene loads.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MMTutorial : public engine::Component {
    FPS_COMPONENT(MMTutorial, engine::Component)
public:
    static engine::Ref<MMTutorial> Instance;
    // 0: the main menu guides to the tutorial battle; 1: the main menu opens the environment selection.
    int sceneID = 0;

    void awake() override;
    void ToSetSceneID(int toSet) { sceneID = toSet; }

    // The live walk state: the kept instance, else the first one among the loaded objects; null once the walk is
    // over or before the menu made one.
    static MMTutorial* find(engine::World& world);
};

}  // namespace game
