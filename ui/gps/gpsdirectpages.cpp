/*
 * Runs the receiver's DIRECT TO, message and duplicate-list pages. Enter on the direct-to page
 * looks the identifier up among airports, then VORs, then NDBs; a single match opens that kind's
 * page with its pick set, and several go to the duplicate page. A line clicked there is turned
 * back into its record, whose exact position tells the kind's page which one to show. The target
 * page is filled in first and switched to afterwards by sendEvent(), so it opens on the right
 * data.
 */
#include "ui/gps/gpsdirectpages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/navdb/flightplan.h"
#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {
constexpr std::int32_t kDirectAirports = 6;
constexpr std::int32_t kDirectVORs = 7;
constexpr std::int32_t kDirectNDBs = 8;
constexpr int kDupLines = 3;
constexpr int kDupShortName = 5;
const char* const kDupKindText[3] = {"APT", "VOR", "NDB"};

bool directSameIdentifier(const char* a, const char* b) { return a && b && StringSB(a).compareText(b, false) == 0; }

// Record layouts of the airport and navaid tables.
constexpr int kDirectAirportFacility = 14, kDirectAirportFacilityLength = 4;
// Byte offsets into the raw record. The text columns adjoin: 18 + 5 = 23, where the name starts.
// Each coordinate is an eight-byte double, so longitude is at latitude + 8.
constexpr int kDirectAirportICAO = 18, kDirectAirportICAOLength = 5;
constexpr int kDirectAirportName = 23, kDirectAirportNameLength = 40;
constexpr int kDirectAirportLatitude = 93, kDirectAirportLongitude = 101;
constexpr int kDirectNavaidId = 14, kDirectNavaidIdLength = 5;
constexpr int kDirectNavaidName = 19, kDirectNavaidNameLength = 40;
constexpr int kDirectNavaidLatitude = 101, kDirectNavaidLongitude = 109;

struct SDirectRecordText {
    char identifier[8] = {};
    char name[kDirectAirportNameLength + 1] = {};
};

// kind 0 an airport record, else a navaid record.
SDirectRecordText directRecordText(const unsigned char* record, std::int32_t kind) {
    SDirectRecordText out;
    if (kind == 0) {
        char facility[kDirectAirportFacilityLength + 1] = {};
        char icao[kDirectAirportICAOLength + 1] = {};
        recordText(record, kDirectAirportFacility, kDirectAirportFacilityLength, facility);
        recordText(record, kDirectAirportICAO, kDirectAirportICAOLength, icao);
        std::snprintf(out.identifier, sizeof out.identifier, "%s", recordIdentifier(icao, facility));
        recordText(record, kDirectAirportName, kDirectAirportNameLength, out.name);
    } else {
        recordText(record, kDirectNavaidId, kDirectNavaidIdLength, out.identifier);
        recordText(record, kDirectNavaidName, kDirectNavaidNameLength, out.name);
    }
    // Padding is cut so that a stored "AAA  " equals a typed "AAA". An empty text starts at -1 and
    // is left alone.
    for (char* text : {out.identifier, out.name})
        for (int j = static_cast<int>(std::strlen(text)) - 1; j >= 0 && text[j] == ' '; --j) text[j] = 0;
    return out;
}

SPosition directRecordPosition(const unsigned char* record, std::int32_t kind) {
    const int latitude = kind == 0 ? kDirectAirportLatitude : kDirectNavaidLatitude;
    const int longitude = kind == 0 ? kDirectAirportLongitude : kDirectNavaidLongitude;
    return makePosition(recordDouble(record, latitude), recordDouble(record, longitude), 0.0);
}

// The list holds plain pointers and counts from one; taking the first entry until none is left
// frees them all.
void directDeleteEntries(CGPSDUPDataList& entries) {
    while (CGPSDUPData* entry = entries.removeAt(1)) delete entry;
}
}  // namespace

// ---- DIRECT TO ----

CGPSPageDIRECTTO::~CGPSPageDIRECTTO() { removeChild(&identifierField); }

void CGPSPageDIRECTTO::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = -1;
    edited = 0;
    // Equal times mean no failure box: draw() shows it only while failureTime is below
    // failureShowTime.
    failureShowTime = failureTime = 4.0f;
    setName("DIR");
    identifierField.setOwner(receiver);
    identifierField.setLength(5);
    identifierField.setCell(2, 11);
    // setOwner() may run again on the same page, and the field must be added only once.
    if (identifierField.getParent() != this) addChild(&identifierField);
}

void CGPSPageDIRECTTO::presetDirectTo(const char* identifier, const SPosition& position) {
    identifierField.setFieldText(identifier ? identifier : "");
    // edited 0 is what lets enterIdentifier() use the position, which tells apart waypoints that
    // share an identifier.
    edited = 0;
    presetPosition = position;
}

void CGPSPageDIRECTTO::clearDirectTo() {
    identifierField.clearText();
    // presetPosition keeps its old value, but edited 1 stops it from being used.
    edited = 1;
}

void CGPSPageDIRECTTO::refresh() {
    if (!owner) return;
    if (owner->offeredName.length() == 0)
        clearDirectTo();
    else
        presetDirectTo(owner->offeredName.text(), owner->offeredPosition);
}

void CGPSPageDIRECTTO::showDuplicates(const char* identifier, std::int32_t kind) {
    if (!owner) return;
    owner->dupPage.fillDuplicates(identifier, kind);
    sendEvent(kGPSEventShowDUP);
}

void CGPSPageDIRECTTO::update(float seconds) { failureTime += seconds; }

void CGPSPageDIRECTTO::handleEvent(std::int32_t code) {
    if (!owner) return;
    switch (code) {
        case kGPSEventEnter:
            // Enter on a blank identifier cancels direct-to. Two waypoints make the shortest plan
            // with a leg to follow; with fewer, or no plan, guidance goes off.
            if (identifierField.isBlank()) {
                const CFlightPlan* plan = owner->flightPlan();
                owner->setNavigationMode(plan && plan->waypoints.count() > 1 ? CKLN89GPSRadio::kFollowPlan
                                                                             : CKLN89GPSRadio::kNoGuidance);
                owner->navPage.showFirstSubPage();
                sendEvent(kGPSEventShowNAV);
            } else {
                enterIdentifier();
            }
            break;
        case kGPSEventClear:
            // The first clear empties the identifier, the next one leaves the page.
            if (identifierField.isBlank())
                returnToPreviousPage();
            else
                clearDirectTo();
            break;
        case kGPSEventPageShown:
            // Ends a failure box left from an earlier visit.
            failureTime = failureShowTime;
            break;
        default:
            break;
    }
}

// Needs an owner, which handleEvent() has checked. The first kind with a match wins: an identifier
// shared by an airport and a VOR leads to the airport, and the VOR is not looked for.
void CGPSPageDIRECTTO::enterIdentifier() {
    char identifier[CGPSPageField::kTextSize];
    identifierField.trimmedText(identifier);
    const SPosition* reference = edited ? nullptr : &presetPosition;
    // The pages take a position; an unset one matches no record exactly.
    const SPosition shownAt = edited ? SPosition{} : presetPosition;
    int index = 0;
    if (const int airports = owner->countAirports(identifier, reference, index); airports > 0) {
        if (returnPageType == 6 && !edited) {
            // Called from the APT page with its airport: its enter with the pick set goes direct.
            owner->aptPage.setPickForDirectTo(1);
            owner->aptPage.handleEvent(kGPSEventEnter);
        } else if (airports == 1) {
            owner->aptPage.showWaypoint(identifier, shownAt, 0);
            owner->aptPage.setPickForDirectTo(1);
            sendEvent(kGPSEventShowAPT);
        } else {
            showDuplicates(identifier, kDirectAirports);
        }
        return;
    }
    int matches = owner->countVORs(identifier, reference, index);
    const bool vor = matches > 0;
    if (!vor) matches = owner->countNDBs(identifier, reference, index);
    if (matches > 0) {
        // The cast gives both branches a common type, the base class that the VOR and NDB pages
        // share.
        CGPSNavaidPage& page = vor ? static_cast<CGPSNavaidPage&>(owner->vorPage) : owner->ndbPage;
        // Called from this kind's own page with its waypoint unchanged, so that page goes direct
        // at once instead of being shown again.
        if (returnPageType == (vor ? 7 : 8) && !edited) {
            page.goDirectToShown();
        } else if (matches == 1) {
            page.showWaypoint(identifier, shownAt, 0);
            page.setPickForDirectTo(1);
            sendEvent(vor ? kGPSEventShowVOR : kGPSEventShowNDB);
        } else {
            showDuplicates(identifier, vor ? kDirectVORs : kDirectNDBs);
        }
        return;
    }
    // No kind matched: the restarted time brings up the box for four seconds, and the identifier
    // stays for correcting.
    failureTime = 0.0f;
}

void CGPSPageDIRECTTO::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setBrightColour();
    const bool blank = identifierField.isBlank();
    if (edited) {
        identifierField.inverse = identifierField.blinkAll = 0;
        if (blank) {
            if (gpsBlinkOn()) drawText(2, 11, "_____");
            underlineCells(*this, 2, 11, 5);
        }
    } else {
        // The preset identifier flashes in inverse video until it is edited.
        identifierField.inverse = identifierField.blinkAll = gpsBlinkOn() ? 1 : 0;
        // A blank preset has nothing to flash, so from the next draw it is treated as an entry and
        // shows the underscores.
        if (blank) edited = 1;
    }
    if (!blank && gpsBlinkOn()) drawText(2, 0, "{|");
    drawText(0, 9, "DIRECT TO:");
    drawDivider();
    drawLeftColumn(name.text(), -1, 1);
    if (failureTime < failureShowTime) drawNoSuchWpt();
}

void CGPSPageDIRECTTO::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    // A click into the identifier counts as an edit even if no letter changes, so the preset
    // position drops out of the search.
    if (mouse.isClick() && mouse.isFor(&identifierField)) edited = 1;
}

// ---- MSG ----

void CGPSPageMSG::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    selectedMessage = -1;
}

void CGPSPageMSG::handleEvent(std::int32_t code) {
    if (code == kGPSEventMessage) {
        // With messages waiting the event is consumed without effect, so the page stays up.
        if (messages.count() == 0) returnToPreviousPage();
        return;
    }
    CGPSPage::handleEvent(code);
}

void CGPSPageMSG::draw() {
    CGPSPage::draw();
    if (messages.count() != 0) return;
    setBrightColour();
    drawText(1, 7, "No Message");
}

// ---- DUP ----

CGPSPageDUP::~CGPSPageDUP() {
    for (CGPSBlinkField& line : lineFields) removeChild(&line);
    directDeleteEntries(entries);
}

void CGPSPageDUP::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    boxTime = boxShowTime = 5.0f;
    firstShownEntry = 0;
    entryCount = 0;
    for (int i = 0; i < kDupLines; ++i) {
        CGPSBlinkField& line = lineFields[i];
        line.setOwner(receiver);
        line.setCell(1 + i, 10);
        line.setLength(13);
        line.setVisible(false);
        if (line.getParent() != this) addChild(&line);
    }
}

void CGPSPageDUP::fillDuplicates(const char* identifier, std::int32_t searchKind) {
    firstShownEntry = 0;
    entryCount = 0;
    // Copied, since duplicatePosition() and draw() need it after this call.
    searchedIdentifier = identifier ? identifier : "";
    directDeleteEntries(entries);
    airportResults.free();
    navaidResults.free();
    const char* wanted = searchedIdentifier.text();
    // An unknown searchKind leaves kind as it was and finds nothing, as both results were just
    // freed.
    if (searchKind == kDirectAirports) kind = 0;
    if (searchKind == kDirectVORs) kind = 1;
    if (searchKind == kDirectNDBs) kind = 2;
    if (owner) {
        if (searchKind == kDirectAirports) owner->findAirportByIdentifier(wanted, nullptr, airportResults);
        if (searchKind == kDirectVORs) owner->findVORByIdentifier(wanted, nullptr, navaidResults);
        if (searchKind == kDirectNDBs) owner->findNDBByIdentifier(wanted, nullptr, navaidResults);
    }
    const SRecordArray& results = kind == 0 ? static_cast<const SRecordArray&>(airportResults) : navaidResults;
    for (int i = 0; i < results.count(); ++i) {
        const SDirectRecordText found = directRecordText(results.at(i), kind);
        // duplicatePosition() repeats this test, so the nth entry shown is the nth record that
        // passes it. Change one and the other must follow, or a click picks the wrong record.
        if (!directSameIdentifier(found.identifier, wanted)) continue;
        auto* entry = new CGPSDUPData;
        entry->identifier = found.identifier;
        entry->shortName = StringSB::initPrefix(StringSB(found.name), kDupShortName);
        entries.append(entry);
        ++entryCount;
    }
    // Starts the duplicate notice, which draw() shows for five seconds.
    boxTime = 0.0f;
}

// n counts matching records from zero: if records 0 and 2 match, n = 1 gives record 2. With too
// few matches position is left alone.
bool CGPSPageDUP::duplicatePosition(int n, SPosition& position) const {
    const SRecordArray& results = kind == 0 ? static_cast<const SRecordArray&>(airportResults) : navaidResults;
    int seen = 0;
    for (int i = 0; i < results.count(); ++i) {
        if (!directSameIdentifier(directRecordText(results.at(i), kind).identifier, searchedIdentifier.text()))
            continue;
        if (seen++ != n) continue;
        position = directRecordPosition(results.at(i), kind);
        return true;
    }
    return false;
}

void CGPSPageDUP::chooseDuplicate(int n) {
    SPosition position;
    if (!owner || n < 0 || !duplicatePosition(n, position)) return;
    // The kind's page picks the record with the identifier at exactly this position.
    const char* wanted = searchedIdentifier.text();
    const bool fromDirectTo = returnPageType == 19;
    if (kind == 0) {
        owner->aptPage.showWaypoint(wanted, position, 0);
        // The pick is set only on the way from the direct-to page, after the waypoint is in place;
        // otherwise the page just shows it.
        if (fromDirectTo) owner->aptPage.setPickForDirectTo(1);
        sendEvent(kGPSEventShowAPT);
    } else {
        CGPSNavaidPage& page = kind == 1 ? static_cast<CGPSNavaidPage&>(owner->vorPage) : owner->ndbPage;
        page.showWaypoint(wanted, position, 0);
        if (fromDirectTo) page.setPickForDirectTo(1);
        sendEvent(kind == 1 ? kGPSEventShowVOR : kGPSEventShowNDB);
    }
}

void CGPSPageDUP::update(float seconds) { boxTime += seconds; }

void CGPSPageDUP::handleEvent(std::int32_t code) {
    const int shown = std::min<int>(entryCount, kDupLines);
    if (code == kGPSEventKnobRight) {
        const int old = firstShownEntry++;
        if (entryCount - shown < old + shown + 1) firstShownEntry = entryCount - shown;
    } else if (code == kGPSEventKnobLeft) {
        firstShownEntry = std::max(firstShownEntry - 1, 0);
    } else if (code == kGPSEventClear && returnPageType == 19 && owner) {
        // Clear goes back to an empty identifier rather than the duplicated one, as entering the
        // same one again could lead straight back here.
        owner->directToPage.clearDirectTo();
        sendEvent(kGPSEventDirectTo);
    }
}

void CGPSPageDUP::draw() {
    CGPSPage::draw();
    if (!owner) return;
    owner->cursorOn = 1;
    setBrightColour();
    drawText(0, 7, searchedIdentifier.text());
    drawText(0, 13, "Typ");
    drawText(0, 19, "Name");
    char text[CGPSPageField::kTextSize + 40];  // the field keeps what fits
    std::snprintf(text, sizeof text, "%2d", static_cast<int>(entryCount));
    drawText(1, 7, text);
    for (int i = 0; i < kDupLines; ++i) {
        CGPSBlinkField& line = lineFields[i];
        // entries counts from one while firstShownEntry and i count from zero, hence the + 1. Past
        // the end there is no entry and the line is hidden.
        const CGPSDUPData* entry = entries.at(static_cast<std::uint32_t>(firstShownEntry + i + 1));
        if (!entry) {
            line.setVisible(false);
            continue;
        }
        // 2 + 1 + 3 + 1 + 5 + 1 characters fill the line's 13 cells, as in " 1 VOR ALPHA?".
        std::snprintf(text, sizeof text, "%2d %3s %5s?", firstShownEntry + i + 1, kDupKindText[kind],
                      entry->shortName.text());
        line.setFieldText(text);
        line.setVisible(true);
    }
    drawDivider();
    drawLeftColumn(name.text(), -1, 1);
    drawGroupMark(pageGroup);
    if (boxTime < boxShowTime) drawDupIdent();
}

void CGPSPageDUP::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (!mouse.isClick()) return;
    for (int i = 0; i < kDupLines; ++i)
        if (mouse.isFor(&lineFields[i])) {
            // A line beyond the list matches no record, and chooseDuplicate() then does nothing.
            chooseDuplicate(firstShownEntry + i);
            return;
        }
}
