// CoinCountUp.cpp -- the payout sequence shared by the mission complete and mission failed screens.
#include "game/hud/CoinCountUp.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"

namespace game {

int CoinCountUp::stepOf(int amount) {
    const int step = amount / 10;
    return step != 0 ? step : amount;
}

bool CoinCountUp::shift(engine::Text* readOut, int delta) {
    if (!readOut) return false;
    const std::string& shown = readOut->text();
    int value = 0;
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (ec != std::errc() || end != shown.data() + shown.size()) return false;
    readOut->setText(std::to_string(saturatingAdd(value, delta)));
    return true;
}

engine::Sequence CoinCountUp::payAndCount(engine::World& world, int amount, engine::Ref<engine::Text> readOut,
                                          engine::Ref<SoundHandlerScript> shs) {
    engine::log().info("T_TC ");
    if (amount <= 0) co_return;
    const int step = stepOf(amount);
    engine::SaveStore& store = world.store();
    addToSavedCounter(store, "haveCoins", amount);
    // Counts what is left rather than up to `amount`, which could wrap past the int limit.
    for (int left = amount; left > 0; left -= std::min(step, left)) {
        engine::log().info("T_TC IN");
        co_await engine::waitReal(0.05f);
        if (!shift(readOut.get(), step)) co_return;
        if (shs) shs->CoinsAdOnSFX();
    }
}

}  // namespace game
