// GameObject.cpp -- hierarchy, transform and messages of scene nodes.
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Keeps a tree of nodes in which each parent owns its children and components, and answers
// questions about pose, lookup and messages by walking that tree. Only local position, rotation
// and scale are stored; world values are worked out through the parents on each call, so moving a
// parent needs no update below it. Changes that affect activity or scene membership are handed to
// the world, while components are created here and announced to it only on a live, active object.
GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log().warning("Layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31; kept " +
                      std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    // An out-of-range layer is refused at each node separately, so it logs one warning per object
    // in the subtree.
    for (auto& c : children_) c->setLayerRecursively(layer);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_) world_->activationChanged(*this);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    // Moving under itself or a descendant would close a loop, and the walks up parent_ would then
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this)) || !world_) return;
    // The world pose depends on the old ancestors, so it has to be read before detaching.
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();
    auto owned = world_->detach(*this);
    if (!owned) return;
    const bool wasLive = live_;
    world_->attach(std::move(owned), parent, false);
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // Dividing by the new parent's scale keeps the product: world scale 6 under a parent of 2
        // stores 3. An axis where the parent is 0 can't be divided and takes the world value as it
        // is.
        localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    // The scene root counts as live. The call below is skipped only when the object was not live
    // and its new parent isn't either.
    const bool nowLive = parent ? parent->live_ : true;
    if (wasLive != nowLive || nowLive) world_->bringToLife(*this);
}

GameObject* GameObject::find(std::string_view path) const {
    if (path.empty()) return const_cast<GameObject*>(this);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->destroyed_ || c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        // A failed branch doesn't end the search: for "a/b", if the first child "a" has no "b",
        // the next child named "a" is tried. An empty remainder returns the child itself, so "a/"
        // finds the same object as "a".
        if (GameObject* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// The object itself doesn't count as its own ancestor, and a null ancestor gives false.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// A root object also reports 0, so 0 alone doesn't prove it is a first child.
int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Only the parent link and ownership are set; world_ and the live and active flags of the child
// stay as they were.
void GameObject::appendDetached(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

// ---- transform -------------------------------------------------------------------------------------------------

Vec3 GameObject::position() const {
    return parent_ ? parent_->localToWorld().transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->worldToLocal().transformPoint(p) : p;
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void GameObject::setRotation(const Quat& q) {
    // Undoing the parent's rotation first makes parent * local come out as q again.
    localRotation_ = parent_ ? parent_->rotation().inverse() * q : q;
}

// Scales multiply axis by axis and rotation is ignored: 2 over 3 on x gives 6, even if the child
// is turned.
Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void GameObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void GameObject::translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned by the object's world rotation but not scaled, so its length stays
    // in world units.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void GameObject::rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        localRotation_ = localRotation_ * q;
}

void GameObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Mat4 GameObject::localMatrix() const { return Mat4::trs(localPosition_, localRotation_, localScale_); }

Mat4 GameObject::localToWorld() const {
    return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

Mat4 GameObject::worldToLocal() const { return localToWorld().inverse(); }

// ---- components ------------------------------------------------------------------------------------------------

Component* GameObject::addComponent(const TypeInfo& type) {
    Component* c = type.create();
    if (!c) {
        log().error("Cannot add component " + type.name() + ": it is abstract or unregistered");
        return nullptr;
    }
    // The owner link and storage come before activation, so the world receives a component that
    // can already reach its object.
    c->object_ = this;
    components_.emplace_back(c);
    if (live_ && activeInHierarchy_ && world_) world_->componentActivated(*c);
    return c;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->typeInfo().isA(type)) return c.get();
    return nullptr;
}

Component* GameObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    // The walk can't be stopped early, so the callback keeps the first match and ignores the rest.
    collectInChildren(type, includeInactive, [&](Component* c) {
        if (!found) found = c;
    });
    return found;
}

Component* GameObject::getComponentInParent(const TypeInfo& type) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (Component* c = o->getComponent(type)) return c;
    return nullptr;
}

// ---- messages --------------------------------------------------------------------------------------------------

bool GameObject::deliver(std::string_view name, const Value& arg) {
    bool received = false;
    // An operation may add components and reallocate the vector, hence indexes instead of
    // iterators. The count taken here keeps newcomers from hearing this message, and the second
    // bound covers a list that shrank.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        const OpInfo* op = c->typeInfo().findOp(name);
        if (!op) continue;
        // Having the operation is enough to count as received, even if the argument then proves to
        // be of the wrong kind.
        received = true;
        bool ok = true;
        // An operation without parameters is called with none, so an argument sent to it is
        // dropped.
        if (arg.isNone() || op->arity == 0)
            op->call(c, {}, ok);
        else
            op->call(c, std::span<const Value>(&arg, 1), ok);
        if (!ok)
            log().error("Message " + std::string(name) + " to " + c->typeInfo().name() + " on " + name_ +
                        " has an argument of the wrong kind: " + arg.toString());
    }
    return received;
}

bool GameObject::sendMessage(std::string_view name, const Value& arg, MessageScope scope, bool requireReceiver) {
    bool received = false;
    if (!activeInHierarchy_) {
        // an inactive object hears nothing
    } else if (scope == MessageScope::Self) {
        received = deliver(name, arg);
    } else if (scope == MessageScope::Upwards) {
        Ref<GameObject> self(this);
        for (GameObject* o = this; o; o = o->parent_) received |= o->deliver(name, arg);
    } else {
        struct Walker {
            static bool walk(GameObject& o, std::string_view n, const Value& a) {
                // An inactive node closes its whole branch to the broadcast.
                if (!o.activeInHierarchy_) return false;
                bool r = o.deliver(n, a);
                const std::size_t count = o.children_.size();
                // The |= always evaluates its right side, so siblings are still visited after one
                // has received the message.
                for (std::size_t i = 0; i < count && i < o.children_.size(); ++i) r |= walk(*o.children_[i], n, a);
                return r;
            }
        };
        received = Walker::walk(*this, name, arg);
    }
    if (!received && requireReceiver)
        log().error("SendMessage " + std::string(name) + " has no receiver! (" + path() + ")");
    return received;
}

}  // namespace engine
