// LanguageTranslatorScript.h -- shows every menu, HUD and result text in the language the player chose.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Lives on the stats holder, so the saved choice is applied in the first scene and kept across loads; the
// menu's language flags call `userSelectedLanguage` with the flag index.
class LanguageTranslatorScript : public engine::Component {
    FPS_COMPONENT(LanguageTranslatorScript, engine::Component)
public:
    engine::Ref<engine::GameObject> dropDown;
    // Picture names.
    std::vector<std::string> flags;
    // String-table codes by language flag index (content/strings/<code>.json).
    std::vector<std::string> languages{"en", "es", "fr"};

    void awake() override;
    // Switches the shown language; an index without a table falls back to the first language.
    void userSelectedLanguage(int index);
};

}  // namespace game
