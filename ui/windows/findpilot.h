// The pilot finder: a search by nickname sent to the server as one query, its rows shown as
// they arrive, with private chat and a jump near the selected pilot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/position.h"
#include "core/net/netcodec.h"
#include "ui/toolkit/dialogs.h"

struct SNetQueryResult;
class CTableList;

// "findpilot.win" ('fndp'): the search text; closes when the server connection ends.
class CUIFindPilot : public CZylWindow {
public:
    CUIFindPilot();
    ~CUIFindPilot() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

// "findresults.win": the rows of one query.
class CUIFindPilotResults : public CZylWindow {
public:
    struct SResultInfo {
        SNetAddress address;
        bool hasPosition = false;
        SPosition position{};
    };
    using SResultInfoList = std::vector<std::unique_ptr<SResultInfo>>;

    static constexpr int kMaxRows = 25;

    explicit CUIFindPilotResults(const char* searchText);
    ~CUIFindPilotResults() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void onQueryResult(const SNetQueryResult& result);
    void connectionEnded();
    void updateButtons();
    void startChat();
    void goToPilot();

    bool canChat = true;
    std::int32_t queryId = 0;
    SResultInfoList results;
    CTableList* list = nullptr;

private:
    SResultInfo* selectedRecord() const;
};

// Column 1 of a found pilot: the nearest airport of its globe tile, else its short latitude
// and longitude.
std::string pilotLocationText(const SPosition& position);
