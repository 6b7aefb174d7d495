// GameObject.h -- a node of the scene: name, tag, layer, active flag, transform, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/reflect/Value.h"

namespace engine {

class World;

enum class MessageScope { Self, Upwards, Broadcast };

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "Object");
    ~GameObject() override;

    World* world() const { return world_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and every descendant.
    void setLayerRecursively(int layer);
    // Static objects are the level's fixed geometry: baked into navigation and never moved.
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // True while the object belongs to a loaded scene (or survives loads); false for templates.
    bool isLive() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

    // ---- hierarchy ------------------------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    // Moves the object under `parent` (null: to the scene root). Keeps its world pose when asked to.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Finds a descendant by a "a/b/c" path of names (first match at each step), active or not.
    GameObject* find(std::string_view path) const;
    GameObject* root();
    bool isChildOf(const GameObject* ancestor) const;
    // "Root/Child/Grandchild", as scene files and scenarios name objects.
    std::string path() const;
    int siblingIndex() const;
    // Appends a tree that belongs to no scene yet as the last child; used while building, no hooks run.
    void appendDetached(std::unique_ptr<GameObject> child);

    // ---- transform ------------------------------------------------------------------------------------------
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& q) { localRotation_ = q; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { localRotation_ = Quat::euler(e); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward; }
    Vec3 right() const { return rotation() * Vec3::right; }
    Vec3 up() const { return rotation() * Vec3::up; }
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    void translate(const Vec3& delta, bool worldSpace = false);
    void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3::up);

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const { return localToWorld().transformPoint(p); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return worldToLocal().transformPoint(p); }
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return rotation().inverse() * d; }

    // ---- components ----------------------------------------------------------------------------------------
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(T::staticType()));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    T* getComponent() const {
        return static_cast<T*>(getComponent(T::staticType()));
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_ && c->is<T>()) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // Depth first through this object and its descendants; inactive ones only when asked.
    Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(getComponentInChildren(T::staticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(T::staticType(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    // This object first, then its ancestors.
    Component* getComponentInParent(const TypeInfo& type) const;
    template <class T>
    T* getComponentInParent() const {
        return static_cast<T*>(getComponentInParent(T::staticType()));
    }

    // ---- named messages --------------------------------------------------------------------------------------
    // Calls the operation `name` on every component that has it (this object, its ancestors or its whole subtree
    // of active objects, by scope). Returns whether anybody received it; logs an error when a receiver was
    // required and none was found.
    bool sendMessage(std::string_view name, const Value& arg = {}, MessageScope scope = MessageScope::Self,
                     bool requireReceiver = false);
    bool sendMessageUpwards(std::string_view name, const Value& arg = {}) {
        return sendMessage(name, arg, MessageScope::Upwards);
    }
    bool broadcastMessage(std::string_view name, const Value& arg = {}) {
        return sendMessage(name, arg, MessageScope::Broadcast);
    }

private:
    friend class World;
    template <class F>
    void collectInChildren(const TypeInfo& type, bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_ && c->typeInfo().isA(type)) f(c.get());
        for (auto& ch : children_) ch->collectInChildren(type, includeInactive, f);
    }
    bool deliver(std::string_view name, const Value& arg);

    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool static_ = false;
    bool persistent_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_{1, 1, 1};
};

template <class T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace engine
