/*
 * Finds airports, navaids and named waypoints in the navigation databases and acts on the one the
 * user picks. Events only record a choice or schedule work; idle() does the one-time setup, runs a
 * search once its delay has passed and counts down to a teleport. A search turns the chosen
 * country and state into keys, keeps the matching record offsets in results and fills one list row
 * per offset, in the same order. That order is what lets setSelection get from a row back to its
 * record, and getSelectedWaypoint builds the waypoint from the key found there.
 */
#include "ui/windows/waypointdir.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/navdb/database.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/dirsearch.h"
#include "ui/windows/placement.h"
#include "wincore/clock.h"
#include "ui/windows/windowsworld.h"

// Shared by all directory windows: runSearch stores the chosen names here, and the next window to
// be set up preselects them.
char defaultSearchCountry[64] = "";
char defaultSearchState[64] = "";

namespace {

// A record's text field, cut at its first NUL or its length.
// Selects the row alone and brings it into view.
void selectAndShowRow(CTableList& list, int row) {
    list.selectRow(row, false, false);
    list.updateScrollBars();
    list.setVerticalScroll(row);
}

std::string fieldText(const unsigned char* record, int offset, int length) {
    // The buffer is zeroed and at most 71 bytes are asked for, so a field that fills its whole
    // length still ends in a NUL.
    char text[72] = {};
    recordText(record, offset, length < 71 ? length : 71, text);
    return text;
}

// A whole-key search: the key padded with NULs to any index's key length.
SDBSearchResult searchWholeKey(CDatabase& db, const std::string& key) {
    // Keys longer than 63 characters are cut here. The zero length passed to search marks a
    // whole-key lookup, where firstKeyFor passes the text's length to match a beginning.
    char padded[64] = {};
    std::snprintf(padded, sizeof padded, "%s", key.c_str());
    return db.search(padded, 0, 0);
}

// Three stored values share one label, and an unknown value gives an empty text rather than a null
// pointer, so the result can go straight to translateText.
const char* ownershipText(std::int32_t ownership) {
    switch (ownership) {
        case 1:
            return "Public";
        case 2:
            return "Private";
        case 3:
        case 4:
        case 5:
            return "Military";
        default:
            return "";
    }
}

}  // namespace

const char* directorySearchCountry() { return defaultSearchCountry[0] ? defaultSearchCountry : "UNITED STATES"; }

const char* directorySearchState() { return defaultSearchState[0] ? defaultSearchState : "ALL STATES"; }

void openWaypointDetail(CFPWaypoint* waypoint, int flag, CFPWaypoint* previous, CFPWaypoint* next) {
    windowsWorld().openWaypointDetail(waypoint, flag, previous, next);
}

// No child pointers are set yet: setupComponents fetches them on the first idle pass. Until then
// the members are null, and the calls here reach children by id only. With nothing selected, the
// detail and teleport buttons start disabled.
CUIWaypointDirectory::CUIWaypointDirectory() : CZylWindow("wayptdir.win"), kind(makeTag("sarw")) {
    takeFocusById(makeTag("name"));
    enableChild(makeTag("detl"), false);
    enableChild(makeTag("warp"), false);
    updateSelectButton();
    updateFieldStates();
}

CUIWaypointDirectory::~CUIWaypointDirectory() {
    // Sent first, while the results and the waypoint still exist, because receivers are handed
    // this window and may still call it.
    CSender::broadcast(makeTag("bye."), makeTag("selw"), this);
    delete builtWaypoint;
    builtWaypoint = nullptr;
    // Only what the window still owns is freed: a waypoint handed out by getSelectedWaypoint(true)
    // has already left builtWaypoint.
    delete results;
    results = nullptr;
    if (resultList) resultList->removeAllRows();
    delete teleportAlert;
    teleportAlert = nullptr;
}

void CUIWaypointDirectory::subscribe(CReceiver* receiver) {
    CSender::subscribe(receiver);
    // The button's caption depends on whether anyone is subscribed, so it is refreshed after the
    // receiver list has changed, here and in unsubscribe.
    updateSelectButton();
}

void CUIWaypointDirectory::unsubscribe(CReceiver* receiver) {
    CSender::unsubscribe(receiver);
    updateSelectButton();
}

// Routes child events by the sender's id. The base class goes first because some branches below
// delete the window; after such a branch only the return is reached, and no member may be touched
// on the way.
int CUIWaypointDirectory::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(component, event, data);
    if (!component || component == this) return 1;
    // The kind menu's choices come from its menu, which lives on the desktop.
    const bool fromKindMenu = kindMenu && component == kindMenu->getMenu();
    // Apart from the kind menu, senders outside this window are ignored, even if their ids match
    // one used below.
    if (!fromKindMenu && !isOrContains(component)) return 1;
    // The menu is a separate component from the control that opens it, so its choices are given
    // the control's id and handled under "type".
    const std::uint32_t source = fromKindMenu ? makeTag("type") : component->id;
    if (event == kNoticeAction) {
        if (source == makeTag("detl")) {
            openDetail();
        } else if (source == makeTag("list") || source == makeTag("wsel")) {
            // chooseSelection refuses while a subscriber waits and no row is selected; the window
            // then stays open.
            if (chooseSelection()) delete this;
        } else if (source == makeTag("srch")) {
            scheduleSearch(kSearchDelayTicks);
        } else if (source == makeTag("warp")) {
            startTeleport();
        }
    } else if (event == kNoticeSelect) {
        if (source == makeTag("clst"))
            countryChanged();
        else if (source == makeTag("list"))
            resultSelectionChanged();
        else if (source == makeTag("slst"))
            stateChanged();
        else if (source == makeTag("type")) {
            // The menu's own listener may hear the choice after this one.
            if (kindMenu) kindMenu->selectedId = static_cast<std::int32_t>(data);
            // kindChanged reads the kind back from the menu control, so the new id has to be
            // stored there first.
            kindChanged();
        }
    } else if (event == makeTag("delt")) {
        if (source == makeTag("name"))
            nameEdited();
        else if (source == makeTag("wpid"))
            identifierEdited();
    }
    return 1;
}

// Timer for everything that must not happen inside an event. A teleport can delete the window, so
// that step comes last.
void CUIWaypointDirectory::idle() {
    CZylWindow::idle();
    // The flag is set before the call, so setup cannot be entered twice.
    if (!setUp_) {
        setUp_ = true;
        setupComponents();
    }
    // Unsigned 32-bit subtraction stays right when the tick counter wraps: a start of 0xFFFFFF00
    // and a current value of 0x100 give 0x200, or 512 ticks elapsed.
    if (searchPending && static_cast<std::uint32_t>(readTicks() - searchStart) > searchDelay) {
        searchPending = false;
        searchStart = 0;
        runSearch();
    }
    // The countdown starts at 4, so three passes leave 3, 2 and 1 and the fourth performs the
    // move. It is decremented only while an alert exists.
    if (teleportAlert && --teleportCountdown <= 0) {
        if (performTeleport()) {
            // The destructor frees the alert, so the cleanup below must not run after this.
            delete this;
            return;
        }
        // The move was not possible: the alert goes and the hidden window comes back with its
        // selection unchanged.
        delete teleportAlert;
        teleportAlert = nullptr;
        show(true);
    }
}

void CUIWaypointDirectory::setupComponents() {
    // A child that is missing or of another type leaves its pointer null, which is why every later
    // use tests for null.
    resultList = dynamic_cast<CTableList*>(findById(makeTag("list")));
    kindMenu = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("type")));
    countryList = dynamic_cast<CTableList*>(findById(makeTag("clst")));
    stateList = dynamic_cast<CTableList*>(findById(makeTag("slst")));
    containsBox = dynamic_cast<CPBGCheckBox*>(findById(makeTag("cont")));
    // Six columns, matching the six cells fillDirectoryRows writes for each record.
    if (resultList)
        for (int width : {-156, 80, 80, 50, 95, 88}) resultList->addColumn(width, nullptr, 1, 1);
    if (kindMenu && kindMenu->getMenu()) {
        // The item ids are the kind tags themselves, so kindChanged can cast the menu's value
        // directly to kind.
        for (const char* k : {"sarw", "snav", "wywy"})
            kindMenu->getMenu()->addItem(translateText(kindMenuText(makeTag(k))), static_cast<std::int32_t>(makeTag(k)),
                                         255);
        kindMenu->setValue(static_cast<int>(kind));
    }
    if (countryList) countryList->addColumn(-1, nullptr);
    if (stateList) stateList->addColumn(-1, nullptr);
    // Comes after the columns exist, and fills the state list as well.
    fillCountryList(directorySearchCountry());
}

void CUIWaypointDirectory::fillCountryList(const char* countryName) {
    // The states shown belong to the previous country, so they go even when there is no country
    // list to refill.
    if (stateList) {
        stateList->removeAllRows();
        stateList->clearSelection();
    }
    if (!countryList) return;
    countryList->removeAllRows();
    countryList->clearSelection();
    StringList names;
    {
        // The inner scope closes the database before the list is built. A country record holds its
        // code in bytes 0 to 2 and its name in the 60 bytes from offset 3.
        CDatabase db("country", "ctryname", 0, 0, nullptr, 0);
        const SDBSearchResult all = db.listAll();
        SCountryRecordArray records(db, all);
        for (std::int32_t i = 0; i < records.count(); ++i)
            names.append(new StringSB(fieldText(records.at(i), 3, 60).c_str()));
    }
    names.sort();
    // One extra row is added for the "all" entry. The names count from 1, so name i lands on row
    // first + i, and with three names four rows are added.
    const int first = countryList->addRows(static_cast<int>(names.count()) + 1, -1);
    countryList->setCellText(first, 0, translateText("ALL COUNTRIES"));
    for (std::uint32_t i = 1; i <= names.count(); ++i)
        countryList->setCellText(first + static_cast<int>(i), 0, names.at(i)->text());
    if (countryName) {
        // When no row matches, nothing is selected and the state list is filled as for no country.
        for (int row = 0; row < countryList->rowCount(); ++row)
            if (StringSB(countryList->getCellText(row, 0)).compareText(countryName, false) == 0) {
                selectAndShowRow(*countryList, row);
                break;
            }
        // Must follow the selection above, because fillStateList takes the country from the
        // selected row.
        fillStateList(directorySearchState());
    } else {
        selectAndShowRow(*countryList, 0);
        fillStateList(nullptr);
    }
}

StringSB CUIWaypointDirectory::firstKeyFor(const char* database, const char* index, const char* text, int keyOffset,
                                           int keyLength, const char* inCountry) {
    CDatabase db(database, index, 0, 0, nullptr, 0);
    const auto length = static_cast<int>(std::strlen(text));
    // The size test keeps the key inside the record read below. It also turns away a zero record
    // size before the buffer is allocated.
    if (length == 0 || db.recordSize() < keyOffset + keyLength) return StringSB();
    const SDBSearchResult found = db.search(text, length, 0);
    std::vector<unsigned char> record(static_cast<std::size_t>(db.recordSize()));
    // Zero, from a null or empty country, switches the country filter off.
    const std::size_t countryLength = inCountry ? std::strlen(inCountry) : 0;
    for (std::int32_t i = 0; i < found.count; ++i) {
        if (!db.getRecord(found.offsetAt(i), record.data(), db.recordSize())) continue;
        const std::string key = fieldText(record.data(), keyOffset, keyLength);
        // A state's key begins with its country's code: a name shared by states of several
        // countries gives the chosen country's.
        if (countryLength && key.compare(0, countryLength, inCountry) != 0) continue;
        return StringSB(key.c_str());
    }
    return StringSB();
}

void CUIWaypointDirectory::fillStateList(const char* stateText) {
    if (!stateList) return;
    stateList->removeAllRows();
    stateList->clearSelection();
    // Row 0 is "ALL COUNTRIES" and -1 means no selection; neither names a country, so both go to
    // the disabled list at the end.
    const int r = countryList ? countryList->selectedRow(0) : -1;
    if (r > 0) {
        const StringSB code = firstKeyFor("country", "ctryname", countryList->getCellText(r, 0), 0, 3, nullptr);
        if (code.length() == 0) return;
        StringList names;
        {
            // This index is searched by country code and returns all of that country's states. The
            // state's name starts at offset 11, after its 11-byte key.
            CDatabase db("state", "statctry", 0, 0, nullptr, 0);
            const SDBSearchResult found = searchWholeKey(db, code.text());
            SStateRecordArray records(db, found);
            for (std::int32_t i = 0; i < records.count(); ++i)
                names.append(new StringSB(fieldText(records.at(i), 11, 60).c_str()));
        }
        names.sort();
        const int first = stateList->addRows(static_cast<int>(names.count()) + 1, -1);
        stateList->setCellText(first, 0, translateText(names.count() == 0 ? "NO STATES" : "ALL STATES"));
        for (std::uint32_t i = 1; i <= names.count(); ++i)
            stateList->setCellText(first + static_cast<int>(i), 0, names.at(i)->text());
        stateList->setEnabled(true);
        int chosen = 0;
        if (stateText)
            for (int row = 0; row < stateList->rowCount(); ++row)
                if (StringSB(stateList->getCellText(row, 0)).compareText(stateText, false) == 0) {
                    chosen = row;
                    break;
                }
        // A chosen of 0 can mean a match on row 0 or no match at all, so row 0 is compared again.
        // A stored "ALL STATES" equal to row 0 is selected; a name found nowhere leaves the list
        // without a selection. A null stateText skips this and selects row 0.
        if (stateText && chosen == 0 && StringSB(stateList->getCellText(0, 0)).compareText(stateText, false) != 0)
            return;  // the stored state is not one of this country's
        selectAndShowRow(*stateList, chosen);
        return;
    }
    stateList->setEnabled(false);
    const int row = stateList->addRow(-1);
    stateList->setCellText(row, 0, translateText("NO STATES"));
    selectAndShowRow(*stateList, row);
}

// Only sets the status text and the clock; the search runs from a later idle(). Another call
// before then restarts the delay instead of queueing a second search.
void CUIWaypointDirectory::scheduleSearch(std::uint32_t delay) {
    setChildText(makeTag("xOFn"), translateText("Please wait... searching for matching entries."));
    searchPending = true;
    searchDelay = delay;
    searchStart = readTicks();
}

void CUIWaypointDirectory::runSearch() {
    // The old results are dropped before the new query, so a query that returns nothing leaves
    // results null rather than pointing at rows no longer listed.
    delete builtWaypoint;
    builtWaypoint = nullptr;
    delete results;
    results = nullptr;
    if (resultList) resultList->removeAllRows();
    char name[256], identifier[256];
    getChildText(makeTag("name"), name, sizeof name);
    getChildText(makeTag("wpid"), identifier, sizeof identifier);
    setChildText(makeTag("xOFn"), "");

    StringSB countryKey, stateKey;
    // A key stays empty, and so sets no limit, unless a row below the first is selected.
    if (const int r = countryList ? countryList->selectedRow(0) : -1; r > 0) {
        const char* text = countryList->getCellText(r, 0);
        countryKey = firstKeyFor("country", "ctryname", text, 0, 3, nullptr);
        // Only a specific country is remembered; choosing the first row leaves the stored text as
        // it was. The state below is treated alike.
        std::snprintf(defaultSearchCountry, sizeof defaultSearchCountry, "%s", text);
    }
    if (const int r = stateList ? stateList->selectedRow(0) : -1; r > 0) {
        const char* text = stateList->getCellText(r, 0);
        stateKey = firstKeyFor("state", "statname", text, 0, 11, countryKey.length() ? countryKey.text() : nullptr);
        std::snprintf(defaultSearchState, sizeof defaultSearchState, "%s", text);
    }
    // With no criterion at all the query is skipped, since it would match the whole database.
    if (!name[0] && !identifier[0] && countryKey.length() == 0 && stateKey.length() == 0) {
        setSelection(0, true);  // the rows it belonged to are gone
        return;
    }

    std::unique_ptr<SDBSearchResult> found =
        queryRecords(kind, name, identifier, countryKey, stateKey, containsBox && containsBox->getValue() != 0);
    if (found) {
        // Only the first 200 offsets are kept, but the status uses the full count: 350 matches
        // read as "Displaying 200 of 350".
        results = new SDBSearchResult(found->first(kResultLimit));
        StringSB status;
        if (found->count > kResultLimit)
            status = StringSB(translateText("Displaying <<1>> of <<2>>")).fillInt(kResultLimit).fillInt(found->count);
        else if (found->count > 0)
            status = StringSB(translateText("<<1>> item(s) found.")).fillInt(found->count);
        else
            status = translateText("No items found.");
        setChildText(makeTag("xOFn"), status.text());
    }
    // The fill functions read results, so they run after it is set. They also reset the selection,
    // even when nothing was found.
    if (kind == makeTag("sarw"))
        fillAirportRows();
    else if (kind == makeTag("snav"))
        fillNavaidRows();
    else if (kind == makeTag("wywy"))
        fillWaypointRows();
}

SDirectoryLocationNamer::SDirectoryLocationNamer()
    : countries(std::make_unique<CDatabase>("country", 0, 0U, nullptr, 0)),
      states(std::make_unique<CDatabase>("state", 0, 0U, nullptr, 0)) {}

// Defined here because the header only forward-declares CDatabase, and unique_ptr needs the
// complete type to delete it.
SDirectoryLocationNamer::~SDirectoryLocationNamer() = default;

void SDirectoryLocationNamer::names(const char* countryCode, const char* stateCode, StringSB& country,
                                    StringSB& state) {
    // A state is looked up by country code followed by state code, since two countries may use the
    // same state code: "AAA" and "BB" give "AAABB".
    const std::string countryKey = countryCode, stateKey = countryKey + stateCode;
    // A data file whose records are not of the expected size is not read.
    auto look = [](CDatabase& db, std::map<std::string, std::string>& known, const std::string& key, int nameOffset,
                   int recordSize, const char* fallback) {
        auto it = known.find(key);
        if (it == known.end()) {
            std::string name = fallback;
            const SDBSearchResult found = searchWholeKey(db, key);
            if (found.count > 0 && db.recordSize() == recordSize) {
                std::vector<unsigned char> record(static_cast<std::size_t>(db.recordSize()));
                if (db.getRecord(found.offsetAt(0), record.data(), db.recordSize()))
                    name = fieldText(record.data(), nameOffset, 60);
            }
            // Failed lookups are stored too, with the code as the name, so a code without a record
            // is searched for only once per fill.
            it = known.emplace(key, name).first;
        }
        return it->second;
    };
    country = look(*countries, countryNames, countryKey, 3, SCountryRecordArray::kSize, countryCode).c_str();
    state = look(*states, stateNames, stateKey, 11, SStateRecordArray::kSize, stateCode).c_str();
}

namespace {

// Describes one database's record layout, so that a single fill routine can serve all three kinds.
// The name's offset and length give the sort key.
struct SRowFields {
    int recordSize, nameOffset, nameLength;
    // The six cells of a record's row; country and state codes at cells 4 and 5.
    std::function<void(const unsigned char* record, std::string cells[6])> cells;
};

}  // namespace

// Reads the records twice: once for the names to sort by, then again in sorted order. Row i of the
// list therefore shows offset i of results, which setSelection relies on.
static void fillDirectoryRows(CUIWaypointDirectory& window, const char* database, const SRowFields& fields) {
    window.setSelection(0, true);
    if (!window.results || window.results->count == 0) return;
    CDatabase db(database, 0, 0, nullptr, 0);
    // The cell functions use fixed offsets, which would be wrong or out of bounds in a record of
    // another size.
    if (db.recordSize() != fields.recordSize) return;
    auto readRecords = [&](std::vector<std::vector<unsigned char>>& out) {
        out.clear();
        std::vector<unsigned char> record(static_cast<std::size_t>(db.recordSize()));
        // An unreadable record becomes a zero-filled one instead of being skipped, so later
        // records keep their positions and still match their offsets.
        for (std::int32_t i = 0; i < window.results->count; ++i)
            if (db.getRecord(window.results->offsetAt(i), record.data(), db.recordSize()))
                out.push_back(record);
            else
                out.emplace_back(record.size(), 0);
    };
    std::vector<std::vector<unsigned char>> records;
    readRecords(records);
    StringList names;
    for (const auto& r : records)
        names.append(new StringSB(fieldText(r.data(), fields.nameOffset, fields.nameLength).c_str()));
    sortNamesWithResult(names, *window.results);
    // Needed because the sort reorders the offsets in results along with the names; the first set
    // of records is in the old order.
    readRecords(records);
    if (window.resultList) {
        SDirectoryLocationNamer namer;
        for (const auto& r : records) {
            std::string cells[6];
            fields.cells(r.data(), cells);
            StringSB country, state;
            namer.names(cells[4].c_str(), cells[5].c_str(), country, state);
            cells[4] = country.text();
            cells[5] = state.text();
            const int row = window.resultList->addRow(-1);
            for (int c = 0; c < 6; ++c) window.resultList->setCellText(row, c, cells[c].c_str());
        }
    }
    // A lone match is selected at once, after its row exists.
    if (window.results->count == 1) window.setSelection(1, true);
}

void CUIWaypointDirectory::fillAirportRows() {
    fillDirectoryRows(*this, "airport",
                      {SAirportRecordArray::kSize, 23, 40, [](const unsigned char* r, std::string cells[6]) {
                           cells[0] = fieldText(r, 23, 40);
                           cells[1] = fieldText(r, 14, 4);
                           // The five-byte field at 18 stands in when the four-byte one at 14 is
                           // empty.
                           if (cells[1].empty()) cells[1] = fieldText(r, 18, 5);
                           cells[2] = translateText(ownershipText(recordInt(r, 113)));
                           cells[3] = std::to_string(recordInt(r, 109));
                           cells[4] = fieldText(r, 63, 3);
                           cells[5] = fieldText(r, 66, 3);
                       }});
}

void CUIWaypointDirectory::fillNavaidRows() {
    // Cell 2 is not set for navaids, nor cells 1 to 3 for waypoints; they stay empty strings and
    // are still written, so the columns line up.
    fillDirectoryRows(*this, "navaid",
                      {SNavaidRecordArray::kSize, 19, 40, [](const unsigned char* r, std::string cells[6]) {
                           cells[0] = fieldText(r, 19, 40);
                           cells[1] = fieldText(r, 14, 5);
                           cells[3] = std::to_string(recordInt(r, 117));
                           cells[4] = fieldText(r, 83, 3);
                           cells[5] = fieldText(r, 86, 3);
                       }});
}

void CUIWaypointDirectory::fillWaypointRows() {
    fillDirectoryRows(*this, "waypoint",
                      {SWaypointRecordArray::kSize, 14, 26, [](const unsigned char* r, std::string cells[6]) {
                           cells[0] = fieldText(r, 14, 26);
                           cells[4] = fieldText(r, 40, 3);
                           cells[5] = fieldText(r, 43, 3);
                       }});
}

// Rows count from 1 here and 0 means none, while the list and the offsets count from 0: selection
// 5 is list row 4 and offsetAt(4).
void CUIWaypointDirectory::setSelection(int row, bool selectInList) {
    // If selecting the list row below reports back through resultSelectionChanged, selection
    // already holds that row and the nested call ends here.
    if (row == selection) return;
    // The cached waypoint was built for the previous row's key.
    delete builtWaypoint;
    builtWaypoint = nullptr;
    selection = row;
    selectedKey.clear();
    if (results && row > 0) {
        // The offsets are valid only in the database of the kind they were found in, so kind must
        // not change while results are kept.
        const std::string name = indexNamesForKind(kind).database;
        CDatabase db(name.c_str(), 0, 0, nullptr, 0);
        // At least one byte is allocated, even for a size of zero or less; the test below then
        // skips the read. The key occupies bytes 4 to 13.
        std::vector<unsigned char> record(static_cast<std::size_t>(db.recordSize() > 0 ? db.recordSize() : 1));
        if (db.recordSize() > 14 && db.getRecord(results->offsetAt(row - 1), record.data(), db.recordSize()))
            selectedKey = fieldText(record.data(), 4, 10).c_str();
    }
    if (selectInList && resultList) {
        if (row > 0)
            resultList->selectRow(row - 1, false, false);
        else
            resultList->clearSelection();
    }
    enableChild(makeTag("detl"), selection != 0);
    enableChild(makeTag("warp"), selection != 0);
    updateSelectButton();
    updateFieldStates();
}

void CUIWaypointDirectory::resultSelectionChanged() {
    // No selected row is -1 and becomes 0, or none. The list already shows the choice, so it is
    // not selected again.
    setSelection(resultList ? resultList->selectedRow(0) + 1 : 0, false);
}

// A null state selects the first row, as the previous state need not exist in the new country. No
// search is started.
void CUIWaypointDirectory::countryChanged() { fillStateList(nullptr); }

void CUIWaypointDirectory::kindChanged() {
    // A search still pending will use the new kind, because runSearch reads it when it runs.
    if (kindMenu) kind = static_cast<std::uint32_t>(kindMenu->getValue());
    // The list and its selection belong to the kind they were found for.
    delete results;
    results = nullptr;
    if (resultList) resultList->removeAllRows();
    setSelection(0, true);
    updateFieldStates();
}

// A field can be typed in only if the current kind has a database with an index to search it by.
void CUIWaypointDirectory::updateFieldStates() {
    const SKindIndexNames names = indexNamesForKind(kind);
    const bool database = !names.database.empty();
    enableChild(makeTag("name"), database && names.hasNameIndex());
    enableChild(makeTag("wpid"), database && names.hasIdentifierIndex());
}

// With no subscriber there is nobody to receive a waypoint, so the button merely closes the
// window.
void CUIWaypointDirectory::updateSelectButton() {
    const bool subscribed = CSender::receivers() && CSender::receivers()->count() > 0;
    setChildText(makeTag("wsel"), translateText(subscribed ? "Select" : "Close"));
}

// Without take the window keeps ownership, and the pointer lasts until the selection changes or
// the window is deleted. With take the cache is emptied and a later call builds a new object. An
// unrecognised kind gives null.
CFPWaypoint* CUIWaypointDirectory::getSelectedWaypoint(bool take) {
    if (!builtWaypoint) {
        const char* key = selectedKey.text();
        if (kind == makeTag("sarw"))
            builtWaypoint = new CFPAirportWaypoint(key, "", "", "", "");
        else if (kind == makeTag("snav"))
            builtWaypoint = new CFPNavaidWaypoint(key);
        else if (kind == makeTag("wywy"))
            builtWaypoint = new CFPWaypointWaypoint(key);
    }
    CFPWaypoint* w = builtWaypoint;
    if (take) builtWaypoint = nullptr;
    return w;
}

bool CUIWaypointDirectory::chooseSelection() {
    if (!CSender::receivers() || CSender::receivers()->count() == 0) return true;
    if (results && selection > 0) {
        // Receivers must fetch the waypoint during this broadcast, because eventNotice deletes the
        // window as soon as true is returned.
        CSender::broadcast(makeTag("wsel"), makeTag("selw"), this);
        return true;
    }
    return false;
}

void CUIWaypointDirectory::openDetail() {
    // Taken rather than borrowed, since the detail window becomes the owner and this window would
    // otherwise delete it too.
    if (CFPWaypoint* w = getSelectedWaypoint(true)) openWaypointDetail(w, 1, nullptr, nullptr);
}

// Only puts up the alert and hides the window; idle() makes the move some passes later. Starting
// again replaces the alert and restarts the count.
void CUIWaypointDirectory::startTeleport() {
    delete teleportAlert;
    teleportAlert = new CAlert(translateText("Teleporting, please wait..."), 2, true);
    teleportCountdown = kTeleportPasses;
    show(false);
}

bool CUIWaypointDirectory::performTeleport() {
    // Every check comes before the first broadcast, so receivers hear nothing of a move that
    // cannot take place. False makes idle() show the window again.
    if (!situation || !situation->isLoaded()) return false;
    if (!situation->getUserVehicle()) return false;
    // Borrowed, so receivers of the two broadcasts must not keep the pointer: idle() deletes the
    // window, and the waypoint with it, right after success.
    CFPWaypoint* w = getSelectedWaypoint(false);
    if (!w) return false;
    CSender::broadcast(makeTag("redy"), makeTag("selw"), w);
    // What the move made of it is not looked at: the window goes either way.
    if (auto* airport = dynamic_cast<CFPAirportWaypoint*>(w))
        teleportToAirport(*airport, nullptr, false);
    else
        teleportObject(w->position, true, nullptr);
    CSender::broadcast(makeTag("warp"), makeTag("selw"), w);
    return true;
}
