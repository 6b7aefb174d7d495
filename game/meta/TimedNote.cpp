// TimedNote.cpp -- shown by the screen that answers, counted down while shown.
#include "game/meta/TimedNote.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

// Shows a note for a span of real time and then switches its own object off. Show refills the
// countdown, update runs it down, and Hide clears it early or at its end.
void TimedNote::reflect(engine::TypeBuilder<TimedNote>& t) {
    t.field("seconds", &TimedNote::seconds).op("Show", &TimedNote::Show).op("Hide", &TimedNote::Hide);
}
FPS_REGISTER(TimedNote)

void TimedNote::Show(const std::string& text) {
    if (auto* label = gameObject()->getComponent<engine::Text>()) label->setText(text);
    left_ = seconds;
    gameObject()->setActive(true);
}

void TimedNote::Hide() {
    left_ = 0;
    gameObject()->setActive(false);
}

void TimedNote::update() {
    left_ -= world().clock().realDeltaTime();
    // A zero or negative duration therefore hides the note on its first update.
    if (left_ <= 0) Hide();
}

}  // namespace game
