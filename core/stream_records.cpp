/*
 * Hands the three parts of a position or vector to the stream's own part readers and writers and
 * returns their result.
 */
#include "core/position.h"
#include "core/stream.h"
#include "core/vector.h"

int CStream::writeVectorFlag(const SPosition& p) {
    return writePositionParts(p.latitude, p.longitude.value, p.altitude);
}

int CStream::writeVector(const SVector& v) { return writeVectorParts(v.x, v.y, v.z); }

int CStream::readVectorFlag(SPosition& p) {
    // Starts from the present longitude, so a read that doesn't set it changes nothing.
    double longitude = p.longitude.value;
    const int result = readPositionParts(p.latitude, longitude, p.altitude);
    p.longitude.value = longitude;  // stored as read, as the binary form is
    return result;
}

int CStream::readVector(SVector& v) { return readVectorParts(v.x, v.y, v.z); }
