// AiBrain.cpp -- the state machine behind each AI character, thinking every few frames, acting every frame.
#include "platform/ai/AiBrain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiAwareness.h"
#include "platform/ai/AiCoverPoint.h"
#include "platform/ai/AiDirector.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiSquadMember.h"
#include "platform/ai/AiTargetTracker.h"
#include "platform/ai/AiVoice.h"

namespace platform::ai {

// Runs one AI character as a state machine at two rates: update ends timed states, notices arrival
// at cover and decides on firing every frame, while think picks goals once per thinkInterval
// frames. The tracker supplies the target, and alert and hearNoise push the brain into Combat or
// Investigate from outside. Goals become destinations handed to the nav agent through moveTo, and
// the wish to shoot is left in wantsToFire_ for others to read. Dead is final. The component
// pointers fetched in awake may be null and are tested before use.
std::span<const std::string_view> enumNames(AiSide) {
    static constexpr std::array<std::string_view, 2> names{"PlayerSide", "EnemySide"};
    return names;
}
std::span<const std::string_view> enumNames(AiIdleBehaviour) {
    static constexpr std::array<std::string_view, 3> names{"Search", "Patrol", "Wander"};
    return names;
}
// The entries stand in the order AiState declares its values, so index 2 is Combat; a state added
// to one belongs at the same place in the other.
std::span<const std::string_view> enumNames(AiState) {
    static constexpr std::array<std::string_view, 6> names{"Idle",  "Investigate", "Combat",
                                                           "Dodge", "Stagger",     "Dead"};
    return names;
}

void AiBrain::reflect(engine::TypeBuilder<AiBrain>& t) {
    t.field("side", &AiBrain::side)
        .field("idleBehaviour", &AiBrain::idleBehaviour)
        .field("patrolPoints", &AiBrain::patrolPoints)
        .field("patrolWait", &AiBrain::patrolWait)
        .field("wanderRadius", &AiBrain::wanderRadius)
        .field("difficulty", &AiBrain::difficulty)
        .field("levelId", &AiBrain::levelId)
        .field("thinkInterval", &AiBrain::thinkInterval)
        .field("walkSpeed", &AiBrain::walkSpeed)
        .field("runSpeed", &AiBrain::runSpeed)
        .field("chestHeight", &AiBrain::chestHeight)
        .field("useCover", &AiBrain::useCover)
        .field("coverSearchRadius", &AiBrain::coverSearchRadius)
        .field("coverRetry", &AiBrain::coverRetry)
        .field("flankChance", &AiBrain::flankChance)
        .field("loseTargetTime", &AiBrain::loseTargetTime)
        .field("dodgeChance", &AiBrain::dodgeChance)
        .field("dodgeCooldown", &AiBrain::dodgeCooldown)
        .field("dodgeDistance", &AiBrain::dodgeDistance)
        .field("dodgeSpeed", &AiBrain::dodgeSpeed)
        .field("dodgeTime", &AiBrain::dodgeTime)
        .field("staggerTime", &AiBrain::staggerTime)
        .field("removeDelay", &AiBrain::removeDelay)
        .field("disableCollidersOnDeath", &AiBrain::disableCollidersOnDeath)
        .field("fireWhileMoving", &AiBrain::fireWhileMoving)
        .readOnly("state", &AiBrain::state)
        .readOnly("isDead", &AiBrain::isDead)
        .op("ConsiderDodging", &AiBrain::considerDodging)
        .op("Die", &AiBrain::die)
        .op("OnDeath", &AiBrain::onDeath)
        .op("Stagger", &AiBrain::stagger)
        .op("SetCanFireFromCover", &AiBrain::setCanFireFromCover)
        .op("IsInCover", &AiBrain::isInCover)
        .op("SetIdleBehaviour", &AiBrain::setIdleBehaviour);
}
FPS_REGISTER(AiBrain)

namespace {
// Distance on the ground plane: (0,0,0) and (3,9,4) are 5 apart, however different their heights.
float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
// Unit direction on the ground plane. Two points straight above each other leave nothing to
// normalize, so forward stands in and callers get a usable direction.
engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0;
    return v.sqrLength() > 1e-8f ? v.normalized() : engine::Vec3::forward;
}
engine::Vec3 yawed(const engine::Vec3& dir, float degrees) {
    return engine::Quat::angleAxis(degrees, engine::Vec3::up) * dir;
}
}  // namespace

// ---- lifecycle
// ------------------------------------------------------------------------------------------------

void AiBrain::awake() {
    engine::GameObject* o = gameObject();
    tracker_ = o->getComponent<AiTargetTracker>();
    aim_ = o->getComponent<AiAimRotator>();
    // The gun and the animator may sit on child objects; the other roles are looked up on the
    // object itself.
    gun_ = o->getComponentInChildren<AiGun>(true);
    voice_ = o->getComponent<AiVoice>();
    squad_ = o->getComponent<AiSquadMember>();
    agent_ = o->getComponent<engine::NavMeshAgent>();
    animator_ = o->getComponentInChildren<engine::Animator>(true);
}

void AiBrain::onEnable() {
    AiDirector& d = world().system<AiDirector>();
    d.addBrain(*this);
    // The slot shifts this brain's turn in update's modulo, so brains enabled together need not
    // all think in the same frame.
    thinkSlot_ = d.nextThinkSlot();
}

void AiBrain::onDisable() {
    if (auto* d = world().findSystem<AiDirector>()) d->removeBrain(*this);
    // A disabled brain gives its cover point back; otherwise the point would stay occupied for the
    // others.
    leaveCover();
}

void AiBrain::start() {
    // Anchor for wandering, for Search without an opponent and for the default patrol square.
    home_ = gameObject()->position();
    // forLevel takes the current difficulty as its input, so a second pass would scale an already
    // scaled value; scaled_ prevents that.
    if (levelId >= 0 && !scaled_) {
        difficulty = AiDifficulty::forLevel(difficulty, levelId);
        scaled_ = true;
    }
    if (agent_) agent_->speed = walkSpeed;
}

void AiBrain::addDeathListener(std::function<void(AiBrain&)> listener) {
    deathListeners_.push_back(std::move(listener));
}

void AiBrain::update() {
    if (state_ == AiState::Dead) return;
    const double now = world().clock().time();
    // Timed states end here and not in think, so they last as long as set whatever the think
    // interval. The tracker decides whether the fight goes on.
    if ((state_ == AiState::Dodge || state_ == AiState::Stagger) && now >= stateUntil_) {
        // Undoes the halt set by stagger; without it the agent would stay frozen after recovering.
        if (agent_) agent_->isStopped = false;
        enterState(tracker_ && tracker_->hasTarget() ? AiState::Combat : AiState::Idle);
    }
    if (movingToCover_ && arrived(0.5f)) {
        movingToCover_ = false;
        inCover_ = true;
    }
    // Keeps the modulo below from dividing by zero when thinkInterval is set to 0 or less.
    const int interval = std::max(1, thinkInterval);
    // With interval 6 and slot 2, this brain thinks in frames 4, 10, 16 and so on.
    if ((world().clock().frameCount() + static_cast<std::uint64_t>(thinkSlot_)) %
            static_cast<std::uint64_t>(interval) ==
        0)
        think();
    // Comes after think, so a state change made in this frame already counts for firing.
    updateFireWish();
}

void AiBrain::think() {
    ++thinks_;
    // The tracker goes first: the thinking below then works with its newest target, and an alert
    // it raises changes state_ before the switch reads it.
    if (tracker_) tracker_->think();
    switch (state_) {
        case AiState::Idle:
            idleThink();
            break;
        case AiState::Investigate:
            investigateThink();
            break;
        case AiState::Combat:
            combatThink();
            break;
        // Dodge and Stagger make no decisions; they wait for update to end them.
        default:
            break;
    }
}

void AiBrain::enterState(AiState s) {
    // Combat, Dodge and Stagger keep the cover, so a soldier hit behind a wall still holds his
    // point once he recovers. The other states release it for others.
    if (s != AiState::Combat && s != AiState::Dodge && s != AiState::Stagger) leaveCover();
    // Forgets the old goal and its timers, so the idle behaviour plans afresh at its next think
    // instead of waiting out a delay left over from combat.
    if (s == AiState::Idle) {
        idleWaitUntil_ = 0;
        hasDestination_ = false;
        nextRepath_ = 0;
    }
    state_ = s;
}

// ---- movement
// -------------------------------------------------------------------------------------------------

bool AiBrain::moveTo(const engine::Vec3& p, float speed) {
    if (!agent_ || !agent_->isActiveAndEnabled()) return false;
    auto& nav = world().system<engine::NavigationSystem>();
    // The goal is snapped to the mesh within 3 units; if there is none, the move is refused and
    // the previous destination stays in force.
    const std::optional<engine::Vec3> onMesh = nav.samplePosition(p, 3.0f);
    if (!onMesh) return false;
    agent_->speed = speed;
    // A goal within 0.3 units of the current one (0.09 squared) keeps its path and saves a path
    // request. The speed was set above, so a walk can still turn into a run along the same path.
    if (hasDestination_ && agent_->hasPath() && (*onMesh - destination_).sqrLength() < 0.09f) return true;
    ++world().system<AiDirector>().pathRequests;
    hasDestination_ = agent_->setDestination(*onMesh);
    destination_ = *onMesh;
    return hasDestination_;
}

bool AiBrain::arrived(float tolerance) const {
    // No goal or no path counts as arrived, so a lost path lets the callers go on to their next
    // step instead of waiting for an arrival that won't come.
    if (!hasDestination_ || !agent_) return true;
    if (!agent_->hasPath()) return true;
    // The agent halts at its stopping distance, so a smaller tolerance would not be met: with
    // stoppingDistance 1 and tolerance 0.6, arrival counts from 1.05.
    return agent_->remainingDistance() <= std::max(tolerance, agent_->stoppingDistance + 0.05f);
}

// Nearest living member of another team by straight distance, regardless of sight or the tracker's
// knowledge; null if there is none.
engine::GameObject* AiBrain::nearestOpponent() const {
    AiDirector& d = world().system<AiDirector>();
    const engine::Vec3 me = gameObject()->position();
    engine::GameObject* best = nullptr;
    float bestD = 1e30f;
    auto consider = [&](engine::GameObject* o) {
        if (!o) return;
        const float d2 = (o->position() - me).sqrLength();
        if (d2 < bestD) {
            bestD = d2;
            best = o;
        }
    };
    // The player is asked for separately from the brains and counts as an opponent for every team
    // but 0.
    if (team() != 0) consider(d.player());
    for (AiBrain* b : d.brains())
        if (b != this && !b->isDead() && b->team() != team()) consider(b->gameObject());
    return best;
}

// ---- idle
// -----------------------------------------------------------------------------------------------------

void AiBrain::idleThink() {
    engine::World& w = world();
    const double now = w.clock().time();
    const engine::Vec3 me = gameObject()->position();
    // A follower with a leader keeps formation, and its own idleBehaviour is ignored for as long
    // as the leader exists.
    if (squad_ && squad_->hasLeader()) {
        const engine::Vec3 slot = squad_->formationPosition();
        const float off = flatDistance(slot, me);
        // Moves only if it is over a unit from its slot and the slot has also shifted over a unit
        // from the goal already set; this spares a new path for every small step of the leader.
        if (off > 1.0f && (!hasDestination_ || flatDistance(slot, destination_) > 1.0f))
            moveTo(slot, off > squad_->catchUpDistance ? runSpeed : walkSpeed);
        return;
    }
    switch (idleBehaviour) {
        case AiIdleBehaviour::Search: {
            // Hunts: heads for roughly where the nearest opponent is, re-aiming every few seconds.
            if (now < nextRepath_ && !arrived(1.5f)) return;
            // The next choice comes after 4 seconds, or sooner if the goal is reached first.
            nextRepath_ = now + 4.0;
            // Uses the opponent's real position, blurred by up to 4 units on the ground, so the
            // hunter comes near without walking exactly onto it.
            if (engine::GameObject* opp = nearestOpponent()) {
                const engine::Vec2 jitter = w.random().insideUnitCircle() * 4.0f;
                moveTo(opp->position() + engine::Vec3{jitter.x, 0, jitter.y}, runSpeed);
            } else {
                const engine::Vec2 r = w.random().insideUnitCircle() * wanderRadius;
                moveTo(home_ + engine::Vec3{r.x, 0, r.y}, walkSpeed);
            }
            break;
        }
        case AiIdleBehaviour::Patrol: {
            std::array<engine::Vec3, 4> square{};
            int count = 0;
            // Empty references in the route are skipped, so only the points still set are counted.
            for (const auto& p : patrolPoints) count += p ? 1 : 0;
            // Maps an index to the i-th point that is still set: with A, empty, C, index 1 gives
            // C. Without points it gives a corner of a square around home; a wanderRadius of 10
            // puts the corners 5 units out on each axis.
            auto pointAt = [&](int i) -> engine::Vec3 {
                if (count > 0) {
                    int seen = 0;
                    for (const auto& p : patrolPoints)
                        if (p && seen++ == i) return p->position();
                }
                const float h = wanderRadius * 0.5f;
                square = {engine::Vec3{h, 0, h}, engine::Vec3{h, 0, -h}, engine::Vec3{-h, 0, -h},
                          engine::Vec3{-h, 0, h}};
                return home_ + square[static_cast<std::size_t>(i % 4)];
            };
            const int n = count > 0 ? count : 4;
            if (!hasDestination_) {
                // The modulo keeps a stored index valid if points have vanished since it was last
                // advanced.
                moveTo(pointAt(patrolIndex_ % n), walkSpeed);
                return;
            }
            if (!arrived()) return;
            // Zero means no wait is running. The first think after arrival starts the wait, and a
            // later one past its end moves on. If the next point is off the mesh, the old goal
            // stays, still counts as reached, and after another wait the following point is tried.
            if (idleWaitUntil_ == 0) {
                idleWaitUntil_ = now + patrolWait;
            } else if (now >= idleWaitUntil_) {
                patrolIndex_ = (patrolIndex_ + 1) % n;
                idleWaitUntil_ = 0;
                moveTo(pointAt(patrolIndex_), walkSpeed);
            }
            break;
        }
        case AiIdleBehaviour::Wander: {
            // Without a goal, as after entering Idle, the 1 to 3 second pause comes first and then
            // a random point around home.
            if (hasDestination_ && !arrived()) return;
            if (idleWaitUntil_ == 0) {
                idleWaitUntil_ = now + w.random().range(1.0f, 3.0f);
            } else if (now >= idleWaitUntil_) {
                idleWaitUntil_ = 0;
                const engine::Vec2 r = w.random().insideUnitCircle() * wanderRadius;
                moveTo(home_ + engine::Vec3{r.x, 0, r.y}, walkSpeed);
            }
            break;
        }
    }
}

void AiBrain::hearNoise(const engine::Vec3& position) {
    if (state_ == AiState::Dead || state_ == AiState::Combat || state_ == AiState::Dodge ||
        state_ == AiState::Stagger)
        return;
    const double now = world().clock().time();
    // Extended before the early return below, so continuing noise keeps the investigation alive
    // until 10 seconds after the last one, even without a new path.
    investigateUntil_ = now + 10.0;
    // A burst is many noises from about one place: re-plan only for a new place, at most once a second.
    if (state_ == AiState::Investigate && (flatDistance(position, noiseAt_) < 4.0f || now < nextRepath_))
        return;
    noiseAt_ = position;
    // Survives the enterState call below, since only Idle clears this timer.
    nextRepath_ = now + 1.0;
    enterState(AiState::Investigate);
    moveTo(position, runSpeed);
}

// Ends at the noise or at the deadline. If no path was found, arrived is true as well, and the
// brain falls back to Idle at its next think.
void AiBrain::investigateThink() {
    if (arrived(1.5f) || world().clock().time() >= investigateUntil_) enterState(AiState::Idle);
}

void AiBrain::alert(const engine::Vec3& /*where*/) {
    if (state_ == AiState::Dead) return;
    // Already fighting, or returning to the fight through update once the dodge or stagger runs
    // out.
    if (state_ == AiState::Combat || state_ == AiState::Dodge || state_ == AiState::Stagger) return;
    enterState(AiState::Combat);
    // Drops the idle route, so combatThink chooses from where the character stands now instead of
    // finishing a patrol leg.
    hasDestination_ = false;
    if (agent_) agent_->resetPath();
    // Holds off the first cover search for 0.3 seconds.
    nextCoverTry_ = world().clock().time() + 0.3;
    if (voice_) voice_->maybePlaySpotted();
}

// ---- combat
// ---------------------------------------------------------------------------------------------------

void AiBrain::leaveCover() {
    // Clears the occupant only if it is this brain, so a point since taken by someone else is not
    // freed by mistake. Cover behind a plain obstacle has no point, and then only the flags
    // matter.
    if (AiCoverPoint* c = cover_.get())
        if (c->occupant.get() == this) c->occupant = nullptr;
    cover_ = nullptr;
    inCover_ = false;
    movingToCover_ = false;
}

// Casts one ray from the threat to a crouching body at the spot, and reports shelter if the first
// fixed thing in the hit list stands clearly in front of it.
bool AiBrain::coverShelters(const engine::Vec3& threatEye, const engine::Vec3& spot, float height) const {
    AiDirector& d = world().system<AiDirector>();
    // Aims a little below the top of the cover: a height of 1.0 tests at 0.8, and very low cover
    // at no less than 0.3.
    const engine::Vec3 crouch = spot + engine::Vec3{0, std::max(height * 0.8f, 0.3f), 0};
    const engine::Vec3 dv = crouch - threatEye;
    const float len = dv.length();
    // A threat this close can't be hidden from, and the check also keeps the division by len below
    // from hitting zero.
    if (len < 0.5f) return false;
    const engine::GameObject* threat = tracker_ ? tracker_->target() : nullptr;
    ++d.sightRays;
    auto& hits = d.hitScratch();
    d.physics().raycastAll(threatEye, dv / len, len, hits,
                           toMask(tracker_ ? tracker_->sightMask : kDefaultShotMask),
                           engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : hits) {
        const engine::GameObject* o = h.gameObject;
        if (!o) continue;
        if (o == gameObject() || o->isChildOf(gameObject())) continue;
        if (threat && (o == threat || o->isChildOf(threat))) continue;
        // Characters do not count as shelter; something fixed must stand between.
        if (h.rigidbody || o->getComponentInParent<AiBrain>()) continue;
        // The blocker must stand more than 0.3 before the spot: at length 10, a wall at 9.2
        // shelters, while a surface at 9.8 is where the character would be.
        return h.distance < len - 0.3f;
    }
    return false;
}

// Tries authored points first and then obstacles. On success the character is already on its way
// with movingToCover_ set; on failure its present cover is left as it was.
bool AiBrain::findCover(const engine::Vec3& threat) {
    AiDirector& d = world().system<AiDirector>();
    const engine::Vec3 me = gameObject()->position();
    const float minR = gun_ ? gun_->preferredMinRange : 4.0f;
    const float maxR = gun_ ? gun_->preferredMaxRange : 20.0f;
    const float wanted = 0.5f * (minR + maxR);
    // The best three authored points by distance and range fit; sight rays only for those.
    struct Pick {
        AiCoverPoint* c = nullptr;
        float score = 1e30f;
    };
    std::array<Pick, 3> best{};
    const float r2 = coverSearchRadius * coverSearchRadius;
    for (AiCoverPoint* c : d.covers()) {
        if (!c->isFreeFor(this)) continue;
        const engine::Vec3 p = c->gameObject()->position();
        const float d2 = (p - me).sqrLength();
        if (d2 > r2) continue;
        const float toThreat = flatDistance(p, threat);
        // The gun's range is stretched a little here: a range of 4 to 20 accepts points 2.8 to 26
        // from the threat.
        if (toThreat < minR * 0.7f || toThreat > maxR * 1.3f) continue;
        // Lower is better. Distance to run counts in full, misfit from the middle range at 0.3: a
        // point 5 away and 16 from the threat, with 12 wanted, scores 6.2.
        const float score = std::sqrt(d2) + 0.3f * std::abs(toThreat - wanted);
        Pick incoming{c, score};
        // Each swap pushes the worse entry on to the next slot, so best stays sorted: scores 5, 3,
        // 4 end up as 3, 4, 5.
        for (auto& slot : best)
            if (incoming.score < slot.score) std::swap(slot, incoming);
    }
    // Ray budget of the whole search, shared by both stages. Two authored points that fail use it
    // up, and the obstacles are then not looked at.
    int rays = 2;
    for (const Pick& p : best) {
        if (!p.c || rays <= 0) continue;
        --rays;
        const engine::Vec3 spot = p.c->gameObject()->position();
        if (!coverShelters(threat, spot, p.c->coverHeight)) continue;
        if (!moveTo(spot, runSpeed)) continue;
        // Only after moveTo has succeeded, so a failed try does not cost the old cover; and before
        // the lines below, because leaveCover clears the very fields they set.
        leaveCover();
        cover_ = p.c;
        // Claims the point at the start of the run, so others see it as taken before the character
        // gets there.
        p.c->occupant = this;
        movingToCover_ = true;
        return true;
    }
    if (rays <= 0) return false;
    // No authored point would do: look at the fixed obstacles around us (one broadphase query) and try the
    // spot just beyond each, on the side away from the threat.
    struct Spot {
        engine::Vec3 at;
        float height = 0;
        float score = 1e30f;
    };
    std::array<Spot, 2> spots{};
    const engine::GameObject* threatObj = tracker_ ? tracker_->target() : nullptr;
    auto& cols = d.colliderScratch();
    d.physics().overlapSphere(me, coverSearchRadius, cols, toMask(kDefaultShotMask),
                              engine::QueryTriggers::Ignore);
    for (engine::Collider* c : cols) {
        // Things that can move are no lasting shelter, so bodies and characters are dropped.
        if (c->attachedRigidbody() || c->kind() == engine::ColliderKind::Character) continue;
        const engine::GameObject* o = c->gameObject();
        if (!o || o->getComponentInParent<AiBrain>()) continue;
        if (threatObj && (o == threatObj || o->isChildOf(threatObj))) continue;
        const engine::Vec3 centre = o->position();
        // The point closest to one far above the centre is the collider's top, here measured from
        // this character's own level.
        const float height = c->closestPoint(centre + engine::Vec3{0, 100, 0}).y - me.y;
        // Ground and kerbs hide nobody.
        if (height < 1.0f) continue;
        const engine::Vec3 away = flat(centre - threat);
        // The same trick sideways finds the far face, then steps 0.8 beyond it. With the threat at
        // x = 0 and a box 2 wide centred at x = 10, the face is at 11 and the spot at 11.8.
        engine::Vec3 spot = c->closestPoint(centre + away * 100.0f) + away * 0.8f;
        spot.y = me.y;
        const float fromMe = flatDistance(spot, me);
        const float toThreat = flatDistance(spot, threat);
        if (fromMe > coverSearchRadius || toThreat < minR * 0.7f || toThreat > maxR * 1.3f) continue;
        Spot incoming{spot, height, fromMe + 0.3f * std::abs(toThreat - wanted)};
        for (auto& slot : spots)
            if (incoming.score < slot.score) std::swap(slot, incoming);
    }
    auto& nav = world().system<engine::NavigationSystem>();
    for (const Spot& s : spots) {
        // An empty slot is skipped before the decrement and costs no ray; a filled one costs a try
        // even if it turns out to lie off the mesh.
        if (s.score >= 1e30f || rays-- <= 0) continue;
        const std::optional<engine::Vec3> onMesh = nav.samplePosition(s.at, 1.5f);
        // Height is capped at 1.5, so behind a tall wall the ray still aims at body height, 1.2,
        // and not near the top of the wall.
        if (!onMesh || !coverShelters(threat, *onMesh, std::min(s.height, 1.5f))) continue;
        if (!moveTo(*onMesh, runSpeed)) continue;
        // cover_ stays null for such a spot: nobody claims it, and later checks assume a height of
        // 1.0.
        leaveCover();
        movingToCover_ = true;
        return true;
    }
    return false;
}

bool AiBrain::pickFiringPosition(const engine::Vec3& threat, float wanted) {
    const engine::Vec3 me = gameObject()->position();
    // Points from the threat to this character, so the chosen spot lies on its own side and it
    // doesn't run past the enemy.
    const engine::Vec3 from = flat(me - threat);
    // A little off the straight line, so squads fan out instead of queueing.
    const float offset = world().random().range(-25.0f, 25.0f);
    engine::Vec3 p = threat + yawed(from, offset) * wanted;
    // Searches at its own level, since moveTo looks for the mesh only 3 units around the point.
    p.y = me.y;
    return moveTo(p, runSpeed);
}

bool AiBrain::pickFlank(const engine::Vec3& threat) {
    const engine::Vec3 me = gameObject()->position();
    const engine::Vec3 from = flat(me - threat);
    const float sideSign = world().random().value() < 0.5f ? 1.0f : -1.0f;
    const float wanted = gun_ ? 0.5f * (gun_->preferredMinRange + gun_->preferredMaxRange) : 10.0f;
    // At a wanted range of 12, the spot lies about 11.3 to one side of the threat and 4.1 towards
    // this character.
    engine::Vec3 p = threat + yawed(from, 70.0f * sideSign) * wanted;
    p.y = me.y;
    return moveTo(p, runSpeed);
}

// Fights in two parts: with the target in sight it holds range, cover or ground; out of sight it
// waits a little, then searches, and finally gives up.
void AiBrain::combatThink() {
    engine::World& w = world();
    const double now = w.clock().time();
    engine::GameObject* t = tracker_ ? tracker_->target() : nullptr;
    if (!t) {
        enterState(AiState::Idle);
        return;
    }
    const engine::Vec3 me = gameObject()->position();
    const engine::Vec3 threat = tracker_->lastKnownPosition();
    const float dist = flatDistance(me, threat);
    const float minR = gun_ ? gun_->preferredMinRange : 4.0f;
    const float maxR = gun_ ? gun_->preferredMaxRange : 20.0f;

    if (tracker_->targetVisible()) {
        if (inCover_) {
            // Wider than the band findCover accepts (2.4 to 28 against 2.8 to 26 for a range of 4
            // to 20), so a point taken near the limit isn't dropped at the next small move.
            if (dist < minR * 0.6f || dist > maxR * 1.4f) {
                leaveCover();
            } else {
                // The threat moves, so every coverRetry seconds one ray checks that the spot still
                // hides the character.
                if (now >= nextCoverTry_) {
                    nextCoverTry_ = now + coverRetry;
                    if (!coverShelters(threat, me, cover_ ? cover_->coverHeight : 1.0f)) leaveCover();
                }
                return;
            }
        }
        // A run to cover is not replanned; update turns it into inCover_ on arrival.
        if (movingToCover_) return;
        // A move under way gets up to 1.5 seconds before it is reconsidered, which stops the path
        // from changing at every think.
        if (hasDestination_ && !arrived(0.8f) && now < nextRepath_) return;
        nextRepath_ = now + 1.5;
        if (dist > maxR) {
            pickFiringPosition(threat, 0.5f * (minR + maxR));
            return;
        }
        if (dist < minR) {
            // Backs off to a little beyond the minimum: 6 for a minimum of 4, but not past the
            // maximum range.
            pickFiringPosition(threat, std::min(minR * 1.5f, maxR));
            return;
        }
        if (useCover && now >= nextCoverTry_) {
            // Set before the search, so a failed one also waits coverRetry before it spends rays
            // again.
            nextCoverTry_ = now + coverRetry;
            if (findCover(threat)) return;
        }
        // In range in the open: stand and shoot, now and then a side step to stay a harder target.
        if (arrived() && w.random().value() < 0.06f) {
            const engine::Vec3 right = engine::cross(engine::Vec3::up, flat(threat - me));
            const float sideSign = w.random().value() < 0.5f ? 1.0f : -1.0f;
            moveTo(me + right * (sideSign * w.random().range(1.5f, 3.0f)), walkSpeed);
        }
        return;
    }

    const float since = tracker_->timeSinceSeen();
    if (since > loseTargetTime) {
        tracker_->clearTarget();
        enterState(AiState::Idle);
        return;
    }
    // Behind cover it waits 2.5 seconds for the target to reappear; in the open, the next line
    // allows 0.8, enough to ignore a brief loss of sight.
    if (inCover_ && since < 2.5f) return;
    if (since < 0.8f) return;
    if ((!hasDestination_ || arrived(1.0f)) && now >= nextRepath_) {
        nextRepath_ = now + 2.5;
        leaveCover();
        // If the flank finds no path, it falls through and heads for the last known position.
        if (w.random().value() < flankChance && pickFlank(threat)) return;
        engine::Vec3 p = threat;
        p.y = me.y;
        moveTo(p, runSpeed);
    }
}

void AiBrain::updateFireWish() {
    bool ok = state_ == AiState::Combat && tracker_ && tracker_->targetVisible() &&
              tracker_->visibleFor() >= difficulty.reactionTime && aim_ && aim_->onTarget() && gun_ &&
              gun_->isActiveAndEnabled();
    // Fire from cover can be forbidden from outside; the run towards cover is not affected.
    if (ok && inCover_ && !canFireFromCover_) ok = false;
    // The limit is squared: above half a unit per second counts as moving.
    if (ok && !fireWhileMoving && agent_ && agent_->velocity().sqrLength() > 0.25f) ok = false;
    wantsToFire_ = ok;
}

engine::Vec3 AiBrain::aimPoint() const {
    // While not aiming, a point 10 units ahead at chest height serves instead.
    if (aim_ && aim_->isAiming()) return aim_->aimPoint();
    const engine::GameObject* o = gameObject();
    return o->position() + engine::Vec3{0, chestHeight, 0} + o->forward() * 10.0f;
}

// ---- what the game calls
// ----------------------------------------------------------------------------------------

bool AiBrain::considerDodging() {
    if (state_ == AiState::Dead || state_ == AiState::Stagger || state_ == AiState::Dodge || inCover_)
        return false;
    engine::World& w = world();
    const double now = w.clock().time();
    if (now < nextDodge_) return false;
    const float roll = w.random().value();
    // A lost roll starts no cool-down, so the next call rolls again. A chance of 0 does not pass,
    // even on a roll of exactly 0.
    if (!(roll < dodgeChance)) return false;
    const engine::Vec3 me = gameObject()->position();
    const engine::Vec3 facing = tracker_ && tracker_->hasTarget() ? flat(tracker_->lastKnownPosition() - me)
                                                                  : flat(gameObject()->forward());
    const engine::Vec3 right = engine::cross(engine::Vec3::up, facing);
    const float sideSign = w.random().value() < 0.5f ? 1.0f : -1.0f;
    engine::Vec3 to = me + right * (sideSign * dodgeDistance);
    auto& nav = w.system<engine::NavigationSystem>();
    // Cuts the side step short at the edge of the mesh; if less than half a unit remains, there is
    // no dodge and no cool-down.
    if (auto hit = nav.raycast(me, to)) to = hit->position;
    if (flatDistance(to, me) < 0.5f) return false;
    // Gives up a cover point it was still running to, because the dodge replaces that destination.
    leaveCover();
    if (!moveTo(to, dodgeSpeed)) return false;
    enterState(AiState::Dodge);
    // Ends the dodge on time even if the spot has not been reached.
    stateUntil_ = now + dodgeTime;
    nextDodge_ = now + dodgeCooldown;
    return true;
}

void AiBrain::stagger() {
    if (state_ == AiState::Dead) return;
    enterState(AiState::Stagger);
    // Another hit during a stagger starts the time over.
    stateUntil_ = world().clock().time() + staggerTime;
    // Takes effect at once instead of at the next updateFireWish.
    wantsToFire_ = false;
    if (agent_) agent_->isStopped = true;
    if (animator_ && animator_->hasParameter("stagger")) animator_->setTrigger("stagger");
}

void AiBrain::die() {
    if (state_ == AiState::Dead) return;
    // Set first and directly, so a listener or component that calls die again is turned away by
    // the check above.
    state_ = AiState::Dead;
    wantsToFire_ = false;
    leaveCover();
    if (agent_) {
        agent_->resetPath();
        agent_->setEnabled(false);
    }
    if (gun_) gun_->setEnabled(false);
    if (aim_) aim_->setEnabled(false);
    if (voice_) voice_->playDeath();
    if (disableCollidersOnDeath)
        for (engine::Collider* c : gameObject()->getComponentsInChildren<engine::Collider>(true))
            c->setEnabled(false);
    // The game may add the body's animator after the brain woke.
    if (!animator_) animator_ = gameObject()->getComponentInChildren<engine::Animator>(true);
    if (animator_ && animator_->hasParameter("isDie"))
        animator_->setTrigger("isDie");
    else
        startSequence(fall());
    gameObject()->sendMessage("OnAiDeath", engine::Value(static_cast<engine::Object*>(this)),
                              engine::MessageScope::Self);
    // Iterates over a copy, because a listener may add another one, which could move the vector's
    // storage during the loop.
    const auto listeners = deathListeners_;
    for (const auto& l : listeners) l(*this);
    world().destroy(gameObject(), removeDelay);
}

engine::Sequence AiBrain::fall() {
    engine::GameObject* o = gameObject();
    // Start rotation and axis are taken once and each frame turns from them, so no error builds
    // up: halfway, at t = 0.5, the lean is 22.5 degrees, and the clamp ends it at exactly 90.
    const engine::Quat upright = o->rotation();
    const engine::Vec3 axis = o->right();
    constexpr float kFallTime = 0.6f;
    float t = 0;
    while (t < 1.0f) {
        t = std::min(1.0f, t + world().clock().deltaTime() / kFallTime);
        // Eases in, as a body topples faster the further it leans.
        o->setRotation(engine::Quat::angleAxis(-90.0f * t * t, axis) * upright);
        co_await engine::nextFrame();
    }
}

}  // namespace platform::ai
