// SceneLoader.cpp -- scene-file JSON to objects: strict about unknown names, references resolved after building.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/World.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/RefField.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

using nlohmann::json;

namespace {

// Turns scene or template JSON into object trees and hands them to the world only when the whole
// document has loaded. loadObject and loadComponent build the trees recursively, while a shared
// FileContext tracks the current path for error messages and collects references and "set"
// overrides for later. build then registers object paths, resolves references, applies overrides,
// resolves the references those added, checks the components and adopts the roots. That order
// matters, because a reference may name an object that comes later in the file. Errors travel as
// LoadError and become a failed result in build.
struct PendingRef {
    std::string text;
    std::function<bool(GameObject*, std::string_view)> assign;
    std::string expected;
    std::string where;
};

class FileContext final : public LoadContext {
public:
    FileContext(World& w, std::string fileLabel) : world(w), label(std::move(fileLabel)) {}

    // Does not return, so callers can use what they have just checked. A throw skips the pops that
    // match earlier pushes; build abandons the context after an error, so the leftover path is not
    // used again.
    [[noreturn]] void fail(std::string_view what) const override {
        const std::string where = pathText();
        throw LoadError{label + ": " + (where.empty() ? "" : where + ": ") + std::string(what)};
    }
    World* loadWorld() const override { return &world; }
    void deferReference(std::string text, std::function<bool(GameObject*, std::string_view)> assign,
                        std::string expected) override {
        // The path is stored as text now, because the context will have moved on by the time the
        // reference is resolved and may have to be reported.
        refs.push_back({std::move(text), std::move(assign), std::move(expected), pathText()});
    }

    void registerTree(GameObject& o, const std::string& prefix) {
        // Paths start at the root's name: a Handle under Door under the root Level is stored as
        // "Level/Door/Handle".
        const std::string p = prefix.empty() ? o.name() : prefix + "/" + o.name();
        objects.emplace(p, &o);  // first object of a path wins, as lookups by name do
        for (auto& c : o.children()) registerTree(*c, p);
    }

    // Accepts two forms. "@Enemy/Arm" takes the template Enemy and looks for Arm inside it, and
    // "@Enemy" alone means the template's root. Anything else is a full path within this file,
    // with or without a leading slash. On failure the result is null and error says why.
    GameObject* resolveObject(std::string_view path, std::string& error) {
        if (!path.empty() && path.front() == '@') {
            path.remove_prefix(1);
            const auto slash = path.find('/');
            std::string tplError;
            GameObject* root = world.templates().get(path.substr(0, slash), &tplError);
            if (!root) {
                error = tplError;
                return nullptr;
            }
            if (slash == std::string_view::npos) return root;
            GameObject* inner = root->find(path.substr(slash + 1));
            if (!inner) error = "no object \"" + std::string(path.substr(slash + 1)) + "\" in template";
            return inner;
        }
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        auto it = objects.find(std::string(path));
        if (it == objects.end()) error = "no object at this path in the file";
        return it == objects.end() ? nullptr : it->second;
    }

    void resolveAll() {
        for (auto& r : refs) {
            std::string_view text = r.text;
            std::string_view typeName;
            // An optional type name follows the last colon: "Level/Door:Light" gives the path
            // "Level/Door" and the type "Light". Without a colon typeName stays empty and is
            // passed on that way.
            if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
                typeName = text.substr(colon + 1);
                text = text.substr(0, colon);
            }
            std::string error;
            GameObject* target = resolveObject(text, error);
            const std::string prefix = label + ": " + (r.where.empty() ? "" : r.where + ": ");
            if (!target) throw LoadError{prefix + "unresolved reference \"" + r.text + "\": " + error};
            if (!r.assign(target, typeName))
                throw LoadError{prefix + "reference \"" + r.text + "\" does not hold a " + r.expected};
        }
        // build calls this twice, so entries already assigned must go, or the second pass would
        // assign them again and could undo an override.
        refs.clear();
    }

    World& world;
    std::string label;
    std::map<std::string, GameObject*, std::less<>> objects;
    std::vector<PendingRef> refs;
    // Neither pointer is owned. The objects are held by the trees under construction and the JSON
    // by the document passed to build, so both must outlive applyOverrides.
    std::vector<std::pair<GameObject*, const json*>> overrides;
};

const char* const kObjectKeys[] = {"name",     "tag",      "layer",      "active", "static", "position",
                                   "rotation", "scale",    "template",   "components", "children", "set"};

// Every component of a freshly built tree is asked whether it can work as loaded.
void checkLoaded(const GameObject& o, const std::string& prefix, const FileContext& ctx) {
    const std::string path = prefix.empty() ? o.name() : prefix + "/" + o.name();
    // The first problem found ends the load. build calls this after references and overrides are
    // in place, so components are judged on their final values.
    for (const auto& c : o.components())
        if (std::string problem = c->loadProblem(); !problem.empty())
            throw LoadError{ctx.label + ": " + path + ": " + std::string(c->typeInfo().name()) + "." + problem};
    for (const auto& child : o.children()) checkLoaded(*child, path, ctx);
}

// `brought` holds the components a template copy came with that no entry has claimed yet.
void loadComponent(GameObject& owner, const json& entry, FileContext& ctx, std::vector<Component*>& brought) {
    if (!entry.is_object()) ctx.fail("expected a component {\"type\": ...}");
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) ctx.fail("a component needs a \"type\"");
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) ctx.fail("unknown component type \"" + typeName + "\"");
    if (type->isAbstract()) ctx.fail("component type \"" + typeName + "\" cannot be created");
    // On a template copy the entry overrides the fields of the component of that type the copy brought, each
    // brought one once; any other entry adds a component, so two entries of one type (two colliders) are two.
    Component* c = nullptr;
    // Types are compared by the address of their TypeInfo, so an entry for a base type does not
    // claim a derived component. If the copy brought one component of a type and the list has two
    // entries for it, the first entry changes that one and the second adds another.
    for (auto it = brought.begin(); it != brought.end(); ++it)
        if (&(*it)->typeInfo() == type) {
            c = *it;
            brought.erase(it);
            break;
        }
    if (!c) c = owner.addComponent(*type);
    ctx.push(typeName);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
            bool e = true;
            detail::loadBool(e, it.value(), ctx);
            c->setEnabled(e);
            continue;
        }
        const FieldInfo* f = type->findField(it.key());
        // Pushed before the field is tested, so the error for an unknown field names the key.
        ctx.push(it.key());
        if (!f) ctx.fail("unknown field of " + typeName);
        // A field with a type descriptor is loaded in place at its address, one with only a loader
        // function goes through that, and one with neither cannot be set from a file.
        if (f->type)
            f->type->load(f->address(c), it.value(), ctx);
        else if (f->loader)
            f->loader(c, it.value(), ctx);
        else
            ctx.fail("field is read-only");
        ctx.pop();
    }
    ctx.pop();
}

std::unique_ptr<GameObject> loadObject(const json& entry, FileContext& ctx) {
    if (!entry.is_object()) ctx.fail("expected an object {\"name\": ...}");
    // Keys are checked before anything is built, so a misspelled key stops the load instead of
    // being ignored.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known |= it.key() == k;
        if (!known) {
            ctx.push(it.key());
            ctx.fail("unknown object key");
        }
    }
    std::unique_ptr<GameObject> obj;
    if (auto t = entry.find("template"); t != entry.end()) {
        ctx.push("template");
        if (!t->is_string()) ctx.fail("expected a template name");
        std::string error;
        GameObject* tpl = ctx.world.templates().get(t->get<std::string>(), &error);
        if (!tpl) ctx.fail(error);
        // The copy stays outside the world while the entry's other keys are laid over it, and the
        // template itself is not changed by them.
        obj = ctx.world.cloneDetached(*tpl);
        ctx.pop();
    } else {
        obj = std::make_unique<GameObject>("Object");
        obj->setActive(true);
    }
    if (auto n = entry.find("name"); n != entry.end()) {
        ctx.push("name");
        std::string name;
        detail::loadString(name, *n, ctx);
        // Both characters are separators in reference texts: '/' between path levels and ':'
        // before a type name. A name containing one could not be looked up by resolveAll.
        if (name.empty() || name.find('/') != std::string::npos || name.find(':') != std::string::npos)
            ctx.fail("an object name must be non-empty, without '/' or ':'");
        obj->setName(name);
        ctx.pop();
    }
    // Done after naming, so that error paths show the final name rather than the template's or the
    // placeholder.
    ctx.push(obj->name());
    if (auto v = entry.find("tag"); v != entry.end()) {
        std::string tag;
        detail::loadString(tag, *v, ctx);
        obj->setTag(tag);
    }
    if (auto v = entry.find("layer"); v != entry.end()) {
        int layer = 0;
        detail::loadInt(layer, *v, ctx);
        if (layer < 0 || layer > 31) ctx.fail("layer must be 0..31");
        obj->setLayer(layer);
    }
    if (auto v = entry.find("active"); v != entry.end()) {
        bool a = true;
        detail::loadBool(a, *v, ctx);
        obj->setActive(a);
    }
    if (auto v = entry.find("static"); v != entry.end()) {
        bool s = false;
        detail::loadBool(s, *v, ctx);
        obj->setStatic(s);
    }
    if (auto v = entry.find("position"); v != entry.end()) {
        Vec3 p;
        detail::loadVec3(p, *v, ctx);
        obj->setLocalPosition(p);
    }
    if (auto v = entry.find("rotation"); v != entry.end()) {
        Quat q;
        detail::loadQuat(q, *v, ctx);
        obj->setLocalRotation(q);
    }
    if (auto v = entry.find("scale"); v != entry.end()) {
        Vec3 s;
        detail::loadVec3(s, *v, ctx);
        obj->setLocalScale(s);
    }
    if (auto v = entry.find("components"); v != entry.end()) {
        if (!v->is_array()) ctx.fail("\"components\" must be a list");
        std::vector<Component*> brought;
        // The list is taken before any entry is loaded, so a component added by one entry cannot
        // be claimed by the next. An object without a template starts with none of its own here,
        // so each entry adds one.
        for (const auto& c : obj->components()) brought.push_back(c.get());
        for (std::size_t i = 0; i < v->size(); ++i) {
            ctx.push("components[" + std::to_string(i) + "]");
            loadComponent(*obj, (*v)[i], ctx, brought);
            ctx.pop();
        }
    }
    if (auto v = entry.find("children"); v != entry.end()) {
        if (!v->is_array()) ctx.fail("\"children\" must be a list");
        for (std::size_t i = 0; i < v->size(); ++i) {
            ctx.push("children[" + std::to_string(i) + "]");
            // The child is complete, including its own children, before it is attached to the
            // parent.
            obj->appendDetached(loadObject((*v)[i], ctx));
            ctx.pop();
        }
    }
    if (auto v = entry.find("set"); v != entry.end()) {
        if (!v->is_object()) ctx.fail("\"set\" must map member paths to values");
        // Only noted here, since a member path may lead into children. Nested objects have noted
        // theirs already, so an outer "set" is applied after an inner one and wins where both
        // write the same member.
        ctx.overrides.emplace_back(obj.get(), &*v);
    }
    ctx.pop();
    return obj;
}

void applyOverrides(FileContext& ctx) {
    for (auto& [obj, set] : ctx.overrides) {
        ctx.push(obj->name());
        ctx.push("set");
        for (auto it = set->begin(); it != set->end(); ++it) {
            ctx.push(it.key());
            std::string error;
            // A value may itself be a reference, which is deferred through the context again; this
            // is why build resolves a second time afterwards.
            if (!MemberPath::loadInto(*obj, it.key(), it.value(), ctx, error)) ctx.fail(error);
            ctx.pop();
        }
        ctx.pop();
        ctx.pop();
    }
}

}  // namespace

bool SceneLoader::parseJson(const std::string& text, const std::string& label, json& out, std::string& error) {
    try {
        // The third argument makes the parser throw on bad input, which gives the message used
        // below; the fourth allows comments in scene files.
        out = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // also numbers too large for a double
        error = label + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}

bool SceneLoader::readJson(const std::string& path, json& out, std::string& error) {
    // Binary mode passes the bytes to the parser unchanged on each platform, without line-ending
    // translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseJson(buffer.str(), path, out, error);
}

LoadResult SceneLoader::loadFile(const std::string& path, bool isTemplate) {
    json doc;
    LoadResult r;
    if (!readJson(path, doc, r.error)) return r;
    return build(doc, path, isTemplate);
}

LoadResult SceneLoader::loadText(const std::string& text, const std::string& label, bool isTemplate) {
    json doc;
    LoadResult r;
    if (!parseJson(text, label, doc, r.error)) return r;
    return build(doc, label, isTemplate);
}

LoadResult SceneLoader::build(const json& doc, const std::string& label, bool isTemplate) {
    LoadResult result;
    FileContext ctx(world_, label);
    try {
        if (isTemplate) {
            // A template document is itself one object entry, with no "objects" list around it.
            result.roots.push_back(loadObject(doc, ctx));
        } else {
            if (!doc.is_object()) ctx.fail("a scene file is an object with \"objects\"");
            // "settings" and "name" are accepted as keys, but only "objects" is read in this
            // function. Any other key ends the load with its name in the message.
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (it.key() != "objects" && it.key() != "settings" && it.key() != "name") {
                    ctx.push(it.key());
                    ctx.fail("unknown scene key");
                }
            auto objects = doc.find("objects");
            if (objects == doc.end() || !objects->is_array()) ctx.fail("a scene needs an \"objects\" list");
            for (std::size_t i = 0; i < objects->size(); ++i) {
                ctx.push("objects[" + std::to_string(i) + "]");
                result.roots.push_back(loadObject((*objects)[i], ctx));
                ctx.pop();
            }
        }
        // All roots are registered before the first reference is resolved, so objects can refer to
        // each other across roots and in either direction.
        for (auto& r : result.roots) ctx.registerTree(*r, "");
        ctx.resolveAll();
        // Overrides come after the first pass so that they replace references set by component
        // fields, not the other way round.
        applyOverrides(ctx);
        ctx.resolveAll();
        for (auto& r : result.roots) checkLoaded(*r, "", ctx);
        // Adoption waits until each root has passed its check, so a LoadError from the steps above
        // leaves none of the file's objects in the world.
        for (auto& r : result.roots) world_.adopt(*r);
        result.ok = true;
    } catch (const LoadError& e) {
        // Drops the roots finished before the error, so a failed result carries a message and no
        // partial scene.
        result.roots.clear();
        result.error = e.message;
    }
    return result;
}

}  // namespace engine
