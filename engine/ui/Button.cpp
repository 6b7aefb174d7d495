// Button.cpp -- click handling: handlers in list order, a click from a touch that ends on the button.
#include "engine/ui/Button.h"

#include "engine/reflect/Reflect.h"

namespace engine {

std::string Button::loadProblem() const {
    for (std::size_t i = 0; i < onClick.size(); ++i)
        if (std::string problem = onClick[i].problem(); !problem.empty())
            return "onClick[" + std::to_string(i) + "]: " + problem;
    return {};
}

bool Button::click() {
    if (!canClick()) return false;
    ++clicks_;
    // A handler may switch menus and with them this button: keep our own copies of the lists.
    const std::vector<UiHandler> handlers = onClick;
    const auto listeners = listeners_;
    for (const UiHandler& h : handlers) h.invoke(nullptr, this);
    for (const auto& l : listeners) l();
    return true;
}

void Button::onPointerUp(const PointerEvent&, bool over) {
    if (over) click();
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .op("Click", &Button::click);
}
FPS_REGISTER(Button)

}  // namespace engine
