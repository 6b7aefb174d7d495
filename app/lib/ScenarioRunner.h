// ScenarioRunner.h -- runs scenario files: scripted steps that drive a world and check what it did.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Value.h"

namespace engine {
class World;
}

namespace app {

struct StepContext {
    engine::World& world;
    double frameTime;
    // Set by a step that fails: what was expected and what was found.
    std::string error;
    // Every line logged since the runner was made.
    const engine::LogCapture& log;
};

class ScenarioRunner {
public:
    using Step = std::function<bool(const nlohmann::json& step, StepContext& ctx)>;

    explicit ScenarioRunner(engine::World& world, double frameTime = 1.0 / 60.0);

    // Runs every step in order; stops at the first failure. Prints a line per failure to stderr.
    bool runFile(const std::string& path);
    bool run(const nlohmann::json& scenario, const std::string& label);
    // The message of the last failure: "file: step N (action): what went wrong".
    const std::string& failure() const { return failure_; }

    // Services add their own actions ("press", "click") under a key of the step object.
    void addStep(std::string action, Step handler);

    // Shared helpers, also used by the console.
    static engine::Value toValue(engine::World& world, const nlohmann::json& j);
    static bool read(engine::World& world, const nlohmann::json& subject, engine::Value& out, std::string& error);
    static bool write(engine::World& world, const std::string& subject, const engine::Value& v, std::string& error);

private:
    engine::World& world_;
    double frameTime_;
    std::map<std::string, Step, std::less<>> steps_;
    std::string failure_;
    engine::LogCapture log_;
};

}  // namespace app
