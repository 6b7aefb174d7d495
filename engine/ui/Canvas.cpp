// Canvas.cpp -- the canvas's screen scaling, blended between width and height in log space.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

float Canvas::scaleFactor(Vec2 screen) const {
    if (!scaleWithScreenSize) return constantScale > 0 ? constantScale : 1.0f;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    // Blending the logarithms makes a screen twice as wide and half as tall come out at scale 1, not 1.25.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float match = clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::canvasSize(Vec2 screen) const {
    return screen / scaleFactor(screen);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortOrder", &Canvas::sortOrder)
        .field("renderMode", &Canvas::renderMode)
        .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .field("constantScale", &Canvas::constantScale)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}
FPS_REGISTER(Canvas)

}  // namespace engine
