// Slider.h -- a value between two bounds, optionally whole, that tells its handlers when it changes.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/PointerTarget.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHandler.h"

namespace engine {

class Slider : public PointerTarget {
    FPS_COMPONENT(Slider, PointerTarget)
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Only touches respect this; code and scenes can always set the value.
    bool interactable = true;
    std::vector<UiHandler> onValueChanged;
    // A label that shows the value whenever it changes: as a percentage of the range, or with
    // `valueDecimals` decimals.
    Ref<Text> valueText;
    bool valueAsPercent = false;
    int valueDecimals = 0;

    // Always within the bounds and whole when asked, whatever order the scene set the fields in.
    float value() const;
    // Notifies the handlers when the value actually changes on a slider of the running scene (not while a
    // scene file or a copy is being built: its references are not resolved yet).
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void onEnable() override { showValue(); }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerMove(const PointerEvent& e) override;

  private:
    float limit(float v) const;
    void showValue();
    void dragTo(const PointerEvent& e);
    float raw_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
