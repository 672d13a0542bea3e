// The flight data recorder: a ring of small binary packets in one memory block, with the
// vehicle's recent history for the instant replay, the path recorder and stored recordings.
// While recording the vehicle hands it a packet every frame; while playing it asks for the
// packet at the playback time, interpolated between the two stored around it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

class CStream;

// Section SIM of the settings: the buffer of the user vehicle's recorder, and the flight data
// text log "blackbox.txt".
extern int blackBoxBufferSize;
extern int recordBlackBoxToDisk;

class CBlackBoxEntry {
public:
    CBlackBoxEntry() = default;
    CBlackBoxEntry(const CBlackBoxEntry&) = default;
    CBlackBoxEntry& operator=(const CBlackBoxEntry&) = default;
    virtual ~CBlackBoxEntry() = default;

    // Bytes the packet takes in the ring.
    virtual int getSize() const { return 5; }
    // The body only: the recorder writes and reads the tag.
    virtual void write(CStream&) const {}
    virtual void read(CStream&) {}

    const char* tag() const { return tag_; }
    bool hasTag(const char* four) const;

    // The packet class of a tag ("basc", "acft", "evnt"); null for any other.
    static std::unique_ptr<CBlackBoxEntry> makeForTag(std::uint32_t tag);

protected:
    void setTag(const char* four);

    char tag_[5] = {};
};

class CBlackBoxEventEntry : public CBlackBoxEntry {
public:
    CBlackBoxEventEntry() { setTag("evnt"); }
    int getSize() const override { return 9; }
    void write(CStream& stream) const override;
    void read(CStream& stream) override;

    std::int32_t code = 0;
};

class CBlackBoxBasicEntry : public CBlackBoxEntry {
public:
    CBlackBoxBasicEntry() { setTag("basc"); }
    int getSize() const override { return 61; }
    void write(CStream& stream) const override;
    void read(CStream& stream) override;
    // This packet becomes first + (second - first) x fraction; angles and the longitude
    // take the short way round.
    virtual void interpolate(const CBlackBoxBasicEntry& first, const CBlackBoxBasicEntry& second, float fraction);

    SPosition position;
    SVector orientation;  // pitch, yaw, roll
};

class CBlackBoxAircraftEntry : public CBlackBoxBasicEntry {
public:
    CBlackBoxAircraftEntry() { setTag("acft"); }
    int getSize() const override { return 161; }
    void write(CStream& stream) const override;
    void read(CStream& stream) override;
    virtual void interpolateAircraft(const CBlackBoxAircraftEntry& first, const CBlackBoxAircraftEntry& second,
                                     float fraction);

    SPosition secondPosition;  // the air vehicle's own; not applied on replay
    SVector bodyVelocity;
    SVector angularVelocity;
    float ailerons = 0.0f;
    float rudder = 0.0f;
    float elevator = 0.0f;
    float flaps = 0.0f;
    float throttle = 0.0f;
};

class CBlackBoxRecorder : public CStreamableObject {
public:
    enum Mode { kStopped = 0, kRecording = 1, kPlayingForward = 2, kPlayingBackward = 3, kPaused = 4 };
    // A file may ask for no more than this: its buffer is allocated whole.
    static constexpr std::int32_t kMaxFileBufferSize = 16 * 1024 * 1024;

    CBlackBoxRecorder(void* owner, std::int32_t bytes);
    CBlackBoxRecorder(const CBlackBoxRecorder&) = delete;
    CBlackBoxRecorder& operator=(const CBlackBoxRecorder&) = delete;
    ~CBlackBoxRecorder() override = default;

    virtual int startRecording();
    // Stores the packet with that time stamp, without the rate limit.
    virtual void addPacket(const CBlackBoxEntry& packet, std::int32_t stampMs);
    // Keeps at most `rate` packets a second of situation time.
    virtual void record(const CBlackBoxEntry& packet);
    virtual std::unique_ptr<CBlackBoxEntry> advance(std::int32_t elapsedMs);
    virtual std::unique_ptr<CBlackBoxEntry> packetAt(std::int32_t positionMs) const;
    virtual bool isRecording() const { return mode_ == kRecording; }
    virtual bool isPlaying() const { return mode_ == kPlayingForward || mode_ == kPlayingBackward; }
    virtual bool isPaused() const { return mode_ == kPaused; }
    virtual bool isStopped() const { return mode_ == kStopped; }
    virtual void play();
    virtual void rewind();
    virtual void pause();
    virtual void stop() { mode_ = kStopped; }
    virtual void toStart();
    virtual void toEnd();
    virtual void reset();
    virtual int getSpeed() const { return speed_; }
    virtual void setEndMode(int mode);
    virtual int packetCount() const;
    virtual std::unique_ptr<CBlackBoxEntry> packetByIndex(int index) const;
    virtual void allocateForDuration(std::int32_t count, const char* tag);
    virtual void allocate(std::int32_t bytes, std::int32_t indexCount);
    virtual void setRate(std::int32_t perSecond);
    virtual void prepareReplay() {}
    // False when the file does not open or its body does not hold together.
    virtual bool load(const char* fileName);
    virtual bool save(const char* fileName);
    virtual double getProgress() const;
    virtual void grow(std::int32_t extra);
    virtual void writePackets(CStream& stream) const;
    // False on a body that does not hold together (sizes, capacity, unknown packet tags);
    // the recorder is then left empty.
    virtual bool readPackets(CStream& stream);

    std::int32_t duration() const;
    std::int32_t position() const { return position_; }
    int mode() const { return mode_; }
    int endMode() const { return endMode_; }
    std::int32_t rate() const { return rate_; }
    std::int32_t bufferSize() const { return size_; }
    std::int32_t capacity() const { return capacity_; }
    bool growable() const { return growable_; }
    const StringSB& fileName() const { return fileName_; }
    void* owner() const { return owner_; }

private:
    struct Slot {
        std::int32_t start = 0;
        std::int32_t size = 0;
        std::int32_t stamp = 0;
    };

    // False when the packet cannot fit the buffer at all.
    bool store(const CBlackBoxEntry& packet, std::int32_t stampMs);
    std::unique_ptr<CBlackBoxEntry> readSlot(const Slot& slot) const;
    int ringIndex(int fromOldest) const { return (head_ + fromOldest) % capacity_; }
    std::int64_t relativeStamp(int fromOldest) const;
    // The packet k (from the oldest) with t(k) <= position < t(k + 1), or the newest one when
    // position >= t(newest); -1 for none.
    int findPacket(std::int64_t position) const;
    void release();

    void* owner_ = nullptr;
    std::vector<unsigned char> buffer_;
    std::int32_t size_ = 0;
    std::int32_t cursor_ = 0;
    std::vector<Slot> index_;
    std::int32_t capacity_ = 0;
    std::int32_t head_ = 0;
    std::int32_t tail_ = 0;
    std::int32_t position_ = 0;
    int mode_ = kStopped;
    int speed_ = 1;
    int endMode_ = 0;
    bool growable_ = false;
    std::int32_t rate_ = 10;
    StringSB fileName_;
};
