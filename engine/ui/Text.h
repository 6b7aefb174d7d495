// Text.h -- a UI label: its string, size, style and alignment inside its rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
inline std::span<const std::string_view> enumNames(TextAlignment) {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}

class Text : public Graphic {
    FPS_COMPONENT(Text, Graphic)
  public:
    // Labels let touches through to the button or stick beneath them unless a scene says otherwise.
    Text() { raycastTarget = false; }

    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    // Off for what the player typed or picked (a name): it is shown as it is in every language.
    bool translate = true;

    // The text as the scene or the code gave it (English).
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // What the player sees: `text()` in the world's language (see StringTable), kept until either changes.
    const std::string& shownText() const;
    // Rises on every change of the string, so a renderer can keep laid-out glyphs until it moves.
    std::uint64_t revision() const { return revision_; }

  private:
    std::string text_;
    std::uint64_t revision_ = 0;
    mutable std::string shown_;
    mutable std::uint64_t shownRevision_ = ~std::uint64_t{0};
    mutable std::uint64_t shownGeneration_ = 0;
};

}  // namespace engine
