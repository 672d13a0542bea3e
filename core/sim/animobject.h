// Objects moved along a scripted chain of straight segments between places (a truck on the
// apron, a boat on a route) instead of by forces. At the end of the chain the object loops,
// turns back, stops or deletes itself.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/sim/simobject.h"
#include "support/stringsb.h"

class CAnimatedObject;

class CAnimationSegment : public CStreamableObject {
public:
    static constexpr std::uint32_t kSnap = 0x1;

    CAnimationSegment() = default;
    CAnimationSegment(const CAnimationSegment&) = delete;
    CAnimationSegment& operator=(const CAnimationSegment&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override { completeRead(); }

    // The rates from the two ends, the duration and the direction.
    void completeRead();
    void advance(double seconds);
    // Puts the owner at the segment's first end and starts its sounds.
    void begin();
    void updateContinuousSound();

    // The end the segment runs to in its direction, and the one it starts from.
    const SPosition& target() const { return reverse_ ? start_ : end_; }
    const SPosition& origin() const { return reverse_ ? end_ : start_; }

    const char* id() const { return id_; }
    const SPosition& startPosition() const { return start_; }
    const SPosition& endPosition() const { return end_; }
    double duration() const { return duration_; }
    double headingOffset() const { return headingOffsetRadians_; }
    double longitudeRate() const { return longitudeRate_; }
    void setReversed(bool reversed) { reverse_ = reversed ? 1 : 0; }
    bool snaps() const { return (flags_ & kSnap) != 0; }
    std::uint32_t continuousHandle() const { return continuousHandle_; }
    void setContinuousHandle(std::uint32_t handle) { continuousHandle_ = handle; }
    const StringSB& startSound() const { return startSound_; }
    const StringSB& endSound() const { return endSound_; }
    double endVolume() const { return endVolume_; }

    CAnimatedObject* owner() const { return owner_; }
    void setOwner(CAnimatedObject* owner) { owner_ = owner; }
    CAnimationSegment* previous() const { return previous_; }
    CAnimationSegment* next() const { return next_; }
    void setPrevious(CAnimationSegment* s) { previous_ = s; }
    void setNext(CAnimationSegment* s) { next_ = s; }

private:
    // Seconds until the owner reaches the target at the segment's rates; negative when no
    // rate carries it there (the segment only climbs, or stands).
    double secondsToTarget() const;

    char id_[5] = {};
    double latitudeRate_ = 0.0;   // arc-seconds per second
    double longitudeRate_ = 0.0;  // arc-seconds per second
    double altitudeRate_ = 0.0;   // ft/s
    std::int32_t reverse_ = 0;
    SPosition start_;
    SPosition end_;
    std::uint32_t flags_ = 0;
    double duration_ = 1.0;
    double headingOffsetDegrees_ = 0.0;
    double headingOffsetRadians_ = 0.0;
    CAnimatedObject* owner_ = nullptr;
    CAnimationSegment* previous_ = nullptr;
    CAnimationSegment* next_ = nullptr;
    StringSB continuousSound_;
    std::uint32_t continuousHandle_ = 0;
    double continuousVolume_ = 1.0;
    StringSB startSound_;
    double startVolume_ = 1.0;
    StringSB endSound_;
    double endVolume_ = 1.0;
};

class CAnimatedObject : public CSimulatedObject {
public:
    enum Action { kLoop = 0, kTurnBack = 1, kStop = 2, kDelete = 3 };

    CAnimatedObject();
    ~CAnimatedObject() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    // A situation saved mid-chain names the segment running, so that read back the object
    // carries on along it rather than along the first segment's course from wherever it is.
    void writeBody(CStream& stream) override;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("anim"), out); }
    void Prepare() override;
    void simulateFrame() override { simulateAnimated(); }
    void simulateAnimated() override;

    // One frame of the given length.
    void simulateFor(double seconds);

    CAnimationSegment* firstSegment() const { return first_; }
    CAnimationSegment* lastSegment() const { return last_; }
    CAnimationSegment* currentSegment() const { return current_; }
    std::int32_t action() const { return action_; }
    // 0 forwards, 1 backwards.
    std::int32_t direction() const { return direction_; }

private:
    void append(CAnimationSegment* segment);
    void enterSegment(CAnimationSegment* segment);
    void atChainEnd(CAnimationSegment* wrapTo);

    CAnimationSegment* first_ = nullptr;
    CAnimationSegment* last_ = nullptr;
    CAnimationSegment* current_ = nullptr;
    char currentId_[5] = {};
    std::int32_t action_ = kLoop;
    std::int32_t direction_ = 0;
};
