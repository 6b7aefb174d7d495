// AiTargetTracker.cpp -- target choice by side and distance, view cone, sight rays on a budget.
#include "platform/ai/AiTargetTracker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiAwareness.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiDirector.h"
#include "platform/ai/AiSquadLeader.h"
#include "platform/ai/AiSquadMember.h"

namespace platform::ai {

// Decides which opponent a soldier fights and remembers where and when it was last seen. think()
// rechecks the current target first, then spends the remaining rays on other opponents;
// checkLineOfSightAllDirections() answers a hit by looking around without the view cone. Both test
// with canSee() and record with acquire(), which must run before alert() and shareWithSquad()
// because those pass on lastKnown_. reportTarget() takes a position from outside instead, with no
// sight test. Without a living brain none of these picks a target.
void AiTargetTracker::reflect(engine::TypeBuilder<AiTargetTracker>& t) {
    t.field("eyeHeight", &AiTargetTracker::eyeHeight)
        .field("sightMask", &AiTargetTracker::sightMask)
        .field("maxRaysPerThink", &AiTargetTracker::maxRaysPerThink)
        .field("keepRangeFactor", &AiTargetTracker::keepRangeFactor)
        .readOnly("targetVisible", &AiTargetTracker::targetVisible)
        .op("CheckLineOfSightAllDirections", &AiTargetTracker::checkLineOfSightAllDirections);
}
FPS_REGISTER(AiTargetTracker)

namespace {
// Candidates considered per pass; more distant ones beyond this are ignored until nearer ones drop out.
constexpr std::size_t kMaxCandidates = 16;
// The squared distance is enough for comparing and sorting, so no square root is taken.
struct Candidate {
    engine::GameObject* object;
    float distSqr;
};
}  // namespace

void AiTargetTracker::awake() {
    brain_ = getComponent<AiBrain>();
}

float AiTargetTracker::awarenessRange() const {
    return brain_ ? brain_->difficulty.awarenessRange : 35.0f;
}
float AiTargetTracker::viewAngle() const {
    return brain_ ? brain_->difficulty.viewAngle : 70.0f;
}

engine::Vec3 AiTargetTracker::eyePosition() const {
    return gameObject()->position() + engine::Vec3{0, eyeHeight, 0};
}

// The subtraction is done in double and only the difference is narrowed, so precision holds late
// in a long session.
float AiTargetTracker::visibleFor() const {
    return targetVisible() ? static_cast<float>(world().clock().time() - seenSince_) : 0.0f;
}

// reportTarget() also refreshes lastSeen_, so a squad mate's report restarts this count just as a
// sighting does.
float AiTargetTracker::timeSinceSeen() const {
    return static_cast<float>(world().clock().time() - lastSeen_);
}

// Spends from the caller's ray budget through raysLeft. False can therefore also mean that no ray
// was left to check with, not just that the view is blocked.
bool AiTargetTracker::canSee(engine::GameObject& candidate, bool anyDirection, float range, int& raysLeft) {
    const engine::Vec3 eye = eyePosition();
    const engine::Vec3 aim = AiAwareness::aimPointOf(candidate);
    const engine::Vec3 d = aim - eye;
    const float distSqr = d.sqrLength();
    // Cheap tests first: range, then the cone; a ray only for what passes both.
    if (distSqr > range * range) return false;
    // Within one unit the cone is skipped, so someone right beside the soldier is noticed from
    // behind; it also keeps the division by len away from zero.
    if (!anyDirection && distSqr > 1.0f) {
        engine::Vec3 fwd = gameObject()->forward();
        const float len = std::sqrt(distSqr);
        // The angle is measured from straight ahead to one side: 70 degrees gives a cosine of
        // about 0.34, and a smaller dot product is outside the cone.
        const float cosHalf = std::cos(viewAngle() * engine::kDeg2Rad);
        if (engine::dot(fwd, d / len) < cosHalf) return false;
    }
    if (raysLeft <= 0) return false;
    --raysLeft;
    return AiAwareness::lineOfSight(world(), eye, aim, gameObject(), &candidate, toMask(sightMask));
}

// Records the outcome of a sight test. An unseen target stays the target and keeps its last known
// position and time, so the brain still has a place to search.
void AiTargetTracker::acquire(engine::GameObject* t, bool seen) {
    const double now = world().clock().time();
    if (t != target_.get()) {
        target_ = t;
        // Dropping visibility on a change of target makes the block below restart seenSince_, so
        // visibleFor() does not carry over from the previous one.
        visible_ = false;
    }
    if (!t) {
        visible_ = false;
        return;
    }
    if (seen) {
        if (!visible_) seenSince_ = now;
        visible_ = true;
        lastSeen_ = now;
        lastKnown_ = AiAwareness::aimPointOf(*t);
    } else {
        visible_ = false;
    }
}

void AiTargetTracker::think() {
    if (!brain_ || brain_->isDead()) return;
    AiDirector& director = world().system<AiDirector>();
    const int myTeam = brain_->team();
    const engine::Vec3 me = gameObject()->position();
    const float range = awarenessRange();
    // At least one ray, so a current target in range can be tested even if the field is set to
    // zero or less.
    int raysLeft = std::max(1, maxRaysPerThink);

    // Keep the current target while it lives and stays in sight (any direction, a little further out).
    engine::GameObject* current = target_.get();
    if (current) {
        const AiBrain* tb = current->getComponent<AiBrain>();
        // A target without a brain is judged by its active state alone.
        if (!current->activeInHierarchy() || (tb && tb->isDead())) {
            clearTarget();
            current = nullptr;
        }
    }
    bool currentSeen = false;
    if (current) {
        currentSeen = canSee(*current, true, range * keepRangeFactor, raysLeft);
        acquire(current, currentSeen);
    }

    // Nearest opponents first; the player counts as team 0.
    std::array<Candidate, kMaxCandidates> cands{};
    std::size_t n = 0;
    // Collects opponents in range. Once the array is full, a newcomer replaces the farthest entry
    // if it is nearer, so the nearest sixteen remain whatever order they arrive in.
    auto consider = [&](engine::GameObject* o) {
        if (!o || o == current) return;
        const float d2 = (o->position() - me).sqrLength();
        if (d2 > range * range) return;
        if (n < kMaxCandidates) {
            cands[n++] = {o, d2};
        } else {
            auto worst = std::max_element(
                cands.begin(), cands.end(),
                [](const Candidate& a, const Candidate& b) { return a.distSqr < b.distSqr; });
            if (d2 < worst->distSqr) *worst = {o, d2};
        }
    };
    if (myTeam != 0) consider(director.player());
    for (AiBrain* b : director.brains())
        if (b != brain_ && !b->isDead() && b->team() != myTeam) consider(b->gameObject());
    // Only the first n entries are sorted; the unused ones hold a null object at distance 0 and
    // would otherwise come to the front.
    std::sort(cands.begin(), cands.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Candidate& a, const Candidate& b) { return a.distSqr < b.distSqr; });

    const float currentDistSqr = current ? (current->position() - me).sqrLength() : 1e30f;
    for (std::size_t i = 0; i < n && raysLeft > 0; ++i) {
        // A visible current target is only swapped for a clearly nearer one.
        if (currentSeen && cands[i].distSqr > currentDistSqr * 0.5f) break;
        if (canSee(*cands[i].object, false, range, raysLeft)) {
            const bool wasNew = !currentSeen;
            acquire(cands[i].object, true);
            // Alert and squad call go out only when nothing was in sight before; switching from
            // one visible target to a nearer one stays quiet.
            if (wasNew && brain_) brain_->alert(lastKnown_);
            if (wasNew) shareWithSquad(cands[i].object);
            return;
        }
    }
    // Reached when no swap happened: a target still in view brings a brain that has left combat
    // back to it.
    if (currentSeen && brain_ && brain_->state() != AiState::Combat) brain_->alert(lastKnown_);
}

bool AiTargetTracker::checkLineOfSightAllDirections() {
    if (!brain_ || brain_->isDead()) return false;
    // Called on every hit, which under automatic fire is many times a second: answer from what is known while
    // the shooter is the target already in sight, and look again at most five times a second.
    const double now = world().clock().time();
    if (targetVisible() && (!attacker_ || attacker_.get() == target_.get())) return true;
    // Between looks the answer is the stored visibility, even if a different shooter has been
    // noted since.
    if (now < nextLookAround_) return targetVisible();
    nextLookAround_ = now + 0.2;
    AiDirector& director = world().system<AiDirector>();
    const int myTeam = brain_->team();
    // One ray for each place in the order below, so the budget cannot run out before the last one.
    int raysLeft = 4;
    const float range = awarenessRange() * 2.0f;
    // The reported shooter first, then the current target, then the nearest opponents in any direction.
    std::array<engine::GameObject*, 4> order{attacker_.get(), target_.get(), nullptr, nullptr};
    // A shooter on our own side is not a target; its empty place is skipped in the loop.
    if (!order[0] || AiAwareness::sideOf(*order[0]) == myTeam) order[0] = nullptr;
    float best = 1e30f, second = 1e30f;
    const engine::Vec3 me = gameObject()->position();
    // Keeps the two nearest in one pass. Squared distances 100, 50, 70 give best 100, then best 50
    // with second 100, then second 70.
    auto rank = [&](engine::GameObject* o) {
        if (!o || o == order[0] || o == order[1]) return;
        const float d2 = (o->position() - me).sqrLength();
        if (d2 < best) {
            second = best;
            order[3] = order[2];
            best = d2;
            order[2] = o;
        } else if (d2 < second) {
            second = d2;
            order[3] = o;
        }
    };
    if (myTeam != 0) rank(director.player());
    for (AiBrain* b : director.brains())
        if (b != brain_ && !b->isDead() && b->team() != myTeam) rank(b->gameObject());
    for (engine::GameObject* o : order) {
        if (!o) continue;
        if (canSee(*o, true, range, raysLeft)) {
            acquire(o, true);
            brain_->alert(lastKnown_);
            shareWithSquad(o);
            return true;
        }
    }
    // Nothing in sight: go and look where the shot came from.
    if (engine::GameObject* a = attacker_.get()) {
        reportTarget(a, AiAwareness::aimPointOf(*a));
    }
    return false;
}

// Call after acquire(), since lastKnown_ is what gets sent. A member with a leader goes through
// its member component, otherwise a leader component on this object shares directly; with neither,
// nothing is sent.
void AiTargetTracker::shareWithSquad(engine::GameObject* t) {
    if (auto* m = getComponent<AiSquadMember>(); m && m->hasLeader())
        m->shareTarget(t, lastKnown_);
    else if (auto* l = getComponent<AiSquadLeader>())
        l->shareTarget(t, lastKnown_, nullptr);
}

// Null and self-inflicted hits leave the previously noted attacker in place.
void AiTargetTracker::noteAttacker(engine::GameObject* attacker) {
    if (attacker && attacker != gameObject()) attacker_ = attacker;
}

// Accepts the target at any distance. A new one starts as not visible, while a repeat report about
// the current target leaves its visibility alone.
void AiTargetTracker::reportTarget(engine::GameObject* t, const engine::Vec3& seenAt) {
    if (!t || !brain_ || brain_->isDead()) return;
    if (AiAwareness::sideOf(*t) == brain_->team()) return;
    if (target_.get() != t) {
        target_ = t;
        visible_ = false;
    }
    lastKnown_ = seenAt;
    lastSeen_ = world().clock().time();
    brain_->alert(seenAt);
}

// lastKnown_ and lastSeen_ survive, so the place and time of the last contact can still be read.
void AiTargetTracker::clearTarget() {
    target_ = nullptr;
    visible_ = false;
}

}  // namespace platform::ai
