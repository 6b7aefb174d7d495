// RankBoardDocumentTest.cpp -- what a rank-board document from outside may hold, and what refuses it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/RankBoardDocument.h"

namespace {

using game::PlayerRankInfo;
using game::RankBoardDocument;

// Builds a well-formed board of n rows with ids 0 to n-1, so the number of rows is the one thing a
// large n can trip. The ternary yields a plain char pointer, so the std::string around the next
// literal is what turns the + into concatenation.
std::string rows(std::size_t n) {
    std::string s = "{\"players\": [";
    for (std::size_t i = 0; i < n; ++i)
        s += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) +
             ",\"name\":\"Bot" + std::to_string(i) + "\",\"flag\":1,\"kills\":3,\"headshots\":1}";
    return s + "]}";
}

// A bad flag costs the row its flag and nothing else. The three ways to get -1 are a number out of
// range (40, with 40 passed as the second argument), a value of the wrong type ("de") and no flag
// at all. The unknown key "extra" is ignored.
TEST(RankBoardDocumentTest, KeepsValidEntriesAndShowsUnknownFlagsAsNone) {
    std::vector<PlayerRankInfo> out;
    std::string error;
    ASSERT_TRUE(RankBoardDocument::parse(R"({"players": [
        {"id": 7, "name": "NightOwl", "flag": 3, "kills": 412, "headshots": 88},
        {"id": 8, "name": "Ana María", "flag": 40, "kills": 0, "headshots": 0},
        {"id": 9, "name": "x_y-z.1", "flag": "de", "kills": 10000000, "headshots": 5},
        {"id": 10, "name": "NoFlag", "kills": 1, "headshots": 1, "extra": [1, 2]}]})",
                                         40, out, error))
        << error;
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], PlayerRankInfo(7, "NightOwl", 3, 412, 88));
    EXPECT_EQ(out[1].playerFlagID, -1);
    EXPECT_EQ(out[2].playerFlagID, -1);
    // Ten million is the highest count taken: the table in the next test has 10000001 refused.
    EXPECT_EQ(out[2].playerKills, 10000000);
    EXPECT_EQ(out[3].playerFlagID, -1);
}

TEST(RankBoardDocumentTest, RefusesHostileOrBrokenDocumentsWhole) {
    // About 3 MB of empty objects. They also break the row limit and lack every field, so
    // expecting "larger than" pins the size check as the first one made.
    std::string million = "{\"players\": [";
    million.reserve(3'000'020);
    for (int i = 0; i < 1'000'000; ++i) million += i ? ",{}" : "{}";
    million += "]}";
    const std::string good = R"({"id": 1, "name": "Good", "flag": 0, "kills": 1, "headshots": 1})";
    // The document is an owned string because several cases are joined from temporaries.
    struct Case {
        std::string doc;
        const char* error;
    };
    const std::vector<Case> cases{
        {million, "larger than"},
        {rows(301), "more than 300"},
        {"[" + good + "]", "no \"players\""},
        {"{\"players\": 5}", "no \"players\""},
        {"{\"players\": [" + good + ",", "not valid JSON"},
        {R"({"players": [{"id": 1, "name": "Bad\u0001Name", "flag": 0, "kills": 1, "headshots": 1}]})", "row 1: the name"},
        {R"({"players": [{"id": 1, "name": "Tab\tName", "flag": 0, "kills": 1, "headshots": 1}]})", "the name"},
        {R"({"players": [{"id": 1, "name": "Bidi)" "\u202e" R"(evil", "flag": 0, "kills": 1, "headshots": 1}]})", "the name"},
        {R"({"players": [{"id": 1, "name": "ThisNameIsFarTooLong", "flag": 0, "kills": 1, "headshots": 1}]})", "the name"},
        {R"({"players": [{"id": 1, "name": " Padded", "flag": 0, "kills": 1, "headshots": 1}]})", "the name"},
        {R"({"players": [{"id": 1, "name": "", "flag": 0, "kills": 1, "headshots": 1}]})", "the name"},
        {R"({"players": [{"id": 1, "name": 12, "flag": 0, "kills": 1, "headshots": 1}]})", "the name is missing"},
        {"{\"players\": [" + good + R"(, {"id": 2, "name": "Neg", "flag": 0, "kills": -5, "headshots": 1}]})", "row 2: \"kills\""},
        {R"({"players": [{"id": 1, "name": "Neg", "flag": 0, "kills": 5, "headshots": -1}]})", "\"headshots\""},
        {R"({"players": [{"id": 1, "name": "Big", "flag": 0, "kills": 10000001, "headshots": 1}]})", "\"kills\""},
        {R"({"players": [{"id": 1, "name": "Huge", "flag": 0, "kills": 18446744073709551615, "headshots": 1}]})", "\"kills\""},
        {R"({"players": [{"id": 1, "name": "Frac", "flag": 0, "kills": 1.5, "headshots": 1}]})", "\"kills\""},
        {R"({"players": [{"id": 1, "name": "Text", "flag": 0, "kills": "9", "headshots": 1}]})", "\"kills\""},
        {R"({"players": [{"id": -1, "name": "NegId", "flag": 0, "kills": 1, "headshots": 1}]})", "the id"},
        {R"({"players": [{"name": "NoId", "flag": 0, "kills": 1, "headshots": 1}]})", "the id"},
        {R"({"players": [3]})", "not an object"},
    };
    for (const Case& c : cases) {
        // The cut keeps the 3 MB case from flooding the failure output.
        SCOPED_TRACE(c.doc.substr(0, 120));
        // The old row proves that a refusal clears the output, also when a good row came before
        // the bad one.
        std::vector<PlayerRankInfo> out{PlayerRankInfo(1, "Old", 0, 1, 1)};
        std::string error;
        EXPECT_FALSE(RankBoardDocument::parse(c.doc, 40, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

// The accepting side of the limit; 301 rows are refused above.
TEST(RankBoardDocumentTest, TakesUpToThreeHundredRows) {
    std::vector<PlayerRankInfo> out;
    std::string error;
    EXPECT_TRUE(RankBoardDocument::parse(rows(300), 40, out, error)) << error;
    EXPECT_EQ(out.size(), 300u);
}

}  // namespace
