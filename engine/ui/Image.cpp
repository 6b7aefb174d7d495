// Image.cpp -- the picture's reflection and its clamped fill.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

// Stores the fill fraction so that readers get a number from 0 to 1: a NaN ratio such as 0/0
// becomes 0 and 1.3 becomes 1. Reflected writes pass through the same setter.
void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount);
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("picture", &Image::picture)
        .field("overridePicture", &Image::overridePicture)
        .field("fillMethod", &Image::fillMethod)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}
FPS_REGISTER(Image)

}  // namespace engine
