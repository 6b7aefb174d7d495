// StringTable.h -- the shown language: one table per language of English texts and what to show instead.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Texts keep the English the scene or the code gave them; what a player sees goes through the world's table.
// A text with numbers in it ("LEVEL 12", "3/10") is looked up by its shape, the numbers written as "#"
// ("LEVEL #"), and shown with its own numbers put back in order; an entry with a "*" matches any text in
// its place, which is itself translated.
class StringTable : public System {
  public:
    static constexpr int kOrder = 905;
    explicit StringTable(World& world) : world_(world) {}

    // Loads `<content>/strings/<code>.json`. On a missing or malformed file, logs one error and keeps the
    // language shown so far.
    bool setLanguage(std::string_view code);
    // Takes a table from text (tests and tools); `label` names it in error lines.
    bool loadText(std::string_view code, const std::string& text, const std::string& label);
    // Empty until a language is set: texts show as given.
    const std::string& language() const { return language_; }

    // What to show for `source`; the source itself when the table has no entry for it.
    std::string translate(std::string_view source) const;
    // True when the table has an entry for `source` or its shape.
    bool has(std::string_view source) const;
    // Rises whenever the table changes, so texts can keep what they showed until then.
    std::uint64_t generation() const { return generation_; }
    std::size_t size() const { return entries_.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

    // `source` with every run of digits written as "#".
    static std::string shapeOf(std::string_view source);
    // Texts without a letter (numbers, "/", "%", "<") are the same in every language.
    static bool needsEntry(std::string_view source);

  private:
    // An entry with one "*": any text between its two ends.
    struct Wildcard {
        std::string prefix, suffix, shown;
    };
    const std::string* find(std::string_view source, std::string& shape) const;
    const Wildcard* findWildcard(std::string_view source) const;
    World& world_;
    std::string language_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::vector<Wildcard> wildcards_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
