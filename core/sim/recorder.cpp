/*
 * Keeps timed vehicle packets in a fixed or growing byte ring and plays them back at variable
 * speed, interpolating between neighbours. record() and addPacket() both go through store(), which
 * serializes a packet into buffer_ at cursor_ and notes its place and stamp in index_, a second
 * ring running from head_ (oldest) to tail_ (next free). Playback goes the other way: advance()
 * moves position_, packetAt() finds the pair of packets around it, and readSlot() decodes them.
 * Positions are milliseconds after the oldest packet, so they shift in meaning when that packet is
 * dropped. load() and save() pass the same packets through a text stream.
 */
#include "core/sim/recorder.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/base/stream.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "wincore/winmain.h"
#include "support/gtfo.h"
#include "support/tag.h"

int blackBoxBufferSize = 100000;
int recordBlackBoxToDisk = 0;

namespace {

constexpr std::int32_t kDefaultRecorderBytes = 100000;
constexpr std::int32_t kGrowBytes = 100000;
// Divisor that turns buffer bytes into index slots: 100000 / 72 gives 1388. A "basc" packet takes
// 61 bytes, so 1388 slots run out before the buffer does; an "acft" packet takes 161, so there the
// buffer runs out first, after 621.
constexpr std::int32_t kBasicUnit = 72;
constexpr std::int32_t kAircraftUnit = 176;
constexpr std::int32_t kEventUnit = 16;
// Must be at least the largest getSize(), now 161 for "acft", or readSlot() would cut packets
// short.
constexpr int kReadWindow = 176;

double lerp(double first, double second, float fraction) { return first + (second - first) * fraction; }

// An angle in radians the short way round: 359 degrees to 1 degree passes through 0.
double lerpAngle(double first, double second, float fraction) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // remainder() gives a value from minus half a turn to half a turn. From 359 to 1 degree the
    // raw difference is -358 and becomes 2, so halfway is 360, which the wrap below turns into 0.
    const double difference = std::remainder(second - first, kTurn);
    // An infinite or NaN end has no short way round, so the turn logic is skipped.
    if (!std::isfinite(difference)) return lerp(first, second, fraction);
    double value = first + difference * fraction;
    // Both ends in one turn: so is the result.
    if (first >= 0.0 && second >= 0.0 && first < kTurn && second < kTurn) {
        if (value < 0.0) value += kTurn;
        if (value >= kTurn) value -= kTurn;
    }
    // If either end lies outside one turn the result is not wrapped: -10 to 10 degrees passes
    // through 0 and keeps its sign.
    return value;
}

void lerpPosition(SPosition& out, const SPosition& first, const SPosition& second, float fraction) {
    out.latitude = lerp(first.latitude, second.latitude, fraction);
    // Without the wrap, a track crossing the line where longitude jumps would sweep back around
    // the whole globe between two packets.
    const double difference = wrapLongitude(second.longitude.value - first.longitude.value);
    out.longitude = first.longitude.value + difference * fraction;
    out.altitude = lerp(first.altitude, second.altitude, fraction);
    out.reserved = 0;
}

void lerpVector(SVector& out, const SVector& first, const SVector& second, float fraction) {
    out.x = lerp(first.x, second.x, fraction);
    out.y = lerp(first.y, second.y, fraction);
    out.z = lerp(first.z, second.z, fraction);
}

// Bytes budgeted per packet when sizing a buffer by duration. A null or unknown tag counts as a
// basic packet.
std::int32_t unitForTag(const char* tag) {
    if (tag && std::strncmp(tag, "acft", 4) == 0) return kAircraftUnit;
    if (tag && std::strncmp(tag, "evnt", 4) == 0) return kEventUnit;
    return kBasicUnit;
}

}  // namespace

// ---- packets ----

void CBlackBoxEntry::setTag(const char* four) {
    // Copies exactly four characters, so the argument needs at least four; the zero after them
    // lets tag() serve as a C string.
    std::memcpy(tag_, four, 4);
    tag_[4] = 0;
}

bool CBlackBoxEntry::hasTag(const char* four) const { return std::strncmp(tag_, four, 4) == 0; }

// Builds an empty packet whose class matches the tag; the caller then calls read() for the body. A
// new packet class needs a case here, or its packets can be stored but not decoded.
std::unique_ptr<CBlackBoxEntry> CBlackBoxEntry::makeForTag(std::uint32_t tag) {
    switch (tag) {
        case makeTag("acft"):
            return std::make_unique<CBlackBoxAircraftEntry>();
        case makeTag("basc"):
            return std::make_unique<CBlackBoxBasicEntry>();
        case makeTag("evnt"):
            return std::make_unique<CBlackBoxEventEntry>();
        default:
            return nullptr;
    }
}

void CBlackBoxEventEntry::write(CStream& stream) const { stream.writeInt(code); }
void CBlackBoxEventEntry::read(CStream& stream) { stream.readInt(code); }

void CBlackBoxBasicEntry::write(CStream& stream) const {
    // Works on a copy because the method is const; the reserved field goes out as 0 whatever the
    // packet held.
    SPosition p = position;
    p.reserved = 0;
    stream.writeVectorFlag(p);
    stream.writeVector(orientation);
}

void CBlackBoxBasicEntry::read(CStream& stream) {
    stream.readVectorFlag(position);
    position.reserved = 0;
    stream.readVector(orientation);
}

void CBlackBoxBasicEntry::interpolate(const CBlackBoxBasicEntry& first, const CBlackBoxBasicEntry& second,
                                      float fraction) {
    lerpPosition(position, first.position, second.position, fraction);
    orientation.x = lerpAngle(first.orientation.x, second.orientation.x, fraction);
    orientation.y = lerpAngle(first.orientation.y, second.orientation.y, fraction);
    orientation.z = lerpAngle(first.orientation.z, second.orientation.z, fraction);
}

// The basic part goes first, then the aircraft's own fields. read() must take them in exactly this
// order, since nothing in the stream names a field.
void CBlackBoxAircraftEntry::write(CStream& stream) const {
    CBlackBoxBasicEntry::write(stream);
    SPosition p = secondPosition;
    p.reserved = 0;
    stream.writeVectorFlag(p);
    stream.writeVector(bodyVelocity);
    stream.writeVector(angularVelocity);
    for (float value : {ailerons, rudder, elevator, flaps, throttle}) stream.writeFloat(value);
}

void CBlackBoxAircraftEntry::read(CStream& stream) {
    CBlackBoxBasicEntry::read(stream);
    stream.readVectorFlag(secondPosition);
    secondPosition.reserved = 0;
    stream.readVector(bodyVelocity);
    stream.readVector(angularVelocity);
    for (float* value : {&ailerons, &rudder, &elevator, &flaps, &throttle}) stream.readFloat(*value);
}

void CBlackBoxAircraftEntry::interpolateAircraft(const CBlackBoxAircraftEntry& first,
                                                 const CBlackBoxAircraftEntry& second, float fraction) {
    // Fills only the position and orientation inherited from the basic packet; the rest is blended
    // here. A new field must be added here as well as in write() and read().
    interpolate(first, second, fraction);
    lerpPosition(secondPosition, first.secondPosition, second.secondPosition, fraction);
    lerpVector(bodyVelocity, first.bodyVelocity, second.bodyVelocity, fraction);
    lerpVector(angularVelocity, first.angularVelocity, second.angularVelocity, fraction);
    auto mix = [fraction](float a, float b) { return static_cast<float>(lerp(a, b, fraction)); };
    ailerons = mix(first.ailerons, second.ailerons);
    rudder = mix(first.rudder, second.rudder);
    elevator = mix(first.elevator, second.elevator);
    flaps = mix(first.flaps, second.flaps);
    throttle = mix(first.throttle, second.throttle);
}

// ---- the recorder ----

CBlackBoxRecorder::CBlackBoxRecorder(void* owner, std::int32_t bytes) : owner_(owner) { allocate(bytes, 0); }

void CBlackBoxRecorder::release() {
    // Swapping with an empty vector gives the memory back, which clear() would not. size_ is left
    // as it was, so each caller sets it straight afterwards.
    std::vector<unsigned char>().swap(buffer_);
    std::vector<Slot>().swap(index_);
    capacity_ = head_ = tail_ = cursor_ = 0;
}

// Replaces both rings and loses all packets. A positive byte count gives a fixed ring that
// overwrites its oldest packets; zero or less gives the default size and lets store() grow it.
// mode_, position_ and rate_ are not touched.
void CBlackBoxRecorder::allocate(std::int32_t bytes, std::int32_t indexCount) {
    release();
    if (bytes > 0) {
        size_ = bytes;
        growable_ = false;
    } else {
        size_ = kDefaultRecorderBytes;
        growable_ = true;
    }
    // Zero derives the slot count from the size; readPackets() passes the count from the file
    // instead.
    capacity_ = indexCount != 0 ? indexCount : size_ / kBasicUnit;
    if (capacity_ < 0) capacity_ = 0;
    buffer_.assign(static_cast<std::size_t>(size_), 0);
    index_.assign(static_cast<std::size_t>(capacity_), Slot{});
}

void CBlackBoxRecorder::allocateForDuration(std::int32_t count, const char* tag) {
    release();
    const std::int32_t unit = unitForTag(tag);
    // The count is in seconds, at rate_ packets each: 60 of "acft" at rate 10 is 60 * 176 * 10 =
    // 105600 bytes and 600 slots. The product is 64-bit so that it can be clamped before it is
    // narrowed. Call setRate() first, as a later change does not resize the ring.
    std::int64_t bytes = static_cast<std::int64_t>(count) * unit * rate_;
    if (bytes < 0) bytes = 0;
    if (bytes > kMaxFileBufferSize) bytes = kMaxFileBufferSize;
    size_ = static_cast<std::int32_t>(bytes);
    capacity_ = size_ / unit;
    buffer_.assign(static_cast<std::size_t>(size_), 0);
    index_.assign(static_cast<std::size_t>(capacity_), Slot{});
}

// Empties the recorder but keeps its buffer size. The rate goes back to 10, so a setRate() call
// belongs after this one.
void CBlackBoxRecorder::reset() {
    allocate(size_, 0);
    mode_ = kStopped;
    position_ = 0;
    speed_ = 1;
    endMode_ = 0;
    rate_ = 10;
}

int CBlackBoxRecorder::startRecording() {
    clearKeyBuffer();  // keys typed before the recording do not replay into it
    // Clearing the index is enough to forget the old packets: buffer bytes are reached only
    // through a slot. cursor_ may stay where it is, since nothing live is left to overwrite.
    std::fill(index_.begin(), index_.end(), Slot{});
    head_ = tail_ = 0;
    mode_ = kRecording;
    return 0;
}

// record() divides by the rate, so it must not be 0. Above 1000 the interval becomes 0 ms and no
// packet is held back.
void CBlackBoxRecorder::setRate(std::int32_t perSecond) { rate_ = perSecond > 0 ? perSecond : 1; }

// What advance() does at the ends: 0 stops at either one, 1 loops, 2 turns back at the end, 3
// turns at both. Other values become 0.
void CBlackBoxRecorder::setEndMode(int mode) { endMode_ = mode >= 0 && mode <= 3 ? mode : 0; }

int CBlackBoxRecorder::packetCount() const {
    if (capacity_ <= 0) return 0;
    // Equal head_ and tail_ mean empty, so a ring holds at most capacity_ - 1 packets. The second
    // modulo handles a wrapped tail: with capacity 10, head 8 and tail 3, -5 becomes 5.
    return ((tail_ - head_) % capacity_ + capacity_) % capacity_;
}

std::int64_t CBlackBoxRecorder::relativeStamp(int fromOldest) const {
    // Subtracted in 64 bits because two 32-bit stamps can lie further apart than 32 bits hold. The
    // ring must not be empty.
    return static_cast<std::int64_t>(index_[ringIndex(fromOldest)].stamp) - index_[head_].stamp;
}

std::int32_t CBlackBoxRecorder::duration() const {
    const int count = packetCount();
    if (count == 0) return 0;
    const std::int64_t d = relativeStamp(count - 1);
    // Stamps out of order can put the newest before the oldest; that counts as no length.
    return d < 0 ? 0 : d > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(d);
}

bool CBlackBoxRecorder::store(const CBlackBoxEntry& packet, std::int32_t stampMs) {
    const std::int32_t size = packet.getSize();
    // One slot always stays free, so a ring of fewer than two could hold nothing.
    if (capacity_ < 2) return false;
    // A growable recorder loses nothing: it grows when its index is full too, not only its
    // buffer ("basc" packets fill the index first).
    if (growable_ && packetCount() == capacity_ - 1) grow(kGrowBytes);
    if (size_ - cursor_ < size) {
        if (growable_) {
            grow(kGrowBytes);
            // grow() may refuse, or the packet may be larger than the room it added.
            if (size_ - cursor_ < size) return false;
        } else {
            if (size > size_) return false;
            // A fixed buffer starts over and leaves the bytes at its end unused, because a packet
            // is never split. With 100000 bytes, 621 "acft" packets end at 99981 and the next one
            // goes to 0.
            cursor_ = 0;
        }
    }
    // Drop the live packets the new one overwrites. Packets lie in the buffer in the order
    // they came, so the first live one after the cursor is the oldest: only the head can be
    // in the way, then the next, and so on.
    while (head_ != tail_) {
        const Slot slot = index_[head_];
        // Both ranges exclude their end, so packets that merely touch, such as 0 to 61 and 61 to
        // 122, do not overlap.
        if (!(cursor_ < slot.start + slot.size && slot.start < cursor_ + size)) break;
        index_[head_] = Slot{};
        head_ = (head_ + 1) % capacity_;
    }
    index_[tail_] = Slot{cursor_, size, stampMs};
    tail_ = (tail_ + 1) % capacity_;
    // A tail that reaches the head would read as an empty ring, so the oldest packet gives up its
    // slot.
    if (tail_ == head_) head_ = (head_ + 1) % capacity_;
    CMemoryStream out(reinterpret_cast<char*>(buffer_.data()) + cursor_, static_cast<std::uint32_t>(size), nullptr, 0,
                      CStream::kBinaryMode);
    // The tag is stored ahead of the body because readSlot() picks the class from it.
    out.writeBytes(packet.tag(), 4);
    packet.write(out);
    // Moves on by the declared size, not by the bytes written, so getSize() must cover the tag and
    // the whole body.
    cursor_ += size;
    return true;
}

void CBlackBoxRecorder::addPacket(const CBlackBoxEntry& packet, std::int32_t stampMs) { store(packet, stampMs); }

void CBlackBoxRecorder::record(const CBlackBoxEntry& packet) {
    mode_ = kRecording;
    const std::int32_t now = situation ? situation->clockMs() : 0;
    const int count = packetCount();
    if (count > 0) {
        // Unsigned subtraction stays right when the clock wraps, and a clock set back gives a huge
        // gap, so the packet is kept. At rate 10 the interval is 100 ms: after a packet at 1000,
        // one at 1099 is dropped and one at 1100 stored.
        const std::uint32_t since =
            static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(index_[ringIndex(count - 1)].stamp);
        if (since < static_cast<std::uint32_t>(1000 / rate_)) return;
    }
    store(packet, now);
}

// Copies the live packets, oldest first, to the front of a larger buffer, which also unrolls the
// ring. Does nothing when the extra is not positive or the new size would pass 32 bits. The
// members change only after both new vectors exist, so a failed allocation leaves the recording
// intact.
void CBlackBoxRecorder::grow(std::int32_t extra) {
    if (extra <= 0) return;
    const std::int64_t newSize64 = static_cast<std::int64_t>(size_) + extra;
    if (newSize64 > INT32_MAX) return;
    const auto newSize = static_cast<std::int32_t>(newSize64);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(newSize), 0);
    const std::int32_t newCapacity = newSize / kBasicUnit;
    std::vector<Slot> index(static_cast<std::size_t>(newCapacity));
    const int live = packetCount();
    std::int32_t at = 0;
    int kept = 0;
    for (int i = 0; i < live && kept < newCapacity - 1; ++i) {
        const Slot& slot = index_[ringIndex(i)];
        std::memcpy(buffer.data() + at, buffer_.data() + slot.start, static_cast<std::size_t>(slot.size));
        index[static_cast<std::size_t>(kept++)] = Slot{at, slot.size, slot.stamp};
        at += slot.size;
    }
    buffer_.swap(buffer);
    index_.swap(index);
    capacity_ = newCapacity;
    head_ = 0;
    tail_ = kept;
    // The packets now lie without gaps, so the next one goes right behind the last.
    cursor_ = at;
    size_ = newSize;
}

std::unique_ptr<CBlackBoxEntry> CBlackBoxRecorder::readSlot(const Slot& slot) const {
    // A window of the largest packet, zero past the buffer's end.
    char window[kReadWindow] = {};
    const std::int32_t available = size_ - slot.start;
    const std::int32_t n = available < kReadWindow ? available : kReadWindow;
    if (slot.start < 0 || n <= 0) return nullptr;
    std::memcpy(window, buffer_.data() + slot.start, static_cast<std::size_t>(n));
    // The window can also hold bytes of the packets that follow; each class reads just its own
    // fields and ignores them.
    CMemoryStream in(window, kReadWindow, nullptr, 0, CStream::kBinaryMode);
    std::unique_ptr<CBlackBoxEntry> packet = CBlackBoxEntry::makeForTag(in.readCode());
    if (!packet) GTFO("Unknown black box packet type.");
    packet->read(in);
    return packet;
}

// Returns the stored packet as it is, counted from the oldest, without interpolation.
std::unique_ptr<CBlackBoxEntry> CBlackBoxRecorder::packetByIndex(int index) const {
    if (index < 0 || index >= packetCount()) return nullptr;
    return readSlot(index_[ringIndex(index)]);
}

int CBlackBoxRecorder::findPacket(std::int64_t position) const {
    const int count = packetCount();
    if (count < 2 || position < 0) return -1;
    // Stamps rise in a recorder filled in order: the last packet at or before the position by
    // halving, checked against its successor.
    int low = 0, high = count - 1;
    while (low < high) {
        // Rounds up, because with low and high adjacent a middle equal to low would never shrink
        // the range. For stamps 0, 100, 200, 300 and position 250 it tries 2, then 3, and ends at
        // 2.
        const int mid = low + (high - low + 1) / 2;
        if (relativeStamp(mid) <= position)
            low = mid;
        else
            high = mid - 1;
    }
    // The strict test against the successor picks the last of several equal stamps, so the gap
    // after the chosen packet is above zero and packetAt() can divide by it.
    auto matches = [&](int k) {
        if (relativeStamp(k) > position) return false;
        return k == count - 1 || position < relativeStamp(k + 1);
    };
    if (matches(low)) return low;
    // Stamps out of order (a file filled by hand): walk.
    for (int k = 0; k < count; ++k)
        if (matches(k)) return k;
    return -1;
}

std::unique_ptr<CBlackBoxEntry> CBlackBoxRecorder::packetAt(std::int32_t positionMs) const {
    const int count = packetCount();
    if (count < 2) return nullptr;
    std::int64_t position = positionMs;
    // A position past the newest packet shows the newest one.
    if (position > duration()) position = duration();
    const int k = findPacket(position);
    if (k < 0) return nullptr;
    std::unique_ptr<CBlackBoxEntry> first = readSlot(index_[ringIndex(k)]);
    if (k == count - 1) return first;
    std::unique_ptr<CBlackBoxEntry> second = readSlot(index_[ringIndex(k + 1)]);
    // Packets of different classes cannot be blended; advance() pauses on the null.
    if (std::strncmp(first->tag(), second->tag(), 4) != 0) return nullptr;
    const std::int64_t t0 = relativeStamp(k);
    // With packets at 200 and 300, position 250 gives 0.5.
    const auto fraction = static_cast<float>(static_cast<double>(position - t0) /
                                             static_cast<double>(relativeStamp(k + 1) - t0));
    if (first->hasTag("acft")) {
        auto result = std::make_unique<CBlackBoxAircraftEntry>();
        result->interpolateAircraft(static_cast<const CBlackBoxAircraftEntry&>(*first),
                                    static_cast<const CBlackBoxAircraftEntry&>(*second), fraction);
        return result;
    }
    if (first->hasTag("basc")) {
        auto result = std::make_unique<CBlackBoxBasicEntry>();
        result->interpolate(static_cast<const CBlackBoxBasicEntry&>(*first),
                            static_cast<const CBlackBoxBasicEntry&>(*second), fraction);
        return result;
    }
    return std::make_unique<CBlackBoxEventEntry>();
}

// Moves the playback position by the elapsed time times the speed and returns the packet there. In
// the other modes the position stays, so a paused recorder keeps returning the same moment.
std::unique_ptr<CBlackBoxEntry> CBlackBoxRecorder::advance(std::int32_t elapsedMs) {
    const std::int64_t step = static_cast<std::int64_t>(elapsedMs) * speed_;
    const std::int64_t length = duration();
    std::int64_t position = position_;
    if (mode_ == kPlayingForward) {
        position += step;
        if (position > length) {
            if (endMode_ == 1) {
                // Looping carries the overshoot over: with length 1000, position 950 and step 100
                // it goes on at 50.
                position = length > 0 ? position % length : 0;
            } else {
                position = length;
                if (endMode_ >= 2) mode_ = kPlayingBackward;
            }
        }
    } else if (mode_ == kPlayingBackward) {
        position -= step;
        if (position < 0) {
            if (endMode_ == 1) {
                // The remainder of a negative number is negative, hence the added length: -50 of
                // 1000 becomes 950.
                position = length > 0 ? (position % length + length) % length : 0;
            } else if (endMode_ == 3) {
                // The overshoot is reflected, so -50 goes on forward from 50, but not past the end
                // if the step was longer than the recording.
                position = -position > length ? length : -position;
                mode_ = kPlayingForward;
            } else {
                position = 0;
            }
        }
    }
    position_ = static_cast<std::int32_t>(position);
    std::unique_ptr<CBlackBoxEntry> packet = packetAt(position_);
    // With end mode 0, position 0 pauses in either direction, not only after a rewind.
    if (!packet || (position_ == 0 && endMode_ == 0)) pause();
    return packet;
}

// The first call plays at normal speed from the current position; each further call while playing
// forward doubles it, 1, 2, 4, 8, and 8 is the limit. rewind() does the same backward.
void CBlackBoxRecorder::play() {
    if (packetCount() == 0) return;
    if (mode_ != kPlayingForward) {
        mode_ = kPlayingForward;
        speed_ = 1;
    } else if (speed_ < 8) {
        speed_ *= 2;
    }
}

void CBlackBoxRecorder::rewind() {
    if (packetCount() == 0) return;
    if (mode_ != kPlayingBackward) {
        mode_ = kPlayingBackward;
        speed_ = 1;
    } else if (speed_ < 8) {
        speed_ *= 2;
    }
}

// Sounds stop on each call, and advance() can get here too, so gSoundEngine must exist before
// playback. The speed survives the first pause and returns to 1 on the second.
void CBlackBoxRecorder::pause() {
    gSoundEngine->stopAllSounds();
    if (mode_ == kPaused)
        speed_ = 1;
    else
        mode_ = kPaused;
}

void CBlackBoxRecorder::toStart() {
    mode_ = kPaused;
    position_ = 0;
}

void CBlackBoxRecorder::toEnd() {
    mode_ = kPaused;
    position_ = duration();
}

double CBlackBoxRecorder::getProgress() const {
    const std::int32_t length = duration();
    // A recording with a single packet has length 0 and must not reach the division.
    if (capacity_ == 0 || length == 0) return 0.0;
    return static_cast<double>(position_) / length;
}

bool CBlackBoxRecorder::load(const char* fileName) {
    // The name is kept even if the file does not open, and a later save() with null uses it.
    fileName_ = fileName ? fileName : "";
    CPodFileStream stream("path", fileName_.text(), "rt", nullptr, CStream::kTextMode);
    if (!stream.isOpen()) return false;
    return readPackets(stream);
}

bool CBlackBoxRecorder::save(const char* fileName) {
    if (fileName) fileName_ = fileName;
    if (fileName_.isEmpty()) return false;
    // A name with a backslash brings its own directory, so it is not looked up under "path".
    const bool bare = std::strchr(fileName_.text(), '\\') != nullptr;
    // whole or not at all: a kill or a full disk while writing keeps the recording before it
    CReplacingFileStream stream(bare ? "" : "path", fileName_.text(), "wb", nullptr, 0, CStream::kTextMode);
    if (!stream.isOpen()) return false;
    writePackets(stream);
    return stream.commit();
}

// Writes the count, capacity and size, then tag, body and stamp for each packet, oldest first.
// readPackets() relies on this order.
void CBlackBoxRecorder::writePackets(CStream& stream) const {
    const int count = packetCount();
    stream.writeInt(count);
    stream.writeInt(capacity_);
    stream.writeInt(size_);
    for (int i = 0; i < count; ++i) {
        const Slot& slot = index_[ringIndex(i)];
        // Packets are decoded and written again rather than copied, since the ring holds binary
        // data and save() opens a text stream.
        std::unique_ptr<CBlackBoxEntry> packet = readSlot(slot);
        stream.writeCode(packet->tag());
        packet->write(stream);
        stream.writeInt(slot.stamp);
    }
}

bool CBlackBoxRecorder::readPackets(CStream& stream) {
    std::int32_t count = 0, capacity = 0, size = 0;
    stream.readInt(count);
    stream.readInt(capacity);
    stream.readInt(size);
    // The counts come from a file: a buffer of its size is allocated whole and every packet
    // must fit the ring.
    const bool sane = size >= kAircraftUnit && size <= kMaxFileBufferSize && capacity >= 2 &&
                      capacity <= size / kEventUnit && count >= 0 && count < capacity;
    // Refused before allocate(), so packets already held stay. The count must be below the
    // capacity because one slot stays free; a size of 100000 allows at most 100000 / 16 = 6250
    // slots.
    if (!sane) return false;
    allocate(size, capacity);
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CBlackBoxEntry> packet = CBlackBoxEntry::makeForTag(stream.readCode());
        std::int32_t stamp = 0;
        if (packet) {
            packet->read(stream);
            stream.readInt(stamp);
        }
        if (!packet || !store(*packet, stamp)) {
            // Throws away the packets read so far, so a broken file does not leave half a
            // recording.
            allocate(size, capacity);
            return false;
        }
    }
    return true;
}
