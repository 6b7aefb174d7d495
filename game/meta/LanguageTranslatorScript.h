// LanguageTranslatorScript.h -- the language drop-down's hook; the game has one language, so it does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class LanguageTranslatorScript : public engine::Component {
    FPS_COMPONENT(LanguageTranslatorScript, engine::Component)
public:
    engine::Ref<engine::GameObject> dropDown;
    // Picture names.
    std::vector<std::string> flags;

    void userSelectedLanguage(int) {}
};

}  // namespace game
