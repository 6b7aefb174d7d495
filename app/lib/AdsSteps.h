// AdsSteps.h -- the scenario action that sets up the simulated advertising service.
#pragma once

namespace app {

class ScenarioRunner;

// Adds "ads": {"loadDelay": s, "videoLength": s, "failToLoad": b, "failToShow": b, "failReason": "...",
// "autoReload": b} -- any subset, applied to the world's simulated service (an error when the world runs
// another service).
void addAdsSteps(ScenarioRunner& runner);

}  // namespace app
