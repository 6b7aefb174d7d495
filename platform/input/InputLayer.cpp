// InputLayer.cpp -- the layer's named inputs and its frame-boundary latch.
#include "platform/input/InputLayer.h"

namespace platform {

InputLayer::InputLayer(engine::World& world) : touch_(world.clock()), device_(world.clock()) {
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) touch_.defineAxis(a);
    // Fire and aim can also come in as analog values (a gamepad's triggers); weapons read either form.
    for (const char* a : {"Fire1", "Aim"}) touch_.defineAxis(a);
    for (const char* b : {"Run1", "Jump", "Aim", "Crouch", "Fire1", "Reload", "ThrowGrenade", "Melee"})
        touch_.defineButton(b);
    for (const char* a : {"Horizontal", "Vertical"}) device_.defineAxis(a);
    device_.defineButton("Inventory");
}

void InputLayer::lateStep() {
    touch_.sync();
    device_.sync();
}

void InputLayer::sceneUnloading() {
    pointerLockWanted_ = false;
    touch_.releaseAll();
    device_.releaseAll();
}

}  // namespace platform
