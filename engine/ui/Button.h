// Button.h -- a pressable UI element that runs its handler list when clicked.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiHandler.h"

namespace engine {

class Button : public PointerTarget {
    FPS_COMPONENT(Button, PointerTarget)
  public:
    bool interactable = true;
    std::vector<UiHandler> onClick;
    std::string loadProblem() const override;

    // Runs the handlers, then the code listeners. Ignored (false) while the button is not interactable or its
    // object is switched off.
    bool click();
    bool canClick() const { return interactable && isActiveAndEnabled(); }
    // For game code that wires buttons up in C++; not saved with the scene.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    int clickCount() const { return clicks_; }

    void onPointerUp(const PointerEvent& e, bool over) override;

  private:
    std::vector<std::function<void()>> listeners_;
    int clicks_ = 0;
};

}  // namespace engine
