// Straight legs of a path over the earth (CSegment) and an ordered list of them with a cursor
// on the current one (CSegmentManager). Followers ask how far they are off a leg and whether
// they are moving away from it; the flight plan keeps one leg per waypoint and intersects them.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "support/dslist.h"

// What drawArrows draws through: the software 3D layer's calls, unless a test puts a drawer of
// its own.
class CSegmentDrawer {
public:
    virtual ~CSegmentDrawer() = default;
    virtual void setModelOrigin(const SPosition& origin) = 0;
    virtual void pushMatrixDouble(double heading, double pitch, double bank) = 0;
    virtual void popMatrix() = 0;
    virtual void setDrawColor() = 0;
    // Arrow vertices in 1/256-ft fixed point, x across the leg and z along it, at the current
    // ambient shade; `index` 0..5 names the vertex within the arrow.
    virtual void transformVertex(int index, std::int32_t x, std::int32_t y, std::int32_t z) = 0;
    // A four-sided polygon over four of the six vertices just transformed.
    virtual void drawPolygon3D(const int (&vertices)[4]) = 0;
};
// Null puts the layer's back; returns the previous drawer (null for the layer's).
CSegmentDrawer* setSegmentDrawer(CSegmentDrawer* drawer);

class CSegment : public CStreamableObject {
public:
    CSegment();
    CSegment(const SPosition& nearPosition, const SPosition& farPosition);
    CSegment(const SPosition& position, const SPolar& offset, int positionIsFar);
    ~CSegment() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override { afterRead(); }
    virtual void afterRead();

    void setEnds(const SPosition& nearPosition, const SPosition& farPosition);
    void copy(const CSegment& other);
    CSegment* clone() const;

    double absCrossTrackDistance(const SPosition& p) const;
    double crossTrackDistance(const SPosition& p) const;
    double verticalDeviation(const SPosition& p) const;
    void polarToEnd(SPolar& out, const SPosition& p, int end) const;
    double bearingToEnd(const SPosition& p, int end) const;
    double distanceToEnd(const SPosition& p, int nearFlag) const;
    double flatDistanceToEnd(const SPosition& p, int nearFlag) const;
    int rangeErrorGrowing(const SPosition& p, int end);
    int crossTrackGrowing(const SPosition& p);
    void intersect(SPosition& out, const CSegment& other) const;
    void intersectReversed(SPosition& out, const CSegment& other) const;
    void drawArrows() const;

    // The steering widths, feet, kept in the first two user values: within the capture width
    // a follower tracks the line, within the intercept width it cuts in at 45 degrees, beyond
    // at 90. Not above 0: the follower takes them from its turn radius.
    double captureWidth() const { return userValues[0]; }
    double interceptWidth() const { return userValues[1]; }
    void setWidths(double capture, double intercept) {
        userValues[0] = capture;
        userValues[1] = intercept;
    }

    std::int16_t soft = 0;
    std::int32_t type = 8;
    SPosition nearEnd;
    SPosition farEnd;
    SPolar polar;
    double previousValue = 0.0;
    double frequency = 0.0;
    double turnAngle = 0.0;
    double targetRange = 0.0;
    double userValues[5] = {};
    std::int16_t userWord = 0;

private:
    const SPosition& selectEnd(int end) const { return end == 1 ? farEnd : nearEnd; }
    int movingAway(double value);
};

class CSegmentList : public DSTypedList<CSegment> {
public:
    CSegmentList() : DSTypedList(true) {}
};
class CSegmentIter : public DSTypedIter<CSegment> {
    using DSTypedIter::DSTypedIter;
};

class CSegmentManager : public CStreamableObject {
public:
    CSegmentManager();
    CSegmentManager(const CSegmentManager&) = delete;
    CSegmentManager& operator=(const CSegmentManager&) = delete;
    ~CSegmentManager() override;

    // Written only into a stream whose caller tag is 'levl'.
    int writeTo(CStream& stream, const char* beginComment, const char* endComment) override;
    void readFinished() override { afterRead(); }
    virtual void afterRead();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void appendCopy(const CSegment& segment);
    virtual void appendFromStream(CStream& stream);
    virtual void appendCopyAsCurrent(const CSegment& segment);
    virtual void remove(CSegment* segment);
    virtual void removeCurrent();
    virtual void detachAll();
    virtual void writeSegments(CStream& stream);
    virtual void rewind();
    virtual int next();
    virtual int previous();
    virtual void toEnd();
    virtual void clear();
    virtual CSegmentManager* clone() const;
    virtual void setIndex(int index);
    virtual CSegment* current() const;
    virtual double currentCourse() const;
    virtual double currentPitch() const;
    virtual double currentLength() const;
    virtual int isWithinCurrent(const SPosition& p) const;
    virtual double currentFrequency() const;
    virtual double distanceToCurrentNear(const SPosition& p) const;
    virtual double flatDistanceToCurrentNear(const SPosition& p) const;
    virtual double flatDistanceToCurrentFar(const SPosition& p) const;
    virtual double currentAbsCrossTrack(const SPosition& p) const;
    virtual double currentVerticalDeviation(const SPosition& p) const;
    virtual double bearingToCurrentEnd(const SPosition& p, int end) const;
    virtual void setCurrentType(std::int32_t code);
    virtual std::int32_t currentType() const;
    virtual void currentEnd(SPosition& out, int end) const;
    virtual int currentRangeErrorGrowing(const SPosition& p, int end);
    virtual void computeTurnToNext();
    virtual void setTurnAngle(double course);
    virtual double currentTurnAngle() const;
    virtual void drawAll() const;

    void assign(const CSegmentManager& other);
    std::uint32_t count() const { return list.count(); }
    std::uint32_t position() const { return cursor.position(); }
    CSegment* at(std::uint32_t index) const { return list.at(index); }

private:
    CSegmentList list;
    mutable CSegmentIter cursor{&list};
    std::int32_t storedIndex = 0;
};
