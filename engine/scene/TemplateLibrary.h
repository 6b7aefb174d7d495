// TemplateLibrary.h -- templates by name: live, inactive object trees loaded from content/templates on first use.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

class TemplateLibrary {
public:
    explicit TemplateLibrary(World& world);
    ~TemplateLibrary();

    // The template's root, loading it on first use; null (with `error` set) when missing or malformed.
    GameObject* get(std::string_view name, std::string* error = nullptr);
    // Registers a tree built in code as a template (tests, generated content).
    GameObject* add(std::string name, std::unique_ptr<GameObject> root);
    bool has(std::string_view name) const;

private:
    World& world_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace engine
