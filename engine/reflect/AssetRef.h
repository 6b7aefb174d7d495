// AssetRef.h -- a component field naming a shared asset of a world library; scene files give the asset's name.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/reflect/FieldType.h"

namespace engine {

class World;
// The world scene files and values are being read into.
World* assetWorld();

// `Lookup` names the kind of asset and finds one by name:
//   static constexpr const char* kTypeName;   // "audioClip"
//   static constexpr const char* kWhat;       // "sound", used in load errors
//   static std::shared_ptr<const Asset> find(World&, std::string_view name, std::string* why);
template <class Asset, class Lookup>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {
        if (asset_) name_ = asset_->name();
    }
    // Looks the asset up in the current world's library; empty (and logged by the library) when there is none.
    static AssetRef named(std::string_view name) {
        AssetRef r;
        r.name_ = std::string(name);
        if (World* w = assetWorld(); w && !name.empty()) r.asset_ = Lookup::find(*w, name, nullptr);
        return r;
    }

    const std::string& name() const { return name_; }
    const Asset* get() const { return asset_.get(); }
    const std::shared_ptr<const Asset>& shared() const { return asset_; }
    const Asset* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }

private:
    std::string name_;
    std::shared_ptr<const Asset> asset_;
};

template <class Asset, class Lookup>
struct ValueTo<AssetRef<Asset, Lookup>> {
    static bool convert(const Value& v, AssetRef<Asset, Lookup>& out) {
        const std::string* s = v.string();
        if (v.isNone() || (s && s->empty())) {
            out = {};
            return true;
        }
        if (!s) return false;
        auto r = AssetRef<Asset, Lookup>::named(*s);
        if (!r) return false;
        out = std::move(r);
        return true;
    }
};

template <class Asset, class Lookup>
struct FieldTypeOf<AssetRef<Asset, Lookup>> : FieldType {
    using Ref = AssetRef<Asset, Lookup>;
    std::string typeName() const override { return Lookup::kTypeName; }
    Value get(const void* p) const override { return Value(static_cast<const Ref*>(p)->name()); }
    bool set(void* p, const Value& v) const override { return ValueTo<Ref>::convert(v, *static_cast<Ref*>(p)); }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<Ref*>(dst) = *static_cast<const Ref*>(src);
    }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override {
        auto& ref = *static_cast<Ref*>(p);
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            ref = {};
            return;
        }
        const std::string what = Lookup::kWhat;
        if (!j.is_string()) ctx.fail("expected the name of a " + what + ", found " + j.dump());
        World* w = ctx.loadWorld() ? ctx.loadWorld() : assetWorld();
        if (!w) ctx.fail(what + " names load only inside a world");
        std::string why;
        auto asset = Lookup::find(*w, j.get<std::string>(), &why);
        if (!asset) ctx.fail("unknown " + what + " \"" + j.get<std::string>() + "\": " + why);
        ref = Ref(std::move(asset));
    }
};

}  // namespace engine
