// CoinCountUp.h -- the result screens' payout: saved at once, then counted up on a read-out in real time.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

class SoundHandlerScript;

class CoinCountUp {
public:
    // Adds `amount` to the saved "haveCoins" before the first wait, so leaving the screen early loses nothing;
    // then moves `readOut` by a tenth of it every 0.05 s of real time with the coin cue. Nothing at all for 0.
    static engine::Sequence payAndCount(engine::World& world, int amount, engine::Ref<engine::Text> readOut,
                                        engine::Ref<SoundHandlerScript> shs);
    // One tick: false when the read-out is missing or not a plain decimal number.
    static bool shift(engine::Text* readOut, int delta);
    // A tenth of the amount; amounts under ten land in one tick instead of never finishing.
    static int stepOf(int amount);
};

}  // namespace game
