/*
 * Holds the common state of objects in the world and moves it between streams, copies and the
 * drawing list. handleTag takes in one tagged value at a time, and writeBody writes the geop,
 * type, flag and detl values that it reads back. Drawing goes from submitForDrawing, which drops
 * hidden objects, through a callback to the virtual draw and drawDetail. Reading, copying and
 * destroying an object advance worldPlacementEpoch, so that indexes over positions know to
 * rebuild.
 */
#include "core/sim/worldobject.h"

#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/sim/flightevents.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "support/tag.h"

CWorldObject* gCurrentObject = nullptr;
CWorldObject* gCameraObject = nullptr;
CWorldObject* gFocusObject = nullptr;
int distanceHidingRadius = 2;
std::uint32_t worldPlacementEpoch = 0;

namespace {
// Starts at 1 and is never reused.
std::uint32_t serialCounter = 1;
}  // namespace

// Only looks at the counter; constructing an object is what uses a number up.
std::uint32_t CWorldObject::nextSerialNumber() { return serialCounter; }

CWorldObject::CWorldObject() : serial_(serialCounter++) {}

// By now the derived parts are already destroyed, so whatever is called from here can use the
// object only as a plain CWorldObject.
CWorldObject::~CWorldObject() {
    ++worldPlacementEpoch;
    if (situation) situation->removeObject(this, 0);
    // A kept event must not point at a vehicle that is gone.
    if (eventManager) eventManager->forgetVehicle(this);
}

std::uint32_t CWorldObject::typeTag() const { return makeTag(type_); }

// Shorter text is padded with zeros, and longer text is cut at four characters. The fifth byte
// stays zero, so type_ is always a terminated string.
void CWorldObject::setType(const char* fourCharacters) {
    std::memset(type_, 0, sizeof type_);
    for (int i = 0; i < 4 && fourCharacters[i]; ++i) type_[i] = fourCharacters[i];
}

namespace {

// The position text keeps hundredths of an arc-second, truncated. A value read at a hundredth
// may be held a hair below it and written back one hundredth less, so each save would drift:
// such a value moves a twentieth of a hundredth outwards, which keeps its digits.
double keptDigits(double arcsec, bool latitude) {
    SPosition p;
    StringSB text;
    if (latitude) {
        p.latitude = arcsec;
        formatLatitude(p, text, false);
    } else {
        p.longitude = arcsec;
        formatLongitude(p, text, false);
    }
    const double back = latitude ? parseLatitude(text.text()) : parseLongitude(text.text());
    if (std::fabs(arcsec) - std::fabs(back) < 0.0099) return arcsec;
    return arcsec < 0.0 ? arcsec - 0.0005 : arcsec + 0.0005;
}

}  // namespace

int CWorldObject::handleTag(const char* tagText, CStream& stream) {
    ++worldPlacementEpoch;
    switch (makeTag(tagText)) {
        case makeTag("detl"): {
            std::int32_t level = 0;
            stream.readInt(level);
            detailLevel_ = level;
            return kHandled;
        }
        case makeTag("flag"): {
            std::int32_t value = 0;
            stream.readLong(value);
            // The mask keeps a file from setting the run-time bits, such as vehicle or
            // modelObject.
            gestalt_ = static_cast<std::uint32_t>(value) & gestalt::fileMask;
            return kHandled;
        }
        // The values must be read in the order writeBody writes them: latitude, longitude,
        // elevation. Both angles travel as text, hence keptDigits; posi and wpos carry numbers and
        // do without it.
        case makeTag("geop"): {
            StringSB latitude;
            StringSB longitude;
            double elevation = 0.0;
            stream.readString(latitude);
            stream.readString(longitude);
            stream.readDouble(elevation);
            position_.latitude = keptDigits(parseLatitude(latitude.text()), true);
            position_.longitude = keptDigits(parseLongitude(longitude.text()), false);
            position_.altitude = elevation;
            return kHandled;
        }
        case makeTag("posi"): {
            double latitude = 0.0, longitude = 0.0, altitude = 0.0;
            stream.readPositionParts(latitude, longitude, altitude);
            position_.latitude = latitude;
            position_.longitude = longitude;
            position_.altitude = altitude;
            return kHandled;
        }
        case makeTag("type"): {
            char code[5];
            tagToString(stream.readCode(), code);
            std::memcpy(type_, code, sizeof type_);
            return kHandled;
        }
        case makeTag("wpos"): {
            // Longitude counted from -648,000 to +648,000 arc-seconds.
            double latitude = 0.0, longitude = 0.0, altitude = 0.0;
            stream.readPositionParts(latitude, longitude, altitude);
            position_.latitude = latitude;
            // The shift makes the count start at zero: -648,000 becomes 0 and 0 becomes 648,000
            // before wrapping.
            position_.longitude = wrapLongitudeArcsecPositive(longitude + 648000.0);
            position_.altitude = altitude;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWorldObject::writeBody(CStream& stream) {
    // Only a stream tagged levl gets these values; for other streams nothing is written.
    if (makeTag(stream.getTag()) != makeTag("levl")) return;
    StringSB latitude;
    StringSB longitude;
    formatLatitude(position_, latitude, false);
    formatLongitude(position_, longitude, false);
    stream.writeTag("geop", "---- geo position lat lon elev ----");
    stream.writeString(latitude);
    stream.writeString(longitude);
    stream.writeDouble(position_.altitude);
    stream.writeTag("type", "---- object type ----");
    stream.writeCode(type_);
    stream.writeTag("flag", "---- gestalt flags ----");
    stream.writeLong(static_cast<std::int32_t>(gestalt_ & gestalt::fileMask));
    stream.writeTag("detl", "---- detail level ----");
    stream.writeInt(detailLevel_);
}

// The caller owns the result, which has its own serial. A derived class has to override this, or
// its copy would be a bare CWorldObject.
CWorldObject* CWorldObject::clone() {
    CWorldObject* copy = new CWorldObject;
    copy->copyFrom(*this);
    return copy;
}

// The delete mark goes along, so a copy of a marked object is marked too. The holder is copied as
// a pointer, and both objects then refer to the same one.
void CWorldObject::copyFrom(const CWorldObject& other) {
    if (&other == this) return;
    ++worldPlacementEpoch;
    std::memcpy(type_, other.type_, sizeof type_);
    copyPosition(position_, other.position_);
    deleteMark_ = other.deleteMark_;
    transient_ = other.transient_;
    gestalt_ = other.gestalt_;
    stateBits_ = other.stateBits_;
    detailLevel_ = other.detailLevel_;
    holder_ = other.holder_;
}

namespace {
// The drawing list takes a plain function and an untyped pointer. That pointer must have been a
// CWorldObject* when handed over, since a cast from void* makes no adjustment for the class's
// several bases.
void drawWorldObject(void* object) { static_cast<CWorldObject*>(object)->draw(); }
}  // namespace

void CWorldObject::submitForDrawing() {
    if (!globe || !isVisible()) return;
    // The radius is cut to whole units, so the default of 1.0 passes as 1 and anything below that
    // as 0.
    globe->addDrawEntry(&drawWorldObject, this, position_, static_cast<int>(getRadius()));
}

void CWorldObject::draw() { drawDetail(); }

std::uint32_t CWorldObject::makeCurrent(int, int) { return 0; }

void CWorldObject::rebindKeys() {
    // Releasing first keeps the same keys from being bound twice.
    releaseKeys();
    bindKeys();
}

void CWorldObject::setStateBits(std::uint32_t bits) {
    if (bits == 0)
        stateBits_ = 0;
    else
        stateBits_ |= bits;
}

// With 0x1 set, toggling 0x3 leaves 0x2 and returns false, because only one of the two bits is set
// afterwards.
bool CWorldObject::toggleGestalt(std::uint32_t bits) {
    gestalt_ ^= bits;
    return (gestalt_ & bits) == bits;
}

void CWorldObject::clearGestalt(std::uint32_t bits) {
    if ((gestalt_ & bits) == bits) gestalt_ &= ~bits;
}

// Records that did not decode are skipped, and of several positions the last one stands. Going
// through setPosition lets derived classes react and keeps the placement count right.
void CWorldObject::applyPositionRecords(int count, const SStateRecord* records, bool) {
    for (int i = 0; i < count; ++i)
        if (records[i].tag == makeTag("posi") && records[i].decoded) setPosition(records[i].position);
}

void CWorldObject::findArtFile(StringList& list, const char* name) {
    if (!name || !*name) return;
    // Both candidates are listed without looking at the disk: oak.bin gives art\oak.bin and
    // models\oak.bin.
    for (const char* folder : {"art\\", "models\\"}) {
        StringSB path(folder);
        path += name;
        list.append(new StringSB(path));
    }
}

void CWorldObject::findSoundFile(StringList& list, const char* name) {
    if (!name || !*name) return;
    StringSB path("sound\\");
    path += name;
    list.append(new StringSB(path));
}

void CWorldObject::followGround() {
    if (gestalt_ & gestalt::noGroundFollow) return;
    // The altitude is set afresh from the ground, so repeated calls do not sink a lowered object
    // further: over ground at 100 ft it stays at 94.
    position_.altitude = groundAltitudeAt(position_);
    if (gestalt_ & gestalt::lowered) position_.altitude -= 6.0;
}

int CWorldObject::intersectSegment(const SPosition&, const SPosition&, SSegmentHit&) { return 0; }

bool CWorldObject::isVisible() {
    if (!(gestalt_ & gestalt::visible)) return false;
    if (situation && !situation->acceptsDetailLevel(detailLevel_)) return false;
    // Without a camera object such an object is hidden, even though the distance is measured from
    // the situation's listener when there is a situation. With a radius of 2 the limit is 10,560
    // ft, and an object exactly there still shows.
    if (gestalt_ & gestalt::distanceHidden) {
        if (!gCameraObject) return false;
        const SPosition& eye = situation ? situation->getListenerPosition() : gCameraObject->position();
        const double d = subtractPosition(position_, eye).length();
        if (d > static_cast<double>(distanceHidingRadius) * 5280.0) return false;
    }
    return true;
}
