// AnimTestSupport.cpp -- registers the event-recording test component.
#include "tests/engine/anim/AnimTestSupport.h"

namespace animtest {

void AnimEventSink::reflect(engine::TypeBuilder<AnimEventSink>& t) {
    t.op("Hit", &AnimEventSink::Hit)
        .op("Count", &AnimEventSink::Count)
        .op("Amount", &AnimEventSink::Amount)
        .op("Say", &AnimEventSink::Say);
}
FPS_REGISTER(AnimEventSink)

}  // namespace animtest
