// World.h -- the running game: its objects, the frame loop, the clock, timers, services and the save store.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/WallClock.h"
#include "engine/math/Random.h"

namespace engine {

class SaveStore;
class SceneManager;
class TemplateLibrary;

// An engine service stepped with the world (physics, navigation, animation, audio...). Created on first use
// through World::system<S>(); services run in the order of their kOrder constant.
class System {
public:
    virtual ~System() = default;
    // After the components' physics step, once per fixed step.
    virtual void fixedStep(float /*dt*/) {}
    // After the components' frame step.
    virtual void frameStep(float /*dt*/) {}
    // After the late step, before removals.
    virtual void lateStep() {}
    // The current scene's objects are about to go / a new scene has just been activated.
    virtual void sceneUnloading() {}
    virtual void sceneLoaded() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    WallClock& wallClock() { return wallClock_; }
    Random& random() { return random_; }
    SequenceRunner& sequences() { return sequences_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateLibrary& templates() { return *templates_; }

    // The save store every component reads and writes. An in-memory store until one is set.
    SaveStore& store() { return *store_; }
    void setStore(std::unique_ptr<SaveStore> store);

    // ---- objects ---------------------------------------------------------------------------------------------
    // A new, active object in the current scene (or under `parent`).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Deep-copies `original` (a template or a live object) with references inside the tree pointing into the copy.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Removal happens at the end of the frame (or after `delaySeconds` of game time).
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component);
    // Keeps the object (a root) alive across scene loads.
    void keepAcrossLoads(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const { return sceneRoots_; }
    const std::vector<std::unique_ptr<GameObject>>& persistentRoots() const { return persistentRoots_; }

    // ---- searches (loaded, on active objects, not being removed; a disabled component still counts) --------
    Component* findObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        return static_cast<T*>(findObjectOfType(T::staticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        findObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into a caller's buffer (cleared first), for searches made every frame without allocating.
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        forEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (!c->destroyed_ && c->is<T>()) out.push_back(static_cast<T*>(c.get()));
        });
    }
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Finds a loaded object by "Root/Child" path, active or not; a leading "/" is allowed.
    GameObject* findPath(std::string_view path) const;
    // Visits every loaded object depth first: first those kept across loads (they came first and are the ones
    // a later scene's duplicates give way to), then the scene's roots.
    template <class F>
    void forEachObject(F&& f) const {
        for (auto* list : {&persistentRoots_, &sceneRoots_})
            for (auto& r : *list) visit(*r, f);
    }

    // ---- frame -----------------------------------------------------------------------------------------------
    // Advances one frame by `realDelta` seconds of real time.
    void step(double realDelta);
    // True while step() runs (the frame's hooks, timers and services).
    bool isStepping() const { return stepping_; }
    // True while the current scene is being torn down (a scene load or the world's end): the disable hooks
    // that run then are not the game switching something off.
    bool isClearingScene() const { return clearing_; }
    // Advances frames of `frameTime` until `seconds` of game (or real) time have passed; returns frames run.
    std::uint64_t advanceGameSeconds(double seconds, double frameTime);
    std::uint64_t advanceRealSeconds(double seconds, double frameTime);

    // ---- services --------------------------------------------------------------------------------------------
    template <class S>
    S& system() {
        const void* key = &systemKey<S>;
        for (auto& e : systems_)
            if (e.key == key) return static_cast<S&>(*e.system);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        SystemEntry entry{key, S::kOrder, std::move(owned)};
        auto at = std::upper_bound(systems_.begin(), systems_.end(), entry.order,
                                   [](int order, const SystemEntry& e) { return order < e.order; });
        systems_.insert(at, std::move(entry));
        return ref;
    }
    template <class S>
    S* findSystem() const {
        for (auto& e : systems_)
            if (e.key == &systemKey<S>) return static_cast<S*>(e.system.get());
        return nullptr;
    }

    // ---- used by the scene manager ----------------------------------------------------------------------------
    // Replaces the current scene's objects by `roots` (built, not yet live) and brings them to life.
    void replaceScene(std::vector<std::unique_ptr<GameObject>> roots);
    // Removes every scene object at once, running their disable and removal hooks.
    void clearScene();
    // Makes a detached tree belong to this world (templates and freshly built scenes).
    void adopt(GameObject& root);
    // A deep copy that is not yet part of any scene (the scene loader places template copies with it).
    std::unique_ptr<GameObject> cloneDetached(const GameObject& original);

    // Folder holding scenes/ and templates/.
    const std::string& contentDir() const { return contentDir_; }
    void setContentDir(std::string dir) { contentDir_ = std::move(dir); }

    // The world components of the running game belong to; set while a world exists.
    static World* current();

private:
    friend class GameObject;
    friend class Component;

    struct SystemEntry {
        const void* key;
        int order;
        std::unique_ptr<System> system;
    };
    template <class S>
    static inline const char systemKey = 0;

    struct PendingInvoke {
        Ref<Component> target;
        std::string operation;
        double at;
        float repeat;
        bool cancelled;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    template <class F>
    static void visit(GameObject& o, F& f) {
        if (o.destroyed_) return;
        f(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i], f);
    }

    // Lifecycle plumbing.
    void activationChanged(GameObject& root);
    void bringToLife(GameObject& root);
    void componentActivated(Component& c);
    void componentDeactivated(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToHooks(Component& c);
    void removeFromHooks(Component& c);
    void runStarts();
    template <class Hook>
    void runHook(int slot, Hook hook);
    void compactHooks(int slot);
    void runInvokes();
    void processRemovals();
    void removeNow(GameObject& object);
    void removeComponentNow(Component& c);
    void teardown(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& rootListOf(const GameObject& root);
    std::unique_ptr<GameObject> detach(GameObject& object);
    void attach(std::unique_ptr<GameObject> object, GameObject* parent, bool persistent);
    GameObject* copyTree(const GameObject& original, GameObject* parent);
    std::string contentDir_;

    Clock clock_;
    WallClock wallClock_;
    Random random_;
    SequenceRunner sequences_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<SystemEntry> systems_;

    std::vector<std::unique_ptr<GameObject>> sceneRoots_;
    std::vector<std::unique_ptr<GameObject>> persistentRoots_;
    std::vector<Component*> hooks_[3];
    bool hooksDirty_[3] = {false, false, false};
    std::vector<Component*> pendingStarts_;
    std::vector<PendingInvoke> invokes_;
    std::vector<Ref<GameObject>> removals_;
    std::vector<Ref<Component>> componentRemovals_;
    // The lists a removal round works through, kept so their room is reused frame after frame.
    std::vector<Ref<GameObject>> removingObjects_;
    std::vector<Ref<Component>> removingComponents_;
    std::vector<DelayedDestroy> delayedRemovals_;
    World* previous_ = nullptr;
    bool stepping_ = false;
    bool clearing_ = false;
};

}  // namespace engine
