// StringTable.cpp -- reading the per-language files and putting a text's numbers back into its entry.
#include "engine/ui/StringTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Turns source texts into shown ones with a table read from JSON. loadText() builds and checks the
// new table in local containers and moves it in only after every entry has passed, so a failed
// load leaves the old one whole. translate() tries the exact text, then its shape, then the
// wildcards, and falls back to the source. shapeOf() and numbersIn() must split digits alike,
// because numbers return to their marks by position.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Runs of digits in `s`, in order.
std::vector<std::string_view> numbersIn(std::string_view s) {
    // The pieces are views into `s`, so its characters must outlive the result; "3/10" gives "3"
    // and "10".
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        if (!isDigit(s[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && isDigit(s[j])) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

// A whole run becomes one mark, so "LEVEL 7" and "LEVEL 12" share an entry, while "1.5" has two
// runs and becomes "#.#".
std::string StringTable::shapeOf(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size();) {
        if (isDigit(source[i])) {
            out += '#';
            while (i < source.size() && isDigit(source[i])) ++i;
        } else {
            out += source[i++];
        }
    }
    return out;
}

bool StringTable::needsEntry(std::string_view source) {
    for (const char c : source) {
        // Where char is signed, bytes of non-ASCII UTF-8 letters are negative and would miss the
        // 0x80 test without this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80) return true;
    }
    return false;
}

bool StringTable::setLanguage(std::string_view code) {
    const std::string path = world_.contentDir() + "/strings/" + std::string(code) + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log().error(path + ": cannot be read; the texts stay in " +
                    (language_.empty() ? std::string("English") : language_));
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return loadText(code, buffer.str(), path);
}

bool StringTable::loadText(std::string_view code, const std::string& text, const std::string& label) {
    using nlohmann::json;
    json doc;
    try {
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // also numbers too large for a double
        log().error(label + ": malformed JSON: " + e.what());
        return false;
    }
    // A document that is not an object yields end() here, so the next test rejects it together
    // with a missing key.
    const auto strings = doc.is_object() ? doc.find("strings") : doc.end();
    if (strings == doc.end() || !strings->is_object()) {
        log().error(label + ": has no \"strings\" object");
        return false;
    }
    std::map<std::string, std::string, std::less<>> entries;
    std::vector<Wildcard> wildcards;
    for (auto it = strings->begin(); it != strings->end(); ++it) {
        if (!it.value().is_string()) {
            log().error(label + ": strings." + it.key() + " is not a text");
            return false;
        }
        const std::string shown = it.value().get<std::string>();
        // A shaped entry must keep every number of its text, or a counter would show the wrong value.
        if (std::count(it.key().begin(), it.key().end(), '#') != std::count(shown.begin(), shown.end(), '#')) {
            log().error(label + ": strings." + it.key() + " must keep its " +
                        std::to_string(std::count(it.key().begin(), it.key().end(), '#')) + " # marks");
            return false;
        }
        // The first star splits the key: "BUY * !" becomes the prefix "BUY " and the suffix " !".
        // Such entries go only into wildcards_, so size() and entries() do not include them.
        if (const auto star = it.key().find('*'); star != std::string::npos)
            wildcards.push_back({it.key().substr(0, star), it.key().substr(star + 1), shown});
        else
            entries.emplace(it.key(), shown);
    }
    entries_ = std::move(entries);
    wildcards_ = std::move(wildcards);
    language_ = std::string(code);
    // Raised only after a successful load, so 0 means that no table has been loaded yet, which
    // Text::shownText() relies on.
    ++generation_;
    return true;
}

// `shape` must come in empty. It stays empty on an exact match and is filled only when the shape
// matched, which tells translate() whether numbers have to be put back. The returned pointer lasts
// until the next load.
const std::string* StringTable::find(std::string_view source, std::string& shape) const {
    if (auto it = entries_.find(source); it != entries_.end()) return &it->second;
    shape = shapeOf(source);
    // Without digits the shape equals the source, and a second lookup would only repeat the first.
    if (shape == source) {
        shape.clear();
        return nullptr;
    }
    if (auto it = entries_.find(shape); it != entries_.end()) return &it->second;
    shape.clear();
    return nullptr;
}

const StringTable::Wildcard* StringTable::findWildcard(std::string_view source) const {
    // The length test keeps the two ends from overlapping: "ABC" starts with "AB" and ends with
    // "BC" but does not match "AB*BC", and translate() would otherwise compute a negative middle
    // length. The first match in list order wins.
    for (const Wildcard& w : wildcards_)
        if (source.size() >= w.prefix.size() + w.suffix.size() && source.starts_with(w.prefix) &&
            source.ends_with(w.suffix))
            return &w;
    return nullptr;
}

bool StringTable::has(std::string_view source) const {
    std::string shape;
    return find(source, shape) != nullptr || findWildcard(source) != nullptr;
}

std::string StringTable::translate(std::string_view source) const {
    std::string shape;
    if (const std::string* entry = find(source, shape)) {
        if (shape.empty()) return *entry;
        const std::vector<std::string_view> numbers = numbersIn(source);
        std::string out;
        out.reserve(entry->size() + source.size());
        std::size_t next = 0;
        // For "3/10" the entry "# of #" becomes "3 of 10"; a mark left after the numbers run out
        // is copied as it is.
        for (const char c : *entry) {
            if (c == '#' && next < numbers.size()) out += numbers[next++];
            else out += c;
        }
        return out;
    }
    if (const Wildcard* w = findWildcard(source)) {
        // The part the star stands for is usually a name of its own ("... To Buy SNIPER RIFLE !").
        const std::string middle =
            translate(source.substr(w->prefix.size(), source.size() - w->prefix.size() - w->suffix.size()));
        std::string out = w->shown;
        // A shown text without a star is used whole, and the matched middle is dropped.
        if (const auto star = out.find('*'); star != std::string::npos) out.replace(star, 1, middle);
        return out;
    }
    return std::string(source);
}

}  // namespace engine
