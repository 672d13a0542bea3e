#include "core/sim/scriptedpath.h"

#include <cstdio>

#include "core/base/stream.h"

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
    for (int k = i; k + 1 < pointCount; ++k) points[k] = points[k + 1];
    return --pointCount;
}

void CPath::setPoint(int i, const SPathPoint& point) {
    if (i >= 0 && i < pointCount && point.isUsable()) points[i] = point;
}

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
        clear();
        return false;
    }
    for (int n = 0; n < count; ++n) {
        SPathPoint point;
        StringSB latitude, longitude;
        stream.readString(line);
        stream.readString(line);
        stream.readString(latitude);
        stream.readString(longitude);
        point.position = makePosition(parseLatitude(latitude.text()), parseLongitude(longitude.text()), 0.0);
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

int nextPathPoint(const CPath& path, int current) {
    if (path.pointCount <= 0) return -1;
    return current < 0 || current + 1 >= path.pointCount ? 0 : current + 1;
}

int previousPathPoint(const CPath& path, int current) {
    if (path.pointCount <= 0) return -1;
    return current <= 0 || current > path.pointCount ? path.pointCount - 1 : current - 1;
}

int removeCurrentPathPoint(CPath& path, int current) {
    if (current < 0 || path.pointCount <= 0) return -1;
    path.removePoint(current);
    return current >= path.pointCount ? path.pointCount - 1 : current;
}
