// A scripted path: up to 50 geographic points a vehicle passes through, each with waits,
// sound names and the time (or speed) of the leg that ends there, kept in ".pth" text files
// of the "path" folder.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "support/stringsb.h"

class CBlackBoxRecorder;
class CStream;

struct SPathPoint {
    SPosition position;
    float startDelay = 0.0f;  // s
    StringSB startSound;
    float endDelay = 0.0f;  // s
    StringSB endSound;
    StringSB loopSound;
    float timeToPoint = 0.0f;  // s, or mph with units 1
    std::int32_t timeToPointUnits = 0;

    // A leg in miles per hour needs a positive speed: any other would divide by zero later.
    bool isUsable() const { return timeToPointUnits == 0 || timeToPoint > 0.0f; }
};

class CPath : public CStreamableObject {
public:
    static constexpr int kMaxPoints = 50;

    CPath() { clear(); }

    void clear();
    // Appends a copy unless the path is full or the point is not usable; true when added.
    bool addPoint(const SPathPoint& point);
    // Removes point i and returns the new count; outside the points nothing changes (a
    // negative i is returned as is, one past the end gives the count).
    int removePoint(int i);
    void setPoint(int i, const SPathPoint& point);
    // The caller keeps i within the points.
    SPathPoint copyPoint(int i) const { return points[i]; }

    // The ".pth" layout. A file naming more points than the path holds is refused whole (false,
    // the path left empty); an unusable point is skipped.
    virtual bool read(CStream& stream);
    virtual void write(CStream& stream) const;
    // The path as time-stamped basic packets (a wait before and after each point, the legs
    // between), then the recorder's end mode from the action.
    void fillRecorder(CBlackBoxRecorder& recorder) const;

    std::int32_t closedCircuit = 0;
    std::int32_t action = 1;  // 0 stop, 1 loop, 2 back once, 3 back and forth
    std::int32_t pointCount = 0;
    SPathPoint points[kMaxPoints];
};

// The path plotter's current point (-1 for none) as its buttons move it: on to the next
// point, wrapping to the first; back to the previous one, wrapping to the last; the current
// point removed, the one after it (or the new last) current. An empty path has no current
// point.
int nextPathPoint(const CPath& path, int current);
int previousPathPoint(const CPath& path, int current);
int removeCurrentPathPoint(CPath& path, int current);
