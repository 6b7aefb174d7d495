// TimedNote.h -- a one-line note on a menu screen that answers a tap and goes away by itself.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Sits on the object with the note's Text. Showing it again restarts its time, so the latest answer is the
// one read.
class TimedNote : public engine::Component {
    FPS_COMPONENT(TimedNote, engine::Component)
public:
    // Real seconds, so a paused or slowed game does not keep the note up.
    float seconds = 3.0f;

    void Show(const std::string& text);
    void Hide();
    void update() override;

private:
    float left_ = 0;
};

}  // namespace game
