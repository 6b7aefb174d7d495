// ScrollRect.cpp -- scrolling as a normalized position over the part of the content that overflows the
// viewport.
#include "engine/ui/ScrollRect.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Scrolling is worked out from rectangles measured afresh on each call; no scroll fraction is kept
// once it is applied. measure() lays out the viewport, the content and the content's parent, and
// the normalized getter and setter convert between the content's place and a fraction of the
// overflow. A drag runs through onPointerMove(), scrollBy() and setNormalizedPosition(), which
// writes the content's anchoredPosition. A position that arrives while measuring fails waits in
// pending_ until start() tries it again.
struct Extent {
    UiBox viewport;
    UiBox content;
    // Canvas units per unit of the content's anchored position.
    Vec2 parentScale{1, 1};
    bool valid = false;
    Vec2 overflow() const { return content.size() - viewport.size(); }
};

Extent measure(const ScrollRect& s, Vec2 screen) {
    Extent e;
    UiRect* content = s.content.get();
    // The content needs a parent because the parent's scale converts canvas units into anchored
    // units.
    if (!content || !s.gameObject() || !content->gameObject()->parent()) return e;
    const UiLayout v = UiRect::layoutOf(*s.gameObject(), screen);
    const UiLayout c = UiRect::layoutOf(*content->gameObject(), screen);
    const UiLayout p = UiRect::layoutOf(*content->gameObject()->parent(), screen);
    if (!v.valid() || !c.valid() || !p.valid()) return e;
    e.viewport = v.canvasBox();
    e.content = c.canvasBox();
    e.parentScale = p.scale;
    // The setter divides by this scale, so a zero on either axis makes the whole measurement
    // unusable.
    e.valid = e.parentScale.x != 0 && e.parentScale.y != 0;
    return e;
}

}  // namespace

Vec2 ScrollRect::screen() const {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    return w ? w->system<UiSystem>().screenSize() : Vec2{1280, 720};
}

Vec2 ScrollRect::normalizedPosition() const {
    const Extent e = measure(*this, screen());
    if (!e.valid) return Vec2::zero;
    const Vec2 over = e.overflow();
    Vec2 n;
    // With a viewport 100 wide and content 300 wide the overflow is 200; content starting 50 left
    // of the viewport gives 50 / 200 = 0.25.
    for (int i = 0; i < 2; ++i)
        n[i] = over[i] > kEpsilon ? clamp01((e.viewport.min[i] - e.content.min[i]) / over[i]) : 0.0f;
    return n;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    const Extent e = measure(*this, screen());
    if (!e.valid) {
        pending_ = position;
        return;
    }
    // A position that can be applied now replaces an older waiting one, which start() would
    // otherwise put back.
    pending_.reset();
    const Vec2 over = e.overflow();
    const bool axisOn[2] = {horizontal, vertical};
    Vec2 anchored = content->anchoredPosition;
    for (int i = 0; i < 2; ++i) {
        if (!axisOn[i] || over[i] <= kEpsilon) continue;
        // The getter's formula turned round: position 0.25 with overflow 200 puts the content's
        // min 50 below the viewport's. The remaining shift is in canvas units, so 10 of them under
        // a parent scale of 2 move the anchor by 5.
        const float wantedMin = e.viewport.min[i] - clamp01(position[i]) * over[i];
        anchored[i] += (wantedMin - e.content.min[i]) / e.parentScale[i];
    }
    content->anchoredPosition = anchored;
}

void ScrollRect::start() {
    if (!pending_) return;
    const Vec2 p = *pending_;
    pending_.reset();
    // If the content still cannot be measured, the setter puts the position back in pending_.
    setNormalizedPosition(p);
}

Vec2 ScrollRect::contentPosition() const {
    return content ? content->anchoredPosition : Vec2::zero;
}

void ScrollRect::setContentPosition(Vec2 position) {
    if (content) content->anchoredPosition = position;
}

void ScrollRect::scrollBy(Vec2 delta) {
    const Extent e = measure(*this, screen());
    if (!e.valid) return;
    const Vec2 over = e.overflow();
    Vec2 n = normalizedPosition();
    // The fraction grows as the content moves towards negative coordinates, hence the minus: a
    // delta of +20 over an overflow of 200 lowers it by 0.1.
    for (int i = 0; i < 2; ++i)
        if (over[i] > kEpsilon) n[i] = clamp01(n[i] - delta[i] / over[i]);
    setNormalizedPosition(n);
}

void ScrollRect::onPointerMove(const PointerEvent& e) {
    if (!gameObject()) return;
    const UiLayout l = UiRect::layoutOf(*gameObject(), e.screenSize);
    // Pointer deltas are screen pixels while scrollBy() takes canvas units: 30 pixels at scale 1.5
    // are 20 units.
    const float f = l.scaleFactor > 0 ? l.scaleFactor : 1.0f;
    scrollBy(e.delta / f);
}

void ScrollRect::reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::setNormalizedPosition)
        .property("contentPosition", &ScrollRect::contentPosition, &ScrollRect::setContentPosition);
}
FPS_REGISTER(ScrollRect)

}  // namespace engine
