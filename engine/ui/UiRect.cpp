// UiRect.cpp -- rectangle layout, walked from the canvas down and scaled from the reference resolution.
#include "engine/ui/UiRect.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// A negative scale swaps the corners, and UiBox::contains would reject every point of a box whose
// min exceeds its max.
UiBox ordered(Vec2 a, Vec2 b) {
    return {min(a, b), max(a, b)};
}

}  // namespace

UiBox UiLayout::canvasBox() const {
    return ordered(offset + engine::scale(scale, local.min), offset + engine::scale(scale, local.max));
}

UiBox UiLayout::screenBox() const {
    const UiBox c = canvasBox();
    return {c.min * scaleFactor, c.max * scaleFactor};
}

const Canvas* UiRect::canvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

// Recurses up to the nearest canvas and builds the boxes on the way back down. The canvas test
// comes first, so a nested canvas starts a fresh layout and nothing above it is consulted.
UiLayout UiRect::layoutOf(const GameObject& object, Vec2 screen) {
    if (const auto* canvas = object.getComponent<Canvas>()) {
        UiLayout l;
        l.canvas = canvas;
        l.scaleFactor = canvas->scaleFactor(screen);
        l.local = {Vec2::zero, canvas->canvasSize(screen)};
        return l;
    }
    if (!object.parent()) return {};
    UiLayout p = layoutOf(*object.parent(), screen);
    const auto* rect = object.getComponent<UiRect>();
    // Without a UiRect the parent's layout passes through unchanged, so this object's own
    // localScale has no effect on it.
    if (!p.valid() || !rect) return p;

    const Vec2 parentSize = p.local.size();
    const Vec2 anchorLow = p.local.at(rect->anchorMin);
    const Vec2 anchorHigh = p.local.at(rect->anchorMax);
    // Along x, with a parent 800 wide, anchors 0 and 1, size -20, pivot 0.5 and no offset, the box
    // is 780 wide, the pivot lands at 400 and the low corner at 10.
    const Vec2 boxSize = engine::scale(rect->anchorMax - rect->anchorMin, parentSize) + rect->size;
    const Vec2 pivotAt =
        anchorLow + engine::scale(anchorHigh - anchorLow, rect->pivot) + rect->anchoredPosition;
    const Vec2 lowCorner = pivotAt - engine::scale(boxSize, rect->pivot);

    // The element's own scale works about its pivot, and its children inherit it.
    const Vec3 s3 = object.localScale();
    const Vec2 own{s3.x, s3.y};
    UiLayout l;
    l.canvas = p.canvas;
    l.scaleFactor = p.scaleFactor;
    l.local = {lowCorner, lowCorner + boxSize};
    // Chosen so that scaling leaves the pivot where it was: under an unscaled parent, a pivot at
    // 400 with own scale 2 gives offset -400, so 400 stays at 400 and 350 moves to 300.
    l.offset = p.offset + engine::scale(p.scale, pivotAt - engine::scale(own, pivotAt));
    l.scale = engine::scale(p.scale, own);
    return l;
}

UiLayout UiRect::layout(Vec2 screen) const {
    return gameObject() ? layoutOf(*gameObject(), screen) : UiLayout{};
}

UiBox UiRect::screenRect(Vec2 screen) const {
    return layout(screen).screenBox();
}

void UiRect::reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("size", &UiRect::size);
}
FPS_REGISTER(UiRect)

}  // namespace engine
