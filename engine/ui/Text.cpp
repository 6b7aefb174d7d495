// Text.cpp -- the label's reflection; `text` is a property so scenarios and scenes set it through the setter.
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/StringTable.h"

namespace engine {

// Keeps the given text apart from the shown one. setText() raises revision_ only on a real change,
// and shownText() translates again only when that revision or the table's generation differs from
// the pair it cached.
void Text::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    ++revision_;
}

const std::string& Text::shownText() const {
    const World* world = gameObject() ? gameObject()->world() : nullptr;
    const StringTable* table = world ? world->findSystem<StringTable>() : nullptr;
    if (!translate || !table || table->generation() == 0) return text_;
    // shownRevision_ starts at the largest value, so the first call cannot match revision 0 and
    // fills the cache.
    if (shownRevision_ != revision_ || shownGeneration_ != table->generation()) {
        shown_ = table->translate(text_);
        shownRevision_ = revision_;
        shownGeneration_ = table->generation();
    }
    return shown_;
}

void Text::reflect(TypeBuilder<Text>& t) {
    t.property("text", &Text::text, &Text::setText)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("translate", &Text::translate);
}
FPS_REGISTER(Text)

}  // namespace engine
