// RankBoardsTest.cpp -- the rank screen over a source the test controls: order and ties, the player's own places,
// the row limit, medals, the loading and error states, and the offline and remote sources.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/meta/GameRankingHandlerScript.h"
#include "game/meta/OfflineRankSource.h"
#include "game/meta/PlayerStatsSetterScript.h"
#include "game/meta/RankSystemHandler.h"
#include "game/meta/RemoteRankSource.h"
#include "platform/Services.h"
#include "platform/device/LocalDevice.h"
#include "platform/net/CurlFetcher.h"

namespace {

using game::PlayerRankInfo;
using game::RankSource;
using game::RankSystemHandler;

constexpr double kFrame = 1.0 / 60.0;

// Answers with what the test put in, on the frame the test chooses.
class ScriptedSource : public RankSource {
public:
    // Returned by needsNetwork(), which lets a test bring the device's reachability into play.
    bool network = false;
    // While false, poll() keeps saying Pending; once true, the next poll delivers the answer.
    bool answer = true;
    bool fail = false;
    std::string message = "bad board";
    std::vector<PlayerRankInfo> entries;
    // Counts calls of request(), not polls, so a test can prove that a refresh asked again or that
    // an offline screen did not ask at all.
    int requests = 0;
    bool needsNetwork() const override { return network; }
    // Only marks a request as open; the world and the number are ignored. Two calls before an
    // answer still give one answer.
    void request(engine::World&, int) override {
        ++requests;
        pending_ = true;
    }
    // The order of the checks matters: without a request the answer is Idle even if entries are
    // set, and the open mark is cleared before success or failure is reported, so each answer is
    // delivered once. A failure leaves out untouched. Success copies the entries, so a later
    // refresh can serve the same list with additions.
    State poll(std::vector<PlayerRankInfo>& out, std::string& msg) override {
        if (!pending_) return State::Idle;
        if (!answer) return State::Pending;
        pending_ = false;
        if (fail) {
            msg = message;
            return State::Failed;
        }
        out = entries;
        return State::Ready;
    }

private:
    bool pending_ = false;
};

engine::Text* text(engine::World& w, const std::string& name, engine::GameObject* parent) {
    return w.createObject(name, parent)->addComponent<engine::Text>();
}

// Makes a hidden row with every reference the setter script holds filled in: three texts, a flag
// image and three pairs of icon and flair. The handler gets it as a prefab for one board, so its
// shape must match what the tests later read from the built rows.
engine::GameObject* rowTemplate(engine::World& w, const std::string& name, engine::GameObject* parent) {
    auto* row = w.createObject(name, parent);
    // The height of 40 is what the row spacing check relies on: the hundredth row is expected at
    // -99 * 40.
    row->addComponent<engine::UiRect>()->size = {800, 40};
    auto* s = row->addComponent<game::PlayerStatsSetterScript>();
    s->playerIDText = text(w, "Place", row);
    s->playerNameText = text(w, "Name", row);
    s->playerKillText = text(w, "Count", row);
    auto* flag = w.createObject("Flag", row);
    s->playerFlagImage = flag->addComponent<engine::Image>();
    for (int i = 0; i < 3; ++i) {
        s->icons.push_back(w.createObject("Icon" + std::to_string(i), row));
        s->flairs.push_back(w.createObject("Flair" + std::to_string(i), row));
        // Icons and flairs start switched off, so one found active on a built row was switched on
        // for that row's place.
        s->icons.back()->setActive(false);
        s->flairs.back()->setActive(false);
    }
    row->setActive(false);
    return row;
}

// Wires a complete rank screen by hand, with no scene file. The usual path is to set the source
// and the store, then call open() or openWith(), then read the rows, panels and store. The raw
// pointers are borrowed: the device belongs to the services, the source to the handler, and the
// screen and handler to the world.
class RankBoardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process, and some tests expect a message exactly once, so
        // lines from earlier tests must go.
        engine::log().clear();
        auto dev = std::make_unique<platform::LocalDevice>();
        // The pointer is taken before the move, so a test can change reachability after ownership
        // has passed on.
        device = dev.get();
        platform::Services::of(world).setDevice(std::move(dev));
        // Name and flag are what identify the player in a list. Both saved places start at 100,
        // which is outside the medals and doubles as the mark for "not written" in later checks.
        store().setString("PlayerName", "Me");
        store().setInt("SelectedFlagID", 4);
        store().setInt("PlayerKills", 50);
        store().setInt("PlayerHeadshots", 20);
        store().setInt("PlayerKillRank", 100);
        store().setInt("PlayerHeadshotRank", 100);
        screen = world.createObject("RankScreen");
        // The screen is off while the handler is added and wired; open() switches it on once every
        // reference and the source are in place.
        screen->setActive(false);
        auto* templates = world.createObject("Templates", screen);
        handler = screen->addComponent<RankSystemHandler>();
        auto& h = *handler;
        h.scrollItemPrefabKillsRank = rowTemplate(world, "KillRow", templates);
        h.scrollItemPrefabHeadshotRank = rowTemplate(world, "HeadshotRow", templates);
        // The tuples hold addresses of the handler's own fields, so one loop body can fill the
        // holder, content and view of both boards through them.
        for (auto [holder, content, view, name] :
             {std::tuple{&h.killsRankHolder, &h.scrollContentKillsRank, &h.scrollViewKillsRank, "Kills"},
              std::tuple{&h.HeadshotRankHolder, &h.scrollContentHeadshotRank, &h.scrollViewHeadshotRank, "Headshots"}}) {
            *holder = world.createObject(std::string(name) + "Board", screen);
            auto* v = world.createObject("View", holder->get());
            v->addComponent<engine::UiRect>()->size = {800, 400};
            *view = v->addComponent<engine::ScrollRect>();
            *content = world.createObject("Content", v);
            (*content)->addComponent<engine::UiRect>();
            (*view)->content = (*content)->getComponent<engine::UiRect>();
        }
        h.loadingKill = world.createObject("LoadingKill", screen);
        h.loadingHeadshot = world.createObject("LoadingHeadshot", screen);
        h.killPlayerDataHolder = world.createObject("KillOwn", screen);
        h.headshotPlayerDataHolder = world.createObject("HeadshotOwn", screen);
        h.killsName = text(world, "Name", h.killPlayerDataHolder.get());
        h.killsCount = text(world, "Count", h.killPlayerDataHolder.get());
        h.killRankID = text(world, "Place", h.killPlayerDataHolder.get());
        h.headshotName = text(world, "Name", h.headshotPlayerDataHolder.get());
        h.headshotCount = text(world, "Count", h.headshotPlayerDataHolder.get());
        h.rankID = text(world, "Place", h.headshotPlayerDataHolder.get());
        h.killFlair = world.createObject("KillFlair", screen);
        h.headshotFlair = world.createObject("HeadshotFlair", screen);
        // Medal index i belongs to place i + 1, so index 0 is for first place.
        for (int i = 0; i < 3; ++i) {
            h.killRanks.push_back(world.createObject("KillMedal" + std::to_string(i), screen));
            h.headshotRanks.push_back(world.createObject("HeadshotMedal" + std::to_string(i), screen));
        }
        h.networkUnAvailablePanel = world.createObject("ErrorPanel", screen);
        h.errorPanelText = text(world, "Message", h.networkUnAvailablePanel.get());
        h.networkUnAvailablePanel->setActive(false);
        // The position carries the meaning: the first text is shown when the device is offline,
        // the second when the list is too short.
        h.errorMessages = {"You are offline.", "Not enough players yet."};
        auto* refresh = world.createObject("Refresh", screen);
        h.btnRefresh = refresh->addComponent<engine::Button>();
        auto src = std::make_unique<ScriptedSource>();
        // The handler takes ownership on the next line; this pointer keeps the source within reach
        // of the tests.
        source = src.get();
        h.setSource(std::move(src));
    }
    // Runs just one frame, so a test can look at the state right after opening, before an answer
    // has had more frames to be shown.
    void open() {
        screen->setActive(true);
        world.step(kFrame);
    }
    // The entries must be in the source before the screen opens, since the request starts with it.
    // Together with open() this runs four frames, enough for the answer to be polled and both
    // boards built.
    void openWith(std::vector<PlayerRankInfo> entries) {
        source->entries = std::move(entries);
        open();
        for (int i = 0; i < 3; ++i) world.step(kFrame);
    }
    engine::SaveStore& store() { return world.store(); }
    // Children already marked as destroyed can still hang under the content, so they are skipped.
    // This lets a test see a cleared board in the same frame.
    std::vector<engine::GameObject*> rows(const engine::Ref<engine::GameObject>& content) {
        std::vector<engine::GameObject*> out;
        for (const auto& c : content->children())
            if (!c->isDestroyed()) out.push_back(c.get());
        return out;
    }
    std::string rowName(engine::GameObject* row) {
        return row->getComponent<game::PlayerStatsSetterScript>()->playerNameText->text();
    }
    std::string rowCount(engine::GameObject* row) {
        return row->getComponent<game::PlayerStatsSetterScript>()->playerKillText->text();
    }
    // Gathers the saved places and totals in one map, so a single comparison shows that none of
    // the four changed.
    std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> out;
        for (const char* k : {"PlayerKillRank", "PlayerHeadshotRank", "PlayerKills", "PlayerHeadshots"})
            out[k] = std::to_string(store().getInt(k));
        return out;
    }

    engine::World world;
    platform::LocalDevice* device = nullptr;
    engine::GameObject* screen = nullptr;
    RankSystemHandler* handler = nullptr;
    ScriptedSource* source = nullptr;
};

// By kills the totals are A 5, B 9, C 9, giving B, C, A; by headshots A 7, B 7, C 8, giving C, A,
// B. The second board must be sorted from the arrival order: starting from the kills order, a
// stable sort would put B before A.
TEST_F(RankBoardsTest, EqualTotalsKeepTheirArrivalOrderOnBothBoards) {
    openWith({PlayerRankInfo(1, "A", 0, 5, 7), PlayerRankInfo(2, "B", 0, 9, 7), PlayerRankInfo(3, "C", 0, 9, 8)});
    auto kills = rows(handler->scrollContentKillsRank);
    ASSERT_EQ(kills.size(), 3u);
    EXPECT_EQ(rowName(kills[0]), "B");
    EXPECT_EQ(rowName(kills[1]), "C");
    EXPECT_EQ(rowName(kills[2]), "A");
    EXPECT_EQ(kills[0]->name(), "Rank_1");
    EXPECT_EQ(rowCount(kills[2]), "5");
    // First place takes icon index 0.
    EXPECT_TRUE(kills[0]->getComponent<game::PlayerStatsSetterScript>()->icons[0]->activeSelf());
    auto heads = rows(handler->scrollContentHeadshotRank);
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(rowName(heads[0]), "C");
    EXPECT_EQ(rowName(heads[1]), "A");
    EXPECT_EQ(rowName(heads[2]), "B");
    EXPECT_EQ(rowCount(heads[0]), "8");
    EXPECT_TRUE(handler->killPlayerDataHolder->activeSelf());
    EXPECT_FALSE(handler->loadingKill->activeSelf());
    EXPECT_FALSE(handler->loadingHeadshot->activeSelf());
    EXPECT_FALSE(handler->networkUnAvailablePanel->activeSelf());
}

// By kills the order is 90, 80, 50, 1, so the player with 50 is third; by headshots it is 90, 20,
// 10, 1, so 20 is second. The first entry has the same name but flag 9 instead of 4. Matching by
// name alone would save place 1 on both boards.
TEST_F(RankBoardsTest, ThePlayerIsKnownByNameAndFlagAndGetsBothPlaces) {
    openWith({PlayerRankInfo(1, "Me", 9, 90, 90), PlayerRankInfo(2, "Top", 0, 80, 1), PlayerRankInfo(0, "Me", 4, 50, 20),
              PlayerRankInfo(3, "Low", 0, 1, 10)});
    EXPECT_EQ(store().getInt("PlayerKillRank"), 3) << "the namesake under another flag is not the player";
    EXPECT_EQ(store().getInt("PlayerHeadshotRank"), 2);
    EXPECT_EQ(handler->killRankID->text(), "3");
    EXPECT_EQ(handler->rankID->text(), "2");
    EXPECT_EQ(handler->killsName->text(), "Me");
    EXPECT_EQ(handler->killsCount->text(), "50");
    EXPECT_EQ(handler->headshotCount->text(), "20");
    EXPECT_TRUE(handler->killFlair->activeSelf());
    // Places 3 and 2 light the medals at index 2 and 1, each one less than the place.
    EXPECT_TRUE(handler->killRanks[2]->activeSelf());
    EXPECT_TRUE(handler->headshotFlair->activeSelf());
    EXPECT_TRUE(handler->headshotRanks[1]->activeSelf());
}

TEST_F(RankBoardsTest, ABoardShowsAHundredRowsAndOnlyTheKillsPlaceIsKeptBeyond) {
    std::vector<PlayerRankInfo> entries;
    // Totals fall by one per entry, so there are no ties and the place is simply the index plus
    // one.
    for (int i = 0; i < 150; ++i) entries.emplace_back(i + 1, "Bot" + std::to_string(i), 1, 1000 - i, 1000 - i);
    // Index 119 keeps its total of 881, which puts the player at place 120, twenty places below
    // the last row shown.
    entries[119] = PlayerRankInfo(0, "Me", 4, 1000 - 119, 1000 - 119);
    openWith(entries);
    EXPECT_EQ(rows(handler->scrollContentKillsRank).size(), 100u);
    EXPECT_EQ(rows(handler->scrollContentHeadshotRank).size(), 100u);
    EXPECT_EQ(store().getInt("PlayerKillRank"), 120);
    // The two boards differ past the row limit: the kills place is saved as 120, while the
    // headshot place keeps the 100 from SetUp.
    EXPECT_EQ(store().getInt("PlayerHeadshotRank"), 100) << "unchanged";
    EXPECT_EQ(handler->killLimit, 100);
    auto kills = rows(handler->scrollContentKillsRank);
    EXPECT_EQ(kills[99]->name(), "Rank_100");
    // Rows hang downwards from zero at 40 each, so the hundredth sits at -3960.
    EXPECT_FLOAT_EQ(kills[99]->getComponent<engine::UiRect>()->anchoredPosition.y, -99 * 40.0f);
}

// No entry here is the player, so no new place is found and the saved 2 stays. The own panel has
// to take both its number and its medal, index 1, from the store.
TEST_F(RankBoardsTest, ASavedTopThreePlaceShowsItsMedalOnTheOwnPanel) {
    store().setInt("PlayerKillRank", 2);
    openWith({PlayerRankInfo(1, "A", 0, 5, 7), PlayerRankInfo(2, "B", 0, 9, 7), PlayerRankInfo(3, "C", 0, 9, 8)});
    EXPECT_TRUE(handler->killFlair->activeSelf());
    EXPECT_TRUE(handler->killRanks[1]->activeSelf());
    EXPECT_FALSE(handler->killRanks[0]->activeSelf());
    EXPECT_EQ(handler->killRankID->text(), "2");
}

// Two entries are too few, while the tests with three get a board, so the least is three. The list
// arrives without an error from the source; the handler itself turns it down.
TEST_F(RankBoardsTest, TooFewEntriesShowTheSecondMessage) {
    openWith({PlayerRankInfo(1, "A", 0, 5, 7), PlayerRankInfo(2, "B", 0, 9, 7)});
    EXPECT_TRUE(handler->networkUnAvailablePanel->activeSelf());
    EXPECT_EQ(handler->errorPanelText->text(), "Not enough players yet.");
    EXPECT_FALSE(handler->killPlayerDataHolder->activeSelf());
}

TEST_F(RankBoardsTest, AWaitingBoardShowsItsLoadingMarksAndTheRefreshLocksForFiveSeconds) {
    // The source stays Pending for the whole test, so nothing but time can unlock the button.
    source->answer = false;
    open();
    EXPECT_EQ(engine::log().countExact("Getting Data!"), 1u);
    EXPECT_TRUE(handler->loadingKill->activeSelf());
    EXPECT_FALSE(handler->killsRankHolder->activeSelf());
    EXPECT_FALSE(handler->btnRefresh->interactable);
    // With the frame spent in open() this comes to about 4.92 seconds, and the next step brings it
    // to about 5.12, so the two checks straddle the five-second lock.
    world.advanceGameSeconds(4.9, kFrame);
    EXPECT_FALSE(handler->btnRefresh->interactable);
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_TRUE(handler->btnRefresh->interactable);
    EXPECT_TRUE(handler->loadingKill->activeSelf()) << "still waiting, the menu goes on";
}

TEST_F(RankBoardsTest, ARefreshClearsTheBoardsAndBuildsThemAgain) {
    openWith({PlayerRankInfo(1, "A", 0, 5, 7), PlayerRankInfo(2, "B", 0, 9, 7), PlayerRankInfo(3, "C", 0, 9, 8)});
    // D has the most kills, so its place at the top proves that the board was built from the new
    // answer and not from the rows kept before.
    source->entries.push_back(PlayerRankInfo(4, "D", 0, 20, 0));
    handler->BtnRefreshUserRanks();
    // Checked before any frame runs: the clearing and the loading mark belong to the button call
    // itself, and the rows return with the answer.
    EXPECT_TRUE(rows(handler->scrollContentKillsRank).empty());
    EXPECT_TRUE(handler->loadingKill->activeSelf());
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    auto kills = rows(handler->scrollContentKillsRank);
    ASSERT_EQ(kills.size(), 4u);
    EXPECT_EQ(rowName(kills[0]), "D");
    // One request from opening the screen and one from the refresh.
    EXPECT_EQ(source->requests, 2);
}

// The source asks for a network the device does not have, and requests stays at 0, so the handler
// must check reachability before it asks.
TEST_F(RankBoardsTest, AnOfflineDeviceGetsTheOfflineMessageForABoardFromOutside) {
    source->network = true;
    device->setInternetReachable(false);
    open();
    EXPECT_EQ(engine::log().countExact("Error. Check internet connection!"), 1u);
    EXPECT_EQ(source->requests, 0);
    EXPECT_FALSE(handler->networkUnAvailablePanel->activeSelf());
    // The log line comes at once but the panel waits: it is still hidden after the first frame and
    // up about two seconds later. By then the button is free again, well before the five seconds
    // of a board that is still waiting.
    world.advanceGameSeconds(2.05, kFrame);
    EXPECT_TRUE(handler->networkUnAvailablePanel->activeSelf());
    EXPECT_EQ(handler->errorPanelText->text(), "You are offline.");
    EXPECT_TRUE(handler->btnRefresh->interactable);
}

// The source's text is shown word for word in place of one of the two fixed messages. The refresh
// is free within four frames, so a failure does not hold the player for the five-second lock.
TEST_F(RankBoardsTest, ARefusedBoardShowsItsMessageAndChangesNothingSaved) {
    source->fail = true;
    source->message = "The rank board was refused: rank board row 1: the name is not a valid player name.";
    // Must be taken before the screen opens, since opening is what could write to the store.
    const auto before = snapshot();
    open();
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    EXPECT_TRUE(handler->networkUnAvailablePanel->activeSelf());
    EXPECT_EQ(handler->errorPanelText->text(), source->message);
    EXPECT_FALSE(handler->loadingKill->activeSelf());
    EXPECT_TRUE(rows(handler->scrollContentKillsRank).empty());
    EXPECT_TRUE(handler->btnRefresh->interactable);
    EXPECT_EQ(snapshot(), before);
}

// The first call sets the starting point at 10 kills and the second sees 110, a gain of 100. Each
// bot must then gain between 10 and 60 kills, so 10 to 60 percent of the player's gain. For
// headshots the gain is 50 and the least is 5.
TEST(OfflineRankSourceTest, ThePlayerRanksAmongBotsWhoseTotalsGrowWithPlayAndAreSaved) {
    engine::World world;
    auto& store = world.store();
    store.setString("PlayerName", "Me");
    store.setInt("SelectedFlagID", 4);
    store.setInt("PlayerKills", 10);
    const auto first = game::OfflineRankSource::entries(store);
    // The player comes first and the bots follow in table order, so bots()[0] is found at index 1.
    // The loops below start at 1 for the same reason.
    ASSERT_EQ(first.size(), game::OfflineRankSource::bots().size() + 1);
    EXPECT_EQ(first[0], PlayerRankInfo(0, "Me", 4, 10, 0));
    EXPECT_EQ(first[1].playerName, "NightOwl");
    EXPECT_EQ(first[1].playerKills, game::OfflineRankSource::bots()[0].kills);
    // The call also writes to the store, so asking twice with equal totals must not count any play
    // a second time.
    EXPECT_EQ(game::OfflineRankSource::entries(store), first) << "no play, no change";

    store.setInt("PlayerKills", 110);
    store.setInt("PlayerHeadshots", 50);
    const auto later = game::OfflineRankSource::entries(store);
    for (std::size_t i = 1; i < later.size(); ++i) {
        EXPECT_GE(later[i].playerKills, first[i].playerKills + 10) << later[i].playerName;
        EXPECT_LE(later[i].playerKills, first[i].playerKills + 60) << later[i].playerName;
        EXPECT_GE(later[i].playerHeadshots, first[i].playerHeadshots + 5) << later[i].playerName;
    }
    // The same play from the same start gives the same board.
    engine::World again;
    again.store().setString("PlayerName", "Me");
    again.store().setInt("SelectedFlagID", 4);
    again.store().setInt("PlayerKills", 10);
    // The result is dropped, but the call is needed: it saves the start at 10 kills from which the
    // next call measures its gain. Without it the two worlds would have different histories.
    game::OfflineRankSource::entries(again.store());
    again.store().setInt("PlayerKills", 110);
    again.store().setInt("PlayerHeadshots", 50);
    EXPECT_EQ(game::OfflineRankSource::entries(again.store()), later);
    // Totals that drop (a wiped profile) leave the bots where they were.
    store.setInt("PlayerKills", 0);
    store.setInt("PlayerHeadshots", 0);
    const auto wiped = game::OfflineRankSource::entries(store);
    for (std::size_t i = 1; i < wiped.size(); ++i) EXPECT_EQ(wiped[i].playerKills, later[i].playerKills);
}

// The address is read when forWorld() is called, so a source made earlier keeps its kind and the
// second one must be made after the address is set. Nothing is fetched here.
TEST(OfflineRankSourceTest, WithoutAnAddressTheBoardsUseTheOfflineSourceAndNeedNoNetwork) {
    engine::World world;
    auto source = RankSource::forWorld(world);
    EXPECT_FALSE(source->needsNetwork());
    platform::Services::of(world).setRankBoardUrl("https://ranks.example/board.json");
    EXPECT_TRUE(RankSource::forWorld(world)->needsNetwork());
}

// Hands back a fixed answer, after the test lets it.
class FixedFetcher : public platform::HttpFetcher {
public:
    Result answer;
    // Atomic because the test changes it while get() is looping on another thread.
    std::atomic<bool> release{true};
    Result get(const Request&) override {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return answer;
    }
};

// Up to 2000 polls 5 ms apart, so about ten seconds at most. Still returning Pending then makes a
// stuck fetch fail the test instead of hanging it. An Idle answer also ends the wait.
RankSource::State waitFor(RankSource& s, std::vector<PlayerRankInfo>& out, std::string& msg) {
    for (int i = 0; i < 2000; ++i) {
        const auto state = s.poll(out, msg);
        if (state != RankSource::State::Pending) return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return RankSource::State::Pending;
}

TEST(RemoteRankSourceTest, ChecksTheFetchedDocumentOnTheFrameThread) {
    engine::World world;
    auto http = std::make_shared<FixedFetcher>();
    // Holds get() in its loop. If request() fetched on the calling thread, the test would hang
    // there, so reaching the next poll shows that the fetch runs elsewhere.
    http->release = false;
    http->answer.ok = true;
    http->answer.body = R"({"players": [{"id": 1, "name": "Remote", "flag": 2, "kills": 4, "headshots": 1}]})";
    game::RemoteRankSource source(http, "https://ranks.example/board.json");
    std::vector<PlayerRankInfo> out;
    std::string msg;
    source.request(world, 40);
    EXPECT_EQ(source.poll(out, msg), RankSource::State::Pending) << "the menu does not wait for the fetch";
    http->release = true;
    ASSERT_EQ(waitFor(source, out, msg), RankSource::State::Ready) << msg;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], PlayerRankInfo(1, "Remote", 2, 4, 1));
    // The answer was handed over by the poll before, and a source with no open request is Idle.
    EXPECT_EQ(source.poll(out, msg), RankSource::State::Idle);

    // The body is a plain string, so it may be changed only while no fetch is running, which the
    // Idle above confirms. The transfer still succeeds, so the failure comes from the document
    // check. The row from the first answer is still in out, which makes the empty check below
    // meaningful.
    http->answer.body = R"({"players": [{"id": 1, "name": "Evil\u0007", "flag": 2, "kills": -4, "headshots": 1}]})";
    source.request(world, 40);
    EXPECT_EQ(waitFor(source, out, msg), RankSource::State::Failed);
    EXPECT_NE(msg.find("refused"), std::string::npos) << msg;
    EXPECT_TRUE(out.empty());
}

// A local server that takes the connection and never answers: the fetch must give up by its time-out.
TEST(RemoteRankSourceTest, ASilentServerTimesOutWithAMessage) {
    // The port is left at zero, so the system picks a free one and getsockname reads it back for
    // the address. Since the socket listens, the system completes the TCP connection without an
    // accept() call; the TLS handshake then gets no reply, and that silence is what the fetch has
    // to give up on.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // It has to be https, as the fetcher turns down plain http before connecting and the time-out
    // would not be reached.
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/board.json";

    engine::World world;
    game::RemoteRankSource source(std::make_shared<platform::CurlFetcher>(), url, 300);
    std::vector<PlayerRankInfo> out;
    std::string msg;
    source.request(world, 40);
    EXPECT_EQ(source.poll(out, msg), RankSource::State::Pending);
    // waitFor allows about ten seconds, so a fetch that did not give up by itself would end as
    // Pending here.
    EXPECT_EQ(waitFor(source, out, msg), RankSource::State::Failed);
    EXPECT_NE(msg.find("did not answer in time"), std::string::npos) << msg;
    ::close(fd);
}

// The scheme is checked first: the http address gets the exact scheme message rather than a
// connection error. File addresses work only for a fetcher constructed with true, which gives the
// size check a document without a server.
TEST(CurlFetcherTest, FetchesOnlyHttpsAndCutsOffLargeDocuments) {
    platform::CurlFetcher shipped;
    platform::HttpFetcher::Request req;
    req.url = "http://127.0.0.1:1/board.json";
    auto r = shipped.get(req);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "only https addresses are fetched");
    const std::string path = ::testing::TempDir() + "rank_board_fetch.json";
    {
        std::ofstream f(path);
        // 5000 spaces and two braces make the 5002 bytes expected below. The content does not
        // matter, since the fetcher passes it on unread.
        f << std::string(5000, ' ') << "{}";
    }
    req.url = "file://" + path;
    EXPECT_FALSE(shipped.get(req).ok) << "no files in the shipped game";
    platform::CurlFetcher files(true);
    r = files.get(req);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.size(), 5002u);
    // The same file against a limit of 1024 bytes, which the message gives as 1 KiB. An oversized
    // body makes the whole fetch fail; it is not cut short and passed on as good.
    req.maxBytes = 1024;
    r = files.get(req);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than 1 KiB"), std::string::npos) << r.error;
    std::remove(path.c_str());
}

}  // namespace
