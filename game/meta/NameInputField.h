// NameInputField.h -- a one-line text entry typed on the menu's own key pad, so it works the same with touch,
// mouse and in headless runs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Text;
}

namespace game {

class NameInputField : public engine::Component, public engine::TextEntry {
    FPS_COMPONENT(NameInputField, engine::Component)
public:
    // Characters (Unicode code points), not bytes.
    int characterLimit = 16;
    // Shows the entry; `placeholder` is shown instead while the entry is empty.
    engine::Ref<engine::Text> textComponent;
    engine::Ref<engine::GameObject> placeholder;
    // Run after every change of the entry.
    std::vector<engine::UiHandler> onValueChanged;
    // The next typed letter is upper case; set again whenever the entry becomes empty.
    bool shift = true;

    const std::string& text() const { return text_; }
    // Replaces the entry with the allowed characters of `s`, cut to the limit.
    void setText(const std::string& s);
    int length() const;

    void awake() override;
    // While shown, a physical keyboard types into the entry too.
    void onEnable() override;
    void onDisable() override;
    void typeText(std::string_view utf8) override { setText(text_ + std::string(utf8)); }
    void eraseLast() override { Backspace(); }

    // Key pad operations.
    void Type(std::string keys);
    void Backspace();
    void Clear();
    void Shift();

private:
    std::string textOp() const { return text_; }
    void setTextOp(std::string s) { setText(s); }
    void changed();
    std::string text_;
};

}  // namespace game
