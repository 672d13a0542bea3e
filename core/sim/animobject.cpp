/*
 * Moves an object along a linked chain of timed segments. Reading a file appends segments to the
 * chain, and readFinished then picks the current one and, for a looping object, joins the ends
 * into a ring. Each frame simulateFor lets the current segment advance its owner, then checks for
 * arrival and enters the neighbouring segment or applies the end-of-chain action. Segments hold a
 * plain pointer back to the object, which owns and deletes them, and they drive its position,
 * heading and sounds through that pointer.
 */
#include "core/sim/animobject.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "support/tag.h"

namespace {

constexpr double kAnimPi = 3.14159265358979323846;
// Arrival: within this many arc-seconds of the end in latitude and longitude.
constexpr double kArrivalArcsec = 10.0;

// Returns 0 when there is no engine or no name, so callers can treat 0 as "nothing playing". The
// engine takes altitude between latitude and longitude.
std::uint32_t playAnimSound(const StringSB& name, const SPosition& at, double volume) {
    if (!gFlightSoundEngine || name.length() == 0) return 0;
    const std::uint32_t handle = gFlightSoundEngine->playSoundAt(name.text(), at.latitude, at.altitude, at.longitude);
    if (handle) gFlightSoundEngine->setSoundVolume(handle, static_cast<float>(volume));
    return handle;
}

// The three values are read in file order: latitude text, longitude text, then altitude as a
// number.
void readSegmentEnd(CStream& stream, SPosition& out) {
    StringSB latitude, longitude;
    double altitude = 0.0;
    stream.readString(latitude);
    stream.readString(longitude);
    stream.readDouble(altitude);
    out.setFromText(latitude, longitude, altitude);
}

// Altitude plays no part, so a segment that only climbs has arrived at once. The longitude
// difference is wrapped, so two points on either side of the date line still count as near.
bool hasArrived(const SPosition& at, const SPosition& point) {
    return std::fabs(at.latitude - point.latitude) <= kArrivalArcsec &&
           std::fabs(wrapLongitude(at.longitude.value - point.longitude.value)) <= kArrivalArcsec;
}

// Clearing all five bytes first keeps the copy terminated and zero-padded for ids shorter than
// four characters; null gives an empty id.
void copyId(char (&to)[5], const char* from) {
    std::memset(to, 0, sizeof to);
    if (from) std::memcpy(to, from, strnlen(from, 4));
}

}  // namespace

// ---- segment ----

int CAnimationSegment::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("id__"):
            tagToString(stream.readCode(), id_);
            return kHandled;
        case makeTag("strt"):
            readSegmentEnd(stream, start_);
            return kHandled;
        case makeTag("end_"):
            readSegmentEnd(stream, end_);
            return kHandled;
        case makeTag("secs"):
            stream.readDouble(duration_);
            return kHandled;
        // Only the degrees are stored here. Radians and rates wait for completeRead, so the tags
        // may come in any order.
        case makeTag("hrot"):
            stream.readDouble(headingOffsetDegrees_);
            return kHandled;
        case makeTag("snap"):
            flags_ |= kSnap;
            return kHandled;
        case makeTag("ssfx"):
            stream.readString(startSound_);
            return kHandled;
        case makeTag("svol"):
            stream.readDouble(startVolume_);
            return kHandled;
        case makeTag("csfx"):
            stream.readString(continuousSound_);
            return kHandled;
        case makeTag("cvol"):
            stream.readDouble(continuousVolume_);
            return kHandled;
        case makeTag("esfx"):
            stream.readString(endSound_);
            return kHandled;
        case makeTag("evol"):
            stream.readDouble(endVolume_);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Runs after reading and again whenever the chain turns back, because origin() and target() swap
// with the direction. The radians are recomputed from the stored degrees, so repeated calls don't
// accumulate.
void CAnimationSegment::completeRead() {
    headingOffsetRadians_ = headingOffsetDegrees_ * kAnimPi / 180.0;
    // A segment of no duration (or none that makes sense) has no rates: it is crossed in a
    // single step instead of dividing by zero.
    if (!(duration_ > 0.0)) {
        latitudeRate_ = longitudeRate_ = altitudeRate_ = 0.0;
        return;
    }
    const SPosition& from = origin();
    const SPosition& to = target();
    latitudeRate_ = (to.latitude - from.latitude) / duration_;
    // Wrapping takes the short way round: from 647990″ to -647990″ is 20″ east, not 1295980″ west.
    longitudeRate_ = wrapLongitude(to.longitude.value - from.longitude.value) / duration_;
    altitudeRate_ = (to.altitude - from.altitude) / duration_;
}

// Called on entry to a segment, never by reading. Setting the position to the origin also removes
// the few arc-seconds that may be left when the previous segment counts as arrived.
void CAnimationSegment::begin() {
    if (!owner_) return;
    owner_->setPosition(origin());
    if (startSound_.length() != 0) playAnimSound(startSound_, owner_->position(), startVolume_);
    if (continuousSound_.length() != 0)
        continuousHandle_ = playAnimSound(continuousSound_, owner_->position(), continuousVolume_);
}

// The slower axis decides, so the result is the larger of the two times. With both rates zero it
// stays at -1, which advance takes as "no horizontal end to stop on".
double CAnimationSegment::secondsToTarget() const {
    const SPosition& at = owner_->position();
    const SPosition& to = target();
    double seconds = -1.0;
    if (latitudeRate_ != 0.0) seconds = std::fmax(seconds, (to.latitude - at.latitude) / latitudeRate_);
    if (longitudeRate_ != 0.0)
        seconds = std::fmax(seconds, wrapLongitude(to.longitude.value - at.longitude.value) / longitudeRate_);
    return seconds;
}

void CAnimationSegment::advance(double seconds) {
    if (!owner_) return;
    // The old position is copied before the owner moves, since the course is worked out from the
    // old place to the new one.
    SPosition before;
    copyPosition(before, owner_->position());
    SPosition next;
    copyPosition(next, before);
    const double left = secondsToTarget();
    if (!(duration_ > 0.0) || (left >= 0.0 && seconds >= left)) {
        // A step that would carry the object past the end stops on it: a fast segment would
        // otherwise jump over the arrival window and never arrive.
        copyPosition(next, target());
    } else {
        next.latitude += seconds * latitudeRate_;
        next.longitude = next.longitude.value + seconds * longitudeRate_;
        next.altitude += seconds * altitudeRate_;
    }
    owner_->setPosition(next);
    // Follows the move, so the ground is looked up under the new place and replaces the altitude
    // interpolated above.
    if (snaps()) owner_->followGround();
    SVector angles = owner_->getAngularPosition();
    const SPosition& now = owner_->position();
    // Standing still (a segment that only climbs) has no course: the heading stays.
    if (before.latitude != now.latitude || before.longitude.value != now.longitude.value)
        angles.y = wrapPi(before.courseTo(owner_->position()) + headingOffsetRadians_);
    owner_->setOrientation(angles);
    updateContinuousSound();
}

// Starts the sound if it has no handle or has run out, otherwise moves it with the owner. A
// segment resumed from a saved situation, for which begin() was not called, gets its sound here on
// the first step.
void CAnimationSegment::updateContinuousSound() {
    if (!owner_ || !gFlightSoundEngine || continuousSound_.length() == 0) return;
    if (continuousHandle_ == 0 || !gFlightSoundEngine->isSoundPlaying(continuousHandle_)) {
        continuousHandle_ = playAnimSound(continuousSound_, owner_->position(), continuousVolume_);
        return;
    }
    const SPosition& at = owner_->position();
    gFlightSoundEngine->setSoundLocation(continuousHandle_, at.latitude, at.altitude, at.longitude);
}

// ---- the object ----

CAnimatedObject::CAnimatedObject() { setType("anim"); }

CAnimatedObject::~CAnimatedObject() {
    // Open the ring, then delete along the next links.
    if (last_) last_->setNext(nullptr);
    CAnimationSegment* segment = first_;
    while (segment) {
        // The link is fetched before the delete, as it lives in the segment being freed.
        CAnimationSegment* next = segment->next();
        delete segment;
        segment = next;
    }
    first_ = last_ = current_ = nullptr;
}

int CAnimatedObject::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("anim"): {
            // The unique_ptr frees the segment if reading throws; after release() the chain owns
            // it.
            auto segment = std::make_unique<CAnimationSegment>();
            segment->setOwner(this);
            segment->readFrom(stream, 1);
            append(segment.release());
            return kHandled;
        }
        case makeTag("actn"):
            stream.readInt(action_);
            return kHandled;
        // Only the id is kept here. It is looked up in readFinished, once all segments are in the
        // chain.
        case makeTag("crnt"): {
            char code[5];
            tagToString(stream.readCode(), code);
            copyId(currentId_, code);
            return kHandled;
        }
        default:
            return CSimulatedObject::handleTag(tagText, stream);
    }
}

void CAnimatedObject::writeBody(CStream& stream) {
    CSimulatedObject::writeBody(stream);
    // Written for level files only, and only when a segment with an id is running.
    if (!stream.callerIs("levl") || !current_ || !current_->id()[0]) return;
    stream.writeTag("crnt", "---- current segment ----");
    stream.writeCode(current_->id());
}

void CAnimatedObject::append(CAnimationSegment* segment) {
    // A chain already closed into a ring is opened before it grows.
    if (last_) last_->setNext(nullptr);
    if (first_) first_->setPrevious(nullptr);
    segment->setPrevious(last_);
    segment->setNext(nullptr);
    if (last_)
        last_->setNext(segment);
    else
        first_ = segment;
    last_ = segment;
}

void CAnimatedObject::readFinished() {
    CSimulatedObject::readFinished();
    // An unknown id falls back to the first segment, and of duplicates the first match wins.
    // begin() is not called, so the object keeps the position it was read with.
    current_ = first_;
    if (currentId_[0]) {
        for (CAnimationSegment* s = first_; s; s = s->next())
            if (std::strncmp(s->id(), currentId_, 4) == 0) {
                current_ = s;
                break;
            }
    }
    // The ring is closed after the search above, which relies on a null link to end.
    if (action_ == kLoop && first_) {
        last_->setNext(first_);
        first_->setPrevious(last_);
    }
}

void CAnimatedObject::Prepare() {
    CModelObject::Prepare();
    if (checkLatitudeLimit()) copyPosition(cgPosition_, position_);
    setAnimatedMode();
    computeBounds();
    setOrientation(angularPosition_);
    copyPosition(cgPosition_, position_);
    // A step size that is already set is kept.
    if (maxStep_ == 0.0) maxStep_ = 0.25;
}

// Keeps currentId_ in step with current_; begin() then places the object at the segment's origin.
void CAnimatedObject::enterSegment(CAnimationSegment* segment) {
    current_ = segment;
    copyId(currentId_, segment ? segment->id() : nullptr);
    if (segment) segment->begin();
}

void CAnimatedObject::atChainEnd(CAnimationSegment* wrapTo) {
    switch (action_) {
        case kLoop:
            enterSegment(wrapTo);
            break;
        // The current segment stays current and is not begun again: the object already stands at
        // what is now its origin. With 100″ in 1 s, a longitude rate of 100 becomes -100.
        case kTurnBack: {
            direction_ = direction_ ? 0 : 1;
            // Walk the chain once (it is open: only a looping chain is a ring).
            for (CAnimationSegment* s = first_; s; s = s->next()) {
                // Every segment is turned, not just the current one, because entering a neighbour
                // later uses its origin() and rates.
                s->setReversed(direction_ != 0);
                s->completeRead();
                if (s == last_) break;
            }
            break;
        }
        case kStop:
            current_ = nullptr;
            break;
        case kDelete:
            current_ = nullptr;
            markForDeletion();
            break;
        default:
            break;
    }
}

// Without a situation the step is zero seconds long; arrival is still checked.
void CAnimatedObject::simulateAnimated() { simulateFor(situation ? situation->getFrameSeconds() : 0.0); }

// At most one segment is left per call, and time remaining after arrival is not carried into the
// next one.
void CAnimatedObject::simulateFor(double seconds) {
    CAnimationSegment* segment = current_;
    if (!segment) return;
    segment->advance(seconds);
    copyPosition(cgPosition_, position_);
    if (direction_ == 0) {
        if (!hasArrived(position_, segment->endPosition())) return;
        if (segment->endSound().length() != 0) playAnimSound(segment->endSound(), position_, segment->endVolume());
        if (segment->continuousHandle() != 0) {
            if (gFlightSoundEngine && gFlightSoundEngine->isSoundPlaying(segment->continuousHandle()))
                gFlightSoundEngine->stopSound(segment->continuousHandle());
            // Cleared so that a later run of this segment does not take the stopped sound for its
            // own.
            segment->setContinuousHandle(0);
        }
        // The last segment is recognised by last_, not by a null link, since in a ring its next is
        // the first segment.
        if (segment != last_)
            enterSegment(segment->next());
        else
            atChainEnd(segment->next());
    } else {
        // Running backwards, the chain is followed through the previous links and ends at first_.
        if (!hasArrived(position_, segment->startPosition())) return;
        if (segment != first_)
            enterSegment(segment->previous());
        else
            atChainEnd(segment->previous());
    }
}
