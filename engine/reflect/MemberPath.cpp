// MemberPath.cpp -- walking member paths through components, records, lists and references.
#include "engine/reflect/MemberPath.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// One dot-separated part of a path. For "list[2][0]" the name is "list" and indices holds 2 then
// 0, in the order they are applied.
struct Segment {
    std::string name;
    std::vector<std::size_t> indices;
};

// Cuts the text at dots and parses the bracketed indices of each part, without looking up any
// name. "a.list[2].x" becomes {a}, {list, 2}, {x}. On success out has at least one entry, because
// empty text is rejected as an empty name; resolve relies on this when it reads segs[0]. On
// failure out may already hold the earlier parts.
bool splitSegments(std::string_view text, std::vector<Segment>& out, std::string& error) {
    std::size_t i = 0;
    // The bound is <= so that a trailing dot is noticed: for "a." the second pass starts at i = 2,
    // equal to the size, gets an empty part and fails below. With < the dot would be silently
    // dropped.
    while (i <= text.size()) {
        const std::size_t dot = text.find('.', i);
        std::string_view part = text.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
        Segment seg;
        const std::size_t bracket = part.find('[');
        seg.name = std::string(part.substr(0, bracket));
        // b stands on the '[' of the index being read, or is npos when the part has none, which
        // skips the loop.
        std::size_t b = bracket;
        while (b != std::string_view::npos && b < part.size()) {
            const std::size_t close = part.find(']', b);
            if (close == std::string_view::npos) {
                error = "missing ']' in \"" + std::string(part) + "\"";
                return false;
            }
            std::size_t index = 0;
            auto [p, ec] = std::from_chars(part.data() + b + 1, part.data() + close, index);
            // The whole text between the brackets must be consumed. "[]" and "[-1]" give an error
            // code because the target is unsigned, a number too large for size_t gives a range
            // error, and "[2x]" stops early at the x, so p differs from the closing bracket.
            if (ec != std::errc() || p != part.data() + close) {
                error = "bad index in \"" + std::string(part) + "\"";
                return false;
            }
            seg.indices.push_back(index);
            b = close + 1;
            // After a ']' only another '[' or the end of the part may follow, so "list[2]x" is
            // refused while "list[2][0]" goes round again.
            if (b < part.size() && part[b] != '[') {
                error = "unexpected text after ']' in \"" + std::string(part) + "\"";
                return false;
            }
        }
        if (seg.name.empty() && seg.indices.empty()) {
            error = "empty member name in \"" + std::string(text) + "\"";
            return false;
        }
        out.push_back(std::move(seg));
        if (dot == std::string_view::npos) break;
        i = dot + 1;
    }
    return true;
}

// Names that an object answers itself. MemberPath::get needs a branch for each one, or reading it
// yields an empty Value; a writable one also needs a branch in MemberPath::set. These names are
// tested before component types, so a type with the same name cannot be reached by a plain segment
// from an object.
const char* const kObjectProperties[] = {"active", "activeSelf", "name", "tag", "layer", "position",
                                         "localPosition", "eulerAngles", "localEulerAngles", "localScale",
                                         "childCount", "path"};

bool isObjectProperty(std::string_view n) {
    for (const char* p : kObjectProperties)
        if (n == p) return true;
    return false;
}

// Applies list indices to a field cursor.
bool index(MemberCursor& c, const Segment& seg, std::string& error) {
    // Each index narrows the cursor by one level, so "grid[1][3]" first moves to grid[1], whose
    // type must again be a list, and then to its element 3. A segment without indices leaves the
    // cursor as it is. On failure the cursor may stay part of the way in, so callers must discard
    // it.
    for (std::size_t i : seg.indices) {
        if (c.kind != MemberCursor::Kind::Field || !c.type->elementType()) {
            error = "\"" + seg.name + "\" is not a list";
            return false;
        }
        const std::size_t n = c.type->size(c.address);
        if (i >= n) {
            error = "index " + std::to_string(i) + " is outside \"" + seg.name + "\" (size " + std::to_string(n) + ")";
            return false;
        }
        void* element = c.type->element(c.address, i);
        // The bounds were checked above, so null here means the list type cannot give out element
        // addresses, as with std::vector<bool>, which does report an element type and a size.
        if (!element) {
            error = "the elements of \"" + seg.name + "\" cannot be reached one by one";
            return false;
        }
        // This is a raw pointer into the list's storage. Anything that resizes the list can leave
        // the cursor dangling, so a cursor should be used soon after it is resolved and not kept.
        c.address = element;
        c.type = c.type->elementType();
    }
    return true;
}

// Steps from an object to one of its members: a built-in property or its first component of a type.
bool stepFromObject(MemberCursor& c, const Segment& seg, std::string& error) {
    // With indices, as in "position[0]", the name is not taken as a property and falls through to
    // the type lookup.
    if (isObjectProperty(seg.name) && seg.indices.empty()) {
        c.kind = MemberCursor::Kind::ObjectProperty;
        c.objectProperty = seg.name;
        return true;
    }
    const TypeInfo* type = TypeRegistry::instance().find(seg.name);
    if (!type) {
        error = "\"" + seg.name + "\" is neither a property of an object nor a component type";
        return false;
    }
    Component* comp = c.object->getComponent(*type);
    if (!comp) {
        error = "object \"" + c.object->path() + "\" has no " + seg.name;
        return false;
    }
    // Clears whatever the cursor held before. The object is then taken from the component found,
    // so object and component always belong together.
    c = {};
    c.kind = MemberCursor::Kind::Component;
    c.component = comp;
    c.object = comp->gameObject();
    return true;
}

// Moves the cursor one segment deeper according to what it points at now. Objects lead to
// properties or components, components to their members, and fields to list sizes, record fields
// or whatever a reference points to. Properties, list sizes, object properties and the enabled
// flag are end points, and a further segment fails in the default case.
bool stepInto(MemberCursor& c, const Segment& seg, std::string& error) {
    switch (c.kind) {
        case MemberCursor::Kind::Object:
            return stepFromObject(c, seg, error);
        case MemberCursor::Kind::Component: {
            const TypeInfo& t = c.component->typeInfo();
            const FieldInfo* f = t.findField(seg.name);
            // Consulted only when the type declares no field called "enabled", so a declared one
            // takes precedence over the built-in flag.
            if (!f && seg.name == "enabled" && seg.indices.empty()) {
                c.kind = MemberCursor::Kind::ComponentEnabled;
                return true;
            }
            if (!f) {
                // A component path may name a sibling component or a property of its object.
                MemberCursor asObject;
                // The attempt runs on a separate cursor with its own error text, so a failed
                // fallback leaves c untouched and the message reported is the one about the
                // component's missing member. For example, "position" after a component that has
                // no such field ends at the position of its object.
                asObject.kind = MemberCursor::Kind::Object;
                asObject.object = c.component->gameObject();
                std::string ignored;
                if (stepFromObject(asObject, seg, ignored)) {
                    c = asObject;
                    return true;
                }
                error = t.name() + " has no member \"" + seg.name + "\"";
                return false;
            }
            // Saved first because the reset on the next line clears c.component.
            Component* owner = c.component;
            c = {};
            c.object = owner->gameObject();
            c.component = owner;
            // A member with a FieldType has storage that can be addressed and walked further. One
            // without is a computed property: its address is the component itself, which the
            // getter, setter and loader receive.
            if (f->type) {
                c.kind = MemberCursor::Kind::Field;
                c.type = f->type;
                c.address = f->address(owner);
                return index(c, seg, error);
            }
            c.kind = MemberCursor::Kind::Property;
            c.property = f;
            c.address = owner;
            if (!seg.indices.empty()) {
                error = "\"" + seg.name + "\" is not a list";
                return false;
            }
            return true;
        }
        case MemberCursor::Kind::Field: {
            // Indices were applied when the list's own segment was handled, so "list.size" asks
            // the list, whereas in "list[2].size" the cursor is already on the element and its
            // type decides.
            if (seg.name == "size" && c.type->elementType() && seg.indices.empty()) {
                c.kind = MemberCursor::Kind::ListSize;
                return true;
            }
            if (const RecordInfo* r = c.type->record()) {
                const FieldInfo* f = r->findField(seg.name);
                // Only fields with storage can be reached inside a record; a member without a
                // FieldType is reported as missing.
                if (!f || !f->type) {
                    error = "record has no field \"" + seg.name + "\"";
                    return false;
                }
                // The offset is taken from the record's current address, so nested records and
                // records in lists work by repeating this step. The kind stays Field throughout.
                c.address = f->address(c.address);
                c.type = f->type;
                return index(c, seg, error);
            }
            // A reference is followed only when another segment comes after it; a path that ends
            // on one yields the reference field itself.
            if (Object* target = c.type->target(c.address)) {
                MemberCursor next;
                if (auto* go = dynamic_cast<GameObject*>(target)) {
                    next.kind = MemberCursor::Kind::Object;
                    next.object = go;
                } else if (auto* comp = dynamic_cast<Component*>(target)) {
                    next.kind = MemberCursor::Kind::Component;
                    next.component = comp;
                    next.object = comp->gameObject();
                }
                // The reference took no segment of its own, so the same segment is applied again
                // to the object it leads to. This goes just one level deep, as the new cursor is
                // an object or a component. A target that is neither leaves the kind Invalid and
                // fails in the default case.
                c = next;
                return stepInto(c, seg, error);
            }
            // Separates an unset reference from a type that has no members. It depends on
            // reference types giving a typeName that starts with "ref<"; otherwise the general
            // message below is used.
            if (c.type->target(c.address) == nullptr && c.type->typeName().rfind("ref<", 0) == 0) {
                error = "reference is null before \"" + seg.name + "\"";
                return false;
            }
            error = "cannot reach \"" + seg.name + "\" inside a " + c.type->typeName();
            return false;
        }
        default:
            error = "cannot reach \"" + seg.name + "\" past this member";
            return false;
    }
}

// Applies the segments from index `from` onward, so callers can skip those they have already used.
// It stops at the first failure with c half moved, which is why the resolvers return an empty
// cursor then.
bool walk(MemberCursor& c, const std::vector<Segment>& segs, std::size_t from, std::string& error) {
    for (std::size_t i = from; i < segs.size(); ++i)
        if (!stepInto(c, segs[i], error)) return false;
    return true;
}

}  // namespace

// Text before the first ':' is an object path, and the rest is walked from that object:
// "A/B:Type.x" finds "A/B", then its component Type, then x. Failure gives a cursor of kind
// Invalid with error filled in; on success error is not touched.
MemberCursor MemberPath::resolve(World& world, std::string_view path, std::string& error) {
    MemberCursor c;
    const std::size_t colon = path.find(':');
    std::vector<Segment> segs;
    if (colon != std::string_view::npos) {
        const std::string_view objPath = path.substr(0, colon);
        GameObject* obj = world.findPath(objPath);
        if (!obj) {
            error = "no object \"" + std::string(objPath) + "\"";
            return {};
        }
        if (!splitSegments(path.substr(colon + 1), segs, error)) return {};
        c.kind = MemberCursor::Kind::Object;
        c.object = obj;
        if (!walk(c, segs, 0, error)) return {};
        return c;
    }
    if (!splitSegments(path, segs, error)) return {};
    const TypeInfo* type = TypeRegistry::instance().find(segs[0].name);
    if (!type) {
        error = "unknown type \"" + segs[0].name + "\"";
        return {};
    }
    if (segs.size() > 1) {
        // The static field uses up segments 0 and 1, so its indices are applied here and the walk
        // starts at 2. For "Type.list[2].x", index 2 is applied first and x is the first step
        // walked. Such a cursor has no object or component, so a static field can be reached with
        // no live component.
        if (const StaticFieldInfo* s = type->findStatic(segs[1].name)) {
            c.kind = MemberCursor::Kind::Field;
            c.type = s->type;
            c.address = s->address;
            if (!index(c, segs[1], error) || !walk(c, segs, 2, error)) return {};
            return c;
        }
    }
    Component* comp = world.findObjectOfType(*type);
    if (!comp) {
        error = "no live " + segs[0].name + " in the scene";
        return {};
    }
    c.kind = MemberCursor::Kind::Component;
    c.component = comp;
    c.object = comp->gameObject();
    if (!walk(c, segs, 1, error)) return {};
    return c;
}

MemberCursor MemberPath::resolveFrom(GameObject& base, std::string_view path, std::string& error) {
    MemberCursor c;
    c.kind = MemberCursor::Kind::Object;
    c.object = &base;
    std::string_view rest = path;
    // Without a colon the whole text is walked from base itself. With one, the part before it is
    // looked up under base, and only the remainder is split into segments.
    if (const std::size_t colon = path.find(':'); colon != std::string_view::npos) {
        GameObject* o = base.find(path.substr(0, colon));
        if (!o) {
            error = "no child \"" + std::string(path.substr(0, colon)) + "\" under \"" + base.name() + "\"";
            return {};
        }
        c.object = o;
        rest = path.substr(colon + 1);
    }
    std::vector<Segment> segs;
    if (!splitSegments(rest, segs, error) || !walk(c, segs, 0, error)) return {};
    return c;
}

// Reads through the cursor without checking that its pointers are still alive. An Invalid cursor,
// a property without a getter and a field type that does not read as a value, such as a list, all
// give an empty Value.
Value MemberPath::get(const MemberCursor& c) {
    switch (c.kind) {
        case MemberCursor::Kind::Field:
            return c.type->get(c.address);
        case MemberCursor::Kind::Property:
            return c.property->getter ? c.property->getter(c.address) : Value{};
        case MemberCursor::Kind::ListSize:
            return Value(static_cast<int>(c.type->size(c.address)));
        case MemberCursor::Kind::Object:
            return Value(static_cast<Object*>(c.object));
        case MemberCursor::Kind::Component:
            return Value(static_cast<Object*>(c.component));
        case MemberCursor::Kind::ComponentEnabled:
            return Value(c.component->enabled());
        case MemberCursor::Kind::ObjectProperty: {
            const GameObject& o = *c.object;
            const std::string& p = c.objectProperty;
            // Reading "active" reports the state in the hierarchy and "activeSelf" the object's
            // own flag, yet set sends both names to setActive.
            if (p == "active") return Value(o.activeInHierarchy());
            if (p == "activeSelf") return Value(o.activeSelf());
            if (p == "name") return Value(o.name());
            if (p == "tag") return Value(o.tag());
            if (p == "layer") return Value(o.layer());
            if (p == "position") return Value(o.position());
            if (p == "localPosition") return Value(o.localPosition());
            if (p == "eulerAngles") return Value(o.eulerAngles());
            if (p == "localEulerAngles") return Value(o.localEulerAngles());
            if (p == "localScale") return Value(o.localScale());
            if (p == "childCount") return Value(static_cast<int>(o.childCount()));
            if (p == "path") return Value(o.path());
            return {};
        }
        case MemberCursor::Kind::Invalid:
            break;
    }
    return {};
}

bool MemberPath::set(const MemberCursor& c, const Value& v, std::string& error) {
    switch (c.kind) {
        case MemberCursor::Kind::Field:
            // Lists keep FieldType's default set, which returns false, so they end in the error
            // here; single elements can still be set through an index.
            if (c.type->set(c.address, v)) return true;
            error = "cannot set a " + c.type->typeName() + " to " + v.toString();
            return false;
        case MemberCursor::Kind::Property:
            if (c.property->setter && c.property->setter(c.address, v)) return true;
            error = c.property->setter ? "cannot set \"" + c.property->name + "\" to " + v.toString()
                                       : "\"" + c.property->name + "\" is read-only";
            return false;
        case MemberCursor::Kind::ComponentEnabled:
            if (auto n = v.number()) {
                c.component->setEnabled(*n != 0);
                return true;
            }
            error = "\"enabled\" takes true or false, not " + v.toString();
            return false;
        case MemberCursor::Kind::ObjectProperty: {
            GameObject& o = *c.object;
            const std::string& p = c.objectProperty;
            auto n = v.number();
            if ((p == "active" || p == "activeSelf") && n) {
                o.setActive(*n != 0);
                return true;
            }
            if (p == "layer" && n) {
                // The cast drops any fraction, so 2.7 selects layer 2.
                o.setLayer(static_cast<int>(*n));
                return true;
            }
            if (p == "name" && v.string()) {
                o.setName(*v.string());
                return true;
            }
            if (p == "tag" && v.string()) {
                o.setTag(*v.string());
                return true;
            }
            if (auto* vec = v.as<Vec3>()) {
                // A name that matches none of these reaches the break, which leaves the switch and
                // so reports the general error. The read-only "childCount" and "path" end there
                // too, whatever the value's type.
                if (p == "position") o.setPosition(*vec);
                else if (p == "localPosition") o.setLocalPosition(*vec);
                else if (p == "eulerAngles") o.setEulerAngles(*vec);
                else if (p == "localEulerAngles") o.setLocalEulerAngles(*vec);
                else if (p == "localScale") o.setLocalScale(*vec);
                else break;
                return true;
            }
            break;
        }
        default:
            break;
    }
    error = "this member cannot be set to " + v.toString();
    return false;
}

// Splits at the last dot: for "A/B:Type.Op" the prefix "A/B:Type" must resolve to a component, and
// "Op" is looked up among its operations. A prefix ending in a reference field is refused, since
// references are followed only when a further segment is walked.
bool MemberPath::call(World& world, std::string_view path, std::span<const Value> args, Value& result,
                      std::string& error) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        error = "expected Type.Operation, found \"" + std::string(path) + "\"";
        return false;
    }
    MemberCursor target = resolve(world, path.substr(0, dot), error);
    if (target.kind != MemberCursor::Kind::Component) {
        // A failed resolve has already explained itself, so its message is kept; this one covers
        // paths that resolve to something other than a component. The caller must pass in an empty
        // error, or an old message would survive here.
        if (error.empty()) error = "\"" + std::string(path.substr(0, dot)) + "\" is not a component";
        return false;
    }
    const std::string opName(path.substr(dot + 1));
    const OpInfo* op = target.component->typeInfo().findOp(opName);
    if (!op) {
        error = target.component->typeInfo().name() + " has no operation \"" + opName + "\"";
        return false;
    }
    bool ok = true;
    // The result is assigned even when the arguments do not fit, so it means something only if the
    // function returns true.
    result = op->call(target.component, args, ok);
    if (!ok) error = "arguments do not fit " + opName + " (it takes " + std::to_string(op->arity) + ")";
    return ok;
}

bool MemberPath::loadInto(GameObject& base, std::string_view path, const nlohmann::json& value, LoadContext& ctx,
                          std::string& error) {
    MemberCursor c = resolveFrom(base, path, error);
    switch (c.kind) {
        case MemberCursor::Kind::Field:
            // Bad JSON is reported by a LoadError thrown through ctx.fail, not through error, so
            // reaching the next line means the load went through. References may still be pending,
            // as ctx can defer them until every object exists.
            c.type->load(c.address, value, ctx);
            return true;
        case MemberCursor::Kind::Property:
            if (!c.property->loader) {
                error = "\"" + c.property->name + "\" is read-only";
                return false;
            }
            c.property->loader(c.address, value, ctx);
            return true;
        case MemberCursor::Kind::ObjectProperty: {
            // Built-in properties have no FieldType to load them, so the JSON is turned into a
            // Value and handed to set. Integers are tested before numbers in general because
            // is_number is also true for them. Any other shape, such as an array of two, leaves v
            // empty.
            Value v;
            if (value.is_boolean()) v = Value(value.get<bool>());
            else if (value.is_number_integer()) v = Value(value.get<int>());
            else if (value.is_number()) v = Value(value.get<double>());
            else if (value.is_string()) v = Value(value.get<std::string>());
            else if (value.is_array() && value.size() == 3)
                v = Value(Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()});
            return set(c, v, error);
        }
        default:
            if (error.empty()) error = "\"" + std::string(path) + "\" does not name a settable member";
            return false;
    }
}

}  // namespace engine
