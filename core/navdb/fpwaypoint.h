// The waypoints of a flight plan: an airport, a navaid or a fix of the navigation database, or
// a free position named by the user, each with the planned altitude and speed of the leg that
// leaves it, the times the plan computes, and the leg's route data and segments.
#pragma once
#include <cstdint>

#include "core/base/qeltime.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "support/stringsb.h"

// Only pointers to this class appear below, so a declaration is enough here.
class CSegment;

// Holds two raw segment pointers that it owns through the setters. Copying is deleted because two
// objects would otherwise hold, and later free, the same segments.
class CRouteData : public CStreamableObject {
public:
    // The two name tables are separate, and the same word can stand in both at different places:
    // "Radial" is path type 0 but terminator 2. A name must be looked up in the table of its own
    // tag.
    static const char* const kPathTypeNames[9];
    static const char* const kTerminatorNames[7];

    CRouteData() = default;
    CRouteData(const CRouteData&) = delete;
    CRouteData& operator=(const CRouteData&) = delete;
    ~CRouteData() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setLegSegment(CSegment* segment);      // takes it; the old one is deleted
    void setNextLegSegment(CSegment* segment);  // takes it; the old one is deleted

    // An index into kPathTypeNames, so 0 to 8; terminator below indexes kTerminatorNames, 0 to 6.
    std::int32_t pathType = 0;
    std::int32_t terminator = 0;
    float legHeading = 0.0f;
    float courseRadial = 0.0f;
    float courseDistance = 0.0f;
    // Null when the leg has no segment. Replace it through setLegSegment, since a plain assignment
    // would leak the old segment.
    CSegment* legSegment = nullptr;
    float terminationAltitude = 0.0f;
    float terminationDistance = 0.0f;
    float terminationRadial = 0.0f;
    CSegment* nextLegSegment = nullptr;
};

// The abstract base of the four waypoint kinds. It cannot be copied because it holds a CRouteData
// by value; a duplicate comes from clone().
class CFPWaypoint : public CStreamableObject {
public:
    // These two marks mean "not planned". They can be written to a file and read back as if the
    // tag had been absent, so compare with the constants and don't calculate with them.
    static constexpr double kSpeedUnset = -1.0;
    static constexpr double kAltitudeUnset = -99999.0;

    CFPWaypoint(const char* typeCode);
    CFPWaypoint(const CFPWaypoint&) = delete;
    CFPWaypoint& operator=(const CFPWaypoint&) = delete;
    ~CFPWaypoint() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The base has nothing to duplicate and gives null; each concrete kind overrides this. The
    // caller owns the result.
    virtual CFPWaypoint* clone() const { return nullptr; }
    virtual float getVariation() const { return magneticVariation; }
    // Takes radians but returns degrees. East variation is positive and is subtracted: a true
    // course of 0 with 20 east gives 340.
    virtual double toMagnetic(float trueCourseRadians) const;
    // legCourse is in radians. The narrowing to float costs some precision: pi/2 with 20 east
    // gives 70 only to about four decimals.
    virtual double getLegMagneticCourse() const { return toMagnetic(static_cast<float>(legCourse)); }
    // The way back from toMagnetic, but its argument is in degrees: 340 with 20 east is true
    // north.
    virtual double toTrue(float magneticDegrees) const;
    virtual void loadRecords() {}
    virtual const char* getIconName(bool selected, bool inRoute, bool forList) const = 0;
    virtual StringSB getName() const = 0;
    virtual StringSB getIdentifier() const = 0;
    virtual void setName(const StringSB&) {}
    virtual StringSB getTypeName() const = 0;
    virtual double getFrequency() const { return 0.0; }

    // Packs three choices into one row number. It needs category 0 to 5 and both flags 0 or 1,
    // which gives rows 0 to 23: category 2 with both flags set is 2 + 6 + 12 = 20. A larger
    // category would run into the rows of the next flag.
    static int airportIconIndex(int category, int flag, int useClassFlag) {
        return category + 6 * flag + 12 * useClassFlag;
    }
    static const char* airportIconName(int row, bool selected, bool inRoute, bool forList);
    static int navaidIconClass(std::uint32_t bits);
    static const char* navaidIconName(int iconClass, bool selected, bool inRoute, bool forList);
    static int waypointIconClass(std::uint32_t bits);
    static const char* waypointIconName(int iconClass, bool selected, bool inRoute, bool forList);

    CQelTime arrivalTime;
    CQelTime departureTime;
    SDuration legTime;
    // Written to a file only when it is not zero.
    SDuration arrivalExtension;
    // Latitude and longitude are in seconds of arc, so 47 degrees 3 minutes is 169380.
    SPosition position;
    double legDistance = 0.0;
    double legCourse = 0.0;
    StringSB databaseKey;
    // Four characters and the closing zero, such as "usrw".
    char type[5] = {};
    bool warpGate = false;
    double speed = kSpeedUnset;
    double altitude = kAltitudeUnset;
    float magneticVariation = 0.0f;
    // 1 when the variation was calculated for the position, 0 when it was not, as for a record
    // that carries its own.
    std::int32_t variationComputed = 0;
    double effectiveSpeed = kSpeedUnset;
    double effectiveAltitude = kAltitudeUnset;
    CRouteData routeData;

protected:
    // The fields a clone takes: never the route data nor the variation.
    void copyFrom(const CFPWaypoint& other);
    // Looks a key (cut to 9 characters) up by master key; false leaves `out` as it was.
    static bool lookUp(const char* database, const char* indexName, std::uint32_t identifier, const StringSB& key,
                       unsigned char* out, int length);
};

class CFPAirportWaypoint : public CFPWaypoint {
public:
    static constexpr int kAirportRecordSize = 260;
    static constexpr int kRunwayRecordSize = 271;

    CFPAirportWaypoint();
    CFPAirportWaypoint(const char* airportKey, const char* departureKey, const char* departureEnd,
                       const char* arrivalKey, const char* arrivalEnd);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CFPWaypoint* clone() const override;
    // Call this after reading a waypoint from a file, so that the keys it read lead to their
    // records and the name becomes available.
    void loadRecords() override;
    const char* getIconName(bool selected, bool inRoute, bool forList) const override;
    StringSB getName() const override;
    StringSB getIdentifier() const override;
    StringSB getTypeName() const override;
    virtual void setReference(const char* airportKey, const char* departureKey, const char* departureEnd,
                              const char* arrivalKey, const char* arrivalEnd);

    std::uint8_t stopFlag = 0;
    SDuration stopOver;
    unsigned char airportRecord[kAirportRecordSize] = {};
    unsigned char departureRunwayRecord[kRunwayRecordSize] = {};
    unsigned char arrivalRunwayRecord[kRunwayRecordSize] = {};
    StringSB departureRunwayKey;
    StringSB departureRunwayEnd;
    StringSB arrivalRunwayKey;
    StringSB arrivalRunwayEnd;
};

class CFPNavaidWaypoint : public CFPWaypoint {
public:
    static constexpr int kRecordSize = 129;

    CFPNavaidWaypoint();
    explicit CFPNavaidWaypoint(const char* key);

    CFPWaypoint* clone() const override;
    void loadRecords() override;
    const char* getIconName(bool selected, bool inRoute, bool forList) const override;
    StringSB getName() const override;
    StringSB getIdentifier() const override;
    StringSB getTypeName() const override;
    double getFrequency() const override;
    virtual void setReference(const char* key);

    unsigned char record[kRecordSize] = {};
};

class CFPWaypointWaypoint : public CFPWaypoint {
public:
    static constexpr int kRecordSize = 105;

    CFPWaypointWaypoint();
    explicit CFPWaypointWaypoint(const char* key);

    CFPWaypoint* clone() const override;
    void loadRecords() override;
    const char* getIconName(bool selected, bool inRoute, bool forList) const override;
    StringSB getName() const override;
    // Always empty, so callers that need a label for a fix must use getName.
    StringSB getIdentifier() const override { return StringSB(); }
    StringSB getTypeName() const override;
    virtual void setReference(const char* key);

    unsigned char record[kRecordSize] = {};
};

class CFPUserWaypoint : public CFPWaypoint {
public:
    CFPUserWaypoint();
    explicit CFPUserWaypoint(const SPosition& where);

    CFPWaypoint* clone() const override;
    void loadRecords() override;
    const char* getIconName(bool selected, bool inRoute, bool forList) const override;
    StringSB getName() const override { return userName; }
    StringSB getIdentifier() const override { return StringSB(); }
    // The one override of setName. On the other kinds the inherited version does nothing, so a new
    // name is silently dropped there.
    void setName(const StringSB& name) override { userName = name; }
    StringSB getTypeName() const override;
    virtual void setReference(const SPosition& where);

    StringSB userName;
};
