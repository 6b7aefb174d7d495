// SceneLoader.cpp -- scene-file JSON to objects: strict about unknown names, references resolved after building.
#include "engine/scene/SceneLoader.h"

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

struct PendingRef {
    std::string text;
    std::function<bool(GameObject*, std::string_view)> assign;
    std::string expected;
    std::string where;
};

class FileContext final : public LoadContext {
public:
    FileContext(World& w, std::string fileLabel) : world(w), label(std::move(fileLabel)) {}

    [[noreturn]] void fail(std::string_view what) const override {
        const std::string where = pathText();
        throw LoadError{label + ": " + (where.empty() ? "" : where + ": ") + std::string(what)};
    }
    void deferReference(std::string text, std::function<bool(GameObject*, std::string_view)> assign,
                        std::string expected) override {
        refs.push_back({std::move(text), std::move(assign), std::move(expected), pathText()});
    }

    void registerTree(GameObject& o, const std::string& prefix) {
        const std::string p = prefix.empty() ? o.name() : prefix + "/" + o.name();
        objects.emplace(p, &o);  // first object of a path wins, as lookups by name do
        for (auto& c : o.children()) registerTree(*c, p);
    }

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
        refs.clear();
    }

    World& world;
    std::string label;
    std::map<std::string, GameObject*, std::less<>> objects;
    std::vector<PendingRef> refs;
    std::vector<std::pair<GameObject*, const json*>> overrides;
};

const char* const kObjectKeys[] = {"name",     "tag",      "layer",      "active", "static", "position",
                                   "rotation", "scale",    "template",   "components", "children", "set"};

void loadComponent(GameObject& owner, const json& spec, FileContext& ctx) {
    if (!spec.is_object()) ctx.fail("expected a component {\"type\": ...}");
    auto typeIt = spec.find("type");
    if (typeIt == spec.end() || !typeIt->is_string()) ctx.fail("a component needs a \"type\"");
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) ctx.fail("unknown component type \"" + typeName + "\"");
    if (type->isAbstract()) ctx.fail("component type \"" + typeName + "\" cannot be created");
    Component* c = owner.getComponent(*type);
    // On a template copy a component of that type already exists: the entry overrides its fields.
    if (!c || c->typeInfo().name() != typeName) c = owner.addComponent(*type);
    ctx.push(typeName);
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
            bool e = true;
            detail::loadBool(e, it.value(), ctx);
            c->setEnabled(e);
            continue;
        }
        const FieldInfo* f = type->findField(it.key());
        ctx.push(it.key());
        if (!f) ctx.fail("unknown field of " + typeName);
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

std::unique_ptr<GameObject> loadObject(const json& spec, FileContext& ctx) {
    if (!spec.is_object()) ctx.fail("expected an object {\"name\": ...}");
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known |= it.key() == k;
        if (!known) {
            ctx.push(it.key());
            ctx.fail("unknown object key");
        }
    }
    std::unique_ptr<GameObject> obj;
    if (auto t = spec.find("template"); t != spec.end()) {
        ctx.push("template");
        if (!t->is_string()) ctx.fail("expected a template name");
        std::string error;
        GameObject* tpl = ctx.world.templates().get(t->get<std::string>(), &error);
        if (!tpl) ctx.fail(error);
        obj = ctx.world.cloneDetached(*tpl);
        ctx.pop();
    } else {
        obj = std::make_unique<GameObject>("Object");
        obj->setActive(true);
    }
    if (auto n = spec.find("name"); n != spec.end()) {
        ctx.push("name");
        std::string name;
        detail::loadString(name, *n, ctx);
        if (name.empty() || name.find('/') != std::string::npos || name.find(':') != std::string::npos)
            ctx.fail("an object name must be non-empty, without '/' or ':'");
        obj->setName(name);
        ctx.pop();
    }
    ctx.push(obj->name());
    if (auto v = spec.find("tag"); v != spec.end()) {
        std::string tag;
        detail::loadString(tag, *v, ctx);
        obj->setTag(tag);
    }
    if (auto v = spec.find("layer"); v != spec.end()) {
        int layer = 0;
        detail::loadInt(layer, *v, ctx);
        if (layer < 0 || layer > 31) ctx.fail("layer must be 0..31");
        obj->setLayer(layer);
    }
    if (auto v = spec.find("active"); v != spec.end()) {
        bool a = true;
        detail::loadBool(a, *v, ctx);
        obj->setActive(a);
    }
    if (auto v = spec.find("static"); v != spec.end()) {
        bool s = false;
        detail::loadBool(s, *v, ctx);
        obj->setStatic(s);
    }
    if (auto v = spec.find("position"); v != spec.end()) {
        Vec3 p;
        detail::loadVec3(p, *v, ctx);
        obj->setLocalPosition(p);
    }
    if (auto v = spec.find("rotation"); v != spec.end()) {
        Quat q;
        detail::loadQuat(q, *v, ctx);
        obj->setLocalRotation(q);
    }
    if (auto v = spec.find("scale"); v != spec.end()) {
        Vec3 s;
        detail::loadVec3(s, *v, ctx);
        obj->setLocalScale(s);
    }
    if (auto v = spec.find("components"); v != spec.end()) {
        if (!v->is_array()) ctx.fail("\"components\" must be a list");
        for (std::size_t i = 0; i < v->size(); ++i) {
            ctx.push("components[" + std::to_string(i) + "]");
            loadComponent(*obj, (*v)[i], ctx);
            ctx.pop();
        }
    }
    if (auto v = spec.find("children"); v != spec.end()) {
        if (!v->is_array()) ctx.fail("\"children\" must be a list");
        for (std::size_t i = 0; i < v->size(); ++i) {
            ctx.push("children[" + std::to_string(i) + "]");
            obj->appendDetached(loadObject((*v)[i], ctx));
            ctx.pop();
        }
    }
    if (auto v = spec.find("set"); v != spec.end()) {
        if (!v->is_object()) ctx.fail("\"set\" must map member paths to values");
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
            if (!MemberPath::loadInto(*obj, it.key(), it.value(), ctx, error)) ctx.fail(error);
            ctx.pop();
        }
        ctx.pop();
        ctx.pop();
    }
}

}  // namespace

bool SceneLoader::readJson(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        out = json::parse(buffer.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // also numbers too large for a double
        error = path + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}

LoadResult SceneLoader::loadSceneFile(const std::string& path) {
    json doc;
    LoadResult r;
    if (!readJson(path, doc, r.error)) return r;
    return build(doc, path, false);
}

LoadResult SceneLoader::loadTemplateFile(const std::string& path) {
    json doc;
    LoadResult r;
    if (!readJson(path, doc, r.error)) return r;
    return build(doc, path, true);
}

LoadResult SceneLoader::loadSceneText(const std::string& text, const std::string& label) {
    LoadResult r;
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // also numbers too large for a double
        r.error = label + ": malformed JSON: " + e.what();
        return r;
    }
    return build(doc, label, false);
}

LoadResult SceneLoader::loadTemplateText(const std::string& text, const std::string& label) {
    LoadResult r;
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // also numbers too large for a double
        r.error = label + ": malformed JSON: " + e.what();
        return r;
    }
    return build(doc, label, true);
}

LoadResult SceneLoader::build(const json& doc, const std::string& label, bool isTemplate) {
    LoadResult result;
    FileContext ctx(world_, label);
    try {
        if (isTemplate) {
            result.roots.push_back(loadObject(doc, ctx));
        } else {
            if (!doc.is_object()) ctx.fail("a scene file is an object with \"objects\"");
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
        for (auto& r : result.roots) ctx.registerTree(*r, "");
        ctx.resolveAll();
        applyOverrides(ctx);
        ctx.resolveAll();
        for (auto& r : result.roots) world_.adopt(*r);
        result.ok = true;
    } catch (const LoadError& e) {
        result.roots.clear();
        result.error = e.message;
    }
    return result;
}

}  // namespace engine
