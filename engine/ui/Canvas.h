// Canvas.h -- root of a UI tree: reference resolution, draw/hit order and how it scales to the real screen.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
inline std::span<const std::string_view> enumNames(CanvasRenderMode) {
    static constexpr std::array<std::string_view, 3> names{"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                                           "WorldSpace"};
    return names;
}

class Canvas : public Component {
    FPS_COMPONENT(Canvas, Component)
  public:
    // The screen the layout was authored for: a landscape phone.
    Vec2 referenceResolution{1280, 720};
    // Higher sort orders draw above and take touches first.
    int sortOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // Off: one canvas unit is `constantScale` pixels whatever the screen.
    bool scaleWithScreenSize = true;
    float constantScale = 1.0f;
    // 0 follows the screen's width, 1 its height; 0.5 keeps phones of any aspect looking alike.
    float matchWidthOrHeight = 0.5f;

    // Pixels per canvas unit on a screen of `screen` pixels.
    float scaleFactor(Vec2 screen) const;
    // The canvas's extent in canvas units on that screen.
    Vec2 canvasSize(Vec2 screen) const;
    bool isScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
};

}  // namespace engine
