// Slider.cpp -- clamping, rounding, change notification and dragging along the slider's width.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiRect.h"

namespace engine {

// The slider stores the number it was given and applies the bounds and rounding on each read, so
// bounds set after the value still count. NaN reads as the lower bound, and swapped bounds are put
// in order first. A touch runs through dragTo() and setNormalizedValue() to setValue(), which
// refreshes the label and then notifies handlers before listeners.
float Slider::limit(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    return limit(raw_);
}

void Slider::showValue() {
    if (!valueText) return;
    char buffer[32];
    // The percentage follows the place in the range, not the value: 15 between 10 and 20 shows
    // "50%".
    if (valueAsPercent)
        std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(normalizedValue() * 100.0f)));
    else
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(valueDecimals, 0, 6), static_cast<double>(value()));
    valueText->setText(buffer);
}

void Slider::setValueWithoutNotify(float v) {
    raw_ = v;
    showValue();
}

void Slider::setValue(float v) {
    const float before = value();
    raw_ = v;
    showValue();
    const float now = value();
    // Both sides are limited values, so going from 1 to 5 with a maximum of 1, or from 2.2 to 2.4
    // in whole numbers, notifies nobody.
    if (now == before || !gameObject() || !gameObject()->isLive()) return;
    const Value passed(now);
    // The loops run over copies because a handler that adds a listener could reallocate the member
    // list in mid-loop.
    const std::vector<UiHandler> handlers = onValueChanged;
    const auto listeners = listeners_;
    for (const UiHandler& h : handlers) h.invoke(&passed, this);
    for (const auto& l : listeners) l(now);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // Swapped bounds work too, as both signs flip: from 10 to 0, a value of 2.5 gives -7.5 / -10 =
    // 0.75. Equal bounds would divide by zero, so they give 0.
    return span == 0.0f ? 0.0f : clamp01((value() - minValue) / span);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * clamp01(t));
}

void Slider::dragTo(const PointerEvent& e) {
    if (!interactable || !gameObject()) return;
    const UiBox box = UiRect::layoutOf(*gameObject(), e.screenSize).screenBox();
    const float width = box.size().x;
    if (width <= 0) return;
    // A touch at x 150 on a box that starts at 100 and is 200 wide gives 0.25; touches past either
    // end are clamped by the setter.
    setNormalizedValue((e.position.x - box.min.x) / width);
}

void Slider::onPointerDown(const PointerEvent& e) {
    dragTo(e);
}
void Slider::onPointerMove(const PointerEvent& e) {
    dragTo(e);
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("valueText", &Slider::valueText)
        .field("valueAsPercent", &Slider::valueAsPercent)
        .field("valueDecimals", &Slider::valueDecimals)
        .property("value", &Slider::value, &Slider::setValue)
        .property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue)
        .op("SetValue", &Slider::setValue);
}
FPS_REGISTER(Slider)

}  // namespace engine
