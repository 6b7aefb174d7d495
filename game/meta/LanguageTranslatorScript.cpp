// LanguageTranslatorScript.cpp -- from the saved language index to the world's string table.
#include "game/meta/LanguageTranslatorScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/StringTable.h"

namespace game {

// Turns a language index into a string-table code and makes it the current language. The saved
// index on awake and later picks take the same path through userSelectedLanguage, which does not
// write languageID itself.
void LanguageTranslatorScript::awake() { userSelectedLanguage(world().store().getInt("languageID")); }

void LanguageTranslatorScript::userSelectedLanguage(int index) {
    // Guards the front() call and the indexing below, which both need at least one entry.
    if (languages.empty()) return;
    if (index < 0 || static_cast<std::size_t>(index) >= languages.size()) {
        engine::log().warning("No language " + std::to_string(index) + "; showing " + languages.front());
        // With the default three codes, index 3 or -1 shows "en". The saved index is not
        // corrected.
        index = 0;
    }
    auto& table = world().system<engine::StringTable>();
    const std::string& code = languages[static_cast<std::size_t>(index)];
    // Choosing the language already shown does not set the table again.
    if (table.language() != code) table.setLanguage(code);
}

void LanguageTranslatorScript::reflect(engine::TypeBuilder<LanguageTranslatorScript>& t) {
    t.field("dropDown", &LanguageTranslatorScript::dropDown)
        .field("flags", &LanguageTranslatorScript::flags)
        .field("languages", &LanguageTranslatorScript::languages)
        .op("userSelectedLanguage", &LanguageTranslatorScript::userSelectedLanguage);
}
FPS_REGISTER(LanguageTranslatorScript)

}  // namespace game
