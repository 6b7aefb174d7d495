// UiRect.h -- a UI element's rectangle: anchors into its parent's rectangle, a pivot, an offset and a size.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiBox.h"

namespace engine {

class Canvas;

// Where an element sits: its box in canvas units and how its own coordinates map into the canvas.
struct UiLayout {
    // Null when the object is under no canvas: it has no place on the screen.
    const Canvas* canvas = nullptr;
    float scaleFactor = 1.0f;
    // The element's box in its own coordinates (its parent's, before the element's own scale).
    UiBox local;
    // Own coordinates to canvas units: p -> offset + scale * p, taking every scale up to the canvas.
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    bool valid() const { return canvas != nullptr; }
    UiBox canvasBox() const;
    UiBox screenBox() const;
    // Canvas units per unit of the element's own coordinates, in pixels.
    Vec2 pixelScale() const { return scale * scaleFactor; }
};

class UiRect : public Component {
    FPS_COMPONENT(UiRect, Component)
  public:
    // Fractions of the parent's box; equal anchors pin a point, different ones stretch with the parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the element (fractions of its own box) that `anchoredPosition` places and scaling keeps.
    Vec2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point, in canvas units.
    Vec2 anchoredPosition{0, 0};
    // Added to the stretched anchor span: the full size for pinned anchors, a margin for stretched ones.
    Vec2 size{100, 100};

    // Where the element sits on a screen of `screen` pixels.
    UiBox screenRect(Vec2 screen) const;
    UiLayout layout(Vec2 screen) const;

    // Layout of any object: objects without a UiRect take their parent's box, a Canvas spans the screen.
    static UiLayout layoutOf(const GameObject& object, Vec2 screen);
    static const Canvas* canvasOf(const GameObject& object);
};

}  // namespace engine
