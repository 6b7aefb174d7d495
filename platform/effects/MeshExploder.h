// MeshExploder.h -- shatters one object into loose physical pieces that fly apart and fade out.
#pragma once

#include "engine/core/Component.h"

namespace platform {

// Put on an object (or call MeshExploder::shatter): each mesh of the object and its children breaks into
// pieces x pieces x pieces boxes of its colour, pushed out from the object's centre; the original is hidden.
class MeshExploder : public engine::Component {
    FPS_COMPONENT(MeshExploder, engine::Component)
public:
    int pieces = 3;
    float force = 6;
    float pieceLifetime = 4;

    // Breaks this component's object; does nothing the second time.
    void Explode();
    // Breaks `target` with the given settings; returns the number of pieces made.
    static int shatter(engine::GameObject& target, int pieces = 3, float force = 6, float pieceLifetime = 4);

private:
    bool exploded_ = false;
};

}  // namespace platform
