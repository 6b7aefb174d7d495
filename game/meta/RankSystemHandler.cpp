// RankSystemHandler.cpp -- both boards share one list of entries; the saved places are written while rows are
// made, so the own panels always show what is saved rather than the board's figures.
#include "game/meta/RankSystemHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/meta/MMHandler.h"
#include "game/meta/PlayerName.h"
#include "game/meta/PlayerStatsSetterScript.h"
#include "game/meta/RankSource.h"
#include "platform/Services.h"

namespace game {

// Carries a refresh from the request to two filled boards. BtnRefreshUserRanks empties the boards
// and asks the source, update polls it once a frame, and a ready answer starts one sequence per
// board. Each sequence sorts its own list by its own total and makes the rows from the top place
// down. A row that matches the saved name and flag writes its place to the store, and the player's
// panels and medals are then drawn from there. A failed answer shows the error panel and leaves
// the store alone.
engine::Ref<RankSystemHandler> RankSystemHandler::Instance;

void RankSystemHandler::reflect(engine::TypeBuilder<RankSystemHandler>& t) {
    using R = RankSystemHandler;
    t.staticField("Instance", &R::Instance)
        .field("PlayerKillsRank", &R::PlayerKillsRank)
        .field("PlayerHeadshotRank", &R::PlayerHeadshotRank)
        .field("scrollViewKillsRank", &R::scrollViewKillsRank)
        .field("scrollViewHeadshotRank", &R::scrollViewHeadshotRank)
        .field("scrollContentKillsRank", &R::scrollContentKillsRank)
        .field("scrollContentHeadshotRank", &R::scrollContentHeadshotRank)
        .field("scrollItemPrefabKillsRank", &R::scrollItemPrefabKillsRank)
        .field("scrollItemPrefabHeadshotRank", &R::scrollItemPrefabHeadshotRank)
        .field("killsRankHolder", &R::killsRankHolder)
        .field("HeadshotRankHolder", &R::HeadshotRankHolder)
        .field("loadingKill", &R::loadingKill)
        .field("loadingHeadshot", &R::loadingHeadshot)
        .field("killsName", &R::killsName)
        .field("killsCount", &R::killsCount)
        .field("killRankID", &R::killRankID)
        .field("killsFlag", &R::killsFlag)
        .field("headshotName", &R::headshotName)
        .field("headshotCount", &R::headshotCount)
        .field("rankID", &R::rankID)
        .field("headshotFlag", &R::headshotFlag)
        .field("killPlayerDataHolder", &R::killPlayerDataHolder)
        .field("headshotPlayerDataHolder", &R::headshotPlayerDataHolder)
        .field("killRanks", &R::killRanks)
        .field("headshotRanks", &R::headshotRanks)
        .field("killFlair", &R::killFlair)
        .field("headshotFlair", &R::headshotFlair)
        .field("killLimit", &R::killLimit)
        .field("headshotLimit", &R::headshotLimit)
        .field("networkUnAvailablePanel", &R::networkUnAvailablePanel)
        .field("errorPanelText", &R::errorPanelText)
        .field("errorMessages", &R::errorMessages)
        .field("btnRefresh", &R::btnRefresh)
        .op("BtnRefreshUserRanks", &R::BtnRefreshUserRanks)
        .op("SetUserFetchedDataInScroll", &R::SetUserFetchedDataInScroll)
        .op("SetKillsRank", &R::SetKillsRank)
        .op("SetHeadshotsRank", &R::SetHeadshotsRank)
        .op("GenerateKillsRankItem", &R::GenerateKillsRankItem)
        .op("GenerateHeadshotRankItem", &R::GenerateHeadshotRankItem)
        .op("EnableBtnRefresh", &R::EnableBtnRefresh)
        .op("TriggerNetworkUnAvaiablePanel", &R::TriggerNetworkUnAvaiablePanel);
}
FPS_REGISTER(RankSystemHandler)

namespace {

void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

void removeRows(engine::World& world, const engine::Ref<engine::GameObject>& content) {
    if (!content) return;
    // Destroyed rows stay in the child list until the frame ends, so the list does not shrink
    // while this loop walks it.
    for (const auto& child : content->children()) world.destroy(child.get());
}

// Rows removed by a refresh stay children until the end of their frame.
int liveRows(const engine::GameObject& content) {
    int n = 0;
    for (const auto& child : content.children()) n += child->isDestroyed() ? 0 : 1;
    return n;
}

// Equal totals keep the order in which the entries arrived.
void sortBy(std::vector<PlayerRankInfo>& list, int PlayerRankInfo::*count) {
    // The member pointer picks the total to compare, which lets both boards share this function;
    // the largest total comes first.
    std::stable_sort(list.begin(), list.end(),
                     [count](const PlayerRankInfo& a, const PlayerRankInfo& b) { return a.*count > b.*count; });
}

}  // namespace

// Defined here and not in the header, where RankSource is only declared: destroying the unique_ptr
// needs the full type.
RankSystemHandler::RankSystemHandler() = default;
RankSystemHandler::~RankSystemHandler() = default;

// Takes ownership and destroys the source held before. A source set before awake is kept; awake
// picks one from the settings only when there is none.
void RankSystemHandler::setSource(std::unique_ptr<RankSource> source) { source_ = std::move(source); }

void RankSystemHandler::awake() {
    Instance = this;
    // Has to come before the online test, which asks the source whether it needs a network at all.
    if (!source_) source_ = RankSource::forWorld(world());
    if (online()) {
        BtnRefreshUserRanks();
        return;
    }
    if (!errorMessages.empty()) setText(errorPanelText, errorMessages[0]);
    // The message is set right away, but the panel that holds it opens two seconds later.
    invoke("TriggerNetworkUnAvaiablePanel", 2.0f);
    engine::log().info("Error. Check internet connection!");
    if (btnRefresh) btnRefresh->interactable = true;
}

bool RankSystemHandler::online() {
    // The offline board needs no network; only a board from outside asks whether the device is connected.
    if (source_ && !source_->needsNetwork()) return true;
    return platform::Services::of(world()).device().isInternetReachable();
}

void RankSystemHandler::BtnRefreshUserRanks() {
    // The two limits count rows made since the last refresh. Left as they were, they would carry
    // the old board's rows over and cut the new one short.
    killLimit = 0;
    headshotLimit = 0;
    if (btnRefresh) btnRefresh->interactable = false;
    // Gives the button back after five seconds even if no answer has come by then; a finished
    // kills board or a failure gives it back sooner.
    invoke("EnableBtnRefresh", 5.0f);
    // Medals are only ever switched on while rows are made, so the ones from the last board must
    // be cleared here.
    show(headshotFlair, false);
    show(killFlair, false);
    for (auto& m : killRanks) show(m, false);
    for (auto& m : headshotRanks) show(m, false);
    removeRows(world(), scrollContentHeadshotRank);
    removeRows(world(), scrollContentKillsRank);
    PlayerKillsRank.clear();
    PlayerHeadshotRank.clear();
    show(killsRankHolder, false);
    show(HeadshotRankHolder, false);
    show(killPlayerDataHolder, false);
    show(headshotPlayerDataHolder, false);
    show(networkUnAvailablePanel, false);
    show(loadingHeadshot, true);
    show(loadingKill, true);
    if (online()) {
        engine::log().info("Getting Data!");
        if (source_) {
            // The source gets the number of flags to range-check the entries' flags against.
            // Without a menu it is 0, and a fetched board then keeps no flags.
            const int flags = MMHandler::instance ? static_cast<int>(MMHandler::instance->flagsSprites.size()) : 0;
            source_->request(world(), flags);
            // Lets update start polling. It is set only after a request, so an offline refresh
            // does not begin a wait.
            waiting_ = true;
        }
        return;
    }
    if (!errorMessages.empty()) setText(errorPanelText, errorMessages[0]);
    invoke("TriggerNetworkUnAvaiablePanel", 2.0f);
    engine::log().info("Error. Check internet connection!");
}

// Ready, Failed and Idle each end the wait; only Pending keeps it going into the next frame.
void RankSystemHandler::update() {
    if (!waiting_ || !source_) return;
    switch (source_->poll(fetched_, fetchMessage_)) {
        case RankSource::State::Ready:
            waiting_ = false;
            PlayerKillsRank = std::move(fetched_);
            // A moved-from vector is valid but its contents are unspecified, so it is cleared
            // before the next poll fills it.
            fetched_.clear();
            SetUserFetchedDataInScroll();
            break;
        case RankSource::State::Failed:
            waiting_ = false;
            showSourceFailure(fetchMessage_);
            break;
        case RankSource::State::Idle:
            waiting_ = false;
            break;
        case RankSource::State::Pending:
            break;
    }
}

void RankSystemHandler::showSourceFailure(const std::string& message) {
    // The saved places stay as they were: nothing of a refused board reaches the rows or the store.
    setText(errorPanelText, message);
    // Called directly and not through invoke, so the reason shows at once. It also hides both
    // boards, which a refused answer has left without rows.
    TriggerNetworkUnAvaiablePanel();
    show(loadingKill, false);
    show(loadingHeadshot, false);
    // A failed fetch can be retried straight away, without waiting for the five-second timer.
    if (btnRefresh) btnRefresh->interactable = true;
}

// Shared by the delayed offline notice and by a failed fetch. The text has to be set beforehand,
// as this only switches panels.
void RankSystemHandler::TriggerNetworkUnAvaiablePanel() {
    show(networkUnAvailablePanel, true);
    show(killsRankHolder, false);
    show(HeadshotRankHolder, false);
}

void RankSystemHandler::EnableBtnRefresh() {
    if (btnRefresh) btnRefresh->interactable = true;
}

void RankSystemHandler::SetUserFetchedDataInScroll() {
    // The kills board goes first because the headshots board depends on it: it copies the kills
    // list, and its rows later count the kills rows.
    SetKillsRank();
    SetHeadshotsRank();
}

void RankSystemHandler::SetKillsRank() { startSequence(killsSequence()); }

void RankSystemHandler::SetHeadshotsRank() {
    // Before the first wait, so that both boards rank the entries as they arrived.
    PlayerHeadshotRank = PlayerKillsRank;
    startSequence(headshotsSequence());
}

engine::Sequence RankSystemHandler::killsSequence() {
    // Puts the sort off until SetHeadshotsRank has copied the list. Sorted earlier, two players
    // with equal headshots would appear in kills order on the other board and not in arrival
    // order.
    co_await engine::waitReal(0);
    show(killsRankHolder, true);
    sortBy(PlayerKillsRank, &PlayerRankInfo::playerKills);
    const std::vector<PlayerRankInfo> list = PlayerKillsRank;
    for (std::size_t i = 0; i < list.size(); ++i)
        GenerateKillsRankItem(static_cast<int>(i + 1), list[i].playerName, list[i].playerFlagID, list[i].playerKills,
                              99);
    if (scrollViewKillsRank) scrollViewKillsRank->setNormalizedPosition({0, 1});
    if (btnRefresh) btnRefresh->interactable = true;
    show(loadingKill, false);
}

engine::Sequence RankSystemHandler::headshotsSequence() {
    // The copy is already made when this sequence starts, so sorting it leaves the kills list
    // alone.
    co_await engine::waitReal(0);
    show(HeadshotRankHolder, true);
    sortBy(PlayerHeadshotRank, &PlayerRankInfo::playerHeadshots);
    const std::vector<PlayerRankInfo> list = PlayerHeadshotRank;
    for (std::size_t i = 0; i < list.size(); ++i)
        GenerateHeadshotRankItem(static_cast<int>(i + 1), list[i].playerName, list[i].playerFlagID,
                                 list[i].playerHeadshots, 99);
    if (scrollViewHeadshotRank) scrollViewHeadshotRank->setNormalizedPosition({0, 1});
    show(loadingHeadshot, false);
}

// Entries are matched by name and flag together: a row with the player's name but another flag is
// someone else's. Both values are read from the store each time, so a changed name or flag counts
// from the next row on.
bool RankSystemHandler::isOwn(const std::string& name, int flag) {
    engine::SaveStore& store = world().store();
    return name == store.getString("PlayerName") && flag == store.getInt("SelectedFlagID");
}

std::string RankSystemHandler::flagPicture(int flag) {
    MMHandler* menu = MMHandler::instance.get();
    // Covers the -1 that stands for no flag, and an index past the end of the menu's list. The
    // empty name returned makes the row or panel draw no flag.
    if (!menu || flag < 0 || flag >= static_cast<int>(menu->flagsSprites.size())) return {};
    return menu->flagsSprites[static_cast<std::size_t>(flag)];
}

// Anchors and pivot sit at the top centre of the parent, so the offset is measured from its top
// edge and grows downwards. With rows 80 high, index 0 lies at 0, index 1 at -80 and index 2 at
// -160. This relies on equal heights, since only the row's own height is used.
void RankSystemHandler::stackRow(engine::GameObject& row, int index) {
    if (auto* rect = row.getComponent<engine::UiRect>()) {
        rect->anchorMin = {0.5f, 1};
        rect->anchorMax = {0.5f, 1};
        rect->pivot = {0.5f, 1};
        rect->anchoredPosition = {0, -rect->size.y * static_cast<float>(index)};
    }
}

// Takes the height of the tallest child for each row: 5 rows with a tallest child of 80 give 400.
// The row count comes from the caller, not from the children.
void RankSystemHandler::fitContent(engine::GameObject& content, int rows) {
    auto* rect = content.getComponent<engine::UiRect>();
    if (!rect) return;
    float rowHeight = 0;
    for (const auto& child : content.children())
        if (auto* r = child->getComponent<engine::UiRect>()) rowHeight = std::max(rowHeight, r->size.y);
    rect->size.y = rowHeight * static_cast<float>(rows);
}

// Gives null when the list or the prefab is not set. Callers must allow for that; they still save
// the place and refresh the panel without a row.
engine::GameObject* RankSystemHandler::makeRow(engine::GameObject* content, engine::GameObject* prefab, int place) {
    if (!content || !prefab) return nullptr;
    engine::GameObject* row = world().instantiate(*prefab, content);
    row->setName("Rank_" + std::to_string(place));
    // Places count from 1 and stack positions from 0, so place 1 lands at the top edge.
    stackRow(*row, place - 1);
    row->setActive(true);
    return row;
}

// Runs for each entry and reads its values from the store, so a new place has to be stored before
// the call to show up.
void RankSystemHandler::refreshKillsPanel() {
    engine::SaveStore& store = world().store();
    setText(killsName, PlayerName::shown(store.getString("PlayerName")));
    setText(killsCount, std::to_string(store.getInt("PlayerKills")));
    if (killsFlag) killsFlag->picture = flagPicture(store.getInt("SelectedFlagID"));
    setText(killRankID, std::to_string(store.getInt("PlayerKillRank")));
}

// The counterpart of refreshKillsPanel; rankID is the text for the headshots place, as killRankID
// is for the kills place.
void RankSystemHandler::refreshHeadshotsPanel() {
    engine::SaveStore& store = world().store();
    setText(headshotName, PlayerName::shown(store.getString("PlayerName")));
    setText(headshotCount, std::to_string(store.getInt("PlayerHeadshots")));
    if (headshotFlag) headshotFlag->picture = flagPicture(store.getInt("SelectedFlagID"));
    setText(rankID, std::to_string(store.getInt("PlayerHeadshotRank")));
}

namespace {

void markPlace(PlayerStatsSetterScript* setter, int place) {
    if (!setter) return;
    // Clears the icons first, so a row from place 4 on shows none, whatever the prefab had
    // switched on.
    for (auto& icon : setter->icons) show(icon, false);
    if (place < 1 || place > 3) return;
    // Place 2 uses index 1. Icons and flairs are checked separately because either list may be
    // shorter.
    const auto i = static_cast<std::size_t>(place - 1);
    if (i < setter->icons.size()) show(setter->icons[i], true);
    if (i < setter->flairs.size()) show(setter->flairs[i], true);
}

void showMedal(const engine::Ref<engine::GameObject>& flair, const std::vector<engine::Ref<engine::GameObject>>& marks,
               int rank) {
    // A saved place of 0 or one beyond 3 earns no medal. Nothing is switched off here; that is
    // left to the next refresh.
    if (rank < 1 || rank > 3) return;
    show(flair, true);
    if (static_cast<std::size_t>(rank - 1) < marks.size()) show(marks[static_cast<std::size_t>(rank - 1)], true);
}

}  // namespace

void RankSystemHandler::GenerateKillsRankItem(int itemNumber, const std::string& playerName, int playerFlagID,
                                              int playerKills, int limit) {
    engine::SaveStore& store = world().store();
    // The counter holds the rows made so far, so with a limit of 99 the values 0 to 99 pass and
    // 100 rows are drawn. From entry 101 on no row is made, but the player's own place is still
    // saved and shown.
    if (limit < killLimit) {
        if (isOwn(playerName, playerFlagID)) store.setInt("PlayerKillRank", itemNumber);
        refreshKillsPanel();
        return;
    }
    ++killLimit;
    engine::GameObject* row = makeRow(scrollContentKillsRank.get(), scrollItemPrefabKillsRank.get(), itemNumber);
    // Null when there is no row or the prefab lacks the script; filling and marking are then
    // skipped.
    auto* setter = row ? row->getComponent<PlayerStatsSetterScript>() : nullptr;
    if (setter) setter->SetPlayerData(itemNumber, playerName, flagPicture(playerFlagID), playerKills);
    // Must come before the panel and the medal below, since both read the place back from the
    // store.
    if (isOwn(playerName, playerFlagID)) store.setInt("PlayerKillRank", itemNumber);
    markPlace(setter, itemNumber);
    refreshKillsPanel();
    showMedal(killFlair, killRanks, store.getInt("PlayerKillRank"));
}

void RankSystemHandler::GenerateHeadshotRankItem(int itemNumber, const std::string& playerName, int playerFlagID,
                                                 int playerHeadshots, int limit) {
    engine::SaveStore& store = world().store();
    if (limit < headshotLimit) {
        refreshHeadshotsPanel();
        return;
    }
    ++headshotLimit;
    engine::GameObject* row =
        makeRow(scrollContentHeadshotRank.get(), scrollItemPrefabHeadshotRank.get(), itemNumber);
    auto* setter = row ? row->getComponent<PlayerStatsSetterScript>() : nullptr;
    if (setter) setter->SetPlayerData(itemNumber, playerName, flagPicture(playerFlagID), playerHeadshots);
    // Stored before the panel refresh and the medal for the same reason as on the kills board.
    if (isOwn(playerName, playerFlagID)) store.setInt("PlayerHeadshotRank", itemNumber);
    markPlace(setter, itemNumber);
    refreshHeadshotsPanel();
    showMedal(headshotFlair, headshotRanks, store.getInt("PlayerHeadshotRank"));
    // At least three kills rows are needed before the player's panels appear; with two, the
    // message for too few entries is shown. Rows already destroyed are left out, or those of the
    // last board could make a short one look long enough.
    if (scrollContentKillsRank && liveRows(*scrollContentKillsRank) > 2) {
        show(killPlayerDataHolder, true);
        show(headshotPlayerDataHolder, true);
    } else {
        if (errorMessages.size() > 1) setText(errorPanelText, errorMessages[1]);
        show(networkUnAvailablePanel, true);
    }
}

}  // namespace game
