// LanguageTranslatorScript.cpp -- registration only: scenes may wire the drop-down to it.
#include "game/meta/LanguageTranslatorScript.h"

#include "engine/reflect/Reflect.h"

namespace game {

void LanguageTranslatorScript::reflect(engine::TypeBuilder<LanguageTranslatorScript>& t) {
    t.field("dropDown", &LanguageTranslatorScript::dropDown)
        .field("flags", &LanguageTranslatorScript::flags)
        .op("userSelectedLanguage", &LanguageTranslatorScript::userSelectedLanguage);
}
FPS_REGISTER(LanguageTranslatorScript)

}  // namespace game
