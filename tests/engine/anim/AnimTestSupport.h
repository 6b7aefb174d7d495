// AnimTestSupport.h -- a world with a component that records the animation events it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace animtest {

// Receives the operations clip events call; records "Name" or "Name:arg".
class AnimEventSink : public engine::Component {
    FPS_COMPONENT(AnimEventSink, engine::Component)
  public:
    std::vector<std::string> got;
    void Hit() { got.push_back("Hit"); }
    void Count(int n) { got.push_back("Count:" + std::to_string(n)); }
    void Amount(float f) { got.push_back("Amount:" + std::to_string(f)); }
    void Say(std::string s) { got.push_back("Say:" + s); }
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& g : got) n += g == what;
        return n;
    }
};

class AnimWorld : public ::testing::Test {
  protected:
    engine::AnimationLibrary& library() { return engine::AnimationLibrary::of(world); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    engine::World world;
};

}  // namespace animtest
