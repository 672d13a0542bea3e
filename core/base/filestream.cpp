// File streams: a file read in blocks and its lines, a pod member, a file replaced whole on commit.
#include "core/base/stream.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/base/streamparts.h"
#include "platform/atomicfile.h"
#include "platform/fileread.h"
#include "platform/paths.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/translate.h"

using namespace streamparts;

// ---- CFileStream ----

namespace {

constexpr std::uint32_t kReadBlock = 64 * 1024;
constexpr std::uint32_t kSmallReadBlock = 1024;                    // for small members, or when 64 KB cannot be had
constexpr std::uint32_t kDirectRead = 4096;                        // reads this large skip the block
constexpr std::uint32_t kSeekRead = 2048;                          // the first fill after a seek
constexpr std::uint32_t kMaxFileLineRead = CStream::kMaxLine - 1;  // bytes, CRs included
constexpr std::uint32_t kScanPadding = 32;                         // a line scan loads 32 bytes at a time

// A file stream's line as its reader gets it: every CR dropped, the LF that ends it dropped,
// then leading TABs; at most maxLength characters and a NUL.
void deliverFileLine(const char* bytes, std::uint32_t count, char* buffer, std::uint32_t maxLength) {
    const char* end = bytes + count;
    if (end > bytes && end[-1] == '\n') --end;
    while (bytes < end && (*bytes == kTab || *bytes == '\r')) ++bytes;
    std::uint32_t kept = 0;
    while (bytes < end && kept < maxLength) {
        const void* cr = std::memchr(bytes, '\r', static_cast<std::size_t>(end - bytes));
        const char* stop = cr ? static_cast<const char*>(cr) : end;
        std::uint32_t n = static_cast<std::uint32_t>(stop - bytes);
        if (n > maxLength - kept) n = maxLength - kept;
        std::memcpy(buffer + kept, bytes, n);
        kept += n;
        bytes = cr ? stop + 1 : end;
    }
    buffer[kept] = 0;
}

// Takes a file stream's line from [src, src + n): through the first LF, or all n bytes when
// none lies in them. Delivers it as deliverFileLine does and returns the bytes it took. Loads
// may reach kScanPadding - 1 bytes past n.
std::uint32_t takeFileLine(const char* src, std::uint32_t n, char* out, std::uint32_t room) {
    std::uint32_t i = 0;
    std::uint32_t kept = 0;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    {
        // The leading TABs (and CRs among them), up to sixteen at once.
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const auto indent = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(head, _mm_set1_epi8(kTab)), _mm_cmpeq_epi8(head, crs))));
        i = static_cast<std::uint32_t>(__builtin_ctz(~indent));  // bit 16 and up are clear
        if (i > n) i = n;
    }
    if (i == 16)
#endif
        while (i < n && (src[i] == kTab || src[i] == '\r')) ++i;
#if defined(__SSE2__)
    // Thirty-two bytes a step, copied whole, then the run before the first CR or LF kept.
    while (i < n && kept + 32 <= room) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        auto maskOf = [](__m128i bytes, __m128i of) {
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        std::uint32_t lf = maskOf(low, lfs) | maskOf(high, lfs) << 16;
        std::uint32_t cr = maskOf(low, crs) | maskOf(high, crs) << 16;
        const std::uint32_t left = n - i;
        std::uint32_t end = 0;
        if (left < 32) {
            // the bytes end there
            const std::uint32_t valid = (1u << left) - 1;
            lf &= valid;
            cr &= valid;
            end = 1u << left;
        }
        const std::uint32_t stops = lf | cr | end;
        if (stops == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept + 16), high);
            kept += 32;
            i += 32;
            continue;
        }
        // Only the line's own bytes reach the caller's buffer: readers look past the NUL
        // (an ID line may hold zeros), so nothing beyond the line may change there.
        const auto run = static_cast<std::uint32_t>(__builtin_ctz(stops));
        std::memcpy(out + kept, src + i, run);
        kept += run;
        i += run;
        if (i == n) break;
        if (lf >> run & 1) {
            out[kept] = 0;
            return i + 1;
        }
        if (run < 31 ? (lf >> (run + 1) & 1) : (i + 1 < n && src[i + 1] == '\n')) {
            out[kept] = 0;
            return i + 2;  // CR LF
        }
        ++i;  // a CR within the line
    }
#endif
    for (; i < n; ++i) {
        const char c = src[i];
        if (c == '\n') {
            out[kept] = 0;
            return i + 1;
        }
        if (c != '\r' && kept < room) out[kept++] = c;
    }
    out[kept] = 0;
    return n;
}

bool readsOnly(const char* mode) {
    return std::strchr(mode, 'r') && !std::strchr(mode, '+') && !std::strchr(mode, 'w') && !std::strchr(mode, 'a');
}

}  // namespace

CFileStream::CFileStream(const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {}

CFileStream::CFileStream(const char* folder, const char* name, const char* openMode, const char* tagText,
                         int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    char path[256];
    char modeCopy[10];
    fileStreamPath(folder, name, path);
    fileStreamMode(openMode, modeCopy);
    fileName = path;
    // A disk file, never a pod member: offsets count from the file's first byte.
    std::FILE* handle = platform::openResolved(path, modeCopy);
    setFile(handle, true, writesText(modeCopy), false, readsOnly(modeCopy));
    if (file) length = getLength();
}

CFileStream::CFileStream(std::FILE* handle, const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    setFile(handle, false, true);
    // The stream's bytes are the file's from where it stands; a pipe's length is not known.
    if (file && readAhead) {
        const long here = std::ftell(file);
        const std::uint32_t end = getLength();
        length = here >= 0 && end > static_cast<std::uint32_t>(here) ? end - static_cast<std::uint32_t>(here) : 0;
    }
}

CFileStream::~CFileStream() {
    CFileStream::close();
    delete[] readBlock;
}

void CFileStream::setFile(std::FILE* handle, bool owned, bool textWrites, bool seekable, bool readOnly) {
    file = handle;
    ownsFile = handle && owned;
    newlinesAsCrLf = textWrites && isText();
    forgetReadAhead();
    endSeen = false;
    // A pipe or a terminal is read as asked: reading ahead could wait for input not yet due.
    readAhead = seekable || (handle && std::ftell(handle) >= 0);
    positional = readAhead && readOnly;
}

void CFileStream::detachFile() {
    file = nullptr;
    ownsFile = false;
    forgetReadAhead();
    endSeen = false;
}

void CFileStream::close() {
    if (file && ownsFile)
        std::fclose(file);
    else if (file)
        syncFile();  // a caller's file goes on from where the stream's reads ended
    detachFile();
}

int CFileStream::isOpen() { return file != nullptr; }

std::FILE* CFileStream::getFile() {
    syncFile();
    return file;
}

bool CFileStream::countLineEnds(std::uint32_t count, std::uint32_t& lineEnds) {
    lineEnds = 0;
    if (!file || !readAhead) return false;
    char block[4096];
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t want = count - done < sizeof block ? count - done : sizeof block;
        const std::int64_t got = platform::readFileAt(file, fileBase + done, block, want);
        if (got <= 0) return false;
        lineEnds += static_cast<std::uint32_t>(std::count(block, block + got, '\n'));
        done += static_cast<std::uint32_t>(got);
    }
    return true;
}

int CFileStream::atEndOfFile() { return file ? endSeen : 1; }
std::uint32_t CFileStream::readLimit() const { return kNoLimit; }

void CFileStream::dropReadAhead() {
    const std::uint32_t unread = ready();
    forgetReadAhead();
    if (!file) return;
    if (positional)
        std::fseek(file, static_cast<long>(fileBase + position), SEEK_SET);
    else if (unread)
        std::fseek(file, -static_cast<long>(unread), SEEK_CUR);
}

void CFileStream::syncFile() {
    if (!file) return;
    dropReadAhead();
    // Reading ahead may have met the end before the reader did, or a seek back cleared it.
    if (std::feof(file) && !endSeen) std::fseek(file, 0, SEEK_CUR);
    if (endSeen && !std::feof(file)) {
        const int c = std::getc(file);
        if (c != EOF) std::ungetc(c, file);
    }
}

void CFileStream::seekFile(long offset, int origin) {
    forgetReadAhead();
    endSeen = false;
    sought = true;
    // Reads at offsets need the file in place only when it is handed out.
    if (!positional || origin != SEEK_SET) std::fseek(file, offset, origin);
}

bool CFileStream::seekWithinReadAhead(std::uint32_t offset) {
    // The block's first byte is the stream's position less what has been read of it.
    if (!positional || readEnd == 0) return false;
    const std::uint32_t blockStart = position - readNext;
    if (offset < blockStart || offset - blockStart > readEnd) return false;
    readNext = offset - blockStart;
    position = offset;
    endSeen = false;  // as a seek clears the end mark
    return true;
}

void CFileStream::seek(std::uint32_t offset) {
    if (!file) return;
    if (seekWithinReadAhead(offset)) return;
    position = offset;
    seekFile(static_cast<long>(offset), SEEK_SET);
}

void CFileStream::rewind() {
    if (!file) return;
    position = 0;
    forgetReadAhead();
    endSeen = false;
    if (!positional) std::rewind(file);
}

void CFileStream::seekEnd() {
    if (!file) return;
    seekFile(0, SEEK_END);
    const long end = std::ftell(file);
    position = end > 0 ? static_cast<std::uint32_t>(end) : 0;
}

std::uint32_t CFileStream::getLength() {
    if (!file) return 0;
    // The file stands after the read-ahead and comes back there: the block stays good.
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    endSeen = false;  // the seek cleared the end mark
    return end > 0 ? static_cast<std::uint32_t>(end) : 0;
}

bool CFileStream::put(const void* bytes, std::uint32_t count) {
    if (!file) return false;
    dropReadAhead();
    const auto* p = static_cast<const char*>(bytes);
    std::uint32_t written = 0;
    bool ok = true;
    if (newlinesAsCrLf) {
        // Text written to a text file ends its lines with CR LF, as the system's files do.
        std::uint32_t from = 0;
        for (std::uint32_t i = 0; i <= count && ok; ++i) {
            if (i < count && p[i] != '\n') continue;
            const std::uint32_t run = i - from;
            if (run) {
                const std::size_t n = std::fwrite(p + from, 1, run, file);
                written += static_cast<std::uint32_t>(n);
                ok = n == run;
            }
            if (i < count && ok) {
                const std::size_t n = std::fwrite("\r\n", 1, 2, file);
                written += static_cast<std::uint32_t>(n);
                ok = n == 2;
            }
            from = i + 1;
        }
    } else if (count) {
        const std::size_t n = std::fwrite(p, 1, count, file);
        written = static_cast<std::uint32_t>(n);
        ok = n == count;
    }
    position += written;
    if (position > length) length = position;
    return ok;
}

void CFileStream::writeIndent() {
    if (!isText() || !pretty || !file) return;
    char tabs[kMaxIndent];
    const int n = clampIndent(indentLevel);
    std::memset(tabs, kTab, static_cast<std::size_t>(n));
    put(tabs, static_cast<std::uint32_t>(n));
}

int CFileStream::writeLine(const char* text) {
    if (!file) return 0;
    writeIndent();
    const bool ok = put(text, static_cast<std::uint32_t>(std::strlen(text)));
    const char end = isText() ? '\n' : '\0';
    return put(&end, 1) && ok;
}

int CFileStream::writeBytes(const void* bytes, std::uint32_t count) {
    if (!file) return 0;
    writeIndent();
    return put(bytes, count);
}

int CFileStream::copyTo(CStream&) { return 0; }

std::uint32_t CFileStream::fillReady(std::uint32_t wanted, bool& endMet) {
    std::uint32_t have = ready();
    if (!file) return have;
    if (!readBlock) {
        // A member smaller than the block needs no more than itself. The block has room for
        // a line scan's last loads past its end.
        const std::uint32_t left = readLimit();
        const std::uint64_t whole = left == kNoLimit ? kNoLimit : std::uint64_t{left} + position;
        readBlockSize =
            whole < kReadBlock - kSmallReadBlock ? static_cast<std::uint32_t>(whole) + kSmallReadBlock : kReadBlock;
        readBlock = new (std::nothrow) char[readBlockSize + kScanPadding]();
        if (!readBlock) {
            readBlockSize = kSmallReadBlock;
            readBlock = new (std::nothrow) char[readBlockSize + kScanPadding]();
        }
        if (!readBlock) {
            readBlockSize = 0;
            return have;
        }
    }
    if (wanted > readBlockSize) wanted = readBlockSize;
    if (readNext > 0) {
        std::memmove(readBlock, readBlock + readNext, have);
        readNext = 0;
        readEnd = have;
    }
    std::uint32_t room = readAhead ? readBlockSize - readEnd : wanted - have;
    // After a seek a small block first: a reader that seeks from record to record reads
    // each one, not 64 KB after it; one that goes on reading gets whole blocks again.
    if (sought && readAhead) room = std::min(room, std::max(wanted - have, kSeekRead));
    sought = false;
    const std::uint32_t limit = readLimit();
    if (limit != kNoLimit) {
        const std::uint32_t fetchable = limit > have ? limit - have : 0;
        if (room > fetchable) room = fetchable;
    }
    // At a member's end the file is not asked at all.
    if (room == 0) return have;
    bool fetchMetEnd = false;
    const std::uint32_t got = fetch(readBlock + readEnd, room, fetchMetEnd);
    readEnd += got;
    have += got;
    endMet = have < wanted && fetchMetEnd;
    return have;
}

std::uint32_t CFileStream::fetch(char* out, std::uint32_t count, bool& endMet) {
    if (positional) {
        const std::int64_t at = fileBase + position + ready();
        const std::int64_t got = platform::readFileAt(file, at, out, count);
        endMet = got >= 0 && got < count;
        return got > 0 ? static_cast<std::uint32_t>(got) : 0;
    }
    const std::size_t got = std::fread(out, 1, count, file);
    endMet = std::feof(file) != 0;
    return static_cast<std::uint32_t>(got);
}

int CFileStream::nextLine(char* buffer, std::uint32_t maxLength) {
    if (!isText()) return nextBinaryLine(buffer, maxLength);
    if (!readAhead) return nextLineAsAsked(buffer, maxLength);
    lineBuffer[0] = 0;
    // Through the first LF, at most 510 bytes with the CRs. A reader that found no LF before
    // the bytes ran out met the end of the file, as a byte-by-byte reader would.
    bool endMet = false;
    const std::uint32_t have = ensureReady(kMaxFileLineRead, endMet);
    if (have == 0) {
        endSeen = endSeen || endMet;
        return 0;
    }
    const std::uint32_t window = have < kMaxFileLineRead ? have : kMaxFileLineRead;
    const char* line = readPointer();
    const std::uint32_t through = takeFileLine(line, window, buffer, maxLength);
    if (line[through - 1] != '\n' && through < kMaxFileLineRead) endSeen = endSeen || endMet;
    consume(through);
    return 1;
}

// The same for a file that cannot seek: its bytes asked for one at a time, as a pipe gives
// what it has.
int CFileStream::nextLineAsAsked(char* buffer, std::uint32_t maxLength) {
    lineBuffer[0] = 0;
    bool endMet = false;
    std::uint32_t have = ensureReady(1, endMet);
    if (have == 0) {
        endSeen = endSeen || endMet;
        return 0;
    }
    std::uint32_t scanned = 0;
    std::uint32_t through = 0;
    for (;;) {
        const std::uint32_t window = have < kMaxFileLineRead ? have : kMaxFileLineRead;
        const void* lf = std::memchr(readPointer() + scanned, '\n', window - scanned);
        if (lf) {
            through = static_cast<std::uint32_t>(static_cast<const char*>(lf) - readPointer()) + 1;
            break;
        }
        scanned = window;
        if (window == kMaxFileLineRead) {
            through = window;
            break;
        }
        const std::uint32_t more = ensureReady(have + 1, endMet);
        if (more == have) {
            endSeen = endSeen || endMet;
            through = have;
            break;
        }
        have = more;
    }
    const char* line = readPointer();
    consume(through);
    deliverFileLine(line, through, buffer, maxLength);
    return 1;
}

int CFileStream::nextBinaryLine(char* buffer, std::uint32_t maxLength) {
    bool endMet = false;
    std::uint32_t have = ensureReady(1, endMet);
    if (have == 0) {
        endSeen = endSeen || endMet;
        return 0;
    }
    // Through the NUL however far it lies; the first 511 bytes are kept.
    char line[kLineBufferSize];
    std::uint32_t kept = 0;
    for (;;) {
        const char* start = readPointer();
        const void* nul = std::memchr(start, 0, have);
        const std::uint32_t through =
            nul ? static_cast<std::uint32_t>(static_cast<const char*>(nul) - start) + 1 : have;
        std::uint32_t n = through - (nul ? 1 : 0);
        if (n > kMaxLine - kept) n = kMaxLine - kept;
        std::memcpy(line + kept, start, n);
        kept += n;
        consume(through);
        if (nul) break;
        have = ensureReady(1, endMet);
        if (have == 0) {
            endSeen = endSeen || endMet;
            break;
        }
    }
    if (kept > 0 && line[kept - 1] == '\n') --kept;
    deliverLine(line, kept, false, buffer, maxLength);
    return 1;
}

int CFileStream::readBytes(void* bytes, std::uint32_t& inOutCount) {
    if (!file) {
        inOutCount = 0;
        return 0;
    }
    const std::uint32_t wanted = inOutCount;
    const std::uint32_t limit = readLimit();
    const std::uint32_t n = wanted < limit ? wanted : limit;
    auto* out = static_cast<char*>(bytes);
    std::uint32_t got = 0;
    while (got < n) {
        const std::uint32_t rest = n - got;
        bool endMet = false;
        if (ready() == 0 && (rest >= kDirectRead || !readAhead)) {
            forgetReadAhead();  // read through: the block no longer lies at the position
            const std::uint32_t direct = fetch(out + got, rest, endMet);
            position += direct;
            got += direct;
            if (direct < rest) endSeen = endSeen || endMet;
            break;
        }
        const std::uint32_t have = ensureReady(rest < kReadBlock ? rest : kReadBlock, endMet);
        if (have == 0) {
            endSeen = endSeen || endMet;
            break;
        }
        const std::uint32_t take = have < rest ? have : rest;
        std::memcpy(out + got, readPointer(), take);
        consume(take);
        got += take;
    }
    inOutCount = got;
    return got == wanted;
}

const char* CFileStream::getTypeName() { return translateText("File"); }

void CFileStream::skipToNextTag() {
    if (!file) return;
    bool endMet = false;
    for (;;) {
        const std::uint32_t have = ensureReady(1, endMet);
        if (have == 0) {
            endSeen = endSeen || endMet;
            return;
        }
        const void* lt = std::memchr(readPointer(), '<', have);
        if (lt) {
            consume(static_cast<std::uint32_t>(static_cast<const char*>(lt) - readPointer()));
            break;
        }
        consume(have);
    }
    // Look at "<bgno" without consuming it (a look that, unbuffered, seeks back and so
    // clears any end mark).
    const std::uint32_t have = ensureReady(5, endMet);
    endSeen = false;
    if (have >= 5 && std::memcmp(readPointer() + 1, "bgno", 4) == 0) skipObject();
}

// ---- CPodFileStream ----

CPodFileStream::CPodFileStream(const char* folder, const char* name, const char* openMode, const char* tagText,
                               int streamMode)
    : CFileStream(tagText, 1, streamMode) {
    char modeCopy[10];
    fileStreamMode(openMode, modeCopy);
    char path[256];
    fileStreamPath(folder, name, path);
    fileName = path;
    if (readsOnly(modeCopy)) {
        openForReading(folder, name, modeCopy);
        return;
    }
    std::FILE* handle = openPodFileStream(folder, name, modeCopy);
    if (!handle) return;
    setFile(handle, true, writesText(modeCopy));
    // The size under the same name the open used.
    const bool nameOnly = !folder || !*folder || (name && std::strchr(name, '\\'));
    const std::int32_t size = nameOnly ? getFileSize("", name) : getFileSize(folder, name);
    memberSize = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    const long base = std::ftell(handle);
    memberBase = base > 0 ? static_cast<std::uint32_t>(base) : 0;
    fileBase = memberBase;
    length = memberSize;
}

void CPodFileStream::openForReading(const char* folder, const char* name, const char* mode) {
    // The lookup openPodFileStream makes, made once: its answer holds the size too. A name
    // too long for the lookup finds nothing (cut, it could name another file).
    char joined[257];
    if (folder && *folder && name && !std::strchr(name, '\\'))
        joinCut(joined, {folder, "\\", name});
    else
        joinCut(joined, {name ? name : ""});
    if (std::strlen(joined) > 255) return;
    SFileInfo info{};
    joinPath("", joined, info.name);
    if (!getFileInfo(info) || info.offset < 0) return;
    std::FILE* handle = nullptr;
    std::string cacheFolder;
    if (info.offset != 0) {
        // An archive: the handle of an earlier member read saves opening it again.
        cacheFolder = currentFolderForCache();
        handle = takeCachedFileHandle(info.path, cacheFolder);
    }
    if (!handle) {
        handle = platform::openResolved(info.path, mode);
        if (!handle) return;
    }
    // A member of an archive: the archive could be sought, it was read when mounted.
    setFile(handle, true, false, info.offset != 0, true);
    memberSize = info.size > 0 ? static_cast<std::uint32_t>(info.size) : 0;
    memberBase = info.offset > 0 ? static_cast<std::uint32_t>(info.offset) : 0;
    fileBase = memberBase;
    length = memberSize;
    if (info.offset != 0) {
        archivePath = info.path;
        archiveFolder = std::move(cacheFolder);
    }
}

CPodFileStream::~CPodFileStream() { CPodFileStream::close(); }

void CPodFileStream::close() {
    if (file && ownsFile) {
        if (!archivePath.empty())
            keepCachedFileHandle(file, archivePath.c_str(), archiveFolder);
        else
            closePodFileStream(file);
    }
    archivePath.clear();
    archiveFolder.clear();
    detachFile();
}

void CPodFileStream::seek(std::uint32_t offset) {
    if (!file) return;
    if (seekWithinReadAhead(offset)) return;
    position = offset;
    seekFile(static_cast<long>(std::uint64_t{memberBase} + offset), SEEK_SET);
}

void CPodFileStream::rewind() { seek(0); }
void CPodFileStream::seekEnd() { seek(memberSize); }

std::uint32_t CPodFileStream::getLength() {
    // A file written through the stream grows past the size found when it was opened.
    if (length > memberSize) memberSize = length;
    return memberSize;
}

int CPodFileStream::atEndOfFile() { return position >= memberSize || CFileStream::atEndOfFile(); }

// Reads stop at the member's last byte, never running into the next member of the archive.
std::uint32_t CPodFileStream::readLimit() const {
    const std::uint32_t size = length > memberSize ? length : memberSize;
    return position < size ? size - position : 0;
}

// ---- CReplacingFileStream ----

CReplacingFileStream::CReplacingFileStream(const char* folder, const char* name, const char* openMode,
                                           const char* tagText, int prettyFlag, int streamMode)
    : CFileStream(tagText, prettyFlag, streamMode) {
    char path[256];
    char modeCopy[10];
    const bool whole = fileStreamPath(folder, name, path);
    fileStreamMode(openMode, modeCopy);
    fileName = path;
    // A path cut short would name another file; a link out of the program folder leads to
    // a file that is not the program's.
    std::string disk;
    if (!whole || !platform::resolvePath(path, disk) || !platform::replacesInsideFolder(disk)) return;
    replacement = std::make_unique<platform::AtomicFile>(disk);
    if (replacement->isOpen()) setFile(replacement->file(), false, writesText(modeCopy));
}

CReplacingFileStream::~CReplacingFileStream() {
    // The temporary file goes with the replacement; the stream must not touch it after.
    detachFile();
}

bool CReplacingFileStream::commit() {
    if (!file) return false;
    detachFile();
    return replacement->commit();
}
