/*
 * Edits a scripted path, reads and writes it as captioned text, and turns it into time-stamped
 * recorder packets. The adding and setting methods refuse unusable points, and read goes through
 * addPoint, so a loaded path obeys the same rule. fillRecorder walks the points with one running
 * stamp that never decreases. The free functions at the end only work out which point is current
 * after a step or a removal.
 */
#include "core/sim/scriptedpath.h"

#include <cstdint>
#include <cstdio>

#include "core/base/stream.h"
#include "core/sim/recorder.h"

void CPath::clear() {
    closedCircuit = 0;
    action = 1;
    pointCount = 0;
}

bool CPath::addPoint(const SPathPoint& point) {
    if (pointCount >= kMaxPoints || !point.isUsable()) return false;
    points[pointCount++] = point;
    return true;
}

int CPath::removePoint(int i) {
    if (i < 0) return i;
    if (i >= pointCount) return pointCount;
    // Later points slide down one place to keep the order. The slot past the new count keeps its
    // old contents, so only pointCount tells where the path ends.
    for (int k = i; k + 1 < pointCount; ++k) points[k] = points[k + 1];
    return --pointCount;
}

// A bad index or an unusable point is ignored without telling the caller.
void CPath::setPoint(int i, const SPathPoint& point) {
    if (i >= 0 && i < pointCount && point.isUsable()) points[i] = point;
}

// Values are found by position alone: each caption is read into `line` and dropped, so the order
// here must match write line for line.
bool CPath::read(CStream& stream) {
    clear();
    StringSB line;
    std::int32_t count = 0;
    stream.readString(line);
    stream.readInt(closedCircuit);
    stream.readString(line);
    stream.readInt(action);
    stream.readString(line);
    stream.readInt(count);
    if (count < 0 || count > kMaxPoints) {
        // The circuit flag and the action were already read, so a second clear puts their defaults
        // back.
        clear();
        return false;
    }
    for (int n = 0; n < count; ++n) {
        SPathPoint point;
        StringSB latitude, longitude;
        // Two captions stand before the latitude: the point's numbered heading and the caption of
        // the position.
        stream.readString(line);
        stream.readString(line);
        stream.readString(latitude);
        stream.readString(longitude);
        point.position = makePosition(parseLatitude(latitude.text()), parseLongitude(longitude.text()), 0.0);
        // The altitude has its own line after the two angles and replaces the 0.0 given above.
        stream.readDouble(point.position.altitude);
        stream.readString(line);
        stream.readFloat(point.startDelay);
        stream.readString(line);
        stream.readString(point.startSound);
        stream.readString(line);
        stream.readFloat(point.endDelay);
        stream.readString(line);
        stream.readString(point.endSound);
        stream.readString(line);
        stream.readString(point.loopSound);
        stream.readString(line);
        stream.readFloat(point.timeToPoint);
        stream.readString(line);
        stream.readInt(point.timeToPointUnits);
        // The point is read to its end before it is judged, so skipping one leaves the stream at
        // the next heading; pointCount can then end below `count`.
        addPoint(point);
    }
    return true;
}

void CPath::write(CStream& stream) const {
    stream.writeLine("---- closed circuit ----");
    stream.writeInt(closedCircuit);
    stream.writeLine("---- action ----");
    stream.writeInt(action);
    stream.writeLine("---- num path points ----");
    stream.writeInt(pointCount);
    for (int n = 0; n < pointCount; ++n) {
        const SPathPoint& point = points[n];
        char heading[40];
        std::snprintf(heading, sizeof heading, "==== path point #%d ====", n + 1);
        stream.writeLine(heading);
        stream.writeLine("---- latitude/longitude/alt ----");
        StringSB text;
        formatLatitude(point.position, text, false);
        stream.writeString(text);
        formatLongitude(point.position, text, false);
        stream.writeString(text);
        stream.writeDouble(point.position.altitude);
        stream.writeLine("---- start delay in secs ----");
        stream.writeFloat(point.startDelay);
        stream.writeLine("---- start sound effect ----");
        stream.writeString(point.startSound);
        stream.writeLine("---- end delay in secs ----");
        stream.writeFloat(point.endDelay);
        stream.writeLine("---- end sound effect ----");
        stream.writeString(point.endSound);
        stream.writeLine("---- looping sound effect ----");
        stream.writeString(point.loopSound);
        stream.writeLine("---- time to point ----");
        stream.writeFloat(point.timeToPoint);
        stream.writeLine("---- time to point (units) ----");
        stream.writeInt(point.timeToPointUnits);
    }
}

namespace {

// The running stamp grows in floating point and is cut towards zero each time.
std::int32_t laterStamp(std::int32_t stamp, double addedMs) {
    // A double holds every 32-bit stamp exactly, so the sum can be tested against the range before
    // the cast. The tests are negated so that a NaN also takes the first exit instead of reaching
    // the cast.
    const double sum = static_cast<double>(stamp) + addedMs;
    // A stamp past the 32-bit range stays at its end rather than wrapping.
    if (!(sum < 2147483647.0)) return INT32_MAX;
    if (!(sum > -2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}

}  // namespace

void CPath::fillRecorder(CBlackBoxRecorder& recorder) const {
    // pointCount is a public field, so it is held to the array's size before it is used as an
    // index.
    const int count = pointCount < 0 ? 0 : pointCount > kMaxPoints ? kMaxPoints : pointCount;
    // A closed circuit has one more leg, back to the first point: 3 points give 4 legs, with f
    // running 0, 1, 2, 0. An empty path adds no packets but still sets the end mode.
    const int legs = count > 0 ? count + (closedCircuit ? 1 : 0) : 0;
    std::int32_t stamp = 0;
    CBlackBoxBasicEntry packet;
    const auto add = [&](const SPosition& at) {
        packet.position = at;
        recorder.addPacket(packet, stamp);
    };
    for (int i = 0; i < legs; ++i) {
        const int f = i < count ? i : i - count;
        const SPathPoint& cur = points[f];
        const SPathPoint* next = f + 1 < count ? &points[f + 1] : closedCircuit ? &points[0] : nullptr;
        const SPathPoint* prev = f >= 1 ? &points[f - 1] : closedCircuit ? &points[count - 1] : nullptr;
        const bool first = i == 0;
        double heading = 0.0;
        // The first leg has no point behind it, so the vehicle faces the next point; later legs
        // face along the line from the previous point.
        if (first)
            heading = next ? cur.position.polarTo(next->position).heading : 0.0;
        else if (prev)
            heading = prev->position.polarTo(cur.position).heading;
        packet.orientation = SVector(0.0, heading, 0.0);
        // A leg starts where the last one ended, so the start delay is spent at the previous
        // point, not at the one the delay is stored with. The first leg departs from its own
        // point.
        const SPosition& departure = first || !prev ? cur.position : prev->position;
        add(departure);
        if (cur.startDelay > 0.0f) {
            stamp = laterStamp(stamp, static_cast<double>(cur.startDelay) * 1000.0);
            // The same position under a later stamp makes the wait.
            add(departure);
        }
        double legMs = 0.0;
        if (cur.timeToPointUnits == 0) {
            legMs = static_cast<double>(cur.timeToPoint) * 1000.0;
        } else if (cur.timeToPoint > 0.0f) {
            // Without a speed the leg takes no time rather than dividing by zero.
            const double feet = first || !prev ? 0.0 : greatCircleDistance(prev->position, cur.position);
            // Feet become miles, miles over mph become hours, and hours become milliseconds: 5280
            // feet at 60 mph take 60000 ms.
            legMs = feet * (1.0 / 5280.0) / static_cast<double>(cur.timeToPoint) * 3600000.0;
        }
        // A negative time (the file's values are not range-tested) would run the stamps back.
        if (!(legMs > 0.0)) legMs = 0.0;
        stamp = laterStamp(stamp, legMs);
        add(cur.position);
        if (cur.endDelay > 0.0f) {
            stamp = laterStamp(stamp, static_cast<double>(cur.endDelay) * 1000.0);
            add(cur.position);
        }
    }
    recorder.setEndMode(action);
}

// With 3 points, 0 goes to 1, while 2, -1 and any index past the end go to 0.
int nextPathPoint(const CPath& path, int current) {
    if (path.pointCount <= 0) return -1;
    return current < 0 || current + 1 >= path.pointCount ? 0 : current + 1;
}

// With 3 points, 2 goes to 1, while 0, -1 and any index past the end go to 2.
int previousPathPoint(const CPath& path, int current) {
    if (path.pointCount <= 0) return -1;
    return current <= 0 || current > path.pointCount ? path.pointCount - 1 : current - 1;
}

int removeCurrentPathPoint(CPath& path, int current) {
    if (current < 0 || path.pointCount <= 0) return -1;
    path.removePoint(current);
    // The next point has moved into the removed one's index, so `current` stays unless the last
    // was removed. Removing 1 of 3 points gives 1, removing 2 gives 1, and removing the sole point
    // gives -1, which means none.
    return current >= path.pointCount ? path.pointCount - 1 : current;
}
