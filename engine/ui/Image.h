// Image.h -- a UI picture: which picture, an optional override, and how much of it is filled in.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline std::span<const std::string_view> enumNames(FillMethod) {
    static constexpr std::array<std::string_view, 4> names{"None", "Horizontal", "Vertical", "Radial360"};
    return names;
}

class Image : public Graphic {
    FPS_COMPONENT(Image, Graphic)
  public:
    // Name of a generated or content picture; empty draws a plain rectangle of `color`.
    std::string picture;
    // Shown instead of `picture` while set (a weapon icon swapped in at run time, say).
    std::string overridePicture;
    FillMethod fillMethod = FillMethod::None;

    const std::string& displayedPicture() const {
        return overridePicture.empty() ? picture : overridePicture;
    }
    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1: health bars write raw ratios that can overshoot.
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
