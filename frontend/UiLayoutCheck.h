// UiLayoutCheck.h -- finds labels that overlap one another, hide under a picture or do not fit their box, on
// a screen of a given size, measured with the font the UI renderer draws with.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {
class GameObject;
class StringTable;
}  // namespace engine

namespace frontend {

class FontAtlas;

// What a check reports: one line per fault, naming the objects by path.
struct LayoutFault {
    std::string text;
};

// Checks the UI under `roots` (built scene or template trees; they need not be live) as it would look on a
// `screen`-pixel display, with every text shown through `table` when one is given.
//
// Objects switched off in the tree are the parts shown at run time (screens, pop-ups, banners): each is
// checked as if it were shown over everything that is switched on above it, never beside its own siblings.
// A picture shown by such a part may cover what lies beneath (a pop-up's panel); a text may not cover
// another text, and a picture of the same part may not cover a text drawn before it. A text needs enough
// contrast with the plain panel behind it.
std::vector<LayoutFault> checkLayout(const std::vector<engine::GameObject*>& roots, engine::Vec2 screen,
                                     const FontAtlas& font, const engine::StringTable* table);

}  // namespace frontend
