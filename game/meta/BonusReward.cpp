// BonusReward.cpp -- the wait is measured on the wall clock the world hands out, so tests and replays set the date.
#include "game/meta/BonusReward.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/weaponselector.h"

namespace game {

void BonusReward::reflect(engine::TypeBuilder<BonusReward>& b) {
    using B = BonusReward;
    b.field("t", &B::t)
        .field("timeToClaim", &B::timeToClaim)
        .field("wSelector", &B::wSelector)
        .op("CheckReward", &B::CheckReward)
        .op("ClaimPrize", &B::ClaimPrize);
}
FPS_REGISTER(BonusReward)

void BonusReward::start() {
    if (!wSelector) wSelector = world().findObjectOfType<weaponselector>();
    invokeRepeating("CheckReward", 1.0f, 1.0f);
}

std::string BonusReward::formatRemaining(std::int64_t seconds) {
    const std::int64_t s = std::llabs(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return buf;
}

void BonusReward::CheckReward() {
    engine::SaveStore& store = world().store();
    const engine::DateTime now = world().wallClock().now();
    std::string saved = store.getString("LastClaimed");
    if (saved.empty()) {
        saved = now.toText();
        store.setString("LastClaimed", saved);
    }
    engine::DateTime last;
    if (!engine::DateTime::parse(saved, last)) {
        // A damaged value must not crash the level nor lock the bonus: it counts as never claimed.
        engine::log().warning("BonusReward: unreadable saved claim time \"" + saved +
                              "\", treated as never claimed");
        last = now;
        store.setString("LastClaimed", now.toText());
    }
    const std::int64_t period = static_cast<std::int64_t>(timeToClaim) * 60;
    if (last.toSeconds() > now.toSeconds()) {
        // The device clock went back past the last claim. Waiting for the old date could take years, and paying
        // now would pay twice: the wait starts again from now, so it is never longer than one period.
        last = now;
        store.setString("LastClaimed", now.toText());
    }
    const std::int64_t remaining = last.toSeconds() + period - now.toSeconds();
    auto* button = gameObject()->getComponent<engine::Button>();
    if (remaining <= 0) {
        if (t) t->setText("Claim Now!");
        if (button) button->interactable = true;
        return;
    }
    if (button) button->interactable = false;
    // The saved time drops the fraction of its second, so the second under way is not counted as left.
    if (t) t->setText(formatRemaining(remaining - 1));
}

void BonusReward::ClaimPrize() {
    engine::SaveStore& store = world().store();
    store.setInt("pdr", 1);
    if (wSelector)
        wSelector->SwitchWeaponWithIndex(kBonusWeaponSlot);
    else
        engine::log().warning("BonusReward: no weapon selector in the scene to hand the bonus weapon to");
    gameObject()->setActive(false);
    if (auto* button = gameObject()->getComponent<engine::Button>()) button->interactable = false;
    store.setString("LastClaimed", world().wallClock().now().toText());
    engine::log().info("Claimed");
}

}  // namespace game
