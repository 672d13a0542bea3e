/*
 * Models a straight leg between two positions, with its course, pitch and length kept in `polar`,
 * and an ordered list of such legs with a cursor on the current one. Guidance values such as
 * cross-track distance come from comparing `polar` with the line from a given position to the far
 * end. The "growing" tests carry state between calls in `previousValue`, so they depend on call
 * order. The manager owns its segments and forwards most questions to the current one, with a
 * fallback answer when there is none. Arrows are drawn through a replaceable drawer shared by the
 * whole program.
 */
#include "core/navdb/segment.h"

#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/viewpoint.h"
#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/polyclip.h"
#include "support/tag.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerArcsec = kPi / (180.0 * 3600.0);
constexpr double kFeetPerArcsec = 364560.0 / 3600.0;

// Palette white: the arrows stand out on any ground.
constexpr std::int32_t kArrowPaletteIndex = 255;

// Forwards to the global functions of the 3D layer. The leading :: is needed where a member has
// the same name, as the call would otherwise find the member itself.
class CLayerSegmentDrawer : public CSegmentDrawer {
public:
    void setModelOrigin(const SPosition& origin) override { SViewPoint::setModelOrigin(origin); }
    // The layer takes its angles as pitch, bank, heading.
    void pushMatrixDouble(double heading, double pitch, double bank) override {
        ::pushMatrixDouble(pitch, bank, heading, 0.0, 0.0, 0.0);
    }
    void popMatrix() override { ::popMatrix(); }
    void setDrawColor() override {
        ::setDrawColor(-kArrowPaletteIndex);
        refreshDrawColor();
    }
    void transformVertex(int index, std::int32_t x, std::int32_t y, std::int32_t z) override {
        const std::int32_t point[3] = {x, y, z};
        ::transformVertex(index, point);
    }
    // An arrow may reach past the view or behind the eye: it is always clipped.
    void drawPolygon3D(const int (&vertices)[4]) override {
        const std::int32_t indices[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
        needsClipping = 1;
        ::drawPolygon3D(4, nullptr, indices);
    }
};

CLayerSegmentDrawer layerDrawer;
// Never null, so drawArrows() uses it unchecked. The pointer does not own the drawer, which must
// live as long as it is installed.
CSegmentDrawer* segmentDrawer = &layerDrawer;

// Fixed point with 8 fraction bits, cut toward zero: -7.5 feet becomes -1920. The result has to
// fit 32 bits, so the value must stay below about 8.38 million feet.
std::int32_t fixed256(double feet) { return static_cast<std::int32_t>(feet * 256.0); }

}  // namespace

// Null stands for the layer drawer both as argument and as result. A caller can therefore pass the
// returned value back later and restore the earlier state, whichever drawer was in place.
CSegmentDrawer* setSegmentDrawer(CSegmentDrawer* drawer) {
    CSegmentDrawer* const previous = segmentDrawer == &layerDrawer ? nullptr : segmentDrawer;
    segmentDrawer = drawer ? drawer : &layerDrawer;
    return previous;
}

// ---- segment ----

CSegment::CSegment() = default;

CSegment::CSegment(const SPosition& nearPosition, const SPosition& farPosition) { setEnds(nearPosition, farPosition); }

// Keeps the given offset as `polar` and does not measure it again from the ends. With
// `positionIsFar` set, the near end is found by walking the offset backwards: same radius,
// opposite pitch, heading turned by half a circle. Heading 0.5 becomes 3.64 and wraps to about
// -2.64.
CSegment::CSegment(const SPosition& position, const SPolar& offset, int positionIsFar) {
    polar = offset;
    polar.heading = wrapPi(offset.heading);
    if (!positionIsFar) {
        nearEnd = position;
        farEnd.setFromPolar(nearEnd, offset);
    } else {
        farEnd = position;
        const SPolar back(offset.radius, -offset.pitch, wrapPi(offset.heading + kPi));
        nearEnd.setFromPolar(farEnd, back);
    }
}

// Starts the segment afresh: besides the ends it resets the type to 8 and clears the trend memory,
// the target range and the user values. Set those after this call, not before.
void CSegment::setEnds(const SPosition& nearPosition, const SPosition& farPosition) {
    soft = 0;
    type = 8;
    previousValue = frequency = turnAngle = targetRange = 0.0;
    for (double& v : userValues) v = 0.0;
    userWord = 0;
    nearEnd = nearPosition;
    farEnd = farPosition;
    polar = nearEnd.polarTo(farEnd);
    polar.heading = wrapPi(polar.heading);
}

void CSegment::copy(const CSegment& other) {
    if (&other == this) return;
    soft = other.soft;
    nearEnd = other.nearEnd;
    farEnd = other.farEnd;
    type = other.type;
    polar = other.polar;
    // The trend memory goes along, so a copy continues the "growing" comparison where the original
    // stood.
    previousValue = other.previousValue;
    frequency = other.frequency;
    turnAngle = other.turnAngle;
    targetRange = other.targetRange;
    for (int i = 0; i < 5; ++i) userValues[i] = other.userValues[i];
}

// The caller owns the result.
CSegment* CSegment::clone() const {
    auto* segment = new CSegment;
    segment->copy(*this);
    return segment;
}

// The angle between the leg's heading and the bearing from p to the far end, times the distance to
// that end. An end 10,000 feet away and 30 degrees off the heading gives 5,000 feet. Past the far
// end the angle is 150 degrees, whose sine is the same, so the distance stays right there too.
// Wrapping keeps the angle within half a circle, where the sine of its absolute value is not
// negative.
double CSegment::absCrossTrackDistance(const SPosition& p) const {
    const SPolar d = p.polarTo(farEnd);
    return std::sin(std::fabs(wrapPi(polar.heading - wrapPi(d.heading)))) * d.radius;
}

// Signed form: positive when the far end bears to the left of the leg's heading, which means p is
// to the right of the course.
double CSegment::crossTrackDistance(const SPosition& p) const {
    const SPolar d = p.polarTo(farEnd);
    return std::sin(wrapPi(polar.heading - wrapPi(d.heading))) * d.radius;
}

// Zero on the line of the leg, with the sign of the pitch to the far end minus the leg's own. For
// a leg at -3 degrees and an end 10,000 feet away seen at -4, the result is about -175 feet.
double CSegment::verticalDeviation(const SPosition& p) const {
    const SPolar d = p.polarTo(farEnd);
    return std::sin(d.pitch - polar.pitch) * d.radius;
}

void CSegment::polarToEnd(SPolar& out, const SPosition& p, int end) const { out = p.polarTo(selectEnd(end)); }

double CSegment::bearingToEnd(const SPosition& p, int end) const { return p.polarTo(selectEnd(end)).heading; }

// Nonzero selects the near end here, the reverse of CSegmentManager::currentEnd(), where 0 is the
// near end.
double CSegment::distanceToEnd(const SPosition& p, int nearFlag) const {
    return subtractPosition(p, nearFlag ? nearEnd : farEnd).length();
}

// Distance on a flat grid with the same feet per arc-second both ways; altitude plays no part.
// Offsets of 3 and 4 arc-seconds give 5 * 101.27, about 506 feet.
double CSegment::flatDistanceToEnd(const SPosition& p, int nearFlag) const {
    const SPosition& end = nearFlag ? nearEnd : farEnd;
    const double dLat = kFeetPerArcsec * (p.latitude - end.latitude);
    // Either side of the meridian where longitudes wrap the two are close, not a turn apart.
    const double dLon = kFeetPerArcsec * wrapLongitude(p.longitude.value - end.longitude.value);
    return std::sqrt(dLat * dLat + dLon * dLon);
}

// Compares a value with the one from the call before and stores it for the next. Zero in
// `previousValue` means there is no earlier sample, so the first call answers 0. The values 100,
// 90, 95 give 0, 0, 1; an unchanged value gives 0.
int CSegment::movingAway(double value) {
    const double old = previousValue;
    previousValue = value;
    if (old == 0.0) return 0;
    return value - old > 0.0 ? 1 : 0;
}

// With a target range the squared miss from that range is watched, otherwise the squared range
// itself. For a target of 1000, ranges of 1200, 1100, 900 and 800 give 40000, 10000, 10000 and
// 40000, so just the last call returns 1.
int CSegment::rangeErrorGrowing(const SPosition& p, int end) {
    const double range = subtractPosition(p, selectEnd(end)).length();
    const double v = targetRange > 0.0 ? (range - targetRange) * (range - targetRange) : range * range;
    return movingAway(v);
}

// Shares `previousValue` with rangeErrorGrowing(), which stores squared feet while this stores
// feet. Alternating the two on one segment would compare unlike values.
int CSegment::crossTrackGrowing(const SPosition& p) { return movingAway(absCrossTrackDistance(p)); }

// Finds where the great circles through the two near ends, each along its segment's heading,
// cross. It solves the spherical triangle of the near ends and the crossing: a1 and a2 are the
// angles at the near ends, d12 the side between them in radians. The lengths of the segments are
// not considered, so the point may lie beyond either far end.
void CSegment::intersect(SPosition& out, const CSegment& other) const {
    const double phi1 = nearEnd.latitude * kRadiansPerArcsec;
    const double lambda1 = wrapPi(nearEnd.longitude.value * kRadiansPerArcsec);
    double c12 = 0.0, d12 = 0.0, c21 = 0.0, d21 = 0.0;
    nearEnd.courseAndDistance(other.nearEnd, c12, d12);
    other.nearEnd.courseAndDistance(nearEnd, c21, d21);
    const double a1 = std::fabs(wrapPi(polar.heading - wrapPi(c12)));
    const double a2 = std::fabs(wrapPi(wrapPi(c21) - other.polar.heading));
    out = SPosition{};
    // A near-zero sine means one course runs along the line joining the near ends, and the
    // divisions below would break down. `out` then stays a default position, which is why it is
    // reset before this test.
    if (std::sin(a1) * std::sin(a2) < 1e-15) return;
    // a3 is the angle at the crossing; the sine rule then gives d13, the arc from this near end to
    // it.
    const double a3 = std::acos(-std::cos(a1) * std::cos(a2) + std::sin(a1) * std::sin(a2) * std::cos(d12));
    const double d13 = std::asin(std::sin(a2) * std::sin(d12) / std::sin(a3));
    const double c13 = polar.heading;
    // Goes d13 along the heading from the near end. The longitude comes out between 0 and a full
    // turn.
    const double phi3 = std::asin(std::sin(phi1) * std::cos(d13) + std::cos(phi1) * std::sin(d13) * std::cos(c13));
    const double lambda3 = wrapTwoPi(lambda1 + std::asin(std::sin(c13) * std::sin(d13) / std::cos(phi3)));
    out.latitude = phi3 / kRadiansPerArcsec;
    out.longitude = lambda3 / kRadiansPerArcsec;
    out.altitude = 0.0;
}

void CSegment::intersectReversed(SPosition& out, const CSegment& other) const {
    // A new segment is built because its heading is measured afresh at the other's far end; along
    // a great circle that is not simply the old heading plus half a turn.
    const CSegment back(other.farEnd, other.nearEnd);
    intersect(out, back);
}

// Places n - 1 arrows at equal steps between the ends, none on an end. A length of 1845 feet gives
// (41 - 1) / 4 = 10, so nine arrows 184.5 feet apart. Legs of 45 feet or less get none.
void CSegment::drawArrows() const {
    const double length = polar.radius;
    int n = 0;
    if (length > 135.0)
        n = static_cast<int>((length / 45.0 - 1.0) / 4.0);
    else if (length > 45.0)
        n = static_cast<int>((length / 45.0 - 1.0) / 2.0);
    else
        return;
    // Short legs compute 0 or 1, which would leave the loop without a pass; 2 puts one arrow at
    // the midpoint.
    if (n < 2) n = 2;
    CSegmentDrawer& drawer = *segmentDrawer;
    drawer.setModelOrigin(nearEnd);
    // Turns the model so that z runs along the leg. Just the heading is applied, so the arrows lie
    // level at the near end's altitude. The early return above comes before this push, which keeps
    // it paired with the pop at the end.
    drawer.pushMatrixDouble(polar.heading, 0.0, 0.0);
    // Points as x and z in feet with the tip at the origin and the tails 45 feet behind. The
    // outline is concave at the notch, point 3, so it is drawn as two four-sided halves sharing
    // the tip and the notch.
    static constexpr double kShape[6][2] = {{0, 0},       {-7.5, -45}, {-4.54, -45.4931},
                                            {0, -18.253}, {7.5, -45},  {4.54, -45.4931}};
    static constexpr int kLeft[4] = {0, 1, 2, 3};
    static constexpr int kRight[4] = {0, 4, 5, 3};
    drawer.setDrawColor();
    for (int k = 1; k < n; ++k) {
        const double z = k * length / n;
        for (int v = 0; v < 6; ++v) drawer.transformVertex(v, fixed256(kShape[v][0]), 0, fixed256(z + kShape[v][1]));
        drawer.drawPolygon3D(kLeft);
        drawer.drawPolygon3D(kRight);
    }
    drawer.popMatrix();
}

// A tag that is absent leaves its field as it was, which matches writeBody() leaving out zero
// values. "soft" has no value after it; its presence is the value.
int CSegment::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("soft"):
            soft = 1;
            return kHandled;
        case makeTag("type"):
            stream.readInt(type);
            return kHandled;
        case makeTag("pos0"):
            stream.readVectorFlag(nearEnd);
            return kHandled;
        case makeTag("pos1"):
            stream.readVectorFlag(farEnd);
            return kHandled;
        case makeTag("freq"):
            stream.readDouble(frequency);
            return kHandled;
        case makeTag("rsqp"): {
            // Written as the root, kept squared.
            double root = std::sqrt(previousValue);
            // A failed read keeps the old value. A stored 90 becomes 8100.
            if (stream.readDouble(root)) previousValue = root * root;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// `polar` is not written because afterRead() derives it from the ends. Turn angle, target range
// and user values are not stored either.
void CSegment::writeBody(CStream& stream) {
    const SPosition zero{};
    if (soft) stream.writeTag("soft", "---- soft segment ON ----");
    if (type) {
        stream.writeTag("type", "-- type --");
        stream.writeInt(type);
    }
    if (nearEnd.differs(zero)) {
        stream.writeTag("pos0", "-- position (near) --");
        stream.writeVectorFlag(nearEnd);
    }
    if (farEnd.differs(zero)) {
        stream.writeTag("pos1", "-- position (far) --");
        stream.writeVectorFlag(farEnd);
    }
    if (previousValue != 0.0) {
        stream.writeTag("rsqp", "-- range Sq prev --");
        stream.writeDouble(std::sqrt(previousValue));
    }
    if (frequency != 0.0) {
        stream.writeTag("freq", "-- frequency --");
        stream.writeDouble(frequency);
    }
}

// The heading is kept as polarTo() gives it, without the wrap setEnds() applies. The functions
// here that subtract headings wrap the difference, so both forms work with them.
void CSegment::afterRead() { polar = nearEnd.polarTo(farEnd); }

// ---- manager ----

CSegmentManager::CSegmentManager() = default;

CSegmentManager::~CSegmentManager() { clear(); }

// Writes nothing and returns 0 unless the stream's tag begins with "levl".
int CSegmentManager::writeTo(CStream& stream, const char* beginComment, const char* endComment) {
    const char* tag = stream.getTag();
    if (!tag || std::strncmp(tag, "levl", 4) != 0) return 0;
    return CStreamableObject::writeTo(stream, beginComment, endComment);
}

// The cursor is set once reading is over: writeBody() puts the index ahead of the segments, so the
// entry it refers to is not in the list when the index is read.
void CSegmentManager::afterRead() {
    if (storedIndex != 0) cursor.setPosition(static_cast<std::uint32_t>(storedIndex));
}

int CSegmentManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("indx"):
            stream.readInt(storedIndex);
            return kHandled;
        // Appends, so reading into a manager that already has segments adds to them.
        case makeTag("sgmt"):
            appendFromStream(stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CSegmentManager::writeBody(CStream& stream) {
    if (cursor.position() != 0) {
        stream.writeTag("indx", "-- current index --");
        stream.writeInt(static_cast<std::int32_t>(cursor.position()));
    }
    writeSegments(stream);
}

void CSegmentManager::writeSegments(CStream& stream) {
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        stream.writeTag("sgmt", "---- segment entry ----");
        list.at(i)->writeTo(stream, nullptr, nullptr);
    }
}

void CSegmentManager::appendCopy(const CSegment& segment) { list.append(segment.clone()); }

void CSegmentManager::appendFromStream(CStream& stream) {
    auto* segment = new CSegment;
    segment->readFrom(stream, 1);
    list.append(segment);
}

// append() returns the new entry's position, counted from 1 as the cursor counts.
void CSegmentManager::appendCopyAsCurrent(const CSegment& segment) { cursor.setPosition(list.append(segment.clone())); }

void CSegmentManager::remove(CSegment* segment) {
    if (!segment) return;
    // Deletes the segment just when the list held it; a pointer from elsewhere is left alone.
    if (list.remove(segment)) delete segment;
}

void CSegmentManager::removeCurrent() { remove(current()); }

// Forgets the segments without deleting them, so whoever else holds the pointers must take care of
// them. clear() is the form that deletes.
void CSegmentManager::detachAll() { list.removeAll(); }

void CSegmentManager::clear() {
    for (std::uint32_t i = 1; i <= list.count(); ++i) delete list.at(i);
    list.removeAll();
}

void CSegmentManager::assign(const CSegmentManager& other) {
    // Without this check a self-assignment would empty the list before copying from it.
    if (&other == this) return;
    detachAll();
    for (std::uint32_t i = 1; i <= other.list.count(); ++i) appendCopy(*other.list.at(i));
    // Comes after the copies, since the position refers to entries that must exist.
    cursor.setPosition(other.cursor.position());
}

CSegmentManager* CSegmentManager::clone() const {
    auto* manager = new CSegmentManager;
    manager->assign(*this);
    return manager;
}

// Position 0 is before the first segment, so there is no current one until next() is called.
void CSegmentManager::rewind() { cursor.setPosition(0); }

int CSegmentManager::next() {
    if (cursor.isDone()) return 0;
    cursor.setPosition(cursor.position() + 1);
    return 1;
}

int CSegmentManager::previous() {
    if (cursor.isAtStart()) return 0;
    cursor.setPosition(cursor.position() - 1);
    return 1;
}

void CSegmentManager::toEnd() { cursor.toEnd(); }

// Takes an index counted from 0: index 0 is position 1, and -1 is the place before the first
// segment.
void CSegmentManager::setIndex(int index) { cursor.setPosition(static_cast<std::uint32_t>(index + 1)); }

CSegment* CSegmentManager::current() const { return list.at(cursor.position()); }

// Without a current segment the accessors answer as for a zero segment.
double CSegmentManager::currentCourse() const { return current() ? current()->polar.heading : 0.0; }
double CSegmentManager::currentPitch() const { return current() ? current()->polar.pitch : 0.0; }
double CSegmentManager::currentLength() const { return current() ? current()->polar.radius : 0.0; }
double CSegmentManager::currentFrequency() const { return current() ? current()->frequency : 0.0; }
double CSegmentManager::currentTurnAngle() const { return current() ? current()->turnAngle : 0.0; }

// Tests for the sphere that has the leg as its diameter: inside it the squared distances to the
// ends add up to less than the squared length. For a 1000-foot leg, a point 300 feet beside the
// middle gives 680,000 - 1,000,000 and is within; at 600 feet it is 1,220,000 - 1,000,000 and is
// not. The margin of 1000 square feet keeps the ends themselves inside despite rounding.
int CSegmentManager::isWithinCurrent(const SPosition& p) const {
    const CSegment* s = current();
    if (!s) return 0;
    const double a = subtractPosition(p, s->nearEnd).lengthSquared();
    const double b = subtractPosition(p, s->farEnd).lengthSquared();
    return a + b - s->polar.radius * s->polar.radius < 1000.0 ? 1 : 0;
}

double CSegmentManager::distanceToCurrentNear(const SPosition& p) const {
    return current() ? subtractPosition(p, current()->nearEnd).length() : 0.0;
}
double CSegmentManager::flatDistanceToCurrentNear(const SPosition& p) const {
    return current() ? current()->flatDistanceToEnd(p, 1) : 0.0;
}
double CSegmentManager::flatDistanceToCurrentFar(const SPosition& p) const {
    return current() ? current()->flatDistanceToEnd(p, 0) : 0.0;
}
double CSegmentManager::currentAbsCrossTrack(const SPosition& p) const {
    return current() ? current()->absCrossTrackDistance(p) : 0.0;
}
double CSegmentManager::currentVerticalDeviation(const SPosition& p) const {
    return current() ? current()->verticalDeviation(p) : 0.0;
}
double CSegmentManager::bearingToCurrentEnd(const SPosition& p, int end) const {
    return current() ? current()->bearingToEnd(p, end) : 0.0;
}

void CSegmentManager::setCurrentType(std::int32_t code) {
    if (CSegment* s = current()) s->type = code;
}

// Answers 8 without a current segment, the same type setEnds() assigns, and not zero like the
// accessors above.
std::int32_t CSegmentManager::currentType() const {
    const std::uint32_t at = cursor.position();
    return at >= 1 && at <= list.count() ? list.at(at)->type : 8;
}

// Leaves `out` untouched when there is no current segment.
void CSegmentManager::currentEnd(SPosition& out, int end) const {
    if (const CSegment* s = current()) out = end == 0 ? s->nearEnd : s->farEnd;
}

// Not const in effect: each call updates the current segment's trend memory.
int CSegmentManager::currentRangeErrorGrowing(const SPosition& p, int end) {
    return current() ? current()->rangeErrorGrowing(p, end) : 0;
}

// Wrapping the difference gives the short way round: from heading 350 to course 10 degrees the
// turn is +20, not -340.
void CSegmentManager::setTurnAngle(double course) {
    if (CSegment* s = current()) s->turnAngle = wrapPi(wrapPi(course) - wrapPi(s->polar.heading));
}

// On the last segment there is no following one, and the turn angle keeps its earlier value.
// Before the first segment nothing happens, as setTurnAngle() needs a current one.
void CSegmentManager::computeTurnToNext() {
    if (cursor.isDone()) return;
    if (const CSegment* following = list.at(cursor.position() + 1)) setTurnAngle(following->polar.heading);
}

void CSegmentManager::drawAll() const {
    for (std::uint32_t i = 1; i <= list.count(); ++i) list.at(i)->drawArrows();
}
