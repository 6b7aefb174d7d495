// SceneLoader.h -- builds object trees from scene and template files through the reflection registry.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

struct LoadResult {
    bool ok = false;
    // "file: path.inside.file: what went wrong" when not ok.
    std::string error;
    std::vector<std::unique_ptr<GameObject>> roots;
};

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    // A scene file: {"objects": [...]} plus optional settings. Nothing of a failed load is kept or run.
    LoadResult loadSceneFile(const std::string& path) { return loadFile(path, false); }
    // A template file: one object tree.
    LoadResult loadTemplateFile(const std::string& path) { return loadFile(path, true); }
    // Either form, from text already read (`label` names it in errors).
    LoadResult loadSceneText(const std::string& text, const std::string& label) { return loadText(text, label, false); }
    LoadResult loadTemplateText(const std::string& text, const std::string& label) {
        return loadText(text, label, true);
    }
    // Parses the file into JSON, or returns an error naming the file and the line.
    static bool readJson(const std::string& path, nlohmann::json& out, std::string& error);

private:
    static bool parseJson(const std::string& text, const std::string& label, nlohmann::json& out, std::string& error);
    LoadResult loadFile(const std::string& path, bool isTemplate);
    LoadResult loadText(const std::string& text, const std::string& label, bool isTemplate);
    LoadResult build(const nlohmann::json& doc, const std::string& label, bool isTemplate);
    World& world_;
};

}  // namespace engine
