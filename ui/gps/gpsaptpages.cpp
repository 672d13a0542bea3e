/*
 * Implements the airport pages of the GPS receiver: finding an airport by identifier or name,
 * preparing its texts, runways and frequencies, and drawing them over several sub-pages. Searches
 * fill a shared result list, chooseAirport picks a record from it, and showAirport makes the
 * page's own copy and rebuilds everything derived from it. Drawing then uses only the prepared
 * data. Remarks typed by the user are kept by airport identifier, so they are stored before the
 * page changes airport and loaded again afterwards. Events and mouse clicks feed new searches into
 * the same path.
 */
#include "ui/gps/gpsaptpages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/database.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "ui/gps/gpsposfields.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {

// A receiver without a vehicle measures from a default position instead.
SPosition airportPageAircraft(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicleOf();
    return vehicle ? vehicle->cgPosition() : SPosition{};
}

// The lowest bit decides when several are set: 0x0C gives 2. Zero gives -1, which the callers turn
// into their own default.
int firstSetBit(std::uint32_t bits) {
    for (int bit = 0; bit < 32; ++bit)
        if (bits & (1u << bit)) return bit;
    return -1;
}

// The state's name from the state database, "---" when it has none. States are keyed by
// country and state code; an airport without a country is taken to be in the US.
StringSB airportStateName(const StringSB& countryCode, const StringSB& stateCode) {
    char key[64] = {};  // whole keys compare over the index key length
    // Each code contributes at most three characters and there is no padding, so an empty country
    // with the state CA gives USCA.
    std::snprintf(key, sizeof key, "%.3s%.3s", countryCode.length() ? countryCode.text() : "US", stateCode.text());
    CDatabase database("state", "state", 0, 0, nullptr, 0);
    if (!database.isOpen() || !database.hasIndex()) return StringSB("---");
    const SDBSearchResult found = database.search(key, 0, 1);
    // The name occupies 60 bytes from offset 11, so a record must have at least 11 + 60 = 71 bytes
    // to be read.
    if (found.count < 1 || database.recordSize() < 71) return StringSB("---");
    std::vector<char> record(static_cast<std::size_t>(database.recordSize()) + 1, 0);
    if (!database.getRecord(found.offsetAt(0), record.data(), database.recordSize())) return StringSB("---");
    StringSB name(StringSB::initPrefix(StringSB(std::string(record.data() + 11, 60).c_str()), 60));
    name.trimRight();
    return name.length() ? name : StringSB("---");
}

// Records with identifiers shorter than three characters are passed over in the choice and in the
// numbering of matches alike.
bool airportHasIdentifier(const CAirport& airport) { return std::strlen(airportIdentifier(airport)) >= 3; }

}  // namespace

// Several bits share a text, and bit 8 has an empty one. With bits 1 and 2 both set, 0x6, the
// lower decides and the result is HRD. No bit, or one beyond the table, gives an empty text, which
// formatRunway replaces with blanks.
const char* runwaySurfaceText(std::uint32_t surfaceBits) {
    static const char* const kTexts[] = {"HRD", "HRD", "TRF", "DRT", "GRV", "MAT", "SND",
                                         "DRT", "",    "MAT", "SNW", "ICE", "CLY"};
    const int bit = firstSetBit(surfaceBits);
    return bit >= 0 && bit < static_cast<int>(std::size(kTexts)) ? kTexts[bit] : "";
}

const char* airportLightingText(std::uint32_t bits) {
    // The tests go from strongest to weakest: 0x0A has bits 2 and 8 set and gives L, not LPC. The
    // two top bits count only when both are set.
    if ((bits & 2u) || (bits & 0xC0000000u) == 0xC0000000u) return "L";
    if (bits & 8u) return "LPC";
    if (bits & 0x30u) return "LPT";
    return "";
}

// Null, as for bit 5 or no bit at all, tells prepareFrequencies to use the facility's own name
// instead.
const char* frequencyTypeText(std::uint32_t typeBits) {
    switch (firstSetBit(typeBits)) {
        case 0: return "TWR";
        case 1: return "CLR";
        case 2: return "GRND";
        case 3: return "APR";
        case 4: return "DEP";
        case 6: return "CTR";
        case 7: return "ATIS";
        case 8: return "CTAF";
        case 9: return "MCOM";
        default: return nullptr;
    }
}

void formatUTCOffsets(double longitude, char* out, std::size_t size) {
    // The width of three includes a minus sign, so -8 prints as -08 and 9 as 009. Fractions of an
    // hour are cut off toward zero.
    std::snprintf(out, size, "UTC%03d(%03dDT)", static_cast<int>(localHoursFromLongitude(longitude)),
                  static_cast<int>(localHoursFromLongitudeWrapped(longitude)));
}

CGPSPageAPT::CGPSPageAPT() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = kRemarksSubPage;
    pageGroup = 0;
    name = "APT";
}

CGPSPageAPT::~CGPSPageAPT() {
    clearResults();
    if (airport) airport->release();
    // The fields are members and are destroyed before the base class destructor runs, so they have
    // to leave the child list here.
    for (CGPSAlphaNumSpaceHyphenField& field : remarkFields) removeChild(&field);
}

void CGPSPageAPT::clearResults() { results.free(); }

void CGPSPageAPT::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    resetSearch();
    runwayScroll = frequencyScroll = 0;
    lastSubPage = 1;
    setName("APT");
    placeSearchFields(receiver, 4);
    for (int row = 1; row <= kRemarkFields; ++row) {
        CGPSAlphaNumSpaceHyphenField& field = remarkFields[row - 1];
        field.setOwner(receiver);
        field.setCell(row, 7);
        field.setLength(16);
        // setOwner may be called again, and a field that is already a child must not be added
        // twice.
        if (field.getParent() != this) addChild(&field);
    }
    pageNumberField.stateCount = subPageCount;
    showSubPageNumber();

    // The nearest airport comes with a reference to give back. That can be done right after
    // showing it, because the page keeps its own copy. Without one, the page starts from a fixed
    // identifier.
    if (CAirport* nearest = owner->nearestAirport()) {
        showWaypoint(*nearest, 0);
        nearest->release();
    } else {
        searchIdentifier("KSFO", nullptr);
    }
    subPageChanged();
}

void CGPSPageAPT::showWaypoint(const char* identifier, const SPosition& position, std::int32_t nearest) {
    // The copy keeps the position valid even when the caller's reference belongs to the airport
    // now shown, which the search may release.
    const SPosition at = position;
    // A number left from an earlier search would take precedence over the position in
    // chooseAirport.
    selectedMatch = -1;
    searchIdentifier(identifier, &at);
    currentSubPage = 1;
    nearestView = nearest;
    subPageChanged();
}

void CGPSPageAPT::showWaypoint(const CAirport& record, std::int32_t nearest) {
    const StringSB identifier(airportIdentifier(record));
    showWaypoint(identifier.text(), record.position(), nearest);
}

void CGPSPageAPT::searchIdentifier(const char* identifier, const SPosition* position) {
    searchText = identifier ? identifier : "";
    clearResults();
    // Without an owner the results stay empty, and the page goes through the same path as for an
    // unknown airport.
    if (owner) owner->findAirportByIdentifier(searchText.text(), position, results);
    chooseAirport(position, 0);
}

void CGPSPageAPT::searchName(const char* text) {
    searchText = text ? text : "";
    clearResults();
    if (owner) owner->findAirportByName(searchText.text(), results);
    chooseAirport(nullptr, 1);
}

// Returns the record with the given 0-based number among those whose identifier equals the search
// text. Its filter must stay the same as the counting loop in chooseAirport, or the numbers would
// name different airports. The pointer leads into the results and is valid only until they are
// cleared.
const unsigned char* CGPSPageAPT::matchAt(std::int32_t index) const {
    std::int32_t ordinal = 0;
    for (std::int32_t i = 0; i < results.count(); ++i) {
        const CAirport record(results.at(i));
        if (!airportHasIdentifier(record) || searchText.compareText(airportIdentifier(record), false) != 0) continue;
        if (ordinal++ == index) return results.at(i);
    }
    return nullptr;
}

// Mode 0 is a search by identifier, where a position can tell airports with equal identifiers
// apart; mode 1 is a search by name. If no numbered match is found, the first result with a long
// enough identifier is taken, and with none at all the page shows no airport.
void CGPSPageAPT::chooseAirport(const SPosition* position, int mode) {
    matchCount = 0;
    const unsigned char* chosen = nullptr;
    if (mode == 0 && position) {
        for (std::int32_t i = 0; i < results.count(); ++i) {
            const CAirport record(results.at(i));
            if (!airportHasIdentifier(record) || searchText.compareText(airportIdentifier(record), false) != 0)
                continue;
            // Coordinates are compared exactly, which works when the position was read from the
            // same airport's record. If the second of three equal identifiers fits, selectedMatch
            // becomes 1 while matchCount still goes on to 3.
            if (selectedMatch < 0 && record.position().latitude == position->latitude &&
                record.position().longitude.value == position->longitude.value)
                selectedMatch = matchCount;
            ++matchCount;
        }
    }
    if (mode == 0 && selectedMatch >= 0) chosen = matchAt(selectedMatch);
    for (std::int32_t i = 0; !chosen && i < results.count(); ++i)
        if (airportHasIdentifier(CAirport(results.at(i)))) chosen = results.at(i);
    if (selectedMatch < matchCount) showMatchNumber();
    showRecord(chosen, mode == 0 ? kTypedIdentifier : kTypedName);
}

void CGPSPageAPT::showRecord(const unsigned char* record, int typed) {
    if (!record) {
        showAirport(nullptr, typed);
        return;
    }
    const CAirport decoded(record);
    showAirport(&decoded, typed);
}

void CGPSPageAPT::showAirport(const CAirport* record, int typed) {
    // This must come first: the remark fields still hold the text for the old
    // searchIdentifierText, which is replaced further down. Stored later, the text would be filed
    // under the new airport.
    storeRemarks();
    runwayCount = runwayScroll = frequencyCount = frequencyScroll = 0;
    if (record) {
        auto* made = new (std::nothrow) CAirport;
        if (!made) {
            GTFO_AT("gpspages", __LINE__, "ERROR: Error setting GPS active airport.");
            return;
        }
        made->assign(*record);
        // Runways and facilities are loaded only when the copied record brought none, and before
        // the prepare functions below read them.
        if (made->runways.count() == 0) made->loadRunways(nullptr);
        if (made->comms.count() == 0) made->loadComms();
        // The old airport is released only after the copy is complete, so the record passed in may
        // even be the airport now shown.
        if (airport) airport->release();
        airport = made;
        identifierField.setFieldText(airportIdentifier(*airport));
        searchIdentifierText = airportIdentifier(*airport);
        copyPosition(storedPosition, airport->position());
        // Looks up the remarks of the airport just installed, so it has to follow the assignment
        // to airport.
        showRemarks();
        toFromField.setTarget(airport->position());
        char shortName[CGPSPageField::kTextSize];
        abbreviatePlaceName(airport->name.text(), shortName, sizeof shortName);
        nameField.setFieldText(shortName);
        prepareTexts();
        prepareRunways();
        prepareFrequencies();
    } else {
        if (airport) airport->release();
        airport = nullptr;
        // The field the user typed in keeps its text up to the cursor so that typing can go on,
        // and the other is filled with hyphens. searchIdentifierText and storedPosition stay as
        // they are, which lets the page return to the last airport found.
        if (typed == kTypedIdentifier) {
            identifierField.blankAfterCursor();
            nameField.fillWithHyphens();
        } else if (typed == kTypedName) {
            nameField.blankAfterCursor();
            identifierField.fillWithHyphens();
        } else {
            identifierField.fillWithHyphens();
            nameField.fillWithHyphens();
        }
        stateName = "---";
        use = "--------";
        fuel = "----------------";
        approach = "-------  --- ---";
        toFromField.valid = 0;
    }
    subPageChanged();
}

void CGPSPageAPT::prepareTexts() {
    stateName = airportStateName(airport->country, airport->state);
    // Ownership comes before the airport type, so a private heliport is shown as PRIVATE.
    if (airport->ownership == 2)
        use = "PRIVATE";
    else if (airport->ownership >= 3 && airport->ownership <= 5)
        use = "MILITARY";
    else if (airport->airportType == 4)
        use = "HELIPORT";
    else
        use = "";
    const auto bits = static_cast<std::uint32_t>(airport->fuelTypes);
    fuel = "";
    if (bits & 0x3E0u) fuel.appendText("JET ");
    // Only one of the two 100 grades is shown, and bit 8 wins over bit 4. Bits 0x28 give JET from
    // 0x20 and then 100L from 8.
    if (bits & 8u)
        fuel.appendText("100L ");
    else if (bits & 4u)
        fuel.appendText("100 ");
    if (bits & 0x400u) fuel.appendText("AUTO ");
    bool precision = false, nonPrecisionCode = false;
    for (std::uint32_t i = 1; i <= airport->runways.count(); ++i) {
        const CRunway* runway = airport->runways.at(i);
        if (runway->hasILS()) precision = true;
        for (const CRunwayEndData* end : {&runway->base, &runway->recip})
            for (std::int32_t code : end->lightSystems)
                if (code >= 43 && code <= 50) nonPrecisionCode = true;
    }
    approach = precision ? "ILS" : nonPrecisionCode ? "NO APR" : "NP APR";
}

void CGPSPageAPT::prepareRunways() {
    std::vector<const CRunway*> sorted;
    for (std::uint32_t i = 1; i <= airport->runways.count(); ++i) sorted.push_back(airport->runways.at(i));
    // Longest first, because the nearest view shows only entry 0. Sorting before the cut to
    // kRunwayRecords means that the shortest runways are the ones left out.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CRunway* a, const CRunway* b) { return a->length > b->length; });
    const char* lighting = airportLightingText(static_cast<std::uint32_t>(airport->lightingSchedule));
    runwayCount = static_cast<std::int32_t>(std::min<std::size_t>(sorted.size(), kRunwayRecords));
    for (std::int32_t i = 0; i < runwayCount; ++i) {
        SRunwayData& r = runways[i];
        r.lighting = lighting;
        r.surface = runwaySurfaceText(static_cast<std::uint32_t>(sorted[i]->surfaceType));
        r.length = sorted[i]->length;
        char ends[32];
        // Each end is padded to three characters, so the slashes line up on the display.
        std::snprintf(ends, sizeof ends, "%-3s/%-3s", sorted[i]->base.id.text(), sorted[i]->recip.id.text());
        r.ends = ends;
    }
}

void CGPSPageAPT::prepareFrequencies() {
    // The first pass counts and the second fills an array of exactly that size. Both must apply
    // the same condition, in range and below 136.0 MHz, or the second would write past the end.
    std::int32_t count = 0;
    for (std::uint32_t i = 1; i <= airport->comms.count(); ++i)
        for (const CFreq& f : airport->comms.at(i)->frequencies)
            if (f.isInRange() && f.toMHz() < 136.0) ++count;
    frequencies.reset(count ? new (std::nothrow) SFrequencyData[static_cast<std::size_t>(count)] : nullptr);
    if (count && !frequencies) {
        GTFO_AT("gpspages", __LINE__, "ERROR: frequencyData == NULL");
        return;
    }
    frequencyCount = 0;
    for (std::uint32_t i = 1; i <= airport->comms.count(); ++i) {
        const CComm* comm = airport->comms.at(i);
        char text[CGPSPageField::kTextSize];
        if (const char* kind = frequencyTypeText(comm->flags)) {
            std::snprintf(text, sizeof text, "%s", kind);
        } else {
            abbreviatePlaceName(comm->name.text(), text, sizeof text);
            // The frequency line reserves seven characters for this text, and a longer name would
            // push the number to the right.
            text[7] = 0;
        }
        for (const CFreq& f : comm->frequencies) {
            if (!f.isInRange() || f.toMHz() >= 136.0) continue;
            frequencies[frequencyCount].text = text;
            frequencies[frequencyCount].frequency = f;
            // A facility with several frequencies gets one entry for each, all with the same text.
            ++frequencyCount;
        }
    }
}

// Files the fields' current text under the identifier of the last airport shown, not under what
// the user may have typed into the identifier field since.
void CGPSPageAPT::storeRemarks() {
    const char* lines[kRemarkFields];
    char texts[kRemarkFields][CGPSPageField::kTextSize];
    for (int i = 0; i < kRemarkFields; ++i) {
        remarkFields[i].trimmedText(texts[i]);
        lines[i] = texts[i];
    }
    storeRemark(remarkList, searchIdentifierText.text(), {lines[0], lines[1], lines[2]});
}

void CGPSPageAPT::showRemarks() {
    const CRemarkData* entry = airport ? findRemark(remarkList, airportIdentifier(*airport)) : nullptr;
    for (int i = 0; i < kRemarkFields; ++i) {
        // An airport without stored remarks clears the fields, so the previous airport's text
        // doesn't stay on the page.
        if (entry)
            remarkFields[i].setFieldText(entry->lines[i].text());
        else
            remarkFields[i].clearText();
    }
}

int CGPSPageAPT::handleTag(const char* tagText, CStream& stream) {
    // Any other tag belongs to the base class. After the list is read, the fields are filled
    // again, since the airport on show may have remarks in it.
    if (makeTag(tagText) != makeTag("bk89")) return CStreamableObject::handleTag(tagText, stream);
    readRemarkList(stream, remarkList);
    if (airport) showRemarks();
    return kHandled;
}

void CGPSPageAPT::writeBody(CStream& stream) {
    // Remarks are written only when the level is saved. The fields are stored first, so text that
    // is still on the page goes along.
    if (!stream.callerIs("levl")) return;
    storeRemarks();
    writeRemarkList(stream, remarkList);
}

void CGPSPageAPT::subPageChanged() {
    CGPSSearchPage::subPageChanged();
    if (currentSubPage == kRemarksSubPage)
        for (CGPSAlphaNumSpaceHyphenField& field : remarkFields) field.setVisible(true);
}

void CGPSPageAPT::refresh() {
    // Hides all children, and the loop below only enables the remark fields. Making them visible
    // is left to subPageChanged, on their own sub-page.
    setChildrenVisible(false);
    identifierField.setEnabled(true);
    toFromField.setEnabled(true);
    for (CGPSAlphaNumSpaceHyphenField& field : remarkFields) field.setEnabled(true);
    pageGroup = 5;
}

// The runway and frequency sub-pages span several screens, and paging goes through those before it
// leaves the sub-page.
void CGPSPageAPT::nextSubPage() {
    lastSubPage = currentSubPage;
    // Three frequencies fit on a screen, so the last scroll value is (count - 1) / 3: seven
    // frequencies give 0 to 2, with one on the last screen.
    if (currentSubPage == 5 && frequencyCount > 3 && frequencyScroll < (frequencyCount - 1) / 3) {
        ++frequencyScroll;
        subPageChanged();
        return;
    }
    // Two runways fit on a screen: five give scroll values 0 to 2.
    if (currentSubPage == 4 && runwayCount > 2 && runwayScroll < (runwayCount - 1) / 2) {
        ++runwayScroll;
        subPageChanged();
        return;
    }
    // Moving forward from sub-page 3 has to start the runways at their first screen. The lines
    // below do the same for frequencies ahead of sub-page 5, and reset each list once it has been
    // passed.
    if (currentSubPage == 3) runwayScroll = 0;
    if (currentSubPage == 4) frequencyScroll = 0;
    if (currentSubPage == 5) runwayScroll = 0;
    if (currentSubPage == kRemarksSubPage) frequencyScroll = 0;
    CGPSPage::nextSubPage();
}

void CGPSPageAPT::previousSubPage() {
    lastSubPage = currentSubPage;
    if (currentSubPage == 4 && runwayCount > 2 && runwayScroll >= 1) {
        --runwayScroll;
        subPageChanged();
        return;
    }
    if (currentSubPage == 5 && frequencyCount > 3 && frequencyScroll >= 1) {
        --frequencyScroll;
        subPageChanged();
        return;
    }
    if (currentSubPage == 1) {
        // Paging backwards from the first sub-page should meet the last screen of each list first.
        // Five runways start at scroll 2 and seven frequencies also at 2.
        runwayScroll = runwayCount > 2 ? (runwayCount - 1) / 2 : 0;
        frequencyScroll = frequencyCount > 3 ? (frequencyCount - 1) / 3 : 0;
    }
    CGPSPage::previousSubPage();
}

void CGPSPageAPT::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (!owner) return;
    switch (code) {
        case kGPSEventDirectTo:
            if (airport)
                owner->offerToDirectTo(airportIdentifier(*airport), airport->position());
            else
                owner->offerToDirectTo("", SPosition{});
            break;
        case kGPSEventClear:
            // Clearing while picking a direct-to target gives back an empty target and returns to
            // the direct-to page. Otherwise only the flag is reset.
            if (pickForDirectTo) {
                owner->offerToDirectTo("", SPosition{});
                owner->command(kGPSEventDirectTo);
            }
            pickForDirectTo = 0;
            break;
        case kGPSEventEnter:
            if (pickForDirectTo && airport) {
                // Identifier and position are copied, so the calls below don't depend on this page
                // still holding the same airport.
                const StringSB identifier(airportIdentifier(*airport));
                const SPosition position = airport->position();
                // A direct-to flies from where the aircraft is now, in direct-to mode.
                if (owner->directToAirport(identifier.text(), &position)) {
                    owner->setOriginToPresentPosition();
                    owner->makeLeg();
                    owner->setNavigationMode(CKLN89GPSRadio::kDirectTo);
                    owner->navPage.currentSubPage = 1;
                    owner->command(kGPSEventShowNAV);
                }
            }
            pickForDirectTo = 0;
            break;
        case kGPSEventPageChanged: {
            // Paging sends this too: the shown airport stays, with its match and its scrolls.
            char typed[CGPSPageField::kTextSize];
            identifierField.trimmedText(typed);
            // A new search runs only when the typed identifier differs from the airport shown or
            // there is no airport. Searching each time would reset the scrolls, because
            // showAirport sets them to zero.
            if (!airport || searchIdentifierText.compareText(typed, false) != 0) {
                searchIdentifier(typed, nullptr);
                if (!airport) {
                    // The typed text found nothing, so the page goes back to the last airport
                    // found. Both values are copied because showAirport assigns them again during
                    // the search.
                    const StringSB last = searchIdentifierText;
                    const SPosition at = storedPosition;
                    // With the number cleared, the stored position decides among airports that
                    // share the identifier.
                    selectedMatch = -1;
                    searchIdentifier(last.text(), &at);
                }
            }
            edited = 1;
            nearestView = 0;
            subPageChanged();
            break;
        }
        case kGPSEventPageShown:
            subPageChanged();
            break;
        default:
            break;
    }
}

void CGPSPageAPT::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (!mouse.isClick()) return;
    if (onSearchField(mouse)) {
        edited = 1;
        nearestView = 0;
        // The old match number belongs to the previous search and must not select a record in the
        // new one.
        selectedMatch = -1;
        searchClickedField(mouse);
        pickForDirectTo = 0;
        return;
    }
    if (!stepMatchNumber(mouse)) return;
    if (const unsigned char* record = matchAt(selectedMatch)) {
        // Both values are put back after the record is shown, so the number just stepped to and
        // the total stay in agreement with the results, which are not searched again.
        const std::int32_t keep = selectedMatch, count = matchCount;
        showRecord(record, kTypedIdentifier);
        selectedMatch = keep;
        matchCount = count;
    }
}

bool CGPSPageAPT::isActiveWaypoint() const {
    // Without guidance there is no active waypoint, even if the stored one lies at this airport.
    return airport && owner && owner->navigationMode != CKLN89GPSRadio::kNoGuidance &&
           CKLN89GPSRadio::samePlace(airport->position(), owner->activeWaypoint.position);
}

void CGPSPageAPT::formatRunway(const SRunwayData& runway, char* out, std::size_t size) const {
    // An empty surface is replaced by three blanks so that the lighting text keeps its column.
    std::snprintf(out, size, "%5d%s  %s %s", static_cast<int>(runway.length * altitudeFactor(*owner)),
                  altitudeUnitText(*owner), runway.surface.length() ? runway.surface.text() : "   ",
                  runway.lighting.text());
}

void CGPSPageAPT::elevationText(char* out, std::size_t size) const {
    if (!airport || !owner) {
        std::snprintf(out, size, "-----%s", owner ? altitudeUnitText(*owner) : "");
        return;
    }
    // Rounded to the nearest ten after conversion to the chosen unit: with a factor of 1, 1026
    // becomes 102.6, then 103, and is shown as 1030.
    const double shown = std::round(airport->elevation * altitudeFactor(*owner) / 10.0) * 10.0;
    std::snprintf(out, size, "%5d%s", static_cast<int>(shown), altitudeUnitText(*owner));
}

void CGPSPageAPT::draw() {
    CGPSPage::draw();
    if (!owner) return;
    showMatchNumberField();
    setDimColour(*owner);
    const bool active = isActiveWaypoint();
    if (active) drawText(0, 7, "\\");
    drawPickMark(pickForDirectTo != 0);
    drawSubPage(currentSubPage);
    drawDivider();
    drawLeftColumn(name.text(), currentSubPage, active ? 0 : 1);
    // The active waypoint's page also shows the ground speed in the left column, and the flag
    // passed to drawLeftColumn above changes along with it.
    if (active) {
        char speed[CGPSPageField::kTextSize];
        std::snprintf(speed, sizeof speed, "%03d%s", static_cast<int>(owner->groundSpeed() * speedFactor(*owner)),
                      speedUnitText(*owner));
        drawText(1, 0, speed);
    }
    drawGroupMark(pageGroup);
}

void CGPSPageAPT::drawSubPage(int page) {
    char text[48];
    const SPosition aircraft = airportPageAircraft(*owner);
    // Formats into the same buffer as the cases below, so a text prepared there must be drawn
    // before this is called. Without an airport it draws hyphens with the unit.
    auto distance = [&](int row, int column) {
        if (airport)
            formatDistance(aircraft, airport->position(), text, sizeof text);
        else
            std::snprintf(text, sizeof text, "----%s", distanceUnitText(*owner));
        drawText(row, column, text);
    };
    switch (page) {
        case 1:
            elevationText(text, sizeof text);
            drawText(0, 16, text);
            if (nearestView) {
                // Entry 0 is the longest runway, because prepareRunways sorted them.
                if (runwayCount > 0) {
                    formatRunway(runways[0], text, sizeof text);
                    drawText(2, 7, text);
                }
                toFromField.setVisible(true);
                drawText(3, 7, ">");
                distance(3, 15);
            } else {
                drawText(3, 7, stateName.text());
                drawText(3, 14, use.text());
            }
            break;
        case 2:
            drawText(3, 7, ">");
            if (nearestView) {
                drawText(2, 7, stateName.text());
                drawText(2, 14, use.text());
            } else if (airport) {
                SGPSAngle angle;
                angle.fromLatitude(airport->position().latitude);
                angle.formatLatitude(text, sizeof text);
                drawText(1, 10, text);
                angle.fromLongitude(airport->position().longitude.value);
                angle.formatLongitude(text, sizeof text);
                drawText(2, 10, text);
            } else {
                drawText(1, 10, "- --^--.--'");
                drawText(2, 10, "----^--.--'");
            }
            distance(3, 15);
            break;
        case 3:
            if (airport)
                formatUTCOffsets(airport->position().longitude.value, text, sizeof text);
            else
                std::snprintf(text, sizeof text, "UTC---(---DT)");
            drawText(1, 7, text);
            drawText(2, 7, fuel.text());
            drawText(3, 7, approach.text());
            break;
        case 4:
            if (runwayCount == 0) {
                drawText(2, 8, "No Runway Data");
                break;
            }
            for (int k = 0; k < 2; ++k) {
                // Each runway takes two rows, the ends above and the length below. With five
                // runways and scroll 2, index 4 is drawn and index 5 ends the loop.
                const int index = runwayScroll * 2 + k;
                if (index >= runwayCount) break;
                drawText(2 * k, 16, runways[index].ends.text());
                formatRunway(runways[index], text, sizeof text);
                drawText(2 * k + 1, 7, text);
            }
            if (runwayCount >= 3 && !owner->cursorOn) drawText(3, 3, "+");
            break;
        case 5:
            if (frequencyCount == 0) {
                drawText(2, 9, "No Freq Data");
                break;
            }
            for (int k = 0; k < 3; ++k) {
                // Scroll 1 starts at index 3, the fourth frequency. Row 0 is left free, so the
                // three lines go to rows 1 to 3.
                const int index = frequencyScroll * 3 + k;
                if (index >= frequencyCount) break;
                std::snprintf(text, sizeof text, "%-7s%3.2f", frequencies[index].text.text(),
                              frequencies[index].frequency.toMHz());
                drawText(k + 1, 7, text);
            }
            if (frequencyCount > 1 && !owner->cursorOn) drawText(3, 3, "+");
            break;
        case kRemarksSubPage:
            if (!airport) {
                drawText(2, 9, "No Matching");
                drawText(3, 10, "Waypoint");
                // subPageChanged makes the fields visible whether or not there is an airport, so
                // they are hidden here to keep them from covering the message.
                for (CGPSAlphaNumSpaceHyphenField& field : remarkFields) field.setVisible(false);
                break;
            }
            // The heading is a hint for an empty page and disappears as soon as one of the fields
            // has text.
            if (remarkFields[0].isBlank() && remarkFields[1].isBlank() && remarkFields[2].isBlank())
                drawText(0, 13, "[Remarks]");
            break;
        default:
            break;
    }
}
