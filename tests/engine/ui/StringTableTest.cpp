// StringTableTest.cpp -- looking texts up by themselves, by their shape and by a wildcard; what labels show.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// In a key, "#" stands for a run of digits and "*" for any piece of text. The translation repeats
// the sign where the original piece is put back.
const char* kSpanish = R"({"language": "es", "strings": {
    "PLAY": "JUGAR", "LEVEL #": "NIVEL #", "# / # KILLS": "# / # BAJAS", "SNIPER RIFLE": "RIFLE DE PRECISION",
    "You Don't Have Enough Coins To Buy * !": "No tienes monedas para comprar * !"}})";

// A text as the game would write it and the text expected on screen.
struct Case {
    const char* source;
    const char* shown;
};

class Translate : public ::testing::TestWithParam<Case> {};

TEST_P(Translate, ShowsTheEntryWithTheTextsOwnNumbers) {
    engine::World world;
    auto& table = world.system<engine::StringTable>();
    // Stops the case at once if loading fails. Otherwise "1500" and "UNKNOWN", which are expected
    // back unchanged, could pass without any table.
    ASSERT_TRUE(table.loadText("es", kSpanish, "es"));
    EXPECT_EQ(table.translate(GetParam().source), GetParam().shown);
}

// "3 / 10 KILLS" is found as "# / # KILLS", and 3 and 10 go back in their order. The piece matched
// by "*" is looked up too: SNIPER RIFLE has an entry and is translated, PDR has none and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Translate,
    ::testing::Values(Case{"PLAY", "JUGAR"}, Case{"LEVEL 12", "NIVEL 12"}, Case{"LEVEL 7", "NIVEL 7"},
                      Case{"3 / 10 KILLS", "3 / 10 BAJAS"}, Case{"1500", "1500"}, Case{"UNKNOWN", "UNKNOWN"},
                      Case{"You Don't Have Enough Coins To Buy SNIPER RIFLE !",
                           "No tienes monedas para comprar RIFLE DE PRECISION !"},
                      Case{"You Don't Have Enough Coins To Buy PDR !", "No tienes monedas para comprar PDR !"}));

TEST(StringTable, OnlyTextsWithLettersNeedAnEntry) {
    EXPECT_FALSE(engine::StringTable::needsEntry("11/16"));
    EXPECT_FALSE(engine::StringTable::needsEntry("2 : 05"));
    EXPECT_TRUE(engine::StringTable::needsEntry("LEVEL 2"));
    // A character outside ASCII counts as text needing an entry, even though it is only a
    // punctuation mark.
    EXPECT_TRUE(engine::StringTable::needsEntry("¿"));
    // Each run of digits becomes a single "#", however long, so one entry serves numbers of any
    // length.
    EXPECT_EQ(engine::StringTable::shapeOf("3/10 in 2026"), "#/# in #");
}

TEST(StringTable, ABadFileKeepsTheLanguageShownSoFar) {
    engine::World world;
    // The loads below are meant to fail, so their messages are kept down; the setting is put back
    // afterwards because the log is shared with other tests.
    engine::log().setQuiet(true);
    auto& table = world.system<engine::StringTable>();
    ASSERT_TRUE(table.loadText("es", kSpanish, "es"));
    // Taken after the good load, so the comparison at the end shows that no failed attempt counted
    // as a change of table.
    const auto before = table.generation();
    EXPECT_FALSE(table.loadText("fr", "{not json", "fr"));
    EXPECT_FALSE(table.loadText("fr", R"({"strings": {"LEVEL #": "NIVEAU"}})", "fr"));  // loses its number
    EXPECT_FALSE(table.loadText("fr", R"({"strings": {"PLAY": 3}})", "fr"));
    world.setContentDir("/nonexistent");
    // Here the failure comes from the content folder, which does not exist, instead of from the
    // text of a table.
    EXPECT_FALSE(table.setLanguage("fr"));
    engine::log().setQuiet(false);
    EXPECT_EQ(table.language(), "es");
    EXPECT_EQ(table.generation(), before);
    EXPECT_EQ(table.translate("PLAY"), "JUGAR");
}

TEST(StringTable, ALabelShowsItsTextInTheCurrentLanguageAndKeepsItsSource) {
    engine::World world;
    auto* label = world.createObject("Label")->addComponent<engine::Text>();
    auto* name = world.createObject("Name")->addComponent<engine::Text>();
    label->setText("LEVEL 3");
    name->setText("PLAY");
    // "PLAY" has a Spanish entry, so only this flag keeps the label from showing JUGAR.
    name->translate = false;
    EXPECT_EQ(label->shownText(), "LEVEL 3");
    auto& table = world.system<engine::StringTable>();
    ASSERT_TRUE(table.loadText("es", kSpanish, "es"));
    // The label was not touched after loading, so shownText() has to follow the table by itself,
    // while text() keeps the source.
    EXPECT_EQ(label->shownText(), "NIVEL 3");
    EXPECT_EQ(label->text(), "LEVEL 3");
    label->setText("LEVEL 4");
    EXPECT_EQ(label->shownText(), "NIVEL 4");
    EXPECT_EQ(name->shownText(), "PLAY");
    // The lookup starts from the source text again, not from the Spanish one shown before, which
    // would match no entry in this table.
    ASSERT_TRUE(table.loadText("en", R"({"strings": {"LEVEL #": "LEVEL #"}})", "en"));
    EXPECT_EQ(label->shownText(), "LEVEL 4");
}

}  // namespace
}  // namespace uitest
