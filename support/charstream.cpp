/*
 * Provides byte streams over files, memory and the debug output, plus line helpers that work on
 * any input stream. Input files are read through a 4096-byte window, and a stream may cover a
 * whole file or a range inside an archive. Closing an archive stream parks its handle in a small
 * cache, where a later open with the same path and current folder finds it; opening an output file
 * empties that cache first. An input's getc gives -1 at the end and -2 when nothing is open, so
 * callers must test for negative values before using a byte.
 */
#include "support/charstream.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "support/gtfo.h"
#include "support/filelookup.h"
#include "platform/fileread.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/system.h"

namespace {

constexpr std::int32_t kWindowSize = 4096;
// Aligning skips at most 31 bytes, so a full window still fits behind the skipped ones.
constexpr std::size_t kWindowBlock = kWindowSize + 31;  // room to align the window to 32 bytes

int lowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Equal only when both strings end together: the loop stops at the shorter one, and the last line
// rejects a mere prefix. Only A to Z are folded.
bool equalsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (lowerAscii(static_cast<unsigned char>(a[i])) != lowerAscii(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && b[i] == 0;
}

// Where a seek lands, or -1 for an unknown origin. Computed wide so no offset overflows.
std::int64_t seekTarget(std::int32_t offset, int origin, std::int32_t position, std::int32_t length) {
    // Origins 0, 1 and 2 count from the start, the current position and the end. The result may
    // lie outside the stream; each caller checks its own range.
    switch (origin) {
        case 0:
            return offset;
        case 1:
            return std::int64_t{position} + offset;
        case 2:
            return std::int64_t{length} + offset;
        default:
            return -1;
    }
}

// ---- the archive handle cache ----

constexpr int kCacheSize = 5;

// An entry is free when handle is null. The folder is part of the key because the same relative
// path names another file once the current folder changes.
struct CachedHandle {
    std::FILE* handle = nullptr;
    std::string path;
    std::string folder;  // the current folder the path was opened from
};

CachedHandle handleCache[kCacheSize];
int nextToReplace = 0;  // for keeps that must not draw on the program's random numbers
// Streams belong to the main thread, but a reader elsewhere must not tear the table.
std::mutex cacheMutex;

// Keeps the handle; when every entry is taken, one is closed to make room: chosen at random
// as the character streams choose, or in turn.
void keepHandle(std::FILE* handle, const char* path, const std::string& folder, bool atRandom) {
    // Takes over the handle: from here the cache closes it or hands it to a later taker. The path
    // and folder must be the ones it was opened with, or a lookup would return the wrong file.
    if (!handle) return;
    const std::lock_guard<std::mutex> lock(cacheMutex);
    CachedHandle* slot = nullptr;
    for (CachedHandle& entry : handleCache)
        if (!entry.handle) {
            slot = &entry;
            break;
        }
    if (!slot) {
        if (atRandom) {
            // A random number is drawn only when all entries are taken, so a close that finds a
            // free entry leaves the program's sequence alone.
            slot = &handleCache[platform::nextRandom() % kCacheSize];
        } else {
            slot = &handleCache[nextToReplace];
            nextToReplace = (nextToReplace + 1) % kCacheSize;
        }
        std::fclose(slot->handle);
    }
    slot->handle = handle;
    slot->path = path ? path : "";
    slot->folder = folder;
}

std::FILE* openForReading(const char* path) { return platform::openResolved(path, "rb"); }

}  // namespace

std::string currentFolderForCache() { return platform::currentFolder(); }

// Ownership passes to the caller and the entry is emptied, so two streams never share one cached
// handle. Null means no match, and the caller opens the file itself.
std::FILE* takeCachedFileHandle(const char* path, const std::string& folder) {
    if (!path) return nullptr;
    const std::lock_guard<std::mutex> lock(cacheMutex);
    for (CachedHandle& entry : handleCache) {
        if (!entry.handle || entry.folder != folder || !equalsNoCase(entry.path, path)) continue;
        std::FILE* handle = entry.handle;
        entry.handle = nullptr;
        entry.path.clear();
        entry.folder.clear();
        // Drops an end-of-file or error mark left by the previous user.
        std::clearerr(handle);
        return handle;
    }
    return nullptr;
}

void keepCachedFileHandle(std::FILE* handle, const char* path, const std::string& folder) {
    keepHandle(handle, path, folder, false);
}

void closeCachedFileHandles() {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    for (CachedHandle& entry : handleCache) {
        if (entry.handle) std::fclose(entry.handle);
        entry.handle = nullptr;
        entry.path.clear();
        entry.folder.clear();
    }
}

int cachedFileHandleCount() {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    int count = 0;
    for (const CachedHandle& entry : handleCache) count += entry.handle != nullptr;
    return count;
}

// ---- CInStreamFile ----

CInStreamFile::~CInStreamFile() { close(); }

// The handle must be dealt with before the fields are reset, since base_ decides between caching
// and closing and path_ and folder_ form the cache key. Closing a closed stream is harmless: the
// handle is null and free accepts null.
void CInStreamFile::close() {
    if (handle_) {
        if (base_ != 0)
            keepHandle(handle_, path_.c_str(), folder_, true);
        else
            std::fclose(handle_);
    }
    handle_ = nullptr;
    path_.clear();
    folder_.clear();
    std::free(windowBlock_);
    windowBlock_ = nullptr;
    window_ = nullptr;
    length_ = base_ = position_ = 0;
    windowStart_ = 0;
    windowCount_ = 0;
    lastWasCrLf_ = false;
}

// Any stream already open is closed first, so a failed open leaves the object closed. Members are
// set only after every step has succeeded; until then the local handle has to be closed on each
// way out.
int CInStreamFile::openHandle(const char* path, std::int32_t base, std::int32_t length, bool wholeFile, int binary) {
    close();
    if (!path || base < 0 || length < 0) return 0;
    // Only archive members (base not 0) are cached, so only they need the folder.
    std::string folder = base != 0 ? currentFolderForCache() : std::string();
    std::FILE* handle = base != 0 ? takeCachedFileHandle(path, folder) : nullptr;
    if (!handle) handle = openForReading(path);
    if (!handle) return 0;
    if (wholeFile) {
        long size = -1;
        if (std::fseek(handle, 0, SEEK_END) == 0) size = std::ftell(handle);
        // Positions and lengths are 32-bit, so a larger file is refused rather than cut.
        if (size < 0 || size > INT32_MAX) {
            std::fclose(handle);
            return 0;
        }
        length = static_cast<std::int32_t>(size);
    }
    windowBlock_ = std::malloc(kWindowBlock);
    if (!windowBlock_) {
        std::fclose(handle);
        GTFO_AT("qelstream", 1861, "Out of memory");
        return 0;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(windowBlock_);
    // The outer remainder keeps an aligned block in place: an address 16 past a multiple of 32
    // skips 16 bytes, one at a multiple skips 0. The unshifted pointer stays in windowBlock_
    // because free needs it.
    window_ = static_cast<unsigned char*>(windowBlock_) + ((32 - address % 32) % 32);
    handle_ = handle;
    path_ = path;
    folder_ = std::move(folder);
    base_ = base;
    length_ = length;
    position_ = 0;
    windowStart_ = 0;
    windowCount_ = 0;
    binary_ = binary;
    return 1;
}

int CInStreamFile::openPath(const char* path, int binary) { return openHandle(path, 0, 0, true, binary); }

int CInStreamFile::openInfo(const SFileInfo& info, int binary) {
    return openHandle(info.path, info.offset, info.size, false, binary);
}

int CInStreamFile::open(const char* folder, const char* name, int binary) {
    SFileInfo info{};
    if (!joinPath(folder ? folder : "", name ? name : "", info.name) || !getFileInfo(info)) {
        // Matches the other open methods, which also drop the previous stream when they fail.
        close();
        return 0;
    }
    return openInfo(info, binary);
}

bool CInStreamFile::loadWindow() {
    if (!handle_) return false;
    const std::int64_t absolute = std::int64_t{base_} + position_;
    // Windows start at multiples of 4096 in the file, not in the member: with base 5000 and
    // position 0 the window starts at 4096 and the byte is at index 904.
    const std::int64_t start = absolute - absolute % kWindowSize;
    const std::int64_t got = platform::readFileAt(handle_, start, window_, kWindowSize);
    windowStart_ = start;
    windowCount_ = got > 0 ? static_cast<std::int32_t>(got) : 0;
    // A short read near the end of the file can still succeed; what counts is whether the wanted
    // byte came in.
    return inWindow(absolute);
}

// Gives the byte at the position without moving or translating it. The check against length_ keeps
// an archive member from running into the data after it.
int CInStreamFile::rawByte() {
    if (!handle_) return -2;
    if (position_ >= length_) return -1;
    const std::int64_t absolute = std::int64_t{base_} + position_;
    if (!inWindow(absolute) && !loadWindow()) return -1;
    return window_[absolute - windowStart_];
}

// In text mode CR LF and a lone CR both read as one LF. For "A", CR, LF, "B" the calls return A,
// LF, B and leave the position at 1, 3, 4.
int CInStreamFile::getc() {
    lastWasCrLf_ = false;
    int c = rawByte();
    if (c < 0) return c;
    ++position_;
    if (c == '\r' && !binary_) {
        c = '\n';
        if (rawByte() == '\n') {
            ++position_;
            lastWasCrLf_ = true;
        }
    }
    return c;
}

// Only steps back; c is not stored, so the next getc reads what the file holds. After a CR LF pair
// the step is 2, otherwise the next getc would return the LF a second time. The flag is then
// cleared, so a further call steps by 1.
int CInStreamFile::ungetc(int c) {
    if (!handle_ || c < 0 || position_ <= 0) return 0;
    const std::int32_t step = (lastWasCrLf_ && c == '\n' && position_ >= 2) ? 2 : 1;
    position_ -= step;
    lastWasCrLf_ = false;
    return 1;
}

int CInStreamFile::peek() {
    const int c = rawByte();
    return (c == '\r' && !binary_) ? '\n' : c;
}

// Copies raw bytes with no CR LF translation, even on a text stream, and cuts the count at the end
// of the stream. A failure gives -2, though the position may already have advanced over bytes that
// were copied.
std::int32_t CInStreamFile::read(void* buffer, std::int32_t count) {
    if (!handle_) return -2;
    lastWasCrLf_ = false;
    if (count <= 0 || position_ >= length_) return 0;
    if (count > length_ - position_) count = length_ - position_;
    auto* out = static_cast<unsigned char*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        const std::int64_t absolute = std::int64_t{base_} + position_;
        // The window is left as it is by a direct read: it still describes its own part of the
        // file and can serve a later seek back.
        if (!inWindow(absolute) && count - done >= kWindowSize) {
            // A window's worth or more goes straight to the caller.
            const std::int32_t wanted = count - done;
            const std::int64_t got =
                platform::readFileAt(handle_, absolute, out + done, static_cast<std::size_t>(wanted));
            if (got > 0) {
                done += static_cast<std::int32_t>(got);
                position_ += static_cast<std::int32_t>(got);
            }
            if (got < wanted) return -2;
            break;
        }
        if (!inWindow(absolute) && !loadWindow()) return -2;
        const auto from = static_cast<std::int32_t>(absolute - windowStart_);
        // Copies up to the end of the window, then loops. 200 bytes from file offset 4000 come as
        // 96 from the window at 0 and 104 from the one at 4096.
        std::int32_t n = windowCount_ - from;
        if (n > count - done) n = count - done;
        std::memcpy(out + done, window_ + from, static_cast<std::size_t>(n));
        done += n;
        position_ += n;
    }
    return done;
}

int CInStreamFile::seek(std::int32_t offset, int origin) {
    if (!handle_) return 0;
    const std::int64_t target = seekTarget(offset, origin, position_, length_);
    // The end itself is a valid target, where getc gives -1. A refused seek leaves the position
    // unchanged.
    if (target < 0 || target > length_) return 0;
    position_ = static_cast<std::int32_t>(target);
    lastWasCrLf_ = false;
    return 1;
}

std::int32_t CInStreamFile::tell() { return handle_ ? position_ : -1; }
int CInStreamFile::isOpen() { return handle_ != nullptr; }
// A closed stream gives -1, which is also nonzero, so a loop that runs until atEnd stops on it.
int CInStreamFile::atEnd() { return handle_ ? position_ >= length_ : -1; }

// ---- CInStreamMemory ----

CInStreamMemory::~CInStreamMemory() { close(); }

void CInStreamMemory::close() {
    // Only an adopted block is freed; an attached one stays the caller's.
    if (owns_) std::free(const_cast<unsigned char*>(data_));
    data_ = nullptr;
    size_ = position_ = 0;
    owns_ = false;
}

// The bytes are not copied, so they must outlive the stream or its next close. A null block leaves
// the stream closed whatever the size.
void CInStreamMemory::attach(const void* data, std::int32_t size) {
    close();
    data_ = static_cast<const unsigned char*>(data);
    size_ = size < 0 ? 0 : size;
}

// The block must come from malloc or realloc, since close releases it with free. owns_ is set
// after attach because the close inside attach clears it.
void CInStreamMemory::adopt(void* data, std::int32_t size) {
    attach(data, size);
    owns_ = data != nullptr;
}

int CInStreamMemory::getc() {
    if (!data_) return -2;
    if (position_ >= size_) return -1;
    // Bytes come back untranslated: a CR LF pair is two characters here, unlike in a text file
    // stream.
    return data_[position_++];
}

int CInStreamMemory::ungetc(int c) {
    if (!data_ || c < 0 || position_ <= 0) return 0;
    --position_;
    return 1;
}

int CInStreamMemory::peek() {
    if (!data_) return -2;
    return position_ < size_ ? data_[position_] : -1;
}

std::int32_t CInStreamMemory::read(void* buffer, std::int32_t count) {
    if (!data_) return -2;
    if (count <= 0 || position_ >= size_) return 0;
    if (count > size_ - position_) count = size_ - position_;
    std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

int CInStreamMemory::seek(std::int32_t offset, int origin) {
    if (!data_) return 0;
    const std::int64_t target = seekTarget(offset, origin, position_, size_);
    if (target < 0 || target > size_) return 0;
    position_ = static_cast<std::int32_t>(target);
    return 1;
}

std::int32_t CInStreamMemory::tell() { return data_ ? position_ : -1; }
int CInStreamMemory::isOpen() { return data_ != nullptr; }
int CInStreamMemory::atEnd() { return data_ ? position_ >= size_ : -1; }

// ---- COutStreamFile ----

COutStreamFile::~COutStreamFile() { close(); }

void COutStreamFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    text_ = false;
}

namespace {
// A mode without "b" is text, as the C library of the original system takes it.
bool textMode(const char* mode) { return mode && !std::strchr(mode, 'b'); }
}  // namespace

int COutStreamFile::open(const char* folder, const char* name, const char* mode) {
    // Done before the file is opened, so no cached read handle is still open on a file about to be
    // written.
    closeCachedFileHandles();
    close();
    file_ = openFileInFolder(folder ? folder : "", name ? name : "", mode);
    text_ = file_ && textMode(mode);
    return file_ != nullptr;
}

int COutStreamFile::openPath(const char* path, const char* mode) {
    closeCachedFileHandles();
    close();
    if (!mode) return 0;
    file_ = platform::openResolved(path, mode);
    text_ = file_ && textMode(mode);
    return file_ != nullptr;
}

int COutStreamFile::putc(int c) {
    if (!file_) return -2;
    // The test uses the low byte because that is what fputc writes. Success returns 0, not the
    // character.
    if (text_ && static_cast<unsigned char>(c) == '\n' && std::fputc('\r', file_) == EOF) return -2;
    return std::fputc(c, file_) == EOF ? -2 : 0;
}

std::int32_t COutStreamFile::write(const void* data, std::int32_t count) {
    if (!file_) return -2;
    if (count <= 0) return 0;
    const auto* bytes = static_cast<const char*>(data);
    if (!text_) {
        const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(count), file_);
        return written == static_cast<std::size_t>(count) ? count : -2;
    }
    // Text: every LF goes to the file as CR LF; the count is still the caller's bytes.
    const char* end = bytes + count;
    // Writes the run before each LF in one go, then CR LF in its place: "a", LF, "b" puts four
    // bytes in the file and returns 3. So tell can run ahead of the sum of the counts.
    while (bytes < end) {
        const void* lf = std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        const auto run = static_cast<std::size_t>(stop - bytes);
        if (run && std::fwrite(bytes, 1, run, file_) != run) return -2;
        if (lf && std::fwrite("\r\n", 1, 2, file_) != 2) return -2;
        bytes = lf ? stop + 1 : end;
    }
    return count;
}

int COutStreamFile::seek(std::int32_t offset, int origin) {
    // Maps the streams' origin numbers to the C library's constants, whose values the standard
    // leaves open.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!file_ || origin < 0 || origin > 2) return 0;
    return std::fseek(file_, offset, kWhence[origin]) == 0;
}

std::int32_t COutStreamFile::tell() {
    if (!file_) return -1;
    const long position = std::ftell(file_);
    return position < 0 || position > INT32_MAX ? -1 : static_cast<std::int32_t>(position);
}

int COutStreamFile::isGood() const { return file_ && !std::ferror(file_); }

// ---- COutStreamMemory ----

namespace {
constexpr std::int64_t kGrowthStep = 16384;
}

COutStreamMemory::~COutStreamMemory() { close(); }

void COutStreamMemory::close() {
    // Growable means the buffer is this object's own; an attached one is left alone. Afterwards
    // the stream is empty and growable again.
    if (growable_) std::free(data_);
    data_ = nullptr;
    capacity_ = position_ = highWater_ = 0;
    growable_ = true;
}

void COutStreamMemory::attach(void* buffer, std::int32_t capacity) {
    close();
    data_ = static_cast<unsigned char*>(buffer);
    capacity_ = capacity < 0 ? 0 : capacity;
    growable_ = false;
}

// Asks for 16384 bytes beyond the need, so small writes seldom reallocate: the first putc gets
// 16385. When it fails the old buffer and its contents stay valid.
bool COutStreamMemory::reserve(std::int64_t needed) {
    if (needed <= capacity_) return true;
    const std::int64_t grown = needed + kGrowthStep;
    if (grown > INT32_MAX) return false;
    auto* bigger = static_cast<unsigned char*>(std::realloc(data_, static_cast<std::size_t>(grown)));
    if (!bigger) return false;
    // a seek past the end leaves a gap; keep it defined
    std::memset(bigger + capacity_, 0, static_cast<std::size_t>(grown - capacity_));
    data_ = bigger;
    capacity_ = static_cast<std::int32_t>(grown);
    return true;
}

int COutStreamMemory::putc(int c) {
    if (position_ >= capacity_) {
        // -1 means an attached buffer is full, -2 that a growable one could not grow.
        if (!growable_) return -1;
        if (!reserve(std::int64_t{position_} + 1)) return -2;
    }
    data_[position_++] = static_cast<unsigned char>(c);
    if (position_ > highWater_) highWater_ = position_;
    return 0;
}

std::int32_t COutStreamMemory::write(const void* data, std::int32_t count) {
    if (count <= 0) return 0;
    if (std::int64_t{position_} + count > capacity_) {
        if (growable_) {
            if (!reserve(std::int64_t{position_} + count)) return -2;
        } else {
            if (position_ >= capacity_) return -1;
            // An attached buffer takes what fits: with capacity 10 and position 8, a write of 5
            // stores 2 and returns 2. The next write returns -1.
            count = capacity_ - position_;
        }
    }
    std::memcpy(data_ + position_, data, static_cast<std::size_t>(count));
    position_ += count;
    // Rises only when bytes are written, so seeking back to patch a header does not shorten the
    // result.
    if (position_ > highWater_) highWater_ = position_;
    return count;
}

int COutStreamMemory::seek(std::int32_t offset, int origin) {
    // the end is that of the bytes written: a growable buffer's capacity holds spare room
    const std::int64_t target = seekTarget(offset, origin, position_, highWater_);
    if (target < 0 || target > INT32_MAX) return 0;
    if (!growable_ && target > capacity_) return 0;
    // Moving past the end allocates nothing; the next write makes the room and raises the
    // high-water mark over the gap.
    position_ = static_cast<std::int32_t>(target);
    return 1;
}

std::int32_t COutStreamMemory::tell() { return position_; }

void COutStreamMemory::handOver(CInStreamMemory& in) {
    if (highWater_ == 0) {
        in.close();
        close();
        return;
    }
    if (growable_) {
        in.adopt(data_, highWater_);
        // The input stream owns the block now; without this the close below would free it under
        // the reader.
        data_ = nullptr;
    } else {
        // the input stream frees what it adopts, and an attached buffer is not ours to free
        void* copy = std::malloc(static_cast<std::size_t>(highWater_));
        if (copy) {
            std::memcpy(copy, data_, static_cast<std::size_t>(highWater_));
            in.adopt(copy, highWater_);
        } else {
            in.close();
        }
    }
    // Both kinds end empty and growable, so an attached writer no longer touches its old buffer
    // after handing over.
    close();
}

// ---- COutStreamDebug ----

COutStreamDebug debugStream;

int COutStreamDebug::putc(int c) {
    const char text[2] = {static_cast<char>(c), 0};
    platform::debugOutput(text);
    return 0;
}

std::int32_t COutStreamDebug::write(const void* data, std::int32_t count) {
    const auto* bytes = static_cast<const char*>(data);
    // Room for 256 bytes and the terminating zero, as the data itself need not end in one: 600
    // bytes go out as 256, 256 and 88.
    char piece[257];
    for (std::int32_t done = 0; done < count;) {
        std::int32_t n = count - done;
        if (n > 256) n = 256;
        std::memcpy(piece, bytes + done, static_cast<std::size_t>(n));
        piece[n] = 0;
        platform::debugOutput(piece);
        done += n;
    }
    return count < 0 ? 0 : count;
}

int COutStreamDebug::seek(std::int32_t, int) {
    GTFO("COutStreamDebug::seek - invalid operation");
    return 0;
}

std::int32_t COutStreamDebug::tell() {
    GTFO("COutStreamDebug::tell - invalid operation");
    return -1;
}

// ---- line helpers ----

int readLine(CInStream& in, char* buffer, int size) {
    int c = in.getc();
    // Emptied before the end is tested, so a caller that ignores the result still finds a
    // terminated string.
    if (buffer && size > 0) buffer[0] = 0;
    if (c == -1) return -1;
    if (c < 0) return -2;
    int kept = 0;
    for (; c >= 0 && c != '\n'; c = in.getc()) {
        if (c == '\r') continue;
        // Characters that do not fit are read and dropped, so the next call starts on the next
        // line: size 4 on "abcdef" stores "abc" and returns 3.
        if (buffer && kept < size - 1) buffer[kept++] = static_cast<char>(c);
    }
    if (buffer && size > 0) buffer[kept] = 0;
    // A last line without LF is returned as a normal line, and an empty line gives 0; only a call
    // that starts at the end gives -1.
    return c == -2 ? -2 : kept;
}

int skipLines(CInStream& in, int count) {
    int skipped = 0;
    while (skipped < count) {
        int c = in.getc();
        // The end counts as -1 only when no line was skipped; otherwise the caller learns how many
        // there were.
        if (c == -1) return skipped == 0 ? -1 : skipped;
        if (c < 0) return -2;
        while (c >= 0 && c != '\n') c = in.getc();
        if (c == -2) return -2;
        ++skipped;
        // An unfinished last line still counts: skipping 5 lines of "a", LF, "b" returns 2.
        if (c == -1) break;
    }
    return skipped;
}

namespace {
// Tab to CR includes LF, so skipSpaces also runs over line ends and blank lines.
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

int skipSpaces(CInStream& in) {
    int c = in.getc();
    while (isSpace(c)) c = in.getc();
    if (c < 0) return 0;
    // The first character that is not a space is put back for the next read.
    return in.ungetc(c) ? 0 : -2;
}
