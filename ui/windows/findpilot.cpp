/*
 * Searches the network for pilots by nickname and lists them with tail number, vehicle and place.
 * The search window passes its text to a new results window and deletes itself; that window sends
 * one query under its own id, and the rows come back through resultsHook. Each table row has a
 * record at the same index in results, and the chat and go-to actions depend on that match. Both
 * windows hook network events with a pointer to themselves, so their destructors must remove the
 * hook.
 */
#include "ui/windows/findpilot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/navdb/database.h"
#include "core/net/netlines.h"
#include "core/net/network.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicleinfo.h"
#include "core/terrain/tiling.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/mpdialogs.h"
#include "ui/windows/placement.h"
#include "ui/windows/windowsworld.h"

namespace {

// Shared by all results windows and raised for each one, so rows answering an earlier window's
// query can be told apart.
int pilotQueryCounter = 0;

// These are byte positions inside a raw airport record and must agree with the layout of the
// airport database.
constexpr int kAirportNameOffset = 23;
constexpr int kAirportNameLength = 40;
constexpr int kAirportLatitudeOffset = 93;
constexpr int kAirportLongitudeOffset = 101;
constexpr double kGoToDistanceFeet = 500.0;

int finderHook(int event, void* userData, void*) {
    // When the server ends, the search window closes itself; the pointer must not be used after
    // this.
    if (event == kNetEventServerEnded) delete static_cast<CUIFindPilot*>(userData);
    return 0;
}

int resultsHook(int event, void* userData, void* eventData) {
    auto* window = static_cast<CUIFindPilotResults*>(userData);
    if (event == kNetEventServerEnded)
        window->connectionEnded();
    else if (event == kNetEventQueryResult && eventData)
        window->onQueryResult(*static_cast<SNetQueryResult*>(eventData));
    return 0;
}

// "<<1>>" (and "<<2>>") of a translated template filled in.
std::string fillTemplate(const char* pattern, const std::string& first, const std::string& second = std::string()) {
    std::string out(pattern);
    // Replaces the first occurrence of each mark and leaves a pattern without the mark as it is.
    // The 5 is the length of a mark: "nick=<<1>>*" with "Kes" gives "nick=Kes*".
    for (const auto& [mark, value] : {std::pair<const char*, const std::string&>{"<<1>>", first}, {"<<2>>", second}})
        if (const std::size_t at = out.find(mark); at != std::string::npos) out.replace(at, 5, value);
    return out;
}

// The make and model of the installed aircraft whose description file it is; else the name.
std::string aircraftText(const char* file) {
    // Without a situation or a matching aircraft the file name itself is returned, so the cell is
    // not left blank.
    if (situation && situation->vehicleInfos) {
        CVehicleInfoIter walker(situation->vehicleInfos);
        while (CVehicleInfo* info = walker.getItem(true))
            if (info->sameFileAs(file)) return info->make().text();
    }
    return file;
}

}  // namespace

// Names the nearest airport among those filed under the position's globe tile, and falls back to
// latitude and longitude when the tile has none or the database does not open.
std::string pilotLocationText(const SPosition& position) {
    char key[16];
    // Both numbers are padded to three digits to give a key of fixed form: tiles 12 and 7 become
    // "012007".
    std::snprintf(key, sizeof key, "%03d%03d", globeTileX(position), globeTileZ(position));
    std::string name;
    CDatabase database("airport", "aprtglob", 0, makeTag("aprt"), nullptr, 0);
    if (database.isOpen()) {
        const SDBSearchResult found = database.search(key, static_cast<int>(std::strlen(key)), 0);
        SAirportRecordArray records;
        records.load(database, found);
        double best = 0.0;
        for (std::int32_t i = 0; i < records.count(); ++i) {
            const unsigned char* r = records.at(i);
            const SPosition at = makePosition(recordDouble(r, kAirportLatitudeOffset), recordDouble(r, kAirportLongitudeOffset), 0);
            const double d = greatCircleDistance(at, position);
            // An empty name doubles as the sign that no candidate has been taken yet, so the
            // starting distance of 0 is never compared.
            if (name.empty() || d < best) {
                char text[kAirportNameLength + 1];
                recordText(r, kAirportNameOffset, kAirportNameLength, text);
                name = text;
                best = d;
                if (name.empty()) name.push_back(' ');  // a nameless record still wins its place
            }
        }
        records.free();
    }
    database.close();
    // The single space marks a nearest airport without a name; it gives an empty text, not the
    // coordinates.
    if (!name.empty()) return name == " " ? std::string() : name;
    StringSB latitude, longitude;
    formatLatitude(position, latitude, true);
    formatLongitude(position, longitude, true);
    return fillTemplate("<<1>>; <<2>>", latitude.text(), longitude.text());
}

// ---- the search ----

CUIFindPilot::CUIFindPilot() : CZylWindow("findpilot.win") {
    CNetwork::addEventHook(kNetEventServerEnded, &finderHook, this);
    takeFocusById(makeTag("text"));
}

CUIFindPilot::~CUIFindPilot() { CNetwork::removeEventHook(&finderHook, this); }

int CUIFindPilot::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && isOwnControl(this, source, "find")) {
        // The text is copied out first because the window that holds it is deleted below. After
        // the delete no member may be touched; only the constant is returned.
        char text[256] = "";
        getChildText(makeTag("text"), text, sizeof text);
        new CUIFindPilotResults(text);
        delete this;
    }
    return 1;
}

// ---- the results ----

CUIFindPilotResults::CUIFindPilotResults(const char* searchText) : CZylWindow("findresults.win") {
    queryId = ++pilotQueryCounter;
    list = dynamic_cast<CTableList*>(findById(makeTag("list")));
    // Without a list the query is still sent, but onQueryResult drops its rows.
    if (list)
        for (const int w : {-50, -100, 50, 75}) list->addColumn(w, "", 1, 1);
    updateButtons();
    // The tags and the condition collect in CNetwork rather than in this window, so the query is
    // reset before they are added.
    CNetwork::resetQuery();
    for (const char* tag : {"nick", "tail", "vehf", "vtyp", "posi"}) CNetwork::addQueryTag(makeTag(tag));
    // A null search text counts as empty and leaves "nick=*".
    CNetwork::addQueryCondition(fillTemplate(translateText("nick=<<1>>*"), searchText ? searchText : "").c_str());
    // Hooked before the query is sent, so that no answer can arrive unheard.
    CNetwork::addEventHook(kNetEventServerEnded | kNetEventQueryResult, &resultsHook, this);
    CNetwork::sendQuery(static_cast<std::uint32_t>(queryId), 0, kMaxRows);
}

// The hook holds a raw pointer to this window and must not outlive it.
CUIFindPilotResults::~CUIFindPilotResults() { CNetwork::removeEventHook(&resultsHook, this); }

void CUIFindPilotResults::connectionEnded() {
    enableChild(makeTag("chat"), false);
    // Remembered as well as disabling the button, because updateButtons runs again on the next
    // selection. Going to a pilot stays possible, as it uses the stored position.
    canChat = false;
}

// Takes one row per call; row -1 closes the answer, hides the progress indicator and shows how
// many of the total are listed.
void CUIFindPilotResults::onQueryResult(const SNetQueryResult& r) {
    // Rows for another window's query carry a different id and are skipped.
    if (r.queryId != static_cast<std::uint32_t>(queryId) || !list) return;
    if (r.row == -1) {
        if (auto* indicator = dynamic_cast<CProgressIndicator*>(findById(makeTag("indy")))) {
            indicator->setIndeterminate(false);
            indicator->setVisible(false);
        }
        setChildText(makeTag("info"), fillTemplate(translateText("Showing <<1>> of <<2>>"), std::to_string(list->rowCount()),
                                                   std::to_string(r.total))
                                          .c_str());
        return;
    }
    auto record = std::make_unique<SResultInfo>();
    record->address = r.node;
    // From here to the push_back there must be no early return, or the table rows and results
    // would fall out of step.
    const int row = list->addRow(-1);
    char text[1024];
    // The values are told apart by tag, so their order does not matter and an absent one leaves
    // its cell alone.
    for (int i = 0; i < r.valueCount; ++i) {
        const SNetValue& v = r.values[i];
        switch (static_cast<std::uint32_t>(v.tag)) {
            case makeTag("nick"):
                if (v.asText(text, sizeof text)) list->setCellText(row, 0, text);
                break;
            case makeTag("tail"):
                if (v.asText(text, sizeof text)) list->setCellText(row, 2, text);
                break;
            case makeTag("vehf"):
                if (v.asText(text, sizeof text)) list->setCellText(row, 3, aircraftText(text).c_str());
                break;
            case makeTag("vtyp"): {
                int bits = 0;
                v.asInt(&bits);
                const StringSB kind = vehicleClassText(static_cast<std::uint32_t>(bits));
                list->setCellText(row, 3, kind.isEmpty() ? translateText("Unknown") : kind.text());
                break;
            }
            case makeTag("posi"):
                // The flag is set only when the value really converts to a position; the go-to
                // button depends on it.
                if (v.asPosition(&record->position)) record->hasPosition = true;
                break;
            default: break;
        }
    }
    // Written after the loop, since the position may come anywhere among the values.
    list->setCellText(row, 1,
                      record->hasPosition ? pilotLocationText(record->position).c_str()
                                          : translateText("No position information"));
    results.push_back(std::move(record));
}

// Returns null without a list, without a selection or for a row beyond the records. The record
// stays owned by results; later rows may move the vector's pointers, but not the record itself.
CUIFindPilotResults::SResultInfo* CUIFindPilotResults::selectedRecord() const {
    const int row = list ? list->selectedRow(0) : -1;
    return row >= 0 && row < static_cast<int>(results.size()) ? results[static_cast<std::size_t>(row)].get() : nullptr;
}

void CUIFindPilotResults::updateButtons() {
    const SResultInfo* record = selectedRecord();
    // False when nothing is selected, which also keeps the hasPosition test below from reading a
    // null record.
    const bool notSelf = record && record->address != CNetwork::getNodeAddress();
    enableChild(makeTag("chat"), notSelf && canChat);
    enableChild(makeTag("goto"), notSelf && record->hasPosition);
    showChild(makeTag("tune"), false);
    enableChild(makeTag("tune"), false);
}

void CUIFindPilotResults::startChat() {
    const SResultInfo* record = selectedRecord();
    // Repeats the button's conditions because an action on the list itself also leads here,
    // whatever state the button is in.
    if (!canChat || !record) return;
    const char* nick = list->getCellText(list->selectedRow(0), 0);
    if (record->address == CNetwork::getNodeAddress()) return;
    windowsWorld().openPrivateChat(record->address, nick ? nick : "");
}

void CUIFindPilotResults::goToPilot() {
    const SResultInfo* record = selectedRecord();
    if (!record) return;
    if (!record->hasPosition) {
        new CAlert(translateText("The position information for that pilot is not valid."), 0, false);
        return;
    }
    auto* user = situation ? dynamic_cast<CModelObject*>(situation->getUserVehicle()) : nullptr;
    if (!user) return;
    double pitch = 0, heading = 0, bank = 0;
    // Only the heading is used; pitch and bank are fetched because the call returns all three.
    user->getAngularPositionParts(pitch, heading, bank);
    SPosition target;
    // The user is placed 500 feet from the pilot and not on top of him, on a course in radians
    // taken from the user's own heading: heading 0 gives a course of pi.
    target.setFromCourseDistance(record->position, kGoToDistanceFeet, M_PI - heading);
    teleportObject(target, true, user);
}

int CUIFindPilotResults::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The base class sees each notice first; its result is not used, and 1 is returned in every
    // case.
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && (isOwnControl(this, source, "chat") || (list && source == list)))
        startChat();
    else if (event == kNoticeAction && isOwnControl(this, source, "goto"))
        goToPilot();
    else if (event == kNoticeSelect && list && source == list)
        updateButtons();
    return 1;
}
