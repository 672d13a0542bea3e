/*
 * Runs the receiver's page for user-defined waypoints and their remarks. setOwner lays out the
 * fields as children of the page; clicks then pick a sub-page, select a stored waypoint or create
 * one at the present position. currentWaypoint and currentIdentifier_ carry the selection from
 * those clicks to the Enter event, which can hand it to the NAV page. The remark list travels
 * separately, read by handleTag and written by writeBody. On screen the page shows only a fixed
 * message, because subPageChanged hides the children.
 */
#include "ui/gps/gpsuserpage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/stream.h"
#include "core/navdb/navaid.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

SPosition CGPSUserDefinedWaypoint::position() const { return makePosition(latitude, longitude, 0.0); }

namespace {
// Builds the size first and applies the sign last, so minutes count away from zero in both
// hemispheres. 47 degrees 30.50 minutes give 169,200 + 1,830 = 171,030 arc-seconds, negative when
// hemisphere is set.
double angleArcSeconds(const SGPSAngle& angle) {
    const double magnitude = angle.degrees * 3600.0 + (angle.minutes + angle.hundredths / 100.0) * 60.0;
    return angle.hemisphere ? -magnitude : magnitude;
}

// Returns a std::string because the buffer ends with this call. Callers that need a char pointer
// use c_str() within the same expression.
std::string trimmedFieldText(const CGPSStringField& field) {
    char text[CGPSPageField::kTextSize];
    field.trimmedText(text);
    return text;
}
}  // namespace

CGPSPageUSR::CGPSPageUSR() {
    firstSubPage = 0;
    currentSubPage = 0;
    subPageCount = 1;
    pageGroup = 4;
}

// The fields are part of the page and not separate heap objects, so they are taken out of the
// child list before they are destroyed. A field added to setOwner has to be listed here too.
CGPSPageUSR::~CGPSPageUSR() {
    CComponent* const fields[] = {&identifierField, &latitudePrompt, &radialPrompt, &presentPositionPrompt,
                                  &latitudeField,   &longitudeField, &toFromField,  &referenceField,
                                  &radial,          &radialTenths,   &distance,     &distanceTenths,
                                  &remarkFields[0], &remarkFields[1], &remarkFields[2]};
    for (CComponent* field : fields) removeChild(field);
}

void CGPSPageUSR::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = firstSubPage;
    pickForNav = pickForDirectTo = 0;
    referenceClicked = 0;
    currentWaypoint = nullptr;
    setName("USR");
    // A length of 0 or a null text leaves that property of the field as it is. The parent check
    // lets setOwner run again without adding a child twice.
    const auto place = [&](CGPSPageField& field, int row, int column, int length, const char* text) {
        field.setOwner(receiver);
        field.setCell(row, column);
        if (length > 0) field.setLength(length);
        if (text) field.setFieldText(text);
        if (field.getParent() != this) addChild(&field);
    };
    place(identifierField, 0, 8, 5, nullptr);
    place(latitudePrompt, 1, 8, 13, "User Pos L/L?");
    place(radialPrompt, 2, 8, 13, "User Pos R/D?");
    place(presentPositionPrompt, 3, 8, 12, "Present Pos?");
    for (CGPSLatLonField* field : {static_cast<CGPSLatLonField*>(&latitudeField), static_cast<CGPSLatLonField*>(&longitudeField)}) {
        field->setOwner(receiver);
        if (field->getParent() != this) addChild(field);
    }
    latitudeField.moveToCell(1, 8);
    longitudeField.moveToCell(2, 8);
    place(toFromField, 3, 8, 0, nullptr);
    place(referenceField, 1, 16, 5, nullptr);
    // Whole numbers and tenths are separate fields with their own limits, so a radial reaches at
    // most 359 and 9 tenths, and a distance 999 and 9 tenths.
    const struct {
        CGPSIntField* field;
        int row, column, maximum;
    } numbers[] = {{&radial, 2, 15, 359}, {&radialTenths, 2, 19, 9}, {&distance, 3, 14, 999}, {&distanceTenths, 3, 18, 9}};
    for (const auto& n : numbers) {
        place(*n.field, n.row, n.column, 0, nullptr);
        n.field->setMaximum(n.maximum);
        n.field->setMinimum(0);
    }
    // The remark lines start in the same cells as the prompts and the latitude field, so these
    // sets cannot be shown together.
    for (int i = 0; i < CRemarkData::kLineCount; ++i) place(remarkFields[i], 1 + i, 8, CGPSPageField::kMaxLength, nullptr);
    // Comes last because it hides only the children already added.
    subPageChanged();
}

void CGPSPageUSR::subPageChanged() {
    // The waypoint screens are not drawn: every field stays hidden.
    for (int i = 0; i < childCount(); ++i) childAt(i)->setVisible(false);
}

void CGPSPageUSR::draw() {
    CGPSPage::draw();
    // setDimColour needs the receiver, so without one just the base page is drawn.
    if (!owner) return;
    setDimColour(*owner);
    drawText(1, 9, "No USR Data");
    drawPagedFrame();
}

void CGPSPageUSR::setCurrentIdentifier(const char* text) {
    // A null text becomes empty, and a longer one is cut to the buffer.
    std::snprintf(currentIdentifier_, sizeof currentIdentifier_, "%s", text ? text : "");
}

SPosition CGPSPageUSR::shownPosition() const {
    return makePosition(angleArcSeconds(latitudeField.angle), angleArcSeconds(longitudeField.angle), 0.0);
}

void CGPSPageUSR::showWaypointFields(const CGPSUserDefinedWaypoint& waypoint) {
    identifierField.setFieldText(waypoint.identifier.text());
    // Waypoint coordinates are stored at float precision. Near 180 degrees, or 648,000
    // arc-seconds, that means steps of 0.0625 arc-second, roughly 6 feet on the equator.
    latitudeField.setValue(static_cast<double>(waypoint.latitude));
    longitudeField.setValue(static_cast<double>(waypoint.longitude));
    referenceField.setFieldText(waypoint.reference.text());
}

void CGPSPageUSR::selectUserWaypoint(CGPSUserDefinedWaypoint& waypoint) {
    showWaypointFields(waypoint);
    setCurrentIdentifier(waypoint.identifier.text());
    currentWaypoint = &waypoint;
    currentSubPage = 1;
}

// Returns 1 after selecting the nearest waypoint. With an empty list it returns 0 and leaves the
// selection as it was.
int CGPSPageUSR::selectNearestUserWaypoint(const SPosition& position) {
    CGPSUserDefinedWaypoint* nearest = nullptr;
    double best = 1e11;
    // The list counts from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) {
        CGPSUserDefinedWaypoint* waypoint = waypoints.at(i);
        const double d = distanceInUnits(position, waypoint->position());
        // The strict comparison keeps the earlier of two equally near waypoints.
        if (d < best) {
            best = d;
            nearest = waypoint;
        }
    }
    if (!nearest) return 0;
    selectUserWaypoint(*nearest);
    return 1;
}

// Takes its data from the fields and not from arguments, so identifier, position and reference
// have to be in place before the call.
void CGPSPageUSR::createUserWaypoint() {
    auto* waypoint = new CGPSUserDefinedWaypoint;
    waypoint->identifier = identifierField.text();
    const SPosition at = shownPosition();
    waypoint->latitude = static_cast<float>(at.latitude);
    waypoint->longitude = static_cast<float>(at.longitude.value);
    waypoint->reference = referenceField.text();
    waypoints.append(waypoint);
    currentWaypoint = waypoint;
}

void CGPSPageUSR::loadRemarks(const char* identifier) {
    const CRemarkData* entry = findRemark(remarks, identifier);
    for (int i = 0; i < CRemarkData::kLineCount; ++i) {
        if (entry)
            remarkFields[i].setFieldText(entry->lines[i].text());
        else
            remarkFields[i].clearText();
    }
}

void CGPSPageUSR::storeRemarks() {
    const char* const texts[CRemarkData::kLineCount] = {remarkFields[0].text(), remarkFields[1].text(),
                                                        remarkFields[2].text()};
    storeRemark(remarks, currentIdentifier_, texts);
}

// Returns the first match in list order, or null when there is none.
CGPSUserDefinedWaypoint* CGPSPageUSR::findUserWaypoint(const char* identifier) const {
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i)
        if (waypoints.at(i)->identifier.compareText(identifier, false) == 0) return waypoints.at(i);
    return nullptr;
}

// Fills the fields from the vehicle and the nearest VOR, then makes a waypoint out of them.
// Without a vehicle the position is a default SPosition.
void CGPSPageUSR::usePresentPosition() {
    currentSubPage = 1;
    const CVehicle* vehicle = owner ? owner->ownerVehicleOf() : nullptr;
    waypointPosition = vehicle ? vehicle->position() : SPosition{};
    latitudeField.setValue(waypointPosition.latitude);
    longitudeField.setValue(waypointPosition.longitude.value);
    toFromField.setTarget(waypointPosition);
    if (CNavaid* vor = owner ? owner->nearestVOR() : nullptr) {
        referenceField.setFieldText(vor->identifier.text());
        referencePosition = vor->position;
        // nearestVOR hands over a reference that must be given back; identifier and position are
        // taken before that.
        vor->release();
    } else {
        referenceField.clearText();
    }
    // The order matters: loadRemarks is given currentIdentifier_, and createUserWaypoint reads the
    // fields set above.
    setCurrentIdentifier(trimmedFieldText(identifierField).c_str());
    loadRemarks(currentIdentifier_);
    createUserWaypoint();
}

// The three prompts act only once an identifier has been entered. Clicking the identifier selects
// a known waypoint, or returns to sub-page 0 for an unknown one.
void CGPSPageUSR::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (!mouse.isClick()) return;
    if (mouse.isFor(&identifierField)) {
        if (CGPSUserDefinedWaypoint* found = findUserWaypoint(trimmedFieldText(identifierField).c_str()))
            selectUserWaypoint(*found);
        else
            currentSubPage = 0;
    } else if (mouse.isFor(&latitudePrompt)) {
        if (!identifierField.isBlank()) currentSubPage = 1;
    } else if (mouse.isFor(&radialPrompt)) {
        if (!identifierField.isBlank()) currentSubPage = 2;
    } else if (mouse.isFor(&presentPositionPrompt)) {
        if (!identifierField.isBlank()) usePresentPosition();
    } else if (mouse.isFor(&referenceField)) {
        referenceClicked = 1;
    }
    subPageChanged();
}

// Clear and Enter answer a request from another page to pick a waypoint. If both flags are set,
// direct-to wins; either key then ends the request by resetting both.
void CGPSPageUSR::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (!owner) return;
    if (code == kGPSEventClear) {
        if (pickForDirectTo) {
            owner->directToPage.clearDirectTo();
            sendEvent(kGPSEventDirectTo);
        } else if (pickForNav) {
            // Backing out of a pick puts the NAV page's reference text back before that page is
            // shown.
            owner->navPage.restoreReferenceText();
            sendEvent(kGPSEventShowNAV);
        }
        pickForNav = pickForDirectTo = 0;
    } else if (code == kGPSEventEnter) {
        if (pickForDirectTo) {
            owner->navPage.showFirstSubPage();
            sendEvent(kGPSEventShowNAV);
        } else if (pickForNav && currentWaypoint) {
            owner->navPage.setReference(currentIdentifier_, currentWaypoint->position());
            sendEvent(kGPSEventShowNAV);
        }
        pickForNav = pickForDirectTo = 0;
    } else if (code == kGPSEventPageChanged) {
        referenceClicked = 0;
    }
}

int CGPSPageUSR::handleTag(const char* tagText, CStream& stream) {
    // Tags other than the remark list's go on to the general handler.
    if (makeTag(tagText) != makeTag("bk89")) return CStreamableObject::handleTag(tagText, stream);
    readRemarkList(stream, remarks);
    return kHandled;
}

void CGPSPageUSR::writeBody(CStream& stream) {
    // Remarks are written only when the stream's caller is "levl"; for other callers the body
    // stays empty.
    if (!stream.callerIs("levl")) return;
    // Brings the lines now in the fields into the list first, so that the latest edits are written
    // with it.
    storeRemarks();
    writeRemarkList(stream, remarks, "-- Remark List --");
}
