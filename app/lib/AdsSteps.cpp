// AdsSteps.cpp -- scenario control of the simulated rewarded-video service, so a scenario can watch a video
// fail, never load, or load slowly.
#include "app/lib/AdsSteps.h"

#include "app/lib/ScenarioRunner.h"
#include "engine/core/World.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"

namespace app {

namespace {

// Works on a copy of the service's current settings, so a key the step leaves out keeps the value
// an earlier step gave it. Relies on being called only for a step that holds "ads": the const
// operator[] has no fallback for an absent key.
bool adsStep(const nlohmann::json& step, StepContext& ctx) {
    const nlohmann::json& s = step["ads"];
    if (!s.is_object()) {
        ctx.error = "\"ads\" takes an object of settings";
        return false;
    }
    // Casting the address gives null instead of throwing when the world runs another service, so
    // that case becomes an ordinary step error.
    auto* local = dynamic_cast<platform::LocalAds*>(&platform::Services::of(ctx.world).ads());
    if (!local) {
        ctx.error = "the advertising service is not the simulated one";
        return false;
    }
    platform::LocalAds::Settings next = local->settings();
    for (const auto& [key, value] : s.items()) {
        // is_number() comes first because get<double>() throws on a text. Zero passes;
        // {"loadDelay": -1} makes this false, matches no branch below and ends in the same error
        // as a misspelt key.
        const bool isNumber = value.is_number() && value.get<double>() >= 0;
        if (key == "loadDelay" && isNumber) {
            next.loadDelay = value.get<double>();
        } else if (key == "videoLength" && isNumber) {
            next.videoLength = value.get<double>();
        } else if (key == "failToLoad" && value.is_boolean()) {
            next.failToLoad = value.get<bool>();
        } else if (key == "failToShow" && value.is_boolean()) {
            next.failToShow = value.get<bool>();
        } else if (key == "autoReload" && value.is_boolean()) {
            next.autoReload = value.get<bool>();
        } else if (key == "failReason" && value.is_string()) {
            next.failReason = value.get<std::string>();
        } else {
            ctx.error = "\"ads\": \"" + key + "\" is not a setting of that kind (loadDelay and videoLength take "
                        "seconds, failToLoad, failToShow and autoReload true or false, failReason a text)";
            return false;
        }
    }
    // All or nothing: a step with one bad key changes nothing.
    local->settings() = next;
    return true;
}

}  // namespace

void addAdsSteps(ScenarioRunner& runner) { runner.addStep("ads", adsStep); }

}  // namespace app
