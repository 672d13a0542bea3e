/*
 * Moves the scenery editor's marker to a typed latitude and longitude or to an airport from the
 * navigation database. Both windows read their fields by tag, work out a position and hand it to
 * one shared function, which clears the selection and any drag before moving the marker. Airport
 * searches try one index after another and take the first record found. Each window enters itself
 * in a global pointer when built and deletes itself from its own event handler, so callers should
 * go by that pointer once a button has been pressed.
 */
#include "editor/gotowindows.h"

#include <cctype>
#include <cstring>

#include "core/navdb/database.h"
#include "core/sim/editobject.h"
#include "editor/sceneryeditor.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"

CSEGotoLocationWindow* gSEGotoLocationWindow = nullptr;
CSEGotoAirportWindow* gSEGotoAirportWindow = nullptr;

namespace {

// Where the fields of an airport record lie.
constexpr int kFaaOffset = 14, kFaaLength = 4;
// The text fields lie end to end, 14 + 4 = 18 and 18 + 5 = 23, so a changed length also moves the
// fields after it.
constexpr int kIcaoOffset = 18, kIcaoLength = 5;
constexpr int kNameOffset = 23, kNameLength = 40;
constexpr int kLatitudeOffset = 93, kLongitudeOffset = 101;

// A null result from the window becomes an empty string, which the searches treat as not typed.
std::string fieldText(CZylWindow& window, const char* id) {
    char text[256] = {};
    const char* got = window.getChildText(makeTag(id), text, sizeof text);
    return got ? std::string(got) : std::string();
}

std::string upperCased(const char* text) {
    std::string out = text ? text : "";
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string recordField(const unsigned char* record, int offset, int length) {
    // Must stay larger than the longest field read, the 40-byte name.
    char text[64] = {};
    recordText(record, offset, length, text);
    return text;
}

// The first record whose key starts with the text in that index.
bool firstAirportRecord(const char* index, const std::string& text, SAirportRecordArray& records) {
    CDatabase database("airport", index, 0, 0, nullptr, 0);
    const SDBSearchResult found = database.search(text.data(), static_cast<int>(text.size()), 0);
    if (found.count == 0) return false;
    // Loaded while the database object still exists; the callers read the records after it has
    // gone.
    records.load(database, found);
    return records.count() > 0;
}

// The caller chooses the identifier, since which code to show depends on the index that matched.
void takeRecord(const unsigned char* record, const std::string& identifier, SSceneryAirportMatch& out) {
    out.identifier = identifier;
    out.name = recordField(record, kNameOffset, kNameLength);
    out.position = makePosition(recordDouble(record, kLatitudeOffset), recordDouble(record, kLongitudeOffset), 0.0);
}

// The marker goes to the place with nothing selected or dragged.
void moveEditObjectTo(const SPosition& position) {
    // Done even when there is no marker to move.
    deselectSceneryObject();
    gEditOffset = SVector();
    gDraggingSelected = 0;
    if (!gEditObject) return;
    gEditObject->setPosition(position);
    // Both windows give altitude 0, so the marker is put on the ground once it has its new place.
    gEditObject->followGround();
}

}  // namespace

// A typed identifier decides alone: if neither code matches, the name isn't tried, so "qqzz" with
// "SOUTH" finds nothing. On failure the result is left untouched.
bool findSceneryAirport(const char* identifier, const char* name, SSceneryAirportMatch& out) {
    const std::string id = upperCased(identifier);
    const std::string wanted = upperCased(name);
    SAirportRecordArray records;
    if (!id.empty()) {
        if (firstAirportRecord("aprtfaa", id, records)) {
            // The search matches beginnings, so the whole code is taken from the record, not from
            // what was typed.
            takeRecord(records.at(0), recordField(records.at(0), kFaaOffset, kFaaLength), out);
            return true;
        }
        if (firstAirportRecord("aprticao", id, records)) {
            takeRecord(records.at(0), recordField(records.at(0), kIcaoOffset, kIcaoLength), out);
            return true;
        }
        return false;
    }
    if (wanted.empty() || !firstAirportRecord("aprtname", wanted, records)) return false;
    // A name search shows the ICAO code, or the FAA code when the airport has none.
    const std::string icao = recordField(records.at(0), kIcaoOffset, kIcaoLength);
    takeRecord(records.at(0), icao.empty() ? recordField(records.at(0), kFaaOffset, kFaaLength) : icao, out);
    return true;
}

// ---- a typed place ----

CSEGotoLocationWindow::CSEGotoLocationWindow() : CZylWindow("editgoto.win") {
    gSEGotoLocationWindow = this;
    // Without a marker the fields keep what the template gave them.
    if (!gEditObject) return;
    StringSB text;
    formatLatitude(gEditObject->position(), text, false);
    setChildText(makeTag("lati"), text.text() ? text.text() : "");
    formatLongitude(gEditObject->position(), text, false);
    setChildText(makeTag("long"), text.text() ? text.text() : "");
}

CSEGotoLocationWindow::~CSEGotoLocationWindow() {
    // Clears the pointer only if it is still this window's, so a newer window's entry survives.
    if (gSEGotoLocationWindow == this) gSEGotoLocationWindow = nullptr;
}

void CSEGotoLocationWindow::goThere() {
    SPosition position;
    position.setFromText(StringSB(fieldText(*this, "lati").c_str()), StringSB(fieldText(*this, "long").c_str()), 0.0);
    moveEditObjectTo(position);
}

int CSEGotoLocationWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    if (source->id == makeTag("goto")) {
        // The place is read from the fields before the window goes. After the delete nothing here
        // may touch a member or the source, which the else branch and the constant return ensure.
        goThere();
        delete this;
    } else if (source->id == makeTag("canc")) {
        delete this;
    }
    return 1;
}

// ---- an airport ----

CSEGotoAirportWindow::CSEGotoAirportWindow() : CZylWindow("editgtoa.win") { gSEGotoAirportWindow = this; }

CSEGotoAirportWindow::~CSEGotoAirportWindow() {
    if (gSEGotoAirportWindow == this) gSEGotoAirportWindow = nullptr;
}

// Replaces what was typed with the full identifier and name. Fields and target change only on
// success.
bool CSEGotoAirportWindow::lookUp() {
    SSceneryAirportMatch match;
    if (!findSceneryAirport(fieldText(*this, "icao").c_str(), fieldText(*this, "name").c_str(), match)) return false;
    setChildText(makeTag("icao"), match.identifier.c_str());
    setChildText(makeTag("name"), match.name.c_str());
    target = match.position;
    return true;
}

bool CSEGotoAirportWindow::goThere() {
    // Searches again instead of trusting an earlier find, so goto works without one and an old
    // target is never used.
    if (!lookUp()) return false;
    moveEditObjectTo(target);
    if (gEditObject) {
        gEditObject->makeCurrent(0, 1);
        gEditObject->makeCurrent(1, 1);
    }
    return true;
}

int CSEGotoAirportWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    if (source->id == makeTag("find")) {
        lookUp();
    } else if (source->id == makeTag("goto")) {
        // An airport that isn't found leaves the window open with the typed text for another try.
        if (goThere()) delete this;
    }
    return 1;
}
