// NameInputField.cpp -- the entry only ever holds what a name may hold, so the profile never sees raw input.
#include "game/meta/NameInputField.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/meta/PlayerName.h"

namespace game {

void NameInputField::reflect(engine::TypeBuilder<NameInputField>& t) {
    using N = NameInputField;
    t.field("characterLimit", &N::characterLimit)
        .field("textComponent", &N::textComponent)
        .field("placeholder", &N::placeholder)
        .field("onValueChanged", &N::onValueChanged)
        .field("shift", &N::shift)
        .property("text", &N::textOp, &N::setTextOp)
        .op("Type", &N::Type)
        .op("Backspace", &N::Backspace)
        .op("Clear", &N::Clear)
        .op("Shift", &N::Shift);
}
FPS_REGISTER(NameInputField)

void NameInputField::awake() {
    if (textComponent) textComponent->setText(text_);
    if (placeholder) placeholder->setActive(text_.empty());
}

void NameInputField::onEnable() { world().system<engine::UiSystem>().focusTextEntry(*gameObject(), *this); }

void NameInputField::onDisable() { world().system<engine::UiSystem>().releaseTextEntry(*this); }

int NameInputField::length() const { return PlayerName::length(text_); }

void NameInputField::setText(const std::string& s) {
    const std::string next = PlayerName::filter(s, characterLimit);
    // A name put in whole (the saved one, say) is continued in lower case, like one typed to that point.
    shift = next.empty();
    if (next == text_) return;
    text_ = next;
    changed();
}

void NameInputField::Type(std::string keys) {
    // The key pad's letters are lower case; one shifted letter starts a name or follows the Shift key.
    if (shift && !keys.empty() && std::islower(static_cast<unsigned char>(keys[0]))) {
        keys[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(keys[0])));
        shift = false;
    }
    setText(text_ + keys);
}

void NameInputField::Backspace() {
    if (text_.empty()) return;
    // Step back over UTF-8 continuation bytes to drop one whole character.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    changed();
}

void NameInputField::Clear() {
    if (text_.empty()) return;
    text_.clear();
    changed();
}

void NameInputField::Shift() { shift = !shift; }

void NameInputField::changed() {
    if (text_.empty()) shift = true;
    if (textComponent) textComponent->setText(text_);
    if (placeholder) placeholder->setActive(text_.empty());
    for (const auto& h : onValueChanged) h.invoke();
}

}  // namespace game
