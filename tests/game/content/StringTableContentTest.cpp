// StringTableContentTest.cpp -- every text the game shows has an entry in every shipped language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
// Each name is used both as the language handed to the string table and, in the messages, as the
// stem of its JSON file under content/strings. The second test names es and fr itself, so a
// language added here has to be added there too.
const char* const kLanguages[] = {"en", "es", "fr"};

// Component fields whose texts end up on a label: names and blurbs of the shop, alerts, loading tips, the
// language names, pick-up messages, the in-level shop's list titles.
const std::set<std::string> kShownFields{"weaponsName", "weaponsInfo",     "droneAlertText",      "bossAlterText",
                                         "tips",        "flagsName",       "messageOnPickup",     "messageOnRemoteThrow",
                                         "listNames"};

// Texts the code writes itself, in the forms it writes them.
const std::vector<std::string> kCodeTexts{
    "Double Kill", "Tripple Kill", "2 Grenades.", "2 Health Kits.", "LEVEL 12", "Level : 3",
    "You Don't Have Enough Coins To Buy SNIPER RIFLE !", "Your browser was asked to open the store page.",
    "Your browser was asked to open our games page.", "The browser could not be asked to open the page.",
    "Screenshot saved: /home/player/shot-1.png", "The screenshot could not be saved.", "EQUIPPED",
    "EQUIPPED: CARBINE", "Buy the RPG in the shop to take it into battle.", "Finish level 4 to unlock level 5.",
    "10 Sec.", "9 Sec", "Time Left: 20:00:000", "Claim Now!",
    "The rank board could not be fetched: the server did not answer in time.",
    "The rank board was refused: rank board row 3: the name is not a valid player name."};

// Looks directly inside the two folders, not in subfolders. Directory iteration has no defined
// order, so the sort keeps failure lists the same between runs. A missing folder makes the
// iterator throw, which fails the calling test.
std::vector<fs::path> contentFiles() {
    std::vector<fs::path> out;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::directory_iterator(fs::path(FPS_CONTENT_DIR) / folder))
            if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Every text a player can see: labels in the shipped scenes and templates, shown fields, and the code's own.
std::vector<std::pair<std::string, std::string>> shownTexts() {
    // Repeated texts stay in the list, since each place is worth reporting.
    std::vector<std::pair<std::string, std::string>> out;  // text, where
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    for (const fs::path& file : contentFiles()) {
        // The folder name picks the loader, which works because contentFiles() returns paths built
        // as folder plus file name.
        const bool isTemplate = file.parent_path().filename() == "templates";
        engine::SceneLoader loader(world);
        engine::LoadResult r = isTemplate ? loader.loadTemplateFile(file.string()) : loader.loadSceneFile(file.string());
        // A file that fails to load is reported and the loop carries on. The fatal ASSERT form
        // cannot be used here, as it needs a function returning void.
        EXPECT_TRUE(r.ok) << r.error;
        // A std::function so that the lambda can call itself. The path grows on the way down, for
        // example Canvas/Panel/Title. Nothing checks whether an object is active, so labels on
        // switched-off objects count as well.
        std::function<void(const engine::GameObject&, const std::string&)> walk = [&](const engine::GameObject& o,
                                                                                      const std::string& path) {
            for (const auto& c : o.components())
                if (c->is<engine::Text>()) {
                    const auto& t = static_cast<const engine::Text&>(*c);
                    if (t.translate) out.emplace_back(t.text(), file.filename().string() + ": " + path);
                }
            for (const auto& child : o.children()) walk(*child, path + "/" + child->name());
        };
        for (const auto& root : r.roots) walk(*root, root->name());

        // The second pass reads the raw JSON, because the shown fields are recognised by key
        // alone, whatever component holds them.
        std::ifstream in(file);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // The last two arguments turn exceptions off and allow comments. Malformed JSON then gives
        // a discarded value, which is neither object nor array, so the scan adds nothing for it.
        const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false, true);
        std::function<void(const nlohmann::json&)> scan = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                for (auto it = j.begin(); it != j.end(); ++it) {
                    // Matches the key at any depth. "tips": ["a", "b"] yields two entries, both
                    // located as the file name followed by tips.
                    if (kShownFields.count(it.key())) {
                        if (it->is_string()) out.emplace_back(it->get<std::string>(), file.filename().string() + ": " + it.key());
                        if (it->is_array())
                            for (const auto& s : *it)
                                if (s.is_string()) out.emplace_back(s.get<std::string>(), file.filename().string() + ": " + it.key());
                    }
                    // Goes into matched fields too, so shown fields nested inside them are found.
                    // Plain strings are ignored by the scan itself, so none is added twice.
                    scan(*it);
                }
            } else if (j.is_array()) {
                for (const auto& e : j) scan(e);
            }
        };
        scan(doc);
    }
    for (const std::string& t : kCodeTexts) out.emplace_back(t, "the game's code");
    return out;
}

TEST(StringTableContent, EveryShownTextHasAnEntryInEveryLanguage) {
    const auto texts = shownTexts();
    // Keeps the test from passing on nothing: if few or no texts were collected, the checks below
    // would have little to find.
    ASSERT_GT(texts.size(), 300u);
    for (const char* language : kLanguages) {
        // A new world per language gives each one its own string table, so entries of one language
        // cannot hide gaps in the next.
        engine::World world;
        world.setContentDir(FPS_CONTENT_DIR);
        auto& table = world.system<engine::StringTable>();
        ASSERT_TRUE(table.setLanguage(language));
        // The set sorts the lines and drops exact repeats. The place is part of the line, so one
        // text missing from two files still shows up twice.
        std::set<std::string> missing;
        for (const auto& [text, where] : texts)
            if (engine::StringTable::needsEntry(text) && !table.has(text)) missing.insert("\"" + text + "\" (" + where + ")");
        std::string all;
        for (const auto& m : missing) all += "  " + m + "\n";
        // One expectation per language, made after the loop, so a failure lists every gap at once.
        EXPECT_TRUE(missing.empty()) << "content/strings/" << language << ".json lacks:\n" << all;
    }
}

// Gives an empty map when the file cannot be read, is malformed or has no "strings" member. The
// contains check must come first, since indexing a const JSON object with an absent key is
// undefined. A value that is not a string throws.
std::map<std::string, std::string> entriesOf(const char* language) {
    std::ifstream in(fs::path(FPS_CONTENT_DIR) / "strings" / (std::string(language) + ".json"));
    std::stringstream buffer;
    buffer << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false, true);
    std::map<std::string, std::string> out;
    if (doc.is_object() && doc.contains("strings"))
        for (auto it = doc["strings"].begin(); it != doc["strings"].end(); ++it) out[it.key()] = it->get<std::string>();
    return out;
}

// Compares key sets in both directions: a key lacking in a translation and a key unknown to
// English both fail. English comes first because its map is the reference for the others.
TEST(StringTableContent, EveryLanguageTranslatesTheSameEnglishTexts) {
    const auto english = entriesOf("en");
    // With an empty English map the loops over it would check nothing, so the test stops here.
    ASSERT_FALSE(english.empty());
    for (const auto& [key, shown] : english) EXPECT_EQ(shown, key) << "the English entries are the texts themselves";
    for (const char* language : {"es", "fr"}) {
        const auto other = entriesOf(language);
        for (const auto& [key, shown] : english) EXPECT_TRUE(other.count(key)) << language << " lacks \"" << key << "\"";
        for (const auto& [key, shown] : other) {
            EXPECT_TRUE(english.count(key)) << language << " has \"" << key << "\", which English does not";
            // has() and the key comparison are concerned with presence, so a blank translation
            // needs its own check.
            EXPECT_FALSE(shown.empty()) << language << ": \"" << key << "\"";
        }
    }
}

}  // namespace
