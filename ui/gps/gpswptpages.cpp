/*
 * Looks up a VOR or NDB by identifier, name or nearness and shows it on two sub-pages; the INT
 * page shows a fixed line instead. A search fills results with raw records, chooseMatch picks one,
 * and showNavaid copies it into shownNavaid, which the drawing reads. The VOR and NDB classes
 * supply the database calls and the frequency format. Those calls go through owner, so setOwner
 * comes before any search. The two pick flags mark a choice made for another page and last until
 * Enter, Clear or a click on a search field.
 */
#include "ui/gps/gpswptpages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "ui/gps/gpsposfields.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {

// Without a vehicle the distance is measured from a default SPosition.
SPosition navaidPageAircraft(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicleOf();
    return vehicle ? vehicle->cgPosition() : SPosition{};
}

// Identifiers and texts from the database or the fields land in buffers of their own size.
void wptCopyBounded(char* out, std::size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

}  // namespace

// Negative degrees are west. The fraction is cut off first and the letter follows the whole
// number: -3.7 gives W and 3, while -0.5 gives E and 0.
void formatMagneticVariation(double degrees, char* out, std::size_t size) {
    const int whole = static_cast<int>(std::trunc(degrees));
    std::snprintf(out, size, "Mag Var  %s%3d^", whole < 0 ? "W" : "E", whole < 0 ? -whole : whole);
}

// ---- the VOR and NDB pages ----

CGPSNavaidPage::CGPSNavaidPage(const char* pageName, std::int32_t group) : pageName_(pageName) {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 2;
    pageGroup = group;
    name = pageName;
}

CGPSNavaidPage::~CGPSNavaidPage() {
    clearResults();
    // shownNavaid is the page's own copy, made in showNavaid, and not a pointer into results.
    delete shownNavaid;
}

void CGPSNavaidPage::clearResults() { results.free(); }

void CGPSNavaidPage::setOwner(CKLN89GPSRadio* receiver) {
    // Comes first because the searches below go through owner.
    CGPSPage::setOwner(receiver);
    currentSubPage = firstSubPage;
    resetSearch();
    pickForNav = 0;
    setName(pageName_);
    placeSearchFields(receiver, 3);

    // The default identifier is searched for when there is no nearest navaid to show.
    if (!showNearest()) searchIdentifier(defaultIdentifier(), nullptr);
    subPageChanged();
}

void CGPSNavaidPage::searchIdentifier(const char* identifier, const SPosition* reference) {
    // A selection of -1 leaves the choice to chooseMatch. The text is kept in searchText because
    // matchAt filters by it again when the user steps through the matches.
    selectedMatch = -1;
    matchCount = 0;
    searchText = identifier ? identifier : "";
    clearResults();
    findByIdentifier(searchText.text(), reference);
    chooseMatch(reference, 0);
}

void CGPSNavaidPage::searchName(const char* text) {
    selectedMatch = -1;
    matchCount = 0;
    clearResults();
    findByName(text ? text : "");
    // Mode 1 takes the first record found and skips the comparison with searchText, which a name
    // search doesn't set.
    chooseMatch(nullptr, 1);
}

void CGPSNavaidPage::showWaypoint(const char* identifier, const SPosition& position, std::int32_t nearest) {
    // The position may be the shown navaid's own: copied before the search replaces it.
    const SPosition at = position;
    searchIdentifier(identifier, &at);
    currentSubPage = firstSubPage;
    nearestView = nearest;
}

void CGPSNavaidPage::showWaypoint(const CNavaid& navaid, std::int32_t nearest) {
    // The navaid may be shownNavaid itself, which showNavaid deletes during the search, so the
    // text is copied first.
    const StringSB identifier = navaid.identifier;
    showWaypoint(identifier.text(), navaid.position, nearest);
}

int CGPSNavaidPage::showNearest() {
    CNavaid* nearest = nearestNavaid();
    if (!nearest) return 0;
    showWaypoint(*nearest, 0);
    // nearestNavaid hands over a reference that has to be given back. By now the page has made its
    // own copy from the search.
    nearest->release();
    return 1;
}

// Selection counts from 0 among the records whose identifier equals searchText, not among all
// results. With results ABC, ABCD, ABC and the text ABC, selection 1 is the third record, and
// selection 2 or -1 gives null.
const unsigned char* CGPSNavaidPage::matchAt(std::int32_t selection) const {
    std::int32_t ordinal = 0;
    for (std::int32_t i = 0; i < results.count(); ++i) {
        const CNavaid record(results.at(i));
        if (record.identifier.compare(searchText, false) != 0) continue;
        if (ordinal++ == selection) return results.at(i);
    }
    return nullptr;
}

// Mode 0 counts the records that match searchText and, unless one is already selected, selects the
// first of them, or with a reference the one at exactly that position. The equality is exact
// because a reference is normally copied from a record. A selection of 0 or more made beforehand
// is kept.
void CGPSNavaidPage::chooseMatch(const SPosition* reference, int mode) {
    matchCount = 0;
    if (mode == 0) {
        for (std::int32_t i = 0; i < results.count(); ++i) {
            const CNavaid record(results.at(i));
            if (record.identifier.compare(searchText, false) != 0) continue;
            if (selectedMatch < 0 &&
                (!reference || (record.position.latitude == reference->latitude &&
                                record.position.longitude.value == reference->longitude.value)))
                selectedMatch = matchCount;
            ++matchCount;
        }
    } else if (results.count() > 0) {
        matchCount = 1;
        selectedMatch = 0;
    }
    // When no match lies at the reference, the first result is still shown, though selectedMatch
    // stays -1. With no results the record is null and the page shows hyphens.
    const unsigned char* chosen = nullptr;
    if (selectedMatch >= 0)
        chosen = mode == 0 ? matchAt(selectedMatch) : results.at(0);
    else if (results.count() > 0)
        chosen = results.at(0);
    showNavaid(chosen, mode);
    showMatchNumber();
}

// Replaces the navaid on display with a copy of the record, so results can be cleared afterwards
// without harm to it.
void CGPSNavaidPage::showNavaid(const unsigned char* record, int mode) {
    delete shownNavaid;
    // Cleared at once, so that a failed allocation below leaves no pointer to the deleted navaid.
    shownNavaid = nullptr;
    if (record) {
        shownNavaid = new (std::nothrow) CNavaid(record);
        if (!shownNavaid) {
            GTFO_AT("gpspages", __LINE__, "%s", copyFailure());
            return;
        }
        toFromField.setTarget(shownNavaid->position);
        identifierField.setFieldText(shownNavaid->identifier.text());
        // The last identifier and position outlive a search that finds nothing; the page-changed
        // event uses them to return to that navaid.
        wptCopyBounded(lastIdentifier, sizeof lastIdentifier, shownNavaid->identifier.text());
        copyPosition(lastPosition, shownNavaid->position);
        char shortName[CGPSPageField::kTextSize];
        abbreviatePlaceName(shownNavaid->name.text(), shortName, sizeof shortName);
        nameField.setFieldText(shortName);
    } else {
        // The mode tells which field was typed in. That field keeps what stands before the cursor,
        // and the other one is filled with hyphens.
        if (mode == 0) {
            identifierField.blankAfterCursor();
            nameField.fillWithHyphens();
        } else {
            nameField.blankAfterCursor();
            identifierField.fillWithHyphens();
        }
        toFromField.valid = 0;
    }
    subPageChanged();
}

void CGPSNavaidPage::refresh() {
    // Everything is hidden first and two fields are then brought back; in the other order they
    // would vanish too.
    setChildrenVisible(false);
    pageNumberField.setVisible(true);
    toFromField.setVisible(true);
    pageGroup = 5;
}

void CGPSNavaidPage::setPickForNav(std::int32_t flag) {
    pickForNav = flag;
    // Lets the blinking mark in draw appear again.
    edited = 0;
}

void CGPSNavaidPage::goDirectToShown() {
    if (!shownNavaid || !owner) return;
    // Copies, because the calls on the owner may make this page show another navaid and delete
    // this one.
    const StringSB identifier = shownNavaid->identifier;
    const SPosition position = shownNavaid->position;
    owner->directToNavaid(identifier.text(), &position);
    owner->setOriginToPresentPosition();
    // The leg joins the origin and the destination, so both are set before it is made.
    owner->makeLeg();
    owner->setNavigationMode(0);
    owner->navPage.currentSubPage = 1;
    owner->command(kGPSEventShowNAV);
}

// Clear and Enter look at the direct-to pick before the NAV pick, so direct-to wins if both are
// set. The flags are reset after the commands have run, and are reset even when neither was set.
void CGPSNavaidPage::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (!owner) return;
    switch (code) {
        case kGPSEventDirectTo:
            if (shownNavaid)
                owner->offerToDirectTo(shownNavaid->identifier.text(), shownNavaid->position);
            else
                owner->offerToDirectTo("", SPosition{});
            break;
        case kGPSEventClear:
            if (pickForDirectTo) {
                // An empty offer withdraws the navaid before the direct-to page comes up again.
                owner->offerToDirectTo("", SPosition{});
                owner->command(kGPSEventDirectTo);
            } else if (pickForNav) {
                owner->navPage.restoreReferenceText();
                owner->command(kGPSEventShowNAV);
            }
            pickForNav = pickForDirectTo = edited = 0;
            break;
        case kGPSEventEnter:
            if (pickForDirectTo) {
                goDirectToShown();
            } else if (pickForNav) {
                // With nothing shown, the NAV page still returns and its reference is left as it
                // was.
                if (shownNavaid) owner->navPage.setReference(shownNavaid->identifier.text(), shownNavaid->position);
                owner->command(kGPSEventShowNAV);
            }
            pickForNav = pickForDirectTo = edited = 0;
            break;
        case kGPSEventPageChanged: {
            char typed[CGPSPageField::kTextSize];
            identifierField.trimmedText(typed);
            // The typed identifier has no match, so the page goes back to the navaid last shown.
            // Both values are copied because the search ends in showNavaid, which writes
            // lastIdentifier and lastPosition.
            if (countByIdentifier(typed) < 1) {
                char last[kIdentifierSize];
                wptCopyBounded(last, sizeof last, lastIdentifier);
                const SPosition at = lastPosition;
                searchIdentifier(last, &at);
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

void CGPSNavaidPage::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (!mouse.isClick()) return;
    if (onSearchField(mouse)) {
        nearestView = 0;
        // Forgets the earlier choice, so that the new search picks its own match.
        selectedMatch = -1;
        searchClickedField(mouse);
        pickForNav = pickForDirectTo = edited = 0;
        return;
    }
    if (!stepMatchNumber(mouse)) return;
    nearestView = 0;
    // The step has already changed selectedMatch. chooseMatch keeps a selection of 0 or more and
    // shows that record; a number without a record leaves the display alone.
    if (matchAt(selectedMatch)) chooseMatch(nullptr, 0);
}

void CGPSNavaidPage::draw() {
    CGPSPage::draw();
    if (!owner) return;
    showMatchNumberField();
    setDimColour(*owner);
    // Marks the navaid as the active waypoint, which is recognised by position and not by
    // identifier.
    if (shownNavaid && owner->navigationMode != CKLN89GPSRadio::kNoGuidance &&
        shownNavaid->position.equals(owner->activeWaypoint.position))
        drawText(0, 7, "\\");
    if (returnPageType == 19 && !edited && gpsBlinkOn()) drawText(2, 0, "{|");
    drawPickMark(pickForNav || pickForDirectTo);
    if (currentSubPage == 1) drawSubPage1();
    if (currentSubPage == 2) drawSubPage2();
    drawPagedFrame();
}

void CGPSNavaidPage::drawSubPage1() {
    char text[CGPSPageField::kTextSize * 2];
    // The column comes back with the text because it can depend on what is shown.
    const int column = frequencyText(text, sizeof text);
    drawText(0, column, text);
    // In the nearest view the bearing and distance take the place of latitude and longitude.
    if (nearestView) {
        toFromField.setVisible(true);
        drawText(3, 7, ">");
        if (shownNavaid) {
            formatDistance(navaidPageAircraft(*owner), shownNavaid->position, text, sizeof text);
            drawText(3, 15, text);
        }
        return;
    }
    if (!shownNavaid) {
        drawText(2, 10, "- --^--.--'");
        drawText(3, 10, "----^--.--'");
        return;
    }
    SGPSAngle angle;
    angle.fromLatitude(shownNavaid->position.latitude);
    angle.formatLatitude(text, sizeof text);
    // Drawn before the longitude is formatted, since both use the same buffer.
    drawText(2, 10, text);
    angle.fromLongitude(shownNavaid->position.longitude.value);
    angle.formatLongitude(text, sizeof text);
    drawText(3, 10, text);
}

void CGPSNavaidPage::drawSubPage2() {
    char text[CGPSPageField::kTextSize * 2];
    drawText(3, 7, ">");
    if (showsVariation()) {
        if (shownNavaid)
            formatMagneticVariation(CKLN89GPSRadio::navaidVariation(*shownNavaid), text, sizeof text);
        else
            wptCopyBounded(text, sizeof text, "Mag Var  ----^");
        drawText(1, 7, text);
    }
    // With no navaid, hyphens replace the number but the distance unit stays.
    if (shownNavaid)
        formatDistance(navaidPageAircraft(*owner), shownNavaid->position, text, sizeof text);
    else
        std::snprintf(text, sizeof text, "----%s", distanceUnitText(*owner));
    drawText(3, 15, text);
}

CGPSPageVOR::CGPSPageVOR() : CGPSNavaidPage("VOR", 1) {}

void CGPSPageVOR::setOwner(CKLN89GPSRadio* receiver) { CGPSNavaidPage::setOwner(receiver); }

int CGPSPageVOR::findByIdentifier(const char* identifier, const SPosition* position) {
    return owner->findVORByIdentifier(identifier, position, results);
}
int CGPSPageVOR::findByName(const char* text) { return owner->findVORByName(text, results); }
int CGPSPageVOR::countByIdentifier(const char* identifier) {
    // countVORs also reports an index, which isn't needed here.
    int index = 0;
    return owner->countVORs(identifier, nullptr, index);
}
// The caller releases the navaid, as showNearest does.
CNavaid* CGPSPageVOR::nearestNavaid() { return owner->nearestVOR(); }

int CGPSPageVOR::frequencyText(char* out, std::size_t size) const {
    if (shownNavaid)
        std::snprintf(out, size, "%5.2f", shownNavaid->frequency.asDouble());
    else
        wptCopyBounded(out, size, "---.--");
    return 16;
}

CGPSPageNDB::CGPSPageNDB() : CGPSNavaidPage("NDB", 2) {}

void CGPSPageNDB::setOwner(CKLN89GPSRadio* receiver) { CGPSNavaidPage::setOwner(receiver); }

int CGPSPageNDB::findByIdentifier(const char* identifier, const SPosition* position) {
    return owner->findNDBByIdentifier(identifier, position, results);
}
int CGPSPageNDB::findByName(const char* text) { return owner->findNDBByName(text, results); }
int CGPSPageNDB::countByIdentifier(const char* identifier) {
    int index = 0;
    return owner->countNDBs(identifier, nullptr, index);
}
CNavaid* CGPSPageNDB::nearestNavaid() { return owner->nearestNDB(); }

int CGPSPageNDB::frequencyText(char* out, std::size_t size) const {
    if (!shownNavaid) {
        wptCopyBounded(out, size, "----.-");
        return 16;
    }
    // Padded with zeros to six characters, so 350 reads 0350.0. It starts at column 17, the
    // hyphens at 16.
    std::snprintf(out, size, "%06.1f", shownNavaid->frequency.asDouble());
    return 17;
}

// ---- the intersection page ----

CGPSPageINT::CGPSPageINT() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 1;
    pageGroup = 3;
    name = "INT";
}

void CGPSPageINT::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    setName("INT");
    currentSubPage = firstSubPage;
    showSubPageNumber();
}

// The line is fixed and depends on no search. Without an owner just the base page is drawn.
void CGPSPageINT::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    drawText(1, 9, "No INT Data");
    drawPagedFrame();
}
