// InputSteps.h -- scenario actions that drive the touch-input layer, the device table and UI clicks.
#pragma once

namespace app {

class ScenarioRunner;

// Adds: press (down now, up after the next frame), hold, release, axis, axisDelta, deviceButton, deviceAxis,
// click (with "expectIgnored"), touch / touchDown / touchMove / touchUp (screen points through the UI).
void addInputSteps(ScenarioRunner& runner);

}  // namespace app
