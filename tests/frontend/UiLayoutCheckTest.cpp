// UiLayoutCheckTest.cpp -- the layout check on small screens that show each fault, and over every shipped
// scene and template at the screens the game is played on, in every language it ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/StringTable.h"
#include "frontend/FontAtlas.h"
#include "frontend/UiLayoutCheck.h"

namespace fronttest {
namespace {

// Feeds screens to checkLayout() and looks at the faults it reports. The first part composes tiny
// scenes as JSON text from canvas(), label() and panel(), loads each into a fresh world and
// expects an exact number of faults. The second part loads each JSON file in the scenes and
// templates folders and expects none, in three languages at three screen sizes. Both measure with
// the one font atlas kept here, which is loaded on first use and shared afterwards.
const frontend::FontAtlas& font() {
    static frontend::FontAtlas atlas;
    static const bool loaded = atlas.load();
    EXPECT_TRUE(loaded) << "the UI font is missing";
    return atlas;
}

// A canvas of the reference size holding `children`, each {name, x, y, w, h, text or "", picture alpha}.
std::string canvas(const std::string& children) {
    // The children are JSON objects joined by commas, with no comma at the end. withHolder()
    // relies on the exact closing characters here.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]}";
}
std::string label(const std::string& name, float x, float y, float w, float h, const std::string& text,
                  bool active = true, int size = 24) {
    // The text goes in unescaped, so it must hold no quotes or backslashes. std::to_string()
    // writes 200 as 200.000000, which is still a valid JSON number.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "UiRect", "anchoredPosition": [)" + std::to_string(x) + "," +
           std::to_string(y) + R"(], "size": [)" + std::to_string(w) + "," + std::to_string(h) +
           R"(]}, {"type": "Text", "text": ")" + text + R"(", "fontSize": )" + std::to_string(size) +
           R"(, "alignment": "MiddleCenter"}]})";
}
std::string panel(const std::string& name, float x, float y, float w, float h, bool active,
                  const std::string& children = "") {
    // The picture is nearly opaque, with alpha 0.9, so it counts as hiding what lies beneath it.
    // Positions of the children are relative to the panel.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "UiRect", "anchoredPosition": [)" + std::to_string(x) + "," +
           std::to_string(y) + R"(], "size": [)" + std::to_string(w) + "," + std::to_string(h) +
           R"(]}, {"type": "Image", "color": [0.1, 0.1, 0.1, 0.9]}], "children": [)" + children + "]}";
}

// A canvas holding `children` and, after it, a root object (on or off) whose own canvas holds `held`.
std::string withHolder(const std::string& children, const std::string& held, bool active) {
    const std::string first = canvas(children);
    // Cuts the last two characters, which close the object list and the document, and so leaves
    // room for a second root after the canvas. The six closing brackets at the end shut the inner
    // canvas, the holder and then the list and document again. Sort order 5 puts the inner canvas
    // above the first.
    return first.substr(0, first.size() - 2) + R"(, {"name": "Holder", "active": )" + (active ? "true" : "false") +
           R"(, "children": [{"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)" +
           held + "]}]}]}";
}

std::vector<frontend::LayoutFault> check(const std::string& scene, engine::Vec2 screen = {1280, 720}) {
    engine::World world;
    engine::LoadResult r = engine::SceneLoader(world).loadSceneText(scene, "test");
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(r.ok) << r.error;
    std::vector<engine::GameObject*> roots;
    // Plain pointers into what r holds, so r and the world must outlive the check; both do, as
    // they are locals of this function.
    for (auto& o : r.roots) roots.push_back(o.get());
    // No string table is passed, so the texts are measured as they are written in the scene.
    return frontend::checkLayout(roots, screen, font(), nullptr);
}

struct FaultCase {
    const char* what;
    std::string scene;
    std::size_t faults;
};
// gtest finds this by its name and prints the short description in place of the raw bytes of the
// case.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class LayoutFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFaults, AreFoundWhereThePlayerWouldSeeThem) {
    const auto faults = check(GetParam().scene);
    std::string all;
    for (const auto& f : faults) all += f.text + "\n";
    // Only the number of faults is fixed. Their texts are joined for the failure message, so the
    // wording can change without breaking the cases.
    EXPECT_EQ(faults.size(), GetParam().faults) << all;
}

// Objects that are switched off are checked too, since the game may show them later: the inactive
// banner over the clock is one fault. A switched-off panel may cover a label whole, as a pop-up
// does, but covering part of it is a fault. The holder cases repeat this across two canvases, and
// with the holder switched on the same full cover gives two faults.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutFaults,
    ::testing::Values(
        FaultCase{"apart", canvas(label("A", -200, 0, 200, 40, "KILLS") + "," + label("B", 200, 0, 200, 40, "TIME")), 0},
        FaultCase{"two labels on one spot",
                  canvas(label("A", 0, 0, 200, 40, "KILLS") + "," + label("B", 20, 5, 200, 40, "TIME")), 1},
        // Wide boxes alone do not clash: only the drawn letters count.
        FaultCase{"wide boxes, short words",
                  canvas(label("A", -150, 0, 600, 40, "A") + "," + label("B", 150, 0, 600, 40, "B")), 0},
        FaultCase{"a word wider than its box", canvas(label("A", 0, 0, 60, 40, "HEADSHOTS")), 1},
        FaultCase{"wrapped lines taller than the box",
                  canvas(label("A", 0, 0, 120, 30, "TWO WORDS AND MORE")), 1},
        FaultCase{"a banner over the clock",
                  canvas(label("Clock", 0, 300, 200, 40, "2 : 15") + "," + label("Banner", 0, 300, 400, 60, "HEADSHOT", false)), 1},
        FaultCase{"a pop-up panel over the clock",
                  canvas(label("Clock", 0, 300, 200, 40, "2 : 15") + "," +
                         panel("Popup", 0, 200, 800, 400, false, label("Msg", 0, 100, 400, 60, "PAUSED"))), 0},
        FaultCase{"a panel shown over half of the statistics",
                  canvas(label("Kills", -100, 0, 400, 40, "KILLS AND HEADSHOTS") + "," + panel("Reward", 100, 0, 300, 200, false)), 1},
        FaultCase{"white on dark", canvas(panel("Tile", 0, 0, 300, 200, true, label("L", 0, 0, 200, 40, "SNOW"))), 0},
        FaultCase{"white on snow",
                  canvas(R"({"name": "Tile", "components": [{"type": "UiRect", "size": [300, 200]},
                            {"type": "Image", "color": [0.75, 0.85, 0.95, 1]}], "children": [)" +
                         label("L", 0, 0, 200, 40, "SNOW") + "]}"),
                  1},
        FaultCase{"two screens never shown together",
                  canvas(panel("S1", 0, 0, 600, 400, false, label("T", 0, 0, 300, 40, "ONE")) + "," +
                         panel("S2", 0, 0, 600, 400, false, label("T", 0, 0, 300, 40, "TWO"))), 0},
        // A mode's HUD in a switched-off holder is a part shown over the HUD beneath: its panel may hide a
        // label whole, not half of it.
        FaultCase{"a switched-off holder's panel over a whole label",
                  withHolder(label("Counter", 0, 300, 200, 40, "0/10"),
                             panel("Bar", 0, 300, 400, 80, true, label("Clock", 0, 0, 200, 40, "09:48")), false),
                  0},
        FaultCase{"a switched-off holder's panel over half a label",
                  withHolder(label("Counter", 0, 300, 200, 40, "0/10"),
                             panel("Bar", 100, 300, 200, 80, true, label("Clock", 0, 0, 100, 40, "09:48")), false),
                  1},
        FaultCase{"a switched-on holder's label over a label",
                  withHolder(label("Counter", 0, 300, 200, 40, "0/10"),
                             panel("Bar", 0, 300, 400, 80, true, label("Clock", 0, 0, 200, 40, "09:48")), true),
                  2},
        FaultCase{"a button drawn over its caption",
                  canvas(label("Caption", 0, 0, 300, 40, "LANGUAGE") + "," + panel("Button", 60, 0, 120, 80, true)), 1}));

TEST(LayoutCheck, MeasuresTranslatedTexts) {
    engine::World world;
    const std::string scene = canvas(label("A", 0, 0, 140, 40, "PLAY"));
    engine::LoadResult r = engine::SceneLoader(world).loadSceneText(scene, "test");
    ASSERT_TRUE(r.ok) << r.error;
    auto& table = world.system<engine::StringTable>();
    ASSERT_TRUE(table.loadText("xx", R"({"strings": {"PLAY": "A MUCH LONGER WORD"}})", "xx"));
    // Without the table the word PLAY is measured and fits its box of 140, so the fault found with
    // the table comes from the longer translation alone.
    EXPECT_TRUE(frontend::checkLayout({r.roots[0].get()}, {1280, 720}, font(), nullptr).empty());
    EXPECT_EQ(frontend::checkLayout({r.roots[0].get()}, {1280, 720}, font(), &table).size(), 1u);
}

// ---- every shipped screen -------------------------------------------------------------------------------------

struct Shipped {
    std::string file;  // relative to content/
    bool isTemplate;
};
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.file; }

// Runs while gtest registers the tests, before any test body, so each file found becomes a test of
// its own and a new screen is picked up without a change here.
std::vector<Shipped> shippedUi() {
    std::vector<Shipped> out;
    namespace fs = std::filesystem;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::directory_iterator(fs::path(FPS_CONTENT_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            // The first letter tells the two folders apart, which works only while templates is
            // the one that starts with a t.
            out.push_back({std::string(folder) + "/" + e.path().filename().string(), folder[0] == 't'});
        }
    // A directory is listed in no fixed order. Sorting keeps the order of the tests the same on
    // each machine.
    std::sort(out.begin(), out.end(), [](const Shipped& a, const Shipped& b) { return a.file < b.file; });
    return out;
}

class ShippedLayout : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLayout, NoTextOverlapsOrOverflowsAtAnyScreenInAnyLanguage) {
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    engine::SceneLoader loader(world);
    const std::string path = std::string(FPS_CONTENT_DIR) + "/" + GetParam().file;
    // Scenes and templates have separate loading calls, but both give a result with roots, so the
    // rest of the test treats them alike.
    engine::LoadResult r = GetParam().isTemplate ? loader.loadTemplateFile(path) : loader.loadSceneFile(path);
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<engine::GameObject*> roots;
    for (auto& o : r.roots) roots.push_back(o.get());
    auto& table = world.system<engine::StringTable>();
    for (const char* language : {"en", "es", "fr"}) {
        // Stops at a language that cannot be set, as going on would measure the texts of the one
        // before it under the wrong name.
        ASSERT_TRUE(table.setLanguage(language));
        // One 16:9 screen and two much wider ones, about 19.5:9 and 20:9. The file is loaded once
        // and checked nine times, over three languages and three screens.
        for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{2340, 1080}, engine::Vec2{1600, 720}}) {
            const auto faults = frontend::checkLayout(roots, screen, font(), &table);
            std::string all;
            for (const auto& f : faults) all += "  " + f.text + "\n";
            // Not fatal, so one run lists the faults of all nine combinations.
            EXPECT_TRUE(faults.empty()) << GetParam().file << " at " << screen.x << "x" << screen.y << " in "
                                        << language << ":\n"
                                        << all;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLayout, ::testing::ValuesIn(shippedUi()),
                         [](const ::testing::TestParamInfo<Shipped>& i) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so scenes/Main.json would become scenesMainjson. Names must also
                             // differ, so two files may not be told apart by punctuation alone.
                             std::string n;
                             for (char c : i.param.file)
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

}  // namespace
}  // namespace fronttest
