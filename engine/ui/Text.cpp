// Text.cpp -- the label's reflection; `text` is a property so scenarios and scenes set it through the setter.
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void Text::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    ++revision_;
}

void Text::reflect(TypeBuilder<Text>& t) {
    t.property("text", &Text::text, &Text::setText)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold);
}
FPS_REGISTER(Text)

}  // namespace engine
