// UiProbe.h -- a test component whose operations record how UI handlers called them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace uitest {

class UiProbe : public engine::Component {
    FPS_COMPONENT(UiProbe, engine::Component)
  public:
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    void take(int v) { calls.push_back("int " + std::to_string(v)); }
    void takeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
    void takeText(std::string s) { calls.push_back("text " + s); }
    void takeFlag(bool b) { calls.push_back(b ? "flag on" : "flag off"); }
    void both(int, int) { calls.push_back("both"); }
};

}  // namespace uitest
