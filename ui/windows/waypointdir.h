// The waypoint directory ('wdir', "wayptdir.win"): the user finds an airport, navaid or named
// waypoint by kind, name, identifier, country and state; up to 200 matches are listed by name.
// The selected match can open its detail window, carry the user's vehicle there, or go to the
// window that opened the directory, which subscribes to it and hears 'wsel', 'redy', 'warp'
// and 'bye.' (kind 'selw').
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/object/senderreceiver.h"
#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CAlert;
class CDatabase;
class CFPWaypoint;
class CPBGCheckBox;
class CPBGPopupMenu;
class CTableList;
struct SDBSearchResult;

// The country and state the directory preselects (section UI, defaultSearchCountry and
// defaultSearchState); an empty text leaves the default.
extern char defaultSearchCountry[64];
extern char defaultSearchState[64];
// The preselections in force: the stored texts, or "UNITED STATES" and "ALL STATES".
const char* directorySearchCountry();
const char* directorySearchState();

// Opens the detail window of a waypoint (`CWindowsWorld::openWaypointDetail`), which owns it
// from then on.
void openWaypointDetail(CFPWaypoint* waypoint, int flag, CFPWaypoint* previous, CFPWaypoint* next);

// The names of country and state codes for the rows of one fill: the country and state
// databases open once, each pair of codes looked up once.
struct SDirectoryLocationNamer {
    SDirectoryLocationNamer();
    ~SDirectoryLocationNamer();
    SDirectoryLocationNamer(const SDirectoryLocationNamer&) = delete;
    SDirectoryLocationNamer& operator=(const SDirectoryLocationNamer&) = delete;
    // The names, else the codes themselves.
    void names(const char* countryCode, const char* stateCode, StringSB& country, StringSB& state);

    std::unique_ptr<CDatabase> countries, states;
    std::map<std::string, std::string> countryNames, stateNames;
};

class CUIWaypointDirectory : public CZylWindow, public CSender {
public:
    static constexpr std::int32_t kResultLimit = 200;
    static constexpr std::uint32_t kSearchDelayTicks = 294912;  // 0.25 s
    static constexpr int kTeleportPasses = 4;

    CUIWaypointDirectory();
    ~CUIWaypointDirectory() override;

    // The waypoint of the selection, made on first use; with take the caller owns it.
    virtual CFPWaypoint* getSelectedWaypoint(bool take);
    virtual void setupComponents();
    virtual void updateSelectButton();
    virtual void startTeleport();
    virtual bool performTeleport();
    virtual void openDetail();
    // True when the window is to close.
    virtual bool chooseSelection();
    virtual void kindChanged();
    virtual void nameEdited() {}
    virtual void identifierEdited() {}
    virtual void resultSelectionChanged();
    virtual void countryChanged();
    virtual void stateChanged() {}

    void subscribe(CReceiver* receiver) override;
    void unsubscribe(CReceiver* receiver) override;
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    void idle() override;

    void scheduleSearch(std::uint32_t delay);
    void runSearch();
    void fillCountryList(const char* countryName);
    void fillStateList(const char* stateText);
    void setSelection(int row, bool selectInList);
    void updateFieldStates();
    void fillAirportRows();
    void fillNavaidRows();
    void fillWaypointRows();

    std::uint32_t searchStart = 0;
    std::uint32_t searchDelay = 0;
    bool searchPending = false;
    CAlert* teleportAlert = nullptr;
    int teleportCountdown = 0;
    SDBSearchResult* results = nullptr;
    int selection = 0;
    CTableList* resultList = nullptr;
    CPBGPopupMenu* kindMenu = nullptr;
    CTableList* countryList = nullptr;
    CTableList* stateList = nullptr;
    CPBGCheckBox* containsBox = nullptr;
    CFPWaypoint* builtWaypoint = nullptr;
    std::uint32_t kind;
    StringSB selectedKey;

private:
    // The key of the first record of the database whose index key begins with text, in
    // the given country when one is named; empty when there is none.
    static StringSB firstKeyFor(const char* database, const char* index, const char* text, int keyOffset, int keyLength,
                                const char* inCountry);
    bool setUp_ = false;
};
