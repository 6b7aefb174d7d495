// AiShooterId.h -- the roster index a bullet carries: two authored slots, each with its own on-flag.
#pragma once

#include <optional>

#include "engine/reflect/TypeInfo.h"

namespace platform::ai {

struct AiShooterId {
    bool useFirst = false;
    int firstIndex = 0;
    bool useSecond = false;
    int secondIndex = 0;

    // The first slot wins when both are on; neither on means the shot records no shooter.
    std::optional<int> resolve() const {
        if (useFirst) return firstIndex;
        if (useSecond) return secondIndex;
        return std::nullopt;
    }
    static void reflect(engine::RecordBuilder<AiShooterId>& r) {
        r.field("useFirst", &AiShooterId::useFirst)
            .field("firstIndex", &AiShooterId::firstIndex)
            .field("useSecond", &AiShooterId::useSecond)
            .field("secondIndex", &AiShooterId::secondIndex);
    }
};

}  // namespace platform::ai
