// World.cpp -- the frame loop and the object lifecycle: activation, starts, hooks, timers and removal.
#include "engine/core/World.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"

namespace engine {

namespace {
// Holds a world of game objects and creates, copies, activates, steps and frees them. An object
// enters through attach, gets its hooks through bringToLife, and after destroy waits in a queue
// for processRemovals. A frame goes through starts, fixed steps, updates, invokes, sequences, late
// updates, removals and pending scene changes, in that order. Hook lists hold bare component
// pointers and each component stores its slots, so removal blanks a slot and compaction closes the
// gaps after the pass. g_current points to the newest world and returns to the one before it when
// that world ends.
World* g_current = nullptr;
// These index both hooks_ and a component's hookSlot_, and must match the order of the wants array
// in addToHooks.
constexpr int kFixed = 0, kUpdate = 1, kLate = 2;
}  // namespace

World* World::current() { return g_current; }

// Remembers the world that was current so the destructor can restore it; nested worlds therefore
// have to end in reverse order of creation.
World::World()
    : contentDir_(FPS_CONTENT_DIR),
      sequences_(clock_),
      store_(SaveStore::openInMemory()),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      previous_(g_current) {
    g_current = this;
    log().attachClock(&clock_);
}

// Objects go first, while the scene manager, templates, systems and clock their hooks might use
// still exist. The clock is detached from the log before it is destroyed as a member.
World::~World() {
    clearScene();
    clearing_ = true;
    for (auto& r : persistentRoots_) teardown(*r);
    persistentRoots_.clear();
    scenes_.reset();
    templates_.reset();
    systems_.clear();
    g_current = previous_;
    log().detachClock(&clock_);
}

void World::setStore(std::unique_ptr<SaveStore> store) {
    // A null store is ignored and the present one stays in use.
    if (store) store_ = std::move(store);
}

// ---- objects -------------------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    raw->world_ = this;
    attach(std::move(obj), parent, false);
    bringToLife(*raw);
    return raw;
}

// Sets the world pointer through the whole tree without running hooks.
void World::adopt(GameObject& root) {
    root.world_ = this;
    for (auto& c : root.children_) adopt(*c);
}

std::vector<std::unique_ptr<GameObject>>& World::rootListOf(const GameObject& root) {
    return root.persistent_ ? persistentRoots_ : sceneRoots_;
}

// The persistent flag matters for roots alone, and is stored before rootListOf reads it to choose
// the list.
void World::attach(std::unique_ptr<GameObject> object, GameObject* parent, bool persistent) {
    GameObject& o = *object;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        o.persistent_ = persistent;
        rootListOf(o).push_back(std::move(object));
    }
}

// Unlinks the object and passes ownership to the caller, running no hooks. Gives null when the
// object is in neither its parent's list nor its root list, as with a detached clone.
std::unique_ptr<GameObject> World::detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : rootListOf(object);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            object.parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// Marks the whole tree live before activation starts, since activationChanged needs live_ on each
// node it reaches. Under a parent that is not live the tree stays dormant and no hooks run.
void World::bringToLife(GameObject& root) {
    struct Marker {
        static void mark(GameObject& o, bool live) {
            o.live_ = live;
            for (auto& c : o.children_) mark(*c, live);
        }
    };
    const bool live = root.parent_ ? root.parent_->live_ : true;
    Marker::mark(root, live);
    activationChanged(root);
}

void World::activationChanged(GameObject& o) {
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : o.live_;
    const bool now = parentActive && o.activeSelf_ && o.live_;
    // An unchanged node ends the walk here: its children depend on its state and their own flags,
    // so an inactive parent shields the whole branch below it.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // Hooks may add components or objects; walk by index over what existed when we started.
    const std::size_t nc = o.components_.size();
    for (std::size_t i = 0; i < nc && i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        // A hook may switch the object off halfway through; the remaining components are then not
        // activated.
        if (now && o.activeInHierarchy_)
            componentActivated(c);
        else if (!now)
            componentDeactivated(c);
    }
    const std::size_t nch = o.children_.size();
    for (std::size_t i = 0; i < nch && i < o.children_.size(); ++i) activationChanged(*o.children_[i]);
}

// awake runs once per component, even for a disabled one. It may disable or destroy the component
// or deactivate the object, so these conditions are tested after it.
void World::componentActivated(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.enabled_ && !c.destroyed_ && !c.enabledCalled_ && c.object_->activeInHierarchy_) enableComponent(c);
}

// Sequences stop when the object goes inactive; disableComponent on its own leaves them running.
void World::componentDeactivated(Component& c) {
    if (c.enabledCalled_) disableComponent(c);
    sequences_.stopOwner(c.instanceId());
}

void World::enableComponent(Component& c) {
    // Set before the hook runs, so a disable from inside onEnable finds the component enabled and
    // can undo it.
    c.enabledCalled_ = true;
    c.onEnable();
    if (!c.enabledCalled_) return;  // switched off again inside its own enable hook
    // A component that has not started waits in pendingStarts_ and joins the hook lists after
    // start, so update doesn't come before start. The pendingStart_ flag prevents a second queue
    // entry.
    if (!c.started_) {
        if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStarts_.push_back(&c);
        }
    } else {
        addToHooks(c);
    }
}

void World::disableComponent(Component& c) {
    c.enabledCalled_ = false;
    removeFromHooks(c);
    c.onDisable();
}

void World::addToHooks(Component& c) {
    const HookMask& m = c.typeInfo().hooks();
    const bool wants[3] = {m.fixedUpdate, m.update, m.lateUpdate};
    for (int s = 0; s < 3; ++s) {
        // A slot of -1 means not listed, so a repeated call adds no duplicate.
        if (!wants[s] || c.hookSlot_[s] >= 0) continue;
        c.hookSlot_[s] = static_cast<int>(hooks_[s].size());
        hooks_[s].push_back(&c);
    }
}

// Blanks the slot instead of erasing it, because a runHook pass may be walking this list by index.
void World::removeFromHooks(Component& c) {
    for (int s = 0; s < 3; ++s) {
        if (c.hookSlot_[s] < 0) continue;
        hooks_[s][static_cast<std::size_t>(c.hookSlot_[s])] = nullptr;
        c.hookSlot_[s] = -1;
        hooksDirty_[s] = true;
    }
}

// Closes the gaps while keeping the order and rewrites the stored slots: A, null, B becomes A, B,
// and B's slot changes from 2 to 1.
void World::compactHooks(int slot) {
    if (!hooksDirty_[slot]) return;
    auto& list = hooks_[slot];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->hookSlot_[slot] = static_cast<int>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    hooksDirty_[slot] = false;
}

template <class Hook>
void World::runHook(int slot, Hook hook) {
    // Components enabled during this pass join from the next frame on.
    const std::size_t n = hooks_[slot].size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read afresh on each turn, since an earlier hook in this pass may have blanked the slot
        // or grown the list.
        Component* c = hooks_[slot][i];
        if (c) hook(*c);
    }
    compactHooks(slot);
}

void World::runStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Component*> batch;
    // Swapping the queue out lets start enable further components safely; those wait for the next
    // runStarts.
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
        if (!c->pendingStart_) continue;  // disabled or removed since it was queued
        c->pendingStart_ = false;
        c->started_ = true;
        c->start();
        // start may have disabled the component, so it joins the hooks only if it is still
        // enabled.
        if (c->enabledCalled_) addToHooks(*c);
    }
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = copyTree(original, parent);
    bringToLife(*copy);
    return copy;
}

GameObject* World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    GameObject* copy = copyTree(original, parent);
    // Placed before it comes to life, so awake and onEnable already see the final position.
    copy->setPositionAndRotation(position, rotation);
    bringToLife(*copy);
    return copy;
}

namespace {
// Maps originals to their copies. An object outside the copied tree maps to itself, so a copy
// still refers to the same outside target.
class MapCopyContext final : public CopyContext {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* remap(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

std::unique_ptr<GameObject> cloneNodes(const GameObject& src, MapCopyContext& ctx, World& world,
                                        std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->setStatic(src.isStatic());
    dst->setLocalPosition(src.localPosition());
    dst->setLocalRotation(src.localRotation());
    dst->setLocalScale(src.localScale());
    ctx.map[&src] = dst.get();
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        // Components are created without an owner here; cloneDetached hands them to their new
        // object in its second pass.
        Component* made = c->typeInfo().create();
        if (!made) continue;
        ctx.map[c.get()] = made;
        pairs.emplace_back(c.get(), made);
    }
    (void)world;
    return dst;
}
}  // namespace

GameObject* World::copyTree(const GameObject& original, GameObject* parent) {
    auto root = cloneDetached(original);
    GameObject* raw = root.get();
    attach(std::move(root), parent, false);
    return raw;
}

// Builds a complete copy that is in no list and has run no hooks; the caller attaches it and
// brings it to life. Destroyed children and components are left out.
std::unique_ptr<GameObject> World::cloneDetached(const GameObject& original) {
    MapCopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // First every node and component exists, so references can be remapped into the copy.
    struct Builder {
        static std::unique_ptr<GameObject> build(const GameObject& src, MapCopyContext& ctx, World& w,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs) {
            auto node = cloneNodes(src, ctx, w, pairs);
            node->activeSelf_ = src.activeSelf();
            for (auto& ch : src.children()) {
                if (ch->isDestroyed()) continue;
                auto child = build(*ch, ctx, w, pairs);
                child->parent_ = node.get();
                node->children_.push_back(std::move(child));
            }
            return node;
        }
    };
    auto root = Builder::build(original, ctx, *this, pairs);
    for (auto& [src, dst] : pairs) {
        auto* owner = static_cast<GameObject*>(ctx.remap(src->gameObject()));
        dst->object_ = owner;
        // Written directly to the field, so copying the flag triggers no enable hook.
        dst->enabled_ = src->enabled();
        owner->components_.emplace_back(dst);
        for (const FieldInfo* f : src->typeInfo().allFields()) {
            // Fields with a type are copied through the context, which redirects references into
            // the new tree. Accessor fields pass their value through getter and setter instead.
            if (f->type) {
                f->type->copy(f->address(static_cast<Component*>(dst)),
                              f->address(const_cast<Component*>(src)), ctx);
            } else if (f->getter && f->setter) {
                f->setter(static_cast<Component*>(dst), f->getter(src));
            }
        }
    }
    adopt(*root);
    return root;
}

// Marks the object and queues it, so it stays in memory until processRemovals. With a delay it is
// not marked until its time comes: 0.5 s at game time 2.0 is due at 2.5, and paused time doesn't
// count.
void World::destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds > 0) {
        delayedRemovals_.push_back({object, clock_.time() + delaySeconds});
        return;
    }
    object->destroyed_ = true;
    removals_.emplace_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    componentRemovals_.emplace_back(component);
}

// Persistence belongs to roots, so keeping a child keeps its whole tree. The detach must come
// before attach sets the flag, because the flag decides which root list is searched.
void World::keepAcrossLoads(GameObject* object) {
    if (!object) return;
    GameObject* root = object->root();
    if (root->persistent_) return;
    auto owned = detach(*root);
    if (!owned) return;
    attach(std::move(owned), nullptr, true);
}

// ---- searches --------------------------------------------------------------------------------------------------

Component* World::findObjectOfType(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    forEachObject([&](GameObject& o) {
        // forEachObject gets no stop signal from here, so once something is found the remaining
        // visits return at once.
        if (found || (!includeInactive && !o.activeInHierarchy())) return;
        for (auto& c : o.components())
            if (!c->destroyed_ && c->typeInfo().isA(type)) {
                found = c.get();
                return;
            }
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.compareTag(tag)) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
    });
    return out;
}

// For "/A/B/C" the root must be named A and "B/C" is searched below it. If that fails, other roots
// of the same name are tried, scene roots before persistent ones. Inactive objects are found too.
GameObject* World::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto* list : {&sceneRoots_, &persistentRoots_}) {
        for (auto& r : *list) {
            if (r->destroyed_ || r->name() != head) continue;
            if (slash == std::string_view::npos) return r.get();
            if (GameObject* found = r->find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// ---- frame -----------------------------------------------------------------------------------------------------

void World::step(double realDelta) {
    stepping_ = true;
    clock_.beginFrame(realDelta);
    // Starts run before any hook of the frame, so components enabled during the last frame are
    // ready for their first update.
    runStarts();
    while (clock_.nextFixedStep()) {
        runHook(kFixed, [](Component& c) { c.fixedUpdate(); });
        // Systems are walked by index, which stays valid if a step adds one and the vector moves.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->fixedStep(clock_.fixedDeltaTime());
    }
    clock_.endFixedSteps();
    runHook(kUpdate, [](Component& c) { c.update(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->frameStep(clock_.deltaTime());
    runInvokes();
    sequences_.resumeDue(clock_.frameCount());
    runHook(kLate, [](Component& c) { c.lateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->lateStep();
    // Removals and scene changes come after the hooks, so objects are not freed while a hook pass
    // is still using them.
    processRemovals();
    scenes_->processPending();
    stepping_ = false;
}

std::uint64_t World::advanceGameSeconds(double seconds, double frameTime) {
    // The small slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and
    // would otherwise cost an eleventh frame.
    const double target = clock_.time() + seconds - 1e-9;
    std::uint64_t frames = 0;
    // A frozen clock never reaches the target; real time is the bound so a paused game cannot hang a script.
    const double realLimit = clock_.realTime() + std::max(seconds, 0.0) * 1e6 + 1;
    while (clock_.time() < target && clock_.realTime() < realLimit) {
        step(frameTime);
        ++frames;
        if (clock_.timeScale() == 0) break;
    }
    return frames;
}

// Runs on under pause, since the real clock is the measure. frameTime has to move that clock
// forward for the loop to end.
std::uint64_t World::advanceRealSeconds(double seconds, double frameTime) {
    const double target = clock_.realTime() + seconds - 1e-9;
    std::uint64_t frames = 0;
    while (clock_.realTime() < target) {
        step(frameTime);
        ++frames;
    }
    return frames;
}

void World::runInvokes() {
    if (invokes_.empty()) return;
    const double now = clock_.time();
    // Invokes queued by the calls below wait for the next frame.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].at > now + 1e-7) continue;
        Component* target = invokes_[i].target.get();
        if (!target || target->destroyed_) {
            invokes_[i].cancelled = true;
            continue;
        }
        // Copied, because the call may queue more invokes and move the vector's storage.
        const std::string operation = invokes_[i].operation;
        // Rescheduled before the call, from the due time and not from now, so the rhythm doesn't
        // drift. There is one call per frame: after a long frame, missed repeats catch up on the
        // following frames.
        if (invokes_[i].repeat > 0)
            invokes_[i].at += invokes_[i].repeat;
        else
            invokes_[i].cancelled = true;
        const OpInfo* op = target->typeInfo().findOp(operation);
        if (!op) {
            log().error("Trying to invoke method " + target->typeInfo().name() + "." + operation +
                        " couldn't be called.");
            continue;
        }
        bool ok = true;
        op->call(target, {}, ok);
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled; });
}

// ---- removal ---------------------------------------------------------------------------------------------------

void World::teardown(GameObject& o) {
    // Children go before their parent's components, so a parent's onDestroy runs after those below
    // it. Nothing is freed here.
    for (auto& ch : o.children_) teardown(*ch);
    for (auto& c : o.components_) removeComponentNow(*c);
    o.activeInHierarchy_ = false;
    o.live_ = false;
}

// Ends what the world does for a component, in the order disable, sequences, queued start, hooks,
// onDestroy. Clearing awoken_ first means a second call won't run onDestroy again, and a component
// that never awoke gets none.
void World::removeComponentNow(Component& c) {
    if (c.enabledCalled_) disableComponent(c);
    sequences_.stopOwner(c.instanceId());
    if (c.pendingStart_) {
        c.pendingStart_ = false;
        std::erase(pendingStarts_, &c);
    }
    removeFromHooks(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
    c.destroyed_ = true;
}

void World::removeNow(GameObject& object) {
    if (object.live_) teardown(object);
    detach(object);  // the returned owner goes out of scope here and frees the tree
}

void World::processRemovals() {
    const double now = clock_.time();
    if (!delayedRemovals_.empty()) {
        for (auto& d : delayedRemovals_) {
            if (d.at > now + 1e-7) continue;
            // Due objects join the ordinary queue and are removed in the rounds below. Clearing
            // the handle marks the entry for erasing, which also catches objects that were freed
            // earlier.
            if (GameObject* o = d.object.get()) destroy(o);
            d.object = nullptr;
        }
        std::erase_if(delayedRemovals_, [](const DelayedDestroy& d) { return !d.object; });
    }
    // Removal hooks may remove more; settle within a bounded number of rounds.
    for (int round = 0; round < 16 && (!removals_.empty() || !componentRemovals_.empty()); ++round) {
        std::vector<Ref<Component>>& comps = removingComponents_;
        comps.clear();
        // Works on a swapped-out batch, so removals requested by hooks collect in the queue for
        // the next round. What is left after 16 rounds waits for the next call.
        comps.swap(componentRemovals_);
        for (auto& rc : comps) {
            Component* c = rc.get();
            // The handle is null if the component was already freed along with its object in an
            // earlier round.
            if (!c) continue;
            GameObject* owner = c->object_;
            // If the object was already torn down or never came to life, the component is freed
            // without its hooks.
            if (owner->live_) removeComponentNow(*c);
            auto& list = owner->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>>& objs = removingObjects_;
        objs.clear();
        objs.swap(removals_);
        for (auto& ro : objs)
            if (GameObject* o = ro.get()) removeNow(*o);
    }
    removingComponents_.clear();
    removingObjects_.clear();
}

void World::clearScene() {
    for (auto& e : systems_) e.system->sceneUnloading();
    std::vector<std::unique_ptr<GameObject>> old;
    // Moved to a local list, so a hook that creates a root object doesn't change the list being
    // walked.
    old.swap(sceneRoots_);
    clearing_ = true;
    for (auto& r : old) teardown(*r);
    // Freed after the last teardown, so onDestroy hooks can still reach other objects of the same
    // scene.
    old.clear();
    clearing_ = false;
    removals_.clear();
    // Freed objects now read as null, so delayed removals of persistent objects survive the scene
    // change.
    std::erase_if(delayedRemovals_, [](const DelayedDestroy& d) { return !d.object; });
}

// Attaches all the roots before bringing any to life, so an awake hook can already find roots that
// come later in the list. The systems hear of the new scene after those hooks have run.
void World::replaceScene(std::vector<std::unique_ptr<GameObject>> roots) {
    clearScene();
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        adopt(*r);
        // Keeps a plain pointer, because the move below empties the entry in roots.
        added.push_back(r.get());
        attach(std::move(r), nullptr, false);
    }
    clock_.markLevelLoaded();
    store_->checkpoint();
    for (GameObject* r : added) bringToLife(*r);
    for (auto& e : systems_) e.system->sceneLoaded();
}

}  // namespace engine
