/*
 * Writes and reads movie files with one video track, and packs and unpacks their frames with the
 * run-length Animation codec. The writer puts each sample straight into the media data and
 * remembers its size, offset and duration; finish turns those lists into the movie atom at the end
 * of the file, so the calls run create, addSample for each frame, finish. Reading goes the other
 * way: the movie atom is found, its first video track becomes a list of samples with file offsets,
 * and readSample fetches the bytes by index. Fields are big-endian, and atoms are walked within
 * the span of their parent.
 */
#include "ui/windows/moviefile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "platform/paths.h"

namespace {

// ---- big-endian fields ----

void putU8(std::vector<std::uint8_t>& out, std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }
// The high byte goes first. putU8 keeps the low eight bits, so anything above 16 bits is dropped:
// 0x12345 is written as 23 45.
void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU8(out, v >> 8);
    putU8(out, v);
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    putU32(out, static_cast<std::uint32_t>(v >> 32));
    putU32(out, static_cast<std::uint32_t>(v));
}
void putZeros(std::vector<std::uint8_t>& out, std::size_t n) { out.insert(out.end(), n, 0); }
// Overwrites four bytes already written; `at` is an index, since a pointer would not survive the
// vector growing.
void patchU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 24);
    out[at + 1] = static_cast<std::uint8_t>(v >> 16);
    out[at + 2] = static_cast<std::uint8_t>(v >> 8);
    out[at + 3] = static_cast<std::uint8_t>(v);
}

// The readers check no bounds; the caller must have made sure the bytes are there.
std::uint16_t getU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t getU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, because a first byte of 0x80 or more
    // shifted by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
std::uint64_t getU64(const std::uint8_t* p) { return static_cast<std::uint64_t>(getU32(p)) << 32 | getU32(p + 4); }

// An atom being written: its size is patched when it closes.
class CAtomWriter {
public:
    explicit CAtomWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Writes the eight-byte header with a size of 0 and remembers where it starts. Atoms nest, so
    // every open needs its close, innermost first.
    void open(const char* type) {
        starts_.push_back(out_.size());
        putU32(out_, 0);
        putU32(out_, makeTag(type));
    }
    // A full atom: version and flags follow the type.
    void openFull(const char* type, std::uint32_t flags) {
        open(type);
        putU32(out_, flags);
    }
    void close() {
        const std::size_t start = starts_.back();
        starts_.pop_back();
        // The size counts the header too: an atom closed right after open gets 8, and one closed
        // right after openFull gets 12.
        patchU32(out_, start, static_cast<std::uint32_t>(out_.size() - start));
    }

private:
    std::vector<std::uint8_t>& out_;
    // Start indexes of the atoms still open, the innermost last.
    std::vector<std::size_t> starts_;
};

// Nine numbers by rows: the scales and offsets are 16.16 fixed point, so 0x10000 is 1 and a left
// of 10 is 0xA0000. The last column is 2.30, which makes 0x40000000 its 1. The offsets are the
// seventh and eighth numbers, where readTrackHeader looks for them.
void putUnityMatrix(std::vector<std::uint8_t>& out, int left, int top) {
    const std::uint32_t m[9] = {0x10000, 0, 0, 0, 0x10000, 0, static_cast<std::uint32_t>(left) << 16,
                                static_cast<std::uint32_t>(top) << 16, 0x40000000};
    for (std::uint32_t v : m) putU32(out, v);
}

// A component description: handler type, subtype and an empty name.
void putHandler(CAtomWriter& atoms, std::vector<std::uint8_t>& out, const char* type, const char* subtype) {
    atoms.openFull("hdlr", 0);
    putU32(out, makeTag(type));
    putU32(out, makeTag(subtype));
    // Maker, flags and flag mask, four bytes each; the single zero after them is the length byte
    // of the empty name.
    putZeros(out, 12);
    putU8(out, 0);
    atoms.close();
}

// ---- reading atoms ----

struct SAtom {
    std::uint32_t type = 0;
    const std::uint8_t* body = nullptr;
    std::size_t size = 0;  // of the body
};

// The atoms of a span, one by one; a size that does not fit the span ends the walk.
class CAtomWalker {
public:
    CAtomWalker(const std::uint8_t* data, std::size_t size) : at_(data), left_(size) {}
    // Leaves the atom unchanged and returns false at the end of the span or at a bad size. An
    // accepted size is at least its header, so each step moves forward and the walk must end.
    bool next(SAtom& atom) {
        if (left_ < 8) return false;
        std::uint64_t size = getU32(at_);
        std::size_t header = 8;
        // A size of 1 means the real size follows the type as 64 bits, making the header 16 bytes.
        // A size of 0 means the atom runs to the end of the span.
        if (size == 1) {
            if (left_ < 16) return false;
            size = getU64(at_ + 8);
            header = 16;
        } else if (size == 0) {
            size = left_;
        }
        // Both limits matter: a size below the header would wrap the body size round, and one
        // above what is left would lead past the span.
        if (size < header || size > left_) return false;
        atom.type = getU32(at_ + 4);
        atom.body = at_ + header;
        atom.size = static_cast<std::size_t>(size) - header;
        at_ += size;
        left_ -= static_cast<std::size_t>(size);
        return true;
    }

private:
    const std::uint8_t* at_;
    std::size_t left_;
};

// Finds the first direct child of that type; deeper ones are not searched. `out` is written only
// on success.
bool findChild(const SAtom& parent, const char* type, SAtom& out) {
    CAtomWalker walker(parent.body, parent.size);
    SAtom child;
    while (walker.next(child))
        if (child.type == makeTag(type)) {
            out = child;
            return true;
        }
    return false;
}

bool findPath(SAtom atom, std::initializer_list<const char*> path, SAtom& out) {
    // The atom is both the parent and the result. That works because findChild takes the parent's
    // body into its walker first and assigns the result last.
    for (const char* type : path)
        if (!findChild(atom, type, atom)) return false;
    out = atom;
    return true;
}

// A full atom's entry table: the count after version and flags, each entry `entryBytes` long.
bool tableOf(const SAtom& atom, std::size_t skip, std::size_t entryBytes, std::uint32_t& count,
             const std::uint8_t*& entries) {
    // Room for version, flags and count must be there before the count is read.
    if (atom.size < 8 + skip) return false;
    count = getU32(atom.body + 4 + skip);
    entries = atom.body + 8 + skip;
    // Dividing the room avoids the overflow that count times entryBytes could have. A 24-byte body
    // with 8-byte entries has room for (24 - 8) / 8 = 2. The entries may be read only when this
    // returns true.
    return count <= (atom.size - 8 - skip) / entryBytes;
}

// Takes the whole part of a 16.16 number. It is made signed first so that offsets left of or above
// the origin stay negative: 0xFFFF0000 gives -1, and 0x01408000, which is 320.5, gives 320.
int sideOf(std::uint32_t fixed) {
    const std::int32_t whole = static_cast<std::int32_t>(fixed) >> 16;
    return whole;
}

bool readTrackHeader(const SAtom& tkhd, SMovieTrack& track) {
    if (tkhd.size < 4) return false;
    const std::uint8_t version = tkhd.body[0];
    // Past version, flags, times, id, reserved, duration, reserved, layer, group, volume and
    // reserved: the matrix, then width and height.
    const std::size_t matrixAt = version == 1 ? 52 : 40;
    // The 44 bytes are the matrix of 36 and the two sides of 4 each.
    if (tkhd.size < matrixAt + 44) return false;
    const std::uint8_t* m = tkhd.body + matrixAt;
    // Only the offsets are taken from the matrix, so a scale or rotation in it has no effect on
    // the box.
    const int left = sideOf(getU32(m + 24)), top = sideOf(getU32(m + 28));
    const int width = sideOf(getU32(m + 36)), height = sideOf(getU32(m + 40));
    // Limiting the sides here keeps the sums for the right and bottom edges small.
    if (left < -kMaxMovieSide || left > kMaxMovieSide || top < -kMaxMovieSide || top > kMaxMovieSide) return false;
    if (width < 0 || width > kMaxMovieSide || height < 0 || height > kMaxMovieSide) return false;
    track.boxLeft = left;
    track.boxTop = top;
    track.boxRight = left + width;
    track.boxBottom = top + height;
    return true;
}

bool readMediaHeader(const SAtom& mdhd, SMovieTrack& track) {
    if (mdhd.size < 4) return false;
    // Version 1 has two 64-bit times before the scale, 4 + 8 + 8 = 20; version 0 has 32-bit ones,
    // 4 + 4 + 4 = 12.
    const std::size_t scaleAt = mdhd.body[0] == 1 ? 20 : 12;
    if (mdhd.size < scaleAt + 4) return false;
    track.timeScale = getU32(mdhd.body + scaleAt);
    // A zero scale is refused because times are counted in units of 1/timeScale second.
    return track.timeScale != 0;
}

bool readDescription(const SAtom& stsd, SMovieTrack& track) {
    std::uint32_t count = 0;
    const std::uint8_t* entries = nullptr;
    // Descriptions vary in length, so an entry size of 1 only asks that the count be no more than
    // the bytes left. The real size is checked below.
    if (!tableOf(stsd, 0, 1, count, entries) || count == 0) return false;
    const std::size_t room = stsd.size - 8;
    // A video description has 86 fixed bytes: the depth is at 82 and the colour table id after it
    // at 84. Only the first description is read.
    if (room < 86) return false;
    const std::uint32_t size = getU32(entries);
    if (size < 86 || size > room) return false;
    track.codec = getU32(entries + 4);
    track.width = getU16(entries + 32);
    track.height = getU16(entries + 34);
    track.depth = getU16(entries + 82);
    return true;
}

// Joins the separate tables into one entry a sample: sizes first, then times, then offsets,
// because an offset within a chunk is the sum of the sizes before it. False as soon as the tables
// disagree, with the track possibly half filled.
bool readSampleTables(const SAtom& stbl, std::uint64_t fileSize, SMovieTrack& track) {
    SAtom stts, stsc, stsz, stco;
    bool wideOffsets = false;
    if (!findChild(stbl, "stts", stts) || !findChild(stbl, "stsc", stsc) || !findChild(stbl, "stsz", stsz))
        return false;
    if (!findChild(stbl, "stco", stco)) {
        if (!findChild(stbl, "co64", stco)) return false;
        wideOffsets = true;
    }

    // Sizes: one for all, or a table.
    if (stsz.size < 12) return false;
    const std::uint32_t commonSize = getU32(stsz.body + 4);
    const std::uint32_t sampleCount = getU32(stsz.body + 8);
    if (commonSize == 0 && sampleCount > (stsz.size - 12) / 4) return false;
    // A sample is at least a byte of the file.
    if (sampleCount > fileSize / std::max<std::uint64_t>(commonSize, 1)) return false;
    track.samples.assign(sampleCount, SMovieSample{});
    for (std::uint32_t i = 0; i < sampleCount; ++i)
        track.samples[i].size = commonSize ? commonSize : getU32(stsz.body + 12 + 4 * std::size_t{i});

    // Durations.
    std::uint32_t count = 0;
    const std::uint8_t* entries = nullptr;
    if (!tableOf(stts, 0, 8, count, entries)) return false;
    std::size_t sample = 0;
    std::uint64_t time = 0;
    // Each entry is a run of samples with equal duration. Entries (3, 10) and (1, 20) give times
    // 0, 10, 20, 30 and a track duration of 50. Samples beyond the size table are ignored.
    for (std::uint32_t e = 0; e < count && sample < sampleCount; ++e) {
        const std::uint32_t n = getU32(entries + 8 * std::size_t{e});
        const std::uint32_t duration = getU32(entries + 8 * std::size_t{e} + 4);
        for (std::uint32_t k = 0; k < n && sample < sampleCount; ++k, ++sample) {
            track.samples[sample].time = time;
            track.samples[sample].duration = duration;
            time += duration;
        }
    }
    // Durations for fewer samples than there are sizes would leave the rest without a time.
    if (sample != sampleCount) return false;
    track.duration = time;

    // Chunks: where each starts, and how many samples each holds.
    std::uint32_t chunkCount = 0;
    const std::uint8_t* offsets = nullptr;
    if (!tableOf(stco, 0, wideOffsets ? 8 : 4, chunkCount, offsets)) return false;
    std::uint32_t runCount = 0;
    const std::uint8_t* runs = nullptr;
    if (!tableOf(stsc, 0, 12, runCount, runs)) return false;
    sample = 0;
    for (std::uint32_t r = 0; r < runCount && sample < sampleCount; ++r) {
        const std::uint32_t first = getU32(runs + 12 * std::size_t{r});
        const std::uint32_t perChunk = getU32(runs + 12 * std::size_t{r} + 4);
        // A run lasts until the first chunk of the next one, and the last run to the end of the
        // chunk table. With 4 chunks, runs (1, 2) and (3, 1) put two samples in chunks 1 and 2 and
        // one in chunks 3 and 4, six in all.
        const std::uint32_t next = r + 1 < runCount ? getU32(runs + 12 * std::size_t{r + 1}) : chunkCount + 1;
        // Chunks are numbered from 1, so a first of 0 would index before the table, and a next
        // beyond chunkCount + 1 would index past it. Runs must also rise.
        if (first == 0 || next <= first || next > chunkCount + 1) return false;
        for (std::uint32_t chunk = first; chunk < next && sample < sampleCount; ++chunk) {
            const std::uint8_t* at = offsets + (chunk - 1) * std::size_t{wideOffsets ? 8u : 4u};
            std::uint64_t offset = wideOffsets ? getU64(at) : getU32(at);
            for (std::uint32_t k = 0; k < perChunk && sample < sampleCount; ++k, ++sample) {
                SMovieSample& s = track.samples[sample];
                // Compared by subtraction, after the offset itself is known to be within the file,
                // so that a huge 64-bit offset cannot wrap round.
                if (offset > fileSize || s.size > fileSize - offset) return false;
                s.offset = offset;
                offset += s.size;
            }
        }
    }
    // Chunks that run out before the samples do make the file invalid.
    return sample == sampleCount;
}

bool isVideoTrack(const SAtom& trak) {
    SAtom hdlr;
    // In the handler's body, version and flags take 4 bytes and the component type 4 more, so the
    // subtype is at 8. The path picks the handler directly under the media, not the data handler
    // inside "minf".
    return findPath(trak, {"mdia", "hdlr"}, hdlr) && hdlr.size >= 12 && getU32(hdlr.body + 8) == kVideoMedia;
}

// The first video track decides: if one of its parts is bad the result is false, and later tracks
// are not tried. `out` is assigned only after everything has been read.
bool parseMovieAtom(const SAtom& moov, std::uint64_t fileSize, SMovieTrack& out) {
    CAtomWalker walker(moov.body, moov.size);
    SAtom trak;
    while (walker.next(trak)) {
        if (trak.type != makeTag("trak") || !isVideoTrack(trak)) continue;
        SMovieTrack track;
        SAtom tkhd, mdhd, stsd, stbl;
        if (!findChild(trak, "tkhd", tkhd) || !readTrackHeader(tkhd, track)) return false;
        if (!findPath(trak, {"mdia", "mdhd"}, mdhd) || !readMediaHeader(mdhd, track)) return false;
        if (!findPath(trak, {"mdia", "minf", "stbl"}, stbl)) return false;
        if (!findChild(stbl, "stsd", stsd) || !readDescription(stsd, track)) return false;
        if (!readSampleTables(stbl, fileSize, track)) return false;
        out = std::move(track);
        return true;
    }
    return false;
}

// The movie atom may be large, but never more than this.
constexpr std::uint64_t kMaxMovieAtom = 64u << 20;

}  // namespace

// ---- the Animation codec ----

std::size_t maxAnimationFrameSize(int width, int height) {
    // Without pixels there remain 4 bytes of size, 2 of header and 1 of end. A frame of 640 by 480
    // gets 7 + 480 * (2 + 5 * 640) = 1536967.
    if (width <= 0 || height <= 0) return 7;
    // Size, header, end; per line a skip code, an end code and at most 5 bytes a pixel (a
    // lone pixel before a run costs a code byte of its own).
    return 7 + static_cast<std::size_t>(height) * (2 + 5 * static_cast<std::size_t>(width));
}

// Pixels are 4 bytes each and compared as raw bytes. `out` is written without bounds checks and
// needs maxAnimationFrameSize bytes. A row A B C C C becomes 1, 2, A, B, -3, C, 0xFF: 16 bytes in
// place of 20.
std::size_t encodeAnimationFrame(const std::uint8_t* pixels, int width, int height, int rowBytes,
                                 std::uint8_t* out) {
    // The first four bytes are left for the size, known only at the end.
    std::uint8_t* at = out + 4;
    *at++ = 0;  // header: every line follows
    *at++ = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
        *at++ = 1;  // no pixels skipped
        int x = 0;
        while (x < width) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            int run = 1;
            while (x + run < width && run < 128 && std::memcmp(row + 4 * (x + run), &pixel, 4) == 0) ++run;
            // A run of one is never written as such, because its code, -1, is the byte that ends a
            // line. The 128 limit on runs is the lowest value a signed byte holds.
            if (run >= 2) {
                *at++ = static_cast<std::uint8_t>(-run);
                std::memcpy(at, &pixel, 4);
                at += 4;
                x += run;
                continue;
            }
            // Pixels copied as they are, up to the next pair of equal ones.
            int count = 1;
            // Stops at 127, the largest positive signed byte; a higher count would be read back as
            // a run. It also stops before a pair, so that the next round can start a run there.
            while (x + count < width && count < 127 &&
                   !(x + count + 1 < width && std::memcmp(row + 4 * (x + count), row + 4 * (x + count + 1), 4) == 0))
                ++count;
            *at++ = static_cast<std::uint8_t>(count);
            std::memcpy(at, row + 4 * x, 4 * static_cast<std::size_t>(count));
            at += 4 * count;
            x += count;
        }
        *at++ = 0xFF;  // end of the line
    }
    *at++ = 0;  // end of the frame
    // The size covers the whole frame, its own four bytes and the end byte included.
    const std::size_t size = static_cast<std::size_t>(at - out);
    out[0] = static_cast<std::uint8_t>(size >> 24);
    out[1] = static_cast<std::uint8_t>(size >> 16);
    out[2] = static_cast<std::uint8_t>(size >> 8);
    out[3] = static_cast<std::uint8_t>(size);
    return size;
}

// Draws over what `pixels` already holds: skipped pixels and lines outside the coded range keep
// the previous frame's content, so samples must be decoded in order into the same buffer. False
// for damaged data, when the lines before the damage may already be changed.
bool decodeAnimationFrame(const std::uint8_t* data, std::size_t size, std::uint8_t* pixels, int width, int height,
                          int rowBytes) {
    // A sample too short for its header changes nothing.
    if (size < 8) return true;
    const std::uint8_t* at = data + 4;
    // The top two bits of the size field are masked off, and the end is the smaller of the stated
    // and the real size.
    const std::uint8_t* end = data + std::min<std::size_t>(size, getU32(data) & 0x3FFFFFFF);
    if (end < at + 2) return false;
    const std::uint16_t header = getU16(at);
    at += 2;
    int line = 0, lines = height;
    // With this bit set, a first line and a line count follow, each with two bytes after it that
    // are passed over. Without it all lines are coded from the top.
    if (header & 0x0008) {
        if (end - at < 8) return false;
        line = getU16(at);
        lines = getU16(at + 4);
        at += 8;
        // The first test keeps height - line from being negative in the second.
        if (line > height || lines > height - line) return false;
    }
    for (; lines > 0; --lines, ++line) {
        if (at >= end) return false;
        const int skip = *at++;
        if (skip == 0) return true;  // the frame ends early
        std::uint8_t* row = pixels + static_cast<std::size_t>(line) * static_cast<std::size_t>(rowBytes);
        // The skip byte is one more than the pixels skipped, since 0 is taken by the end of the
        // frame: 1 starts at x = 0, and 5 at x = 4.
        int x = skip - 1;
        // x equal to the width is allowed: a line may be skipped whole and then ended.
        if (x > width) return false;
        for (;;) {
            if (at >= end) return false;
            const int code = static_cast<std::int8_t>(*at++);
            if (code == -1) break;
            // A zero code is a further skip in the same line, again stored as one more than the
            // distance.
            if (code == 0) {
                if (at >= end) return false;
                x += *at++ - 1;
                if (x < 0 || x > width) return false;
            } else if (code < 0) {
                const int run = -code;
                // Both sides are checked before copying: four bytes of source must be left, and
                // the run must fit in the rest of the row.
                if (end - at < 4 || run > width - x) return false;
                for (int k = 0; k < run; ++k) std::memcpy(row + 4 * (x + k), at, 4);
                at += 4;
                x += run;
            } else {
                // The source is counted in whole pixels, so a cut-off last pixel is refused and
                // not read past the end.
                if ((end - at) / 4 < code || code > width - x) return false;
                std::memcpy(row + 4 * x, at, 4 * static_cast<std::size_t>(code));
                at += 4 * code;
                x += code;
            }
        }
    }
    // Reached when all lines are done; the end byte after the last line is not looked at.
    return true;
}

// ---- writing ----

bool CMovieFileWriter::create(const std::string& diskPath) {
    file_.reset(platform::openDataFile(diskPath, "wb"));
    if (!file_) return false;
    sizes_.clear();
    offsets_.clear();
    durations_.clear();
    // A spare atom the media data's header grows into when it needs the 64-bit size.
    std::vector<std::uint8_t> head;
    // The eight bytes of "wide" are an empty atom. The media data's size stays 0 until finish
    // fills it in.
    putU32(head, 8);
    putU32(head, makeTag("wide"));
    putU32(head, 0);
    putU32(head, makeTag("mdat"));
    // The running end of the file, 16 here: 8 for the spare atom and 8 for the media data's
    // header. It is also the first sample's offset.
    end_ = head.size();
    if (std::fwrite(head.data(), 1, head.size(), file_.get()) != head.size()) {
        file_.reset();
        return false;
    }
    return true;
}

bool CMovieFileWriter::addSample(const std::uint8_t* data, std::size_t size, std::uint32_t duration) {
    if (!file_ || size > std::numeric_limits<std::uint32_t>::max()) return false;
    if (std::fwrite(data, 1, size, file_.get()) != size) return false;
    // The offset is taken before the end moves on: a first sample of 100 bytes starts at 16 and
    // the second at 116. The three lists grow together, so one index means the same sample in
    // each.
    offsets_.push_back(end_);
    sizes_.push_back(static_cast<std::uint32_t>(size));
    durations_.push_back(duration);
    end_ += size;
    return true;
}

// Fills in the media data's size, adds the movie atom and closes the file. Once past the first
// test the file is closed whatever happens, so a second call returns false until create is called
// again.
bool CMovieFileWriter::finish(const SMovieTrackLayout& layout) {
    if (!file_) return false;
    std::FILE* file = file_.get();
    // Leaves out the spare atom but counts the media data's own header.
    const std::uint64_t mdatSize = end_ - 8;
    bool ok = true;
    {
        std::vector<std::uint8_t> head;
        if (mdatSize <= std::numeric_limits<std::uint32_t>::max()) {
            putU32(head, static_cast<std::uint32_t>(mdatSize));
            putU32(head, makeTag("mdat"));
        } else {
            // The spare atom becomes the 64-bit size.
            putU32(head, 1);
            putU32(head, makeTag("mdat"));
            // The atom now starts at 0 and takes in the eight spare bytes, so its size grows by 8.
            // The sample data does not move, and the recorded offsets stay right.
            putU64(head, mdatSize + 8);
        }
        const long at = head.size() == 8 ? 8 : 0;
        // The short header goes at 8 and the long one, 16 bytes, at 0. The last seek returns to
        // the end, where the movie atom must go so as not to overwrite samples.
        ok = std::fseek(file, at, SEEK_SET) == 0 && std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
             std::fseek(file, 0, SEEK_END) == 0;
    }

    std::uint64_t duration = 0;
    for (std::uint32_t d : durations_) duration += d;
    // The header fields are 32 bits wide; a longer duration is held at the largest value and does
    // not wrap round.
    const auto duration32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(duration, 0xFFFFFFFFu));
    // Offsets only ever rise, so the last one tells whether all of them fit in 32 bits.
    const bool wideOffsets = !offsets_.empty() && offsets_.back() > std::numeric_limits<std::uint32_t>::max();

    std::vector<std::uint8_t> out;
    CAtomWriter atoms(out);
    atoms.open("moov");
    atoms.openFull("mvhd", 0);
    putZeros(out, 8);  // creation and modification times
    putU32(out, layout.timeScale);
    putU32(out, duration32);
    putU32(out, 0x10000);  // rate 1
    putU16(out, 0x100);    // volume 1
    putZeros(out, 10);
    putUnityMatrix(out, 0, 0);
    putZeros(out, 24);  // preview, poster, selection and current times
    putU32(out, 2);     // the next track's id
    atoms.close();

    atoms.open("trak");
    atoms.openFull("tkhd", 0x0F);  // enabled, in the movie, its preview and its poster
    putZeros(out, 8);
    putU32(out, 1);  // track id
    putU32(out, 0);
    putU32(out, duration32);
    putZeros(out, 8);
    putU16(out, 0);  // layer
    putU16(out, 0);  // alternate group
    putU16(out, 0);  // volume 0
    putU16(out, 0);
    putUnityMatrix(out, layout.left, layout.top);
    putU32(out, static_cast<std::uint32_t>(layout.width) << 16);
    putU32(out, static_cast<std::uint32_t>(layout.height) << 16);
    atoms.close();

    // The media inserted at the track's start, at rate 1.
    atoms.open("edts");
    atoms.openFull("elst", 0);
    // One edit: its duration, the media time it starts from, and its rate.
    putU32(out, 1);
    putU32(out, duration32);
    putU32(out, 0);
    putU32(out, 0x10000);
    atoms.close();
    atoms.close();

    atoms.open("mdia");
    atoms.openFull("mdhd", 0);
    putZeros(out, 8);
    putU32(out, layout.timeScale);
    putU32(out, duration32);
    putU16(out, 0);  // language
    putU16(out, 0);  // quality
    atoms.close();
    putHandler(atoms, out, "mhlr", "vide");
    atoms.open("minf");
    atoms.openFull("vmhd", 1);
    putU16(out, 0x40);  // dither copy
    putU16(out, 0x8000);
    putU16(out, 0x8000);
    putU16(out, 0x8000);
    atoms.close();
    putHandler(atoms, out, "dhlr", "alis");
    atoms.open("dinf");
    atoms.openFull("dref", 0);
    // One data reference follows, and the sample description's data reference of 1 points to it.
    putU32(out, 1);
    atoms.openFull("alis", 1);  // the data is in this file
    atoms.close();
    atoms.close();
    atoms.close();

    atoms.open("stbl");
    atoms.openFull("stsd", 0);
    putU32(out, 1);
    // The description's size counts from its own size field, which is patched once the entry is
    // complete. It comes to 86 bytes, the least readDescription accepts.
    const std::size_t description = out.size();
    putU32(out, 0);
    putU32(out, layout.codec);
    putZeros(out, 6);
    putU16(out, 1);  // data reference
    putU16(out, 0);  // version
    putU16(out, 0);  // revision
    putU32(out, 0);  // vendor
    putU32(out, layout.quality);  // temporal quality
    putU32(out, layout.quality);  // spatial quality
    putU16(out, static_cast<std::uint32_t>(layout.width));
    putU16(out, static_cast<std::uint32_t>(layout.height));
    putU32(out, 72u << 16);  // resolution
    putU32(out, 72u << 16);
    putU32(out, 0);  // data size
    putU16(out, 1);  // frames per sample
    static const char kName[] = "Animation";
    putU8(out, sizeof kName - 1);
    out.insert(out.end(), kName, kName + sizeof kName - 1);
    // The name field is 32 bytes in all: the length byte, 9 letters and 22 zeros. Another length
    // would shift the depth away from where the reader expects it.
    putZeros(out, 31 - (sizeof kName - 1));
    putU16(out, static_cast<std::uint32_t>(layout.depth));
    putU16(out, 0xFFFF);  // no colour table
    patchU32(out, description, static_cast<std::uint32_t>(out.size() - description));
    atoms.close();

    atoms.openFull("stts", 0);
    // The number of runs is known only after equal neighbours have been joined, so the count is
    // patched. Durations 5, 5, 5, 7 become (3, 5) and (1, 7).
    const std::size_t countAt = out.size();
    putU32(out, 0);
    std::uint32_t entries = 0;
    for (std::size_t i = 0; i < durations_.size();) {
        std::size_t j = i;
        while (j < durations_.size() && durations_[j] == durations_[i]) ++j;
        putU32(out, static_cast<std::uint32_t>(j - i));
        putU32(out, durations_[i]);
        ++entries;
        i = j;
    }
    patchU32(out, countAt, entries);
    atoms.close();

    // One sample a chunk.
    atoms.openFull("stsc", 0);
    putU32(out, sizes_.empty() ? 0 : 1);
    if (!sizes_.empty()) {
        // First chunk 1, one sample a chunk, description 1. A single run is enough because the
        // last run reaches to the end of the chunk table.
        putU32(out, 1);
        putU32(out, 1);
        putU32(out, 1);
    }
    atoms.close();
    atoms.openFull("stsz", 0);
    // A common size of 0 says that each sample's size is listed.
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>(sizes_.size()));
    for (std::uint32_t s : sizes_) putU32(out, s);
    atoms.close();
    atoms.openFull(wideOffsets ? "co64" : "stco", 0);
    // With one sample a chunk, the chunk offsets are simply the sample offsets.
    putU32(out, static_cast<std::uint32_t>(offsets_.size()));
    for (std::uint64_t o : offsets_) {
        if (wideOffsets)
            putU64(out, o);
        else
            putU32(out, static_cast<std::uint32_t>(o));
    }
    atoms.close();
    atoms.close();  // stbl
    atoms.close();  // minf
    atoms.close();  // mdia
    atoms.close();  // trak
    atoms.close();  // moov

    ok = ok && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The close comes before `ok` in the test so that it runs even after an earlier failure. Its
    // own result counts, because buffered data may be written only then.
    ok = std::fclose(file_.release()) == 0 && ok;
    return ok;
}

// ---- reading ----

bool parseMovie(const std::uint8_t* data, std::size_t size, SMovieTrack& out) {
    CAtomWalker walker(data, size);
    SAtom atom;
    while (walker.next(atom))
        if (atom.type == makeTag("moov")) return parseMovieAtom(atom, size, out);
    return false;
}

bool CMovieFileReader::open(const std::string& diskPath) {
    file_.reset(platform::openDataFile(diskPath, "rb"));
    // Cleared before anything can fail, so after an unsuccessful open there are no samples and
    // readSample refuses every index.
    track_ = SMovieTrack{};
    if (!file_) return false;
    std::FILE* file = file_.get();
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long length = std::ftell(file);
    if (length < 0) return false;
    const auto fileSize = static_cast<std::uint64_t>(length);

    // The top-level atoms, header by header, to the movie atom.
    std::uint64_t at = 0;
    // Only headers are read on the way, so a large media data atom before the movie atom is
    // stepped over without being loaded.
    while (at + 8 <= fileSize) {
        std::uint8_t head[16];
        if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 || std::fread(head, 1, 8, file) != 8) return false;
        std::uint64_t atomSize = getU32(head);
        std::uint64_t header = 8;
        if (atomSize == 1) {
            if (std::fread(head + 8, 1, 8, file) != 8) return false;
            atomSize = getU64(head + 8);
            header = 16;
        } else if (atomSize == 0) {
            atomSize = fileSize - at;
        }
        // A size of at least its header moves the walk forward, and the upper limit keeps `at`
        // from passing the end, which also keeps fileSize - at from wrapping.
        if (atomSize < header || atomSize > fileSize - at) return false;
        if (getU32(head + 4) == makeTag("moov")) {
            const std::uint64_t body = atomSize - header;
            if (body > kMaxMovieAtom) return false;
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(body));
            // The header has just been read, in its 8-byte or 16-byte form, so the file already
            // stands at the body.
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
            SAtom moov;
            moov.type = makeTag("moov");
            moov.body = bytes.data();
            moov.size = bytes.size();
            // The size of the whole file is passed, not that of the atom, because samples lie
            // elsewhere in the file. `bytes` ends with this call, and the track keeps file
            // offsets, not pointers into it.
            return parseMovieAtom(moov, fileSize, track_);
        }
        at += atomSize;
    }
    return false;
}

bool CMovieFileReader::readSample(std::size_t index, std::vector<std::uint8_t>& out) {
    if (!file_ || index >= track_.samples.size()) return false;
    const SMovieSample& sample = track_.samples[index];
    // fseek takes a long, which on some platforms is 32 bits; a larger offset would be cut by the
    // cast and read the wrong place.
    if (sample.offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
    // The buffer takes the sample's size even if the read then fails, so its content counts only
    // when the result is true.
    out.resize(sample.size);
    return std::fseek(file_.get(), static_cast<long>(sample.offset), SEEK_SET) == 0 &&
           std::fread(out.data(), 1, out.size(), file_.get()) == out.size();
}
