// UiSystem.cpp -- clicks, top-most hit selection and touch capture.
#include "engine/ui/UiSystem.h"

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiRect.h"

namespace engine {

std::string_view describe(ClickResult r) {
    switch (r) {
        case ClickResult::Clicked:
            return "clicked";
        case ClickResult::NoButton:
            return "has no Button";
        case ClickResult::Inactive:
            return "is not active";
        case ClickResult::NotInteractable:
            return "is not interactable";
    }
    return "?";
}

// The tests run in order, so the result names the first obstacle. Button::click has the last word,
// and its refusal is also reported as NotInteractable.
ClickResult UiSystem::click(GameObject& object) {
    auto* button = object.getComponent<Button>();
    if (!button) return ClickResult::NoButton;
    if (!button->isActiveAndEnabled()) return ClickResult::Inactive;
    if (!button->interactable) return ClickResult::NotInteractable;
    return button->click() ? ClickResult::Clicked : ClickResult::NotInteractable;
}

namespace {

// The nearest active target wins and a switched-off one is passed over for an ancestor, so a plain
// label inside a button resolves to the button.
PointerTarget* targetAbove(GameObject* o) {
    for (; o; o = o->parent())
        for (auto* t : o->getComponents<PointerTarget>())
            if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace

bool UiSystem::isTouchControl(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->is<PointerTarget>() && c->enabled() && static_cast<const PointerTarget&>(*c).isTouchControl())
            return true;
    return false;
}

bool UiSystem::hiddenAsTouchControl(const GameObject& object) const {
    if (touchControlsShown_) return false;
    for (const GameObject* o = &object; o; o = o->parent())
        if (isTouchControl(*o)) return true;
    return false;
}

// Visits every object and keeps the best graphic so far; bestOrder and bestIndex mean nothing
// until best.graphic is set. A canvas of order 5 beats one of order 2 wherever the two sit in the
// hierarchy.
UiHit UiSystem::hitTest(Vec2 point, Vec2 screen) const {
    UiHit best;
    int bestOrder = 0;
    std::uint64_t bestIndex = 0;
    std::uint64_t index = 0;
    world_.forEachObject([&](GameObject& o) {
        ++index;
        if (!o.activeInHierarchy() || hiddenAsTouchControl(o)) return;
        for (auto* g : o.getComponents<Graphic>()) {
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            const Canvas* canvas = UiRect::canvasOf(o);
            if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isScreenSpace()) continue;
            const UiLayout l = UiRect::layoutOf(o, screen);
            if (!l.valid() || !l.screenBox().contains(point)) continue;
            // Later in the depth-first walk means drawn later, so on top within the same sort order.
            if (best.graphic &&
                (canvas->sortOrder < bestOrder || (canvas->sortOrder == bestOrder && index < bestIndex)))
                continue;
            best.graphic = g;
            bestOrder = canvas->sortOrder;
            bestIndex = index;
        }
    });
    // The target is looked up for the winning graphic alone, so a top graphic without a target
    // still blocks a button beneath it.
    if (best.graphic) {
        best.target = targetAbove(best.graphic->gameObject());
        if (best.target && best.target->is<Button>()) best.button = static_cast<Button*>(best.target);
    }
    return best;
}

void UiSystem::pointerDown(Vec2 point, Vec2 screen, int pointerId) {
    screen_ = screen;
    // A down without an up (a touch lost by the front end) must not keep the old target captured.
    pointers_.erase(pointerId);
    const UiHit hit = hitTest(point, screen);
    // A touch that starts off any target is not recorded, so its later moves and release are
    // ignored even when they pass over a button.
    if (!hit.target) return;
    // Recorded before the callback, so isPointerCaptured already answers true inside it.
    pointers_[pointerId] = Pointer{hit.target, point};
    hit.target->onPointerDown(PointerEvent{pointerId, point, Vec2::zero, screen});
}

void UiSystem::pointerMove(Vec2 point, Vec2 screen, int pointerId) {
    screen_ = screen;
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerTarget* t = it->second.target.get();
    const Vec2 delta = point - it->second.last;
    // Advances even while the target is switched off, so enabling it again mid-touch does not
    // deliver the skipped travel as one jump.
    it->second.last = point;
    if (t && t->isActiveAndEnabled()) t->onPointerMove(PointerEvent{pointerId, point, delta, screen});
}

void UiSystem::pointerUp(Vec2 point, Vec2 screen, int pointerId) {
    screen_ = screen;
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Copied because the erase below destroys the entry. Erasing before the callback means the
    // pointer is already free when the target hears the release, and the callback may change the
    // map without invalidating anything used here.
    Ref<PointerTarget> target = it->second.target;
    const Vec2 delta = point - it->second.last;
    pointers_.erase(it);
    PointerTarget* t = target.get();
    if (!t) return;
    // Compares targets, not graphics: pressing a button's icon and releasing on its label still
    // counts as over the button.
    const bool over = t->isActiveAndEnabled() && hitTest(point, screen).target == t;
    // A target switched off mid-touch still hears the release, so a held on-screen button lets go.
    t->onPointerUp(PointerEvent{pointerId, point, delta, screen}, over);
}

}  // namespace engine
