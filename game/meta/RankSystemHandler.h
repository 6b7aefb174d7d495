// RankSystemHandler.h -- the menu's rank screen: a kills board and a headshots board built from one list of
// entries, with the player's own saved totals and places under each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/meta/PlayerRankInfo.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class RankSource;

class RankSystemHandler : public engine::Component {
    FPS_COMPONENT(RankSystemHandler, engine::Component)
public:
    static engine::Ref<RankSystemHandler> Instance;

    std::vector<PlayerRankInfo> PlayerKillsRank;
    std::vector<PlayerRankInfo> PlayerHeadshotRank;
    engine::Ref<engine::ScrollRect> scrollViewKillsRank;
    engine::Ref<engine::ScrollRect> scrollViewHeadshotRank;
    engine::Ref<engine::GameObject> scrollContentKillsRank;
    engine::Ref<engine::GameObject> scrollContentHeadshotRank;
    engine::Ref<engine::GameObject> scrollItemPrefabKillsRank;
    engine::Ref<engine::GameObject> scrollItemPrefabHeadshotRank;
    engine::Ref<engine::GameObject> killsRankHolder;
    engine::Ref<engine::GameObject> HeadshotRankHolder;
    engine::Ref<engine::GameObject> loadingKill;
    engine::Ref<engine::GameObject> loadingHeadshot;
    engine::Ref<engine::Text> killsName;
    engine::Ref<engine::Text> killsCount;
    engine::Ref<engine::Text> killRankID;
    engine::Ref<engine::Image> killsFlag;
    engine::Ref<engine::Text> headshotName;
    engine::Ref<engine::Text> headshotCount;
    engine::Ref<engine::Text> rankID;
    engine::Ref<engine::Image> headshotFlag;
    engine::Ref<engine::GameObject> killPlayerDataHolder;
    engine::Ref<engine::GameObject> headshotPlayerDataHolder;
    std::vector<engine::Ref<engine::GameObject>> killRanks;
    std::vector<engine::Ref<engine::GameObject>> headshotRanks;
    engine::Ref<engine::GameObject> killFlair;
    engine::Ref<engine::GameObject> headshotFlair;
    int killLimit = 0;
    int headshotLimit = 0;
    engine::Ref<engine::GameObject> networkUnAvailablePanel;
    engine::Ref<engine::Text> errorPanelText;
    // [0] the offline message, [1] the message for too few entries.
    std::vector<std::string> errorMessages;
    engine::Ref<engine::Button> btnRefresh;

    RankSystemHandler();
    ~RankSystemHandler() override;

    void awake() override;
    void update() override;

    void BtnRefreshUserRanks();
    void SetUserFetchedDataInScroll();
    void SetKillsRank();
    void SetHeadshotsRank();
    void GenerateKillsRankItem(int itemNumber, const std::string& playerName, int playerFlagID, int playerKills,
                               int limit);
    void GenerateHeadshotRankItem(int itemNumber, const std::string& playerName, int playerFlagID,
                                  int playerHeadshots, int limit);
    void EnableBtnRefresh();
    void TriggerNetworkUnAvaiablePanel();

    // Tests and tools hand in a source of their own; by default the world's settings choose one on waking.
    void setSource(std::unique_ptr<RankSource> source);
    RankSource* source() const { return source_.get(); }

    // Rows have no layout of their own: row `index` sits below the ones before it, by the row's own height.
    static void stackRow(engine::GameObject& row, int index);
    static void fitContent(engine::GameObject& content, int rows);

private:
    bool online();
    bool isOwn(const std::string& name, int flag);
    std::string flagPicture(int flag);
    void refreshKillsPanel();
    void refreshHeadshotsPanel();
    void showSourceFailure(const std::string& message);
    engine::GameObject* makeRow(engine::GameObject* content, engine::GameObject* prefab, int place);
    engine::Sequence killsSequence();
    engine::Sequence headshotsSequence();

    std::unique_ptr<RankSource> source_;
    bool waiting_ = false;
    std::vector<PlayerRankInfo> fetched_;
    std::string fetchMessage_;
};

}  // namespace game
