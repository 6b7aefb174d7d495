// ScrollRect.h -- a viewport (this object's rectangle) over larger content that scrolls along enabled axes.
#pragma once

#include <optional>

#include "engine/math/Vec.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class UiRect;

class ScrollRect : public PointerTarget {
    FPS_COMPONENT(ScrollRect, PointerTarget)
  public:
    Ref<UiRect> content;
    bool horizontal = true;
    bool vertical = true;

    // 0..1 per axis: x 0 shows the content's left edge, y 1 its top edge. 0 along an axis that does not
    // overflow.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    // The content's anchored position, in canvas units.
    Vec2 contentPosition() const;
    void setContentPosition(Vec2 position);
    // Moves the content by `delta` canvas units, kept inside the viewport's range, along enabled axes only.
    void scrollBy(Vec2 delta);

    void start() override;
    void onPointerMove(const PointerEvent& e) override;

  private:
    Vec2 screen() const;
    // A position set while the content cannot be measured yet (read from a scene file before its references
    // are resolved); applied once the scroll view starts.
    std::optional<Vec2> pending_;
};

}  // namespace engine
