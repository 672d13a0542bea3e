// The USR page: the user's own waypoints, named and placed at the present position or by
// latitude and longitude, each with up to three remark lines. The page hides its fields and
// shows "No USR Data"; the list is reached from the NRST page, and the remarks travel with the
// situation.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/gps/gpsnumberfields.h"
#include "ui/gps/gpspage.h"
#include "ui/gps/gpsposfields.h"
#include "ui/gps/gpsremarks.h"

class CGPSUserDefinedWaypoint : public CStreamableObject {
public:
    SPosition position() const;

    StringSB identifier;
    float latitude = 0.0f;   // arc-seconds
    float longitude = 0.0f;  // arc-seconds
    // The reference waypoint of a radial and distance definition.
    StringSB reference;
};

class CGPSUserDefinedWaypointList : public DSTypedList<CGPSUserDefinedWaypoint> {
public:
    CGPSUserDefinedWaypointList() : DSTypedList(false) {}
};
class CGPSUserDefinedWaypointIter : public DSTypedIter<CGPSUserDefinedWaypoint> {
public:
    using DSTypedIter::DSTypedIter;
};

class CGPSPageUSR : public CGPSPage, public CStreamableObject {
public:
    // What an identifier on display holds.
    static constexpr int kIdentifierLength = 8;

    CGPSPageUSR();
    ~CGPSPageUSR() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    std::int32_t pageType() const override { return 10; }
    void subPageChanged() override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    // The remark list: 'bk89' when written into a situation.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void selectUserWaypoint(CGPSUserDefinedWaypoint& waypoint);
    // The first of the nearest; 0 for an empty list.
    int selectNearestUserWaypoint(const SPosition& position);
    void createUserWaypoint();
    void loadRemarks(const char* identifier);
    void storeRemarks();
    void setPickForNav(std::int32_t flag) { pickForNav = flag; }
    void setPickForDirectTo(std::int32_t flag) { pickForDirectTo = flag; }
    const char* currentIdentifier() const { return currentIdentifier_; }

    CGPSUserDefinedWaypointList waypoints;
    CGPSUserDefinedWaypoint* currentWaypoint = nullptr;
    std::int32_t pickForNav = 0;
    std::int32_t pickForDirectTo = 0;
    std::int32_t referenceClicked = 0;
    SPosition waypointPosition;
    CGPSAlphaNumSpaceField identifierField;
    CGPSBlinkField latitudePrompt;
    CGPSBlinkField radialPrompt;
    CGPSBlinkField presentPositionPrompt;
    CGPSLatitudeField latitudeField;
    CGPSLongitudeField longitudeField;
    CGPSToFromField toFromField;
    CGPSAlphaNumSpaceField referenceField;
    SPosition referencePosition;
    CGPSIntField radial;
    CGPSIntField radialTenths;
    CGPSIntField distance;
    CGPSIntField distanceTenths;
    CGPSAlphaNumSpaceHyphenField remarkFields[CRemarkData::kLineCount];
    CRemarkDataList remarks;

private:
    void setCurrentIdentifier(const char* text);
    // The position the latitude and longitude fields show.
    SPosition shownPosition() const;
    void showWaypointFields(const CGPSUserDefinedWaypoint& waypoint);
    CGPSUserDefinedWaypoint* findUserWaypoint(const char* identifier) const;
    void usePresentPosition();

    char currentIdentifier_[kIdentifierLength + 1] = {};
};
