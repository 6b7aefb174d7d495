// TypeInfo.cpp -- lookups in the reflection registry.
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Answers lookups by name for records, component types and the registry that holds them. Type
// lookups start at the most derived type and follow base_ to the root, so a derived member hides a
// base member of the same name. A miss gives null, not an error.
const FieldInfo* RecordInfo::findField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> RecordInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    for (const auto& f : fields_) out.push_back(&f);
    return out;
}

// Types are compared by address, and a type counts as its own subtype.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::findField(std::string_view name) const {
    // The qualified call searches one type's own fields; an unqualified one would dispatch back to
    // this override and never end.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (const FieldInfo* f = t->RecordInfo::findField(name)) return f;
    return nullptr;
}

// Hidden fields stay in the list: a base with a, b and a derived type with b, c give a, b, b, c.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out = base_ ? base_->allFields() : std::vector<const FieldInfo*>{};
    for (const auto& f : ownFields()) out.push_back(&f);
    return out;
}

const OpInfo* TypeInfo::findOp(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& o : t->ops_)
            if (o.name == name) return &o;
    return nullptr;
}

const StaticFieldInfo* TypeInfo::findStatic(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& s : t->statics_)
            if (s.name == name) return &s;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : types_) out.push_back(t.get());
    return out;
}

TypeInfo& TypeRegistry::add(std::string name, const TypeInfo* base) {
    auto& slot = types_[name];
    // Registration runs once per type; a second registration of one name would be a build fault.
    if (!slot) slot = std::make_unique<TypeInfo>(name, base);
    return *slot;
}

}  // namespace engine
