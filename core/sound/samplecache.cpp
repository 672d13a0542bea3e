/*
 * Keeps sound samples in one arena and finds, places, moves and evicts them by name. A load reads
 * the header and companion files first, then takes a record from a fixed pool, then has placeBlock
 * find or make a block, and links the sample into the recency list only once its data is read.
 * Blocks and records point at each other through `sample` and `blockIndex`, so code that shifts
 * the block table has to reindex it, and code that moves data has to rewrite the `data` pointers.
 * Samples over caller memory use a record and a place in the list but no block.
 */
#include "core/sound/samplecache.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/sound/jexa.h"
#include "core/sound/soundobjects.h"
#include "core/sound/wavheader.h"

namespace JEXA {
namespace {

struct CacheBlock {
    SAMPLE* sample = nullptr;  // none: free space
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The blocks cover the arena in address order without gaps: each one's offset is the sum of the
// sizes before it. Records live inside this object, so a SAMPLE pointer keeps its address while
// its data moves or its contents are reset.
struct SampleCache {
    std::unique_ptr<unsigned char[]> arena;
    std::size_t arenaBytes = 0;
    std::size_t growthLimit = 0;
    CacheBlock blocks[kCacheBlocks];
    int blockCount = 0;
    SAMPLE records[kSampleRecords];
    SAMPLE* freeRecords = nullptr;  // linked by `older`
    SAMPLE* resident = nullptr;     // most recently used; the list is circular, `older` onwards
};

SampleCache& cache() {
    static SampleCache c;
    return c;
}

// A busy sample may not be evicted to make room, but compactArena and growArena still move its
// data if it lies in the arena.
bool isBusy(const SAMPLE& s) { return s.useCount > 0 || s.pinned || s.callerMemory; }

void forgetRecords() {
    SampleCache& c = cache();
    c.freeRecords = nullptr;
    c.resident = nullptr;
    // Counting down leaves records[0] at the head of the free list.
    for (int i = kSampleRecords - 1; i >= 0; --i) {
        c.records[i] = SAMPLE{};
        c.records[i].older = c.freeRecords;
        c.freeRecords = &c.records[i];
    }
}

SAMPLE* takeRecord() {
    SampleCache& c = cache();
    SAMPLE* s = c.freeRecords;
    // The link has to be read before the record is reset, since the reset clears `older`.
    if (s) c.freeRecords = s->older;
    if (s) *s = SAMPLE{};
    return s;
}

// The record is blanked but stays addressable, so a pointer kept past this call sees an empty
// sample, or later a different one.
void giveBackRecord(SAMPLE* s) {
    SampleCache& c = cache();
    *s = SAMPLE{};
    s->older = c.freeRecords;
    c.freeRecords = s;
}

void unlinkResident(SAMPLE* s) {
    SampleCache& c = cache();
    // Null links mark a record that is not in the list, which makes unlinking it harmless. Linked
    // records have both set, even a lone one, which points at itself.
    if (!s->older || !s->newer) return;
    if (s->older == s) {
        c.resident = nullptr;
    } else {
        s->newer->older = s->older;
        s->older->newer = s->newer;
        if (c.resident == s) c.resident = s->older;
    }
    s->older = s->newer = nullptr;
}

// The sample must not be linked already; loadSample unlinks a resident one before moving it to the
// front. In the circular list the head's `newer` is the tail, so both ends are reached without a
// walk.
void linkResidentFirst(SAMPLE* s) {
    SampleCache& c = cache();
    if (!c.resident) {
        s->older = s->newer = s;
    } else {
        SAMPLE* head = c.resident;
        SAMPLE* tail = head->newer;
        s->older = head;
        s->newer = tail;
        head->newer = s;
        tail->older = s;
    }
    c.resident = s;
}

void reindexBlocks() {
    SampleCache& c = cache();
    for (int i = 0; i < c.blockCount; ++i)
        if (c.blocks[i].sample) c.blocks[i].sample->blockIndex = i;
}

// Drops an idle sample from the cache: its block becomes free space.
void evictSample(SAMPLE* s) {
    SampleCache& c = cache();
    // The block is released only if it really holds this sample. Its offset and size stay, so the
    // table still covers the whole arena.
    if (!s->callerMemory && s->blockIndex >= 0 && s->blockIndex < c.blockCount && c.blocks[s->blockIndex].sample == s)
        c.blocks[s->blockIndex].sample = nullptr;
    // Unlinking has to come before the record is given back, because that wipes the links the
    // neighbours are joined by.
    unlinkResident(s);
    giveBackRecord(s);
}

// The least recently used idle sample, or null.
SAMPLE* leastRecentIdle() {
    SampleCache& c = cache();
    if (!c.resident) return nullptr;
    SAMPLE* s = c.resident->newer;  // the tail
    for (;;) {
        if (!isBusy(*s)) return s;
        // The walk goes from the tail towards newer samples and tests the head last, so reaching
        // it here means that every resident sample is busy.
        if (s == c.resident) return nullptr;
        s = s->newer;
    }
}

struct ArenaUse {
    std::size_t freeBytes = 0, idleBytes = 0, busyBytes = 0;
};
// Counts arena blocks only, so samples over caller memory add nothing to the busy bytes.
ArenaUse arenaUse() {
    const SampleCache& c = cache();
    ArenaUse use;
    for (int i = 0; i < c.blockCount; ++i) {
        const CacheBlock& b = c.blocks[i];
        (!b.sample ? use.freeBytes : isBusy(*b.sample) ? use.busyBytes : use.idleBytes) += b.size;
    }
    return use;
}

// Slides all samples, busy ones included, to the front in address order and leaves the free space
// as one block at the end. With 1600-byte blocks used, free, used, free, the third moves from
// offset 3200 to 1600 and a free block of 3200 follows it. Pointers into the old positions are
// stale afterwards, as are block indices held by callers.
void compactArena() {
    SampleCache& c = cache();
    std::size_t at = 0;
    int kept = 0;
    for (int i = 0; i < c.blockCount; ++i) {
        CacheBlock b = c.blocks[i];
        if (!b.sample) continue;
        // The target is never above the source, so blocks not yet visited are not overwritten; the
        // two ranges can overlap, hence memmove.
        if (b.offset != at) std::memmove(c.arena.get() + at, c.arena.get() + b.offset, b.size);
        b.sample->data = c.arena.get() + at;
        c.blocks[kept++] = {b.sample, at, b.size};
        at += b.size;
    }
    if (at < c.arenaBytes) c.blocks[kept++] = {nullptr, at, c.arenaBytes - at};
    c.blockCount = kept;
    reindexBlocks();
}

// `bytes` is the new total size, not an increment. On failure the old arena and table are
// untouched.
bool growArena(std::size_t bytes) {
    SampleCache& c = cache();
    if (bytes <= c.arenaBytes || (c.growthLimit && bytes > c.growthLimit)) return false;
    std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[bytes]);
    if (!grown) return false;
    if (c.arenaBytes) std::memcpy(grown.get(), c.arena.get(), c.arenaBytes);
    c.arena = std::move(grown);
    // The copy kept every offset, so each data pointer is rebuilt from its block's offset in the
    // new memory.
    for (int i = 0; i < c.blockCount; ++i)
        if (c.blocks[i].sample) c.blocks[i].sample->data = c.arena.get() + c.blocks[i].offset;
    const std::size_t added = bytes - c.arenaBytes;
    // The new space joins a free last block or becomes a free block of its own. With the table
    // full, the last block simply gets larger, which keeps the arena covered.
    if (c.blockCount > 0 && !c.blocks[c.blockCount - 1].sample)
        c.blocks[c.blockCount - 1].size += added;
    else if (c.blockCount < kCacheBlocks)
        c.blocks[c.blockCount++] = {nullptr, c.arenaBytes, added};
    else
        c.blocks[c.blockCount - 1].size += added;
    c.arenaBytes = bytes;
    return true;
}

struct CacheRun {
    int first = -1, last = -1;
    double cost = 0.0;
};

// The run of consecutive blocks reaching `needed` bytes whose samples cost least to evict: free
// space costs nothing, an idle sample its size over (10 + its place in the recency order). A
// sample in use, pinned or in caller memory is never evicted.
bool cheapestRun(std::size_t needed, CacheRun& best) {
    SampleCache& c = cache();
    int place[kSampleRecords] = {};
    if (c.resident) {
        int n = 0;
        SAMPLE* s = c.resident;
        do {
            // Place 0 is the most recently used sample. Being further back divides the cost by
            // more: 1600 bytes cost 160 at place 0 and about 133 at place 2, so of two equal
            // samples the older goes first.
            place[s - c.records] = n++;
            s = s->older;
        } while (s != c.resident);
    }
    double cost[kCacheBlocks];
    for (int i = 0; i < c.blockCount; ++i) {
        const SAMPLE* s = c.blocks[i].sample;
        cost[i] = !s           ? 0.0
                  : isBusy(*s) ? static_cast<double>(kBusyBlockCost)
                               : static_cast<double>(c.blocks[i].size) / (10 + place[s - c.records]);
    }
    bool found = false;
    for (int i = 0; i < c.blockCount; ++i) {
        std::size_t bytes = 0;
        double total = 0.0;
        int j = i;
        bool pinnedInRun = false;
        for (; j < c.blockCount; ++j) {
            const SAMPLE* s = c.blocks[j].sample;
            // Runs are contiguous, so a busy block ends the attempt from this start; a later start
            // beyond it may still succeed.
            if (s && isBusy(*s)) {
                pinnedInRun = true;
                break;
            }
            bytes += c.blocks[j].size;
            total += cost[j];
            if (bytes >= needed) break;
        }
        if (pinnedInRun || bytes < needed) continue;
        // The strict comparison keeps the lowest address among equal costs. A run costing nothing
        // is all free space and cannot be beaten, so the search stops there.
        if (!found || total < best.cost) {
            best = {i, j, total};
            found = true;
            if (total == 0.0) break;
        }
    }
    return found;
}

// Evicts the samples of the run and makes it one block of `needed` bytes; the surplus goes to
// the free block after it, or becomes one of its own when it is worth a table entry.
int claimRun(const CacheRun& run, std::size_t needed) {
    SampleCache& c = cache();
    std::size_t total = 0;
    for (int k = run.first; k <= run.last; ++k) {
        // Evicting relies on `blockIndex`, so it is done before any table entry is shifted.
        if (SAMPLE* s = c.blocks[k].sample) evictSample(s);
        total += c.blocks[k].size;
    }
    const int merged = run.last - run.first;
    if (merged > 0) {
        for (int k = run.last + 1; k < c.blockCount; ++k) c.blocks[k - merged] = c.blocks[k];
        c.blockCount -= merged;
    }
    const int at = run.first;
    c.blocks[at] = {nullptr, c.blocks[at].offset, total};
    const std::size_t surplus = total - needed;
    if (surplus > 0) {
        // A free block that follows takes any surplus by starting earlier. Otherwise the surplus
        // is split off only from 1024 bytes up: asking 1600 of a 4800-byte block leaves a free one
        // of 3200, while a surplus of 400 stays inside the claimed block as slack.
        if (at + 1 < c.blockCount && !c.blocks[at + 1].sample) {
            c.blocks[at + 1].offset -= surplus;
            c.blocks[at + 1].size += surplus;
            c.blocks[at].size = needed;
        } else if (surplus >= kMinSplitBytes && c.blockCount < kCacheBlocks) {
            // Copying from the end downwards keeps entries from being overwritten before they have
            // moved.
            for (int k = c.blockCount; k > at + 1; --k) c.blocks[k] = c.blocks[k - 1];
            ++c.blockCount;
            c.blocks[at + 1] = {nullptr, c.blocks[at].offset + needed, surplus};
            c.blocks[at].size = needed;
        }
    }
    reindexBlocks();
    return at;
}

// A block of `needed` bytes, making room as the cache's rules allow; -1 when none can be had.
int placeBlock(std::size_t needed) {
    SampleCache& c = cache();
    bool compacted = false, grown = false, evicted = false;
    for (;;) {
        CacheRun run;
        if (cheapestRun(needed, run)) {
            // A run costing more than a thirtieth of the arena size is worth one compaction first,
            // since gathered free space may offer a cheaper one. In a 4800-byte arena the limit is
            // 160. The flag lets the second search settle for what it finds.
            if (run.cost > static_cast<double>(c.arenaBytes) / 30.0 && !compacted) {
                compactArena();
                compacted = true;
                continue;
            }
            return claimRun(run, needed);
        }
        const ArenaUse use = arenaUse();
        if (use.freeBytes + use.idleBytes < needed) {
            // The new size has room for the request beside all that is resident, idle samples
            // included, so growing evicts nothing by itself. Growth is tried once per request.
            if (grown || !growArena(needed + use.idleBytes + use.busyBytes + kArenaGrowthSlack)) return -1;
            grown = true;
            continue;
        }
        // There is enough free and idle space in total, only not in one run. Idle samples go
        // oldest first until the free bytes suffice, then compaction joins them; a second arrival
        // here gives up instead of looping.
        if (evicted) return -1;
        evicted = true;
        std::size_t freeBytes = use.freeBytes;
        while (freeBytes < needed) {
            SAMPLE* s = leastRecentIdle();
            if (!s) break;
            // The size is read before the eviction resets the record and its block index.
            freeBytes += c.blocks[s->blockIndex].size;
            evictSample(s);
        }
        compactArena();
        compacted = true;
    }
}

// The name with its extension replaced (or added).
std::string companionName(const char* name, const char* extension) {
    std::string n = name;
    const std::size_t slash = n.find_last_of("\\/");
    const std::size_t dot = n.find_last_of('.');
    // A dot counts as an extension only after the last slash: "fx.d/hit" becomes "fx.d/hit.klp",
    // and "a.b.wav" becomes "a.b.klp".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) n.erase(dot);
    return n + "." + extension;
}

std::FILE* openSampleFile(const char* name) {
    std::FILE* f = openSoundFile(name, "sound");
    return f ? f : openSoundFile(name, "");
}

// The whole text of a small companion file; false when there is none.
bool readCompanion(const char* name, const char* extension, std::string& text) {
    // Text is appended, so callers pass an empty string. Reading stops once 65536 bytes are held
    // and the rest is ignored.
    std::FILE* f = openSampleFile(companionName(name, extension).c_str());
    if (!f) return false;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536) text.append(buffer, got);
    std::fclose(f);
    return true;
}

bool sameSampleName(const SAMPLE& s, const char* name) { return strcasecmp(s.fileName, name) == 0; }

void copySampleName(SAMPLE& s, const char* name) {
    std::strncpy(s.fileName, name, sizeof s.fileName - 1);
    // strncpy writes no terminator when the name fills the buffer.
    s.fileName[sizeof s.fileName - 1] = '\0';
}

// A record for a new sample: a free one, else the least recently used idle one evicted.
SAMPLE* recordForNewSample() {
    // Evicting also frees the idle sample's block, which the placement that follows can use. Null
    // means the pool is empty and every resident sample is busy.
    if (SAMPLE* s = takeRecord()) return s;
    SAMPLE* idle = leastRecentIdle();
    if (!idle) return nullptr;
    evictSample(idle);
    return takeRecord();
}

}  // namespace

int createSampleCache(std::size_t bytes) {
    Lock guard;
    if (cache().arena) {
        // Voices hold pointers to the records about to be wiped, so they are stopped first.
        // destroySampleCache takes the Lock again while it is held here, so the Lock has to allow
        // nesting.
        stopEverything();
        destroySampleCache();
    }
    SampleCache& c = cache();
    c.arena.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (!c.arena) return 0;
    c.arenaBytes = bytes;
    c.blockCount = 0;
    // A size of 0 still gives a non-null arena, which marks the cache as existing, but no block;
    // the first load then grows it.
    if (bytes) c.blocks[c.blockCount++] = {nullptr, 0, bytes};
    forgetRecords();
    return 1;
}

void destroySampleCache() {
    Lock guard;
    SampleCache& c = cache();
    c.arena.reset();
    c.arenaBytes = 0;
    c.blockCount = 0;
    forgetRecords();
}

bool sampleCacheExists() {
    Lock guard;
    return cache().arena != nullptr;
}

void setSampleCacheGrowthLimit(std::size_t bytes) {
    Lock guard;
    cache().growthLimit = bytes;
}

// Names match without regard to case. A lookup does not count as a use: only loadSample moves a
// sample to the front.
SAMPLE* findResidentSample(const char* name) {
    SampleCache& c = cache();
    if (!name || !c.resident) return nullptr;
    SAMPLE* s = c.resident;
    do {
        if (sameSampleName(*s, name)) return s;
        s = s->older;
    } while (s != c.resident);
    return nullptr;
}

// Modes 1 and 2 take one "start end" pair; modes 3 to 6 take a count and then "end start" pairs.
// "5 1 -1 700" on 1000 samples gives a ping-pong loop from 700 to 1000, as an end below 1 means
// the sample's end. `sample.length` must be set beforehand, and a rejected text leaves the sample
// unchanged.
int applyLoopFile(const char* text, std::size_t size, SAMPLE& sample) {
    // strtol needs a terminated string, which the given range need not be.
    const std::string copy(text, size);
    const char* p = copy.c_str();
    auto next = [&p](long& value) {
        char* end = nullptr;
        value = std::strtol(p, &end, 10);
        if (end == p) return false;
        p = end;
        return true;
    };
    long mode = 0;
    if (!next(mode) || mode < 0 || mode > 6) return 0;
    int count = 0;
    long ends[kMaxLoopSegments] = {}, starts[kMaxLoopSegments] = {};
    if (mode == 1 || mode == 2) {
        long start = 0, end = 0;
        if (!next(start) || !next(end)) return 0;
        count = 1;
        starts[0] = start;
        ends[0] = end;
    } else if (mode >= 3) {
        long n = 0;
        if (!next(n) || n < 1 || n > kMaxLoopSegments) return 0;
        count = static_cast<int>(n);
        for (int i = 0; i < count; ++i)
            if (!next(ends[i]) || !next(starts[i])) return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (ends[i] < 1) ends[i] = sample.length;
        if (starts[i] < 0 || starts[i] > sample.length || ends[i] > sample.length) return 0;
        if (count == 1 && ends[i] - starts[i] < 200) return 0;
    }
    sample.loopSegmentCount = count;
    // Odd list modes differ from the even one after them only in `segmentOrder`: 3 and 4 loop
    // forwards, 5 and 6 ping-pong.
    sample.loopMode = mode == 0 ? 0 : (mode == 1 || mode == 3 || mode == 4) ? 1 : 2;
    sample.segmentOrder = mode == 4 || mode == 6 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        sample.loopEnds[i] = static_cast<int>(ends[i]);
        sample.loopStarts[i] = static_cast<int>(starts[i]);
    }
    return 1;
}

int parseVolumeFile(const char* text, std::size_t size, float& factor) {
    const std::string copy(text, size);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Text without a leading number, infinities, NaN and negative values are refused and `factor`
    // keeps its value. Percentages above 100 pass: 150 gives 1.5.
    if (end == copy.c_str() || !std::isfinite(value) || value < 0.0) return 0;
    factor = static_cast<float>(value * 0.01);
    return 1;
}

SAMPLE* loadSample(const char* name, int pinned) {
    Lock guard;
    SampleCache& c = cache();
    if (!c.arena || !name || !*name) return nullptr;
    // A resident sample is reused without reading its files again. Its pin is replaced by the new
    // argument, so loading with 0 unpins it.
    if (SAMPLE* s = findResidentSample(name)) {
        unlinkResident(s);
        linkResidentFirst(s);
        s->pinned = pinned;
        return s;
    }

    std::FILE* file = openSampleFile(name);
    if (!file) return nullptr;
    const long base = std::ftell(file) < 0 ? 0 : std::ftell(file);
    SWavHeader header;
    if (readWavHeader(file, base, header) != kWavUsable) return nullptr;
    // A data size beyond the file would only grow the arena: the data is what the file holds.
    std::uint32_t dataBytes = header.dataBytes;
    const long dataStart = base + static_cast<long>(header.dataOffset);
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long fileEnd = std::ftell(file);
        const long left = fileEnd > dataStart ? fileEnd - dataStart : 0;
        if (static_cast<unsigned long>(left) < dataBytes) dataBytes = static_cast<std::uint32_t>(left);
    }
    const int width = header.bits / 8;
    // Everything is checked in a local copy first, so a bad header or companion file costs no
    // resident sample its place.
    SAMPLE loaded;
    loaded.bits = header.bits;
    loaded.length = static_cast<int>(std::min<std::uint32_t>(dataBytes / width, 0x7fffffff));
    loaded.rate = header.rate;
    std::string text;
    if (loaded.length < 1 || (readCompanion(name, "klp", text) && !applyLoopFile(text.data(), text.size(), loaded))) {
        std::fclose(file);
        return nullptr;
    }
    // readCompanion appends, so the loop text has to go before the volume text is read.
    text.clear();
    if (readCompanion(name, "vol", text) && !parseVolumeFile(text.data(), text.size(), loaded.volume)) {
        std::fclose(file);
        return nullptr;
    }

    SAMPLE* s = recordForNewSample();
    // Sizes are rounded up to 16 bytes: 1001 samples of 16 bits, 2002 bytes, take 2016.
    const std::size_t needed = (static_cast<std::size_t>(loaded.length) * width + 15) & ~static_cast<std::size_t>(15);
    const int block = s ? placeBlock(needed) : -1;
    if (block < 0) {
        if (s) giveBackRecord(s);
        std::fclose(file);
        return nullptr;
    }
    int toRead = loaded.length;
    if (!pinned && loaded.loopMode == 0) {
        const double cap = std::round(header.rate * 9999.9 * 2.0);
        if (toRead > cap) toRead = static_cast<int>(cap);
    }
    *s = loaded;
    c.blocks[block].sample = s;
    s->blockIndex = block;
    s->data = c.arena.get() + c.blocks[block].offset;
    s->length = toRead;
    s->lengthBytes = toRead * width;
    s->pinned = pinned;
    s->fileOffset = dataStart;
    s->fileDataBytes = static_cast<int>(dataBytes);
    s->samplesToRead = toRead;
    copySampleName(*s, name);
    if (!readSamplesAt(file, base, static_cast<long>(header.dataOffset), header.bits, header.is16Bit,
                       static_cast<std::uint32_t>(toRead), s->data, 0)) {
        c.blocks[block].sample = nullptr;
        giveBackRecord(s);
        std::fclose(file);
        return nullptr;
    }
    std::fclose(file);
    // Linking comes last, so a sample whose read failed cannot be found by name.
    linkResidentFirst(s);
    return s;
}

bool unloadSample(const char* name, int stop) {
    Lock guard;
    SAMPLE* s = findResidentSample(name);
    if (!s) return false;
    if (stop) stopVoicesPlaying(s);
    // A pin does not stop an explicit unload, but a voice still using the sample does, and then
    // nothing about the sample changes.
    if (s->useCount != 0) return false;
    s->pinned = 0;
    const int caller = s->callerMemory;
    s->callerMemory = 0;
    // Without a block index evictSample touches no block, and the caller's data is left alone.
    if (caller) s->blockIndex = -1;
    evictSample(s);
    return true;
}

bool preloadSound(const char* name) { return loadSample(name, 0) != nullptr; }

SAMPLE* createMemorySample(const char* name, void* data, int length, int bits, int rate, int loopKind, int loopStart,
                           int loopEnd) {
    Lock guard;
    if (!cache().arena || !name || !*name || !data || length < 1 || (bits != 8 && bits != 16)) return nullptr;
    if (rate < 4000 || rate > 60000 || loopKind < 0 || loopKind > 2) return nullptr;
    if (loopKind != 0 && !(loopStart >= 0 && loopStart < loopEnd && loopEnd <= length)) return nullptr;
    if (bits == 16 && reinterpret_cast<std::uintptr_t>(data) % 2 != 0) return nullptr;
    // An older sample of this name, loaded or over caller memory, is removed and its voices
    // stopped. This follows the argument checks, so an invalid call leaves it in place.
    if (findResidentSample(name) && !unloadSample(name, 1)) return nullptr;
    SAMPLE* s = recordForNewSample();
    if (!s) return nullptr;
    s->bits = bits;
    s->length = length;
    s->lengthBytes = length * bits / 8;
    s->data = data;
    s->rate = rate;
    s->loopMode = loopKind;
    if (loopKind) {
        s->loopSegmentCount = 1;
        s->loopStarts[0] = loopStart;
        s->loopEnds[0] = loopEnd;
    }
    s->pinned = 1;
    s->callerMemory = 1;
    s->blockIndex = -1;
    s->samplesToRead = length;
    copySampleName(*s, name);
    linkResidentFirst(s);
    return s;
}

void useSample(SAMPLE* sample) {
    if (sample) ++sample->useCount;
}

// Uses and releases have to pair up: a missing release keeps the sample busy, which bars both its
// eviction and unloadSample.
void releaseSample(SAMPLE* sample) {
    if (sample && sample->useCount > 0) --sample->useCount;
}

CacheStatistics getCacheStatistics() {
    Lock guard;
    const SampleCache& c = cache();
    CacheStatistics st;
    for (int i = 0; i < c.blockCount; ++i) {
        const CacheBlock& b = c.blocks[i];
        ++st.entries;
        st.bytes += b.size;
        if (!b.sample) {
            ++st.freeEntries;
            st.freeBytes += b.size;
        } else if (isBusy(*b.sample)) {
            ++st.busyEntries;
            st.busyBytes += b.size;
        } else {
            ++st.idleEntries;
            st.idleBytes += b.size;
        }
    }
    return st;
}

}  // namespace JEXA
