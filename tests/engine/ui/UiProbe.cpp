// UiProbe.cpp -- registration of the recording test component.
#include "tests/engine/ui/UiProbe.h"

#include "engine/reflect/Reflect.h"

namespace uitest {

void UiProbe::reflect(engine::TypeBuilder<UiProbe>& t) {
    t.op("Ping", &UiProbe::ping)
        .op("Take", &UiProbe::take)
        .op("TakeFloat", &UiProbe::takeFloat)
        .op("TakeText", &UiProbe::takeText)
        .op("TakeFlag", &UiProbe::takeFlag)
        .op("Both", &UiProbe::both);
}
FPS_REGISTER(UiProbe)

}  // namespace uitest
