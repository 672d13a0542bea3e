/*
 * Mounts an archive by reading its header, directory and name table into memory, then answers
 * look-ups and checksum questions about it. Both ways of opening clear the object, record path and
 * time, and hand a stream to readArchive, which picks the layout, checks offsets against the file
 * length and sorts the entries by name; a failure empties the object again. Member data is not
 * kept: the record readers and the checksum code reopen the archive through the stored path, so
 * they need a successful mount first. Checksum progress goes to one display shared by all
 * archives.
 */
#include "engine/podfile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/crc.h"
#include "platform/paths.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/translate.h"

#define POD_GTFO(...) GTFO_AT("pod", __LINE__, __VA_ARGS__)

namespace {

// Packs the first character into the highest byte, to match what be32 reads from a file: "POD3"
// becomes 0x504F4433.
constexpr std::uint32_t tag(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

// Sizes on disk, in bytes. A version 1 entry is a 32-byte name, a size and an offset, 40 in all;
// an EPD entry has a 64-byte name and 16 bytes of numbers; a version 2 or 3 entry is five 32-bit
// words, with its name held in a separate table.
constexpr std::int32_t kPod1EntrySize = 40;
constexpr std::int32_t kPod1NameSize = 32;
constexpr std::int32_t kPod1MaxMemberSize = 999999999;
constexpr std::int32_t kPodEntrySize = 20;
constexpr std::int32_t kEpdEntrySize = 80;
constexpr std::int32_t kEpdNameSize = 64;

const char* const kIoError = "I/O Error accessing file, or file is corrupt";
const char* const kCorrupt = "File is corrupt";
const char* const kOutOfMemory = "Out of memory";

std::int32_t le32(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// A text of a fixed field: up to its NUL or the field's end, cut to what `out` holds.
template <std::size_t N>
void copyField(char (&out)[N], const unsigned char* field, std::size_t fieldSize) {
    // The field need not hold a NUL, so both its size and the room in `out` bound the scan, and
    // one byte of `out` is left for the terminator.
    std::size_t n = 0;
    while (n < fieldSize && n < N - 1 && field[n]) ++n;
    std::memcpy(out, field, n);
    out[n] = 0;
}

template <std::size_t N>
void copyCut(char (&out)[N], const char* text) {
    std::snprintf(out, N, "%s", text);
}

// Folds only A to Z and ignores the locale, so the order of the sorted directory cannot change
// between mounting and look-up.
int lowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Bytes compare as unsigned after folding to lower case, which puts '_' (95) before the letters
// (97 to 122). The sort in readArchive and the search in findEntry both rely on this one order;
// changing it for one alone would make names unfindable.
int compareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = lowerAscii(static_cast<unsigned char>(*a));
        const int cb = lowerAscii(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return ca - cb;
    }
}

bool hasEpdExtension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    // A separator after the last dot means the dot belongs to a folder, as in "data.epd/file", and
    // the file itself has no extension.
    if (!dot || std::strpbrk(dot, "\\/")) return false;
    return compareNoCase(dot + 1, "epd") == 0;
}

// A member must lie wholly inside the archive.
bool memberInside(std::int32_t offset, std::int32_t size, std::int64_t fileLength) {
    // The sum is taken in 64 bits: an offset and a size of 2,000,000,000 each would overflow 32
    // bits before the comparison could reject them.
    return offset >= 0 && size >= 0 && std::int64_t{offset} + size <= fileLength;
}

std::FILE* openArchive(const char* path, const char* mode) { return platform::openResolved(path, mode); }

// Leaves the file position at the end, so a caller must seek before it reads. A failure gives -1.
std::int64_t fileLengthOf(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// One message to the debugger output, sent whole rather than a character at a time.
void debugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debugMessage(const char* format, ...) {
    char text[768];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so a cut message is written as
    // the 767 characters that fit.
    if (length > 0) debugStream.write(text, length < static_cast<int>(sizeof text) ? length : sizeof text - 1);
}

// ---- how checksum work is shown ----

void debugStatus(const char* text) { debugMessage("%s\n", text); }
void noProgress(int, int) {}
void noClose() {}
void debugFailures(const char* title, const std::vector<std::string>& names) {
    debugMessage("%s\n", title);
    for (const std::string& name : names) debugMessage("  %s\n", name.c_str());
}

const SPodCrcDisplay kDebugDisplay = {debugStatus, noProgress, noClose, debugFailures};
// Never null: setPodCrcDisplay puts the debug display back when given null, so the checksum code
// calls through it without a test. The pointer is kept as given, so the display must stay alive
// while installed.
const SPodCrcDisplay* crcDisplay = &kDebugDisplay;

void showStatus(const char* format, const char* path) {
    char text[600];
    std::snprintf(text, sizeof text, translateFormat(format), path);
    crcDisplay->showStatus(text);
}

}  // namespace

const SPodCrcDisplay* setPodCrcDisplay(const SPodCrcDisplay* display) {
    const SPodCrcDisplay* previous = crcDisplay;
    crcDisplay = display ? display : &kDebugDisplay;
    return previous;
}

// ---- CPodFile ----

CPodFile::CPodFile() = default;
CPodFile::~CPodFile() = default;

// Swapping with an empty vector gives the memory back, which clear() on the vector would not. The
// entries' names point into nameTable, so the two are dropped together. Priority and revision
// return to 1000, the value kept by layouts whose header has neither.
void CPodFile::clear() {
    version = 0;
    path[0] = 0;
    fileTime = 0;
    volumeName[0] = company[0] = copyright[0] = 0;
    mountPriority = 1000;
    revision = 1000;
    entryCount = 0;
    std::vector<SPodEntry>().swap(entries);
    std::vector<char>().swap(nameTable);
    auditCount = auditOffset = dependencyCount = dependencyOffset = 0;
}

// Empties the object before `reason` is copied out, so `reason` must not point into this object's
// own fields. The return value of 0 lets the open functions end with it directly.
int CPodFile::fail(const char* reason, char* errorText, std::size_t errorTextSize) {
    debugMessage("FAILED: %s\n", reason);
    clear();
    if (errorText && errorTextSize > 0) std::snprintf(errorText, errorTextSize, "%s", reason);
    return 0;
}

int CPodFile::openPodFile(const char* archivePath, char* errorText, std::size_t errorTextSize) {
    debugMessage("Mounting POD %s...", archivePath ? archivePath : "");
    clear();
    SFileInfo info{};
    // a path the look-up cannot hold would name another file once cut
    if (!archivePath || std::strlen(archivePath) >= sizeof info.name || !*archivePath)
        return fail(translateText("File not found"), errorText, errorTextSize);
    copyCut(info.name, archivePath);
    if (!diskFileInfoHook(info)) return fail(translateText("File not found"), errorText, errorTextSize);
    copyCut(path, info.path);
    // Must be set before readArchive runs, because version 1 and EPD entries carry no time of
    // their own and take this one.
    fileTime = info.time;

    CInStreamFile in;
    if (!in.openPath(info.path, 1)) {
        char text[600];
        std::snprintf(text, sizeof text, translateFormat("Unable to open file '%s'"), info.path);
        return fail(text, errorText, errorTextSize);
    }
    const char* reason = readArchive(in, hasEpdExtension(info.path));
    in.close();
    if (reason) return fail(translateText(reason), errorText, errorTextSize);
    debugMessage(" '%s' mounted OK, %d files\n", path, entryCount);
    return 1;
}

// The caller supplies the time and the layout flag, since no file look-up happens here. The
// archive must begin at position 0 of the stream, and the stream is left open for its owner to
// close. The path is stored as given, and later record and checksum calls open that path rather
// than this stream.
int CPodFile::openPodStream(CInStream& in, const char* archivePath, std::int32_t time, bool epd, char* errorText,
                            std::size_t errorTextSize) {
    debugMessage("Mounting POD %s...", archivePath ? archivePath : "");
    clear();
    copyCut(path, archivePath ? archivePath : "");
    fileTime = time;
    const char* reason = readArchive(in, epd);
    if (reason) return fail(translateText(reason), errorText, errorTextSize);
    debugMessage(" '%s' mounted OK, %d files\n", path, entryCount);
    return 1;
}

// Returns null on success, else an untranslated reason for the caller to translate. A failure can
// leave the fields half filled, so the caller must go through fail() to clear them. The try block
// covers the whole body, so a failed allocation becomes a reason like the others.
const char* CPodFile::readArchive(CInStream& in, bool epd) try {
    if (!in.seek(0, 2)) return kIoError;
    const std::int64_t fileLength = in.tell();
    if (fileLength < 0 || !in.seek(0, 0)) return kIoError;
    // A short read counts as a failure, and the range test comes before the cast, so a count
    // beyond 32 bits is refused rather than cut.
    auto readExact = [&](void* buffer, std::int64_t count) {
        return count >= 0 && count <= INT32_MAX && in.read(buffer, static_cast<std::int32_t>(count)) == count;
    };

    std::int32_t count = 0;
    std::vector<std::int32_t> nameOffsets;  // into the name table, one per directory entry
    std::int64_t nameTableSize = 0;

    if (epd) {
        version = kPodVersionEpd;
        unsigned char header[kEpdHeaderSize];
        if (!readExact(header, sizeof header)) return kIoError;
        copyField(volumeName, header + 4, 256);
        count = le32(header + 260);
    } else {
        unsigned char signature[4] = {};
        // Version 1 has no signature: its file starts with the entry count. Anything other than
        // POD2 or POD3 is therefore read as version 1, and a file shorter than four bytes then
        // fails at the header read. The seek back is needed because the header reads below take in
        // these four bytes again.
        const std::int32_t got = in.read(signature, 4);
        if (got < 0 || !in.seek(0, 0)) return kIoError;
        const std::uint32_t kind = got == 4 ? be32(signature) : 0;
        if (kind == tag("POD3")) {
            version = kPodVersion3;
        } else if (kind == tag("POD2")) {
            version = kPodVersion2;
        } else {
            version = kPodVersion1;
        }
    }

    if (version == kPodVersion1) {
        unsigned char header[kPod1HeaderSize];
        if (!readExact(header, sizeof header)) return kIoError;
        count = le32(header);
        copyField(volumeName, header + 4, 80);
    }

    if (version == kPodVersion1 || version == kPodVersionEpd) {
        if (count < 0 || count > kPodMaxEntries) return kCorrupt;
        const std::int32_t entrySize = version == kPodVersion1 ? kPod1EntrySize : kEpdEntrySize;
        const std::int32_t nameSize = version == kPodVersion1 ? kPod1NameSize : kEpdNameSize;
        const std::int64_t headerSize = version == kPodVersion1 ? kPod1HeaderSize : kEpdHeaderSize;
        // the directory must be in the file before anything is allocated for it
        if (headerSize + std::int64_t{entrySize} * count > fileLength) return kIoError;
        entries.resize(static_cast<std::size_t>(count));
        nameOffsets.resize(static_cast<std::size_t>(count));
        // Sized for the larger EPD entry; a version 1 entry fills only the first 40 bytes.
        unsigned char raw[kEpdEntrySize];
        for (std::int32_t i = 0; i < count; ++i) {
            if (!readExact(raw, entrySize)) return kIoError;
            // A name must end inside its field. Without this test the length taken from `end`
            // would have no meaning, and the name would run into the numbers after it.
            const void* end = std::memchr(raw, 0, static_cast<std::size_t>(nameSize));
            if (!end) return kCorrupt;
            const auto nameLength = static_cast<const unsigned char*>(end) - raw;
            SPodEntry& e = entries[static_cast<std::size_t>(i)];
            e.name = nullptr;
            e.size = le32(raw + nameSize);
            e.offset = le32(raw + nameSize + 4);
            e.time = fileTime;
            e.crc = version == kPodVersionEpd ? static_cast<std::uint32_t>(le32(raw + 76)) : 0;
            if (version == kPodVersion1) {
                if (e.size < 0 || e.size > kPod1MaxMemberSize || e.size > fileLength || e.offset < kPod1HeaderSize)
                    return kCorrupt;
            }
            if (!memberInside(e.offset, e.size, fileLength)) return kCorrupt;
            // An offset is noted instead of a pointer because the insert below may move the table.
            // With "a.txt" and "b.txt" the offsets are 0 and 6, the NUL being counted.
            nameOffsets[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(nameTable.size());
            nameTable.insert(nameTable.end(), raw, raw + nameLength + 1);
        }
        nameTable.shrink_to_fit();
        nameTableSize = static_cast<std::int64_t>(nameTable.size());
    } else {
        // Version 2 has its directory straight after the header; version 3 replaces this value
        // with one from its header.
        std::int64_t directoryOffset = kPod2HeaderSize;
        std::vector<unsigned char> directory;
        if (version == kPodVersion2) {
            unsigned char header[kPod2HeaderSize];
            if (!readExact(header, sizeof header)) return kIoError;
            copyField(volumeName, header + 8, 80);
            count = le32(header + 88);
            auditCount = le32(header + 92);
        } else {
            unsigned char header[kPod3HeaderSize];
            if (!readExact(header, sizeof header)) return kIoError;
            copyField(volumeName, header + 8, 80);
            count = le32(header + 88);
            auditCount = le32(header + 92);
            revision = le32(header + 96);
            mountPriority = le32(header + 100);
            copyField(company, header + 104, 80);
            copyField(copyright, header + 184, 80);
            directoryOffset = le32(header + 264);
            nameTableSize = le32(header + 272);
            dependencyCount = le32(header + 276);
        }
        if (count < 0 || count > kPodMaxEntries || auditCount < 0 || dependencyCount < 0) return kCorrupt;
        const std::int64_t directorySize = std::int64_t{kPodEntrySize} * count;
        if (directoryOffset < 0 || directoryOffset + directorySize > fileLength) return kIoError;
        if (!in.seek(static_cast<std::int32_t>(directoryOffset), 0)) return kIoError;
        directory.resize(static_cast<std::size_t>(directorySize));
        if (!readExact(directory.data(), directorySize)) return kIoError;
        // With 2 entries the directory takes 40 bytes, so if the first entry's data starts 65
        // bytes after the header, the name table is 25 bytes long.
        if (version == kPodVersion2)  // the names run up to the first entry's data
            nameTableSize = count > 0 ? std::int64_t{le32(directory.data() + 8)} - directorySize - kPod2HeaderSize : 0;
        // Each entry needs at least a NUL of its own, so fewer bytes than entries cannot be right;
        // this also rejects a negative size. The upper limit, an average of 256 bytes a name,
        // keeps a bad header from asking for a huge table.
        if (nameTableSize < count || nameTableSize > std::int64_t{256} * count) return kCorrupt;
        if (directoryOffset + directorySize + nameTableSize > fileLength) return kIoError;
        nameTable.resize(static_cast<std::size_t>(nameTableSize));
        if (!readExact(nameTable.data(), nameTableSize)) return kIoError;
        // With a NUL as the last byte, a name starting anywhere inside the table ends inside it
        // too, so the check of the start offset further down is enough.
        if (nameTableSize > 0 && nameTable.back() != 0) return kCorrupt;

        entries.resize(static_cast<std::size_t>(count));
        nameOffsets.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const unsigned char* raw = directory.data() + std::int64_t{kPodEntrySize} * i;
            SPodEntry& e = entries[static_cast<std::size_t>(i)];
            nameOffsets[static_cast<std::size_t>(i)] = le32(raw);
            e.name = nullptr;
            e.size = le32(raw + 4);
            e.offset = le32(raw + 8);
            e.time = le32(raw + 12);
            e.crc = static_cast<std::uint32_t>(le32(raw + 16));
            if (!memberInside(e.offset, e.size, fileLength)) return kCorrupt;
        }

        std::int64_t audits = 0;
        if (version == kPodVersion2) {
            // Version 2 stores no audit offset: the records follow the data of the last entry in
            // directory order. This must run before the sort, which changes which entry is last.
            // An empty archive has them right after the header.
            audits = count > 0 ? std::int64_t{entries.back().offset} + entries.back().size : kPod2HeaderSize;
        } else {
            // In version 3 the dependency records follow the name table, and the audit records
            // follow them.
            dependencyOffset = static_cast<std::int32_t>(directoryOffset + directorySize + nameTableSize);
            const std::int64_t dependencyEnd =
                dependencyOffset + std::int64_t{kPodDependencyRecordSize} * dependencyCount;
            if (dependencyEnd > fileLength) return kCorrupt;
            audits = dependencyEnd;
        }
        // the records are read later by index: they must be in the file
        if (audits + std::int64_t{kPodAuditRecordSize} * auditCount > fileLength) return kCorrupt;
        auditOffset = static_cast<std::int32_t>(audits);
    }

    // Names become pointers only here, once the table has reached its final size; growing or
    // shrinking it afterwards would leave them dangling.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t offset = nameOffsets[static_cast<std::size_t>(i)];
        if (offset < 0 || offset >= nameTableSize) return kCorrupt;
        entries[static_cast<std::size_t>(i)].name = nameTable.data() + offset;
    }
    entryCount = count;
    // Moving entries does not disturb their names, which live in nameTable. Names that differ only
    // in case count as equal and keep their directory order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SPodEntry& a, const SPodEntry& b) { return compareNoCase(a.name, b.name) < 0; });
    return nullptr;
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

// A binary search over the order made by readArchive, ignoring case. Returns -1 for a null or
// unknown name and for an empty archive, where `high` starts at -1. Among equal names it returns
// the one the halving meets first: of three at 0, 1 and 2, that is 1.
int CPodFile::findEntry(const char* name) const {
    if (!name) return -1;
    int low = 0;
    int high = entryCount - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = compareNoCase(name, entries[static_cast<std::size_t>(middle)].name);
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

// Opens the archive anew for each record and leaves `out` untouched if anything fails. The bytes
// go through `raw` so that the numbers are decoded with le32 rather than taken in the machine's
// own byte order.
void CPodFile::getAuditRecord(SPodAuditRecord& out, int index) const {
    if (index < 0 || index >= auditCount) {
        POD_GTFO("CPodFile::getAuditRecord - invalid index.  Pod not mounted?");
        return;
    }
    std::FILE* file = openArchive(path, "rb");
    if (!file) {
        POD_GTFO("CPodFile::getAuditRecord - can't open %s", path);
        return;
    }
    unsigned char raw[kPodAuditRecordSize];
    const long at = static_cast<long>(auditOffset) + long{kPodAuditRecordSize} * index;
    const bool ok = std::fseek(file, at, SEEK_SET) == 0 && std::fread(raw, 1, sizeof raw, file) == sizeof raw;
    std::fclose(file);
    if (!ok) {
        POD_GTFO("CPodFile::getAuditRecord - error reading %s", path);
        return;
    }
    std::memcpy(out.userName, raw, sizeof out.userName);
    out.userName[sizeof out.userName - 1] = 0;
    out.time = le32(raw + 32);
    out.action = le32(raw + 36);
    std::memcpy(out.text, raw + 40, sizeof out.text);
    out.end = 0;
}

// Reads straight into `out`, unlike getAuditRecord, so a failed read can leave part of a name
// there. Only the name is read, while records are still stepped by their full size.
void CPodFile::getDependencyRecord(SPodDependencyRecord& out, int index) const {
    if (index < 0 || index >= dependencyCount) {
        POD_GTFO("CPodFile::getDependencyRecord - invalid index.  Pod not mounted?");
        return;
    }
    std::FILE* file = openArchive(path, "rb");
    if (!file) {
        POD_GTFO("CPodFile::getDependencyRecord - can't open %s", path);
        return;
    }
    const long at = static_cast<long>(dependencyOffset) + long{kPodDependencyRecordSize} * index;
    const bool ok = std::fseek(file, at, SEEK_SET) == 0 &&
                    std::fread(out.podName, 1, sizeof out.podName, file) == sizeof out.podName;
    std::fclose(file);
    out.end = 0;
    if (!ok) POD_GTFO("CPodFile::getDependencyRecord - error reading %s", path);
}

// The index is a position in the sorted directory, as findEntry returns it. Failure also gives 0,
// so the result alone does not tell an error from a checksum of 0; comparing it with the stored
// value is left to the caller.
std::uint32_t CPodFile::computeOneFileCRC(int index) const {
    if (index < 0 || index >= entryCount) {
        POD_GTFO("CPodFile::computeOneFileCRC - invalid index");
        return 0;
    }
    std::FILE* file = openArchive(path, "rb");
    if (!file) {
        POD_GTFO("CPodFile::computeOneFileCRC - can't open %s", path);
        return 0;
    }
    const SPodEntry& e = entries[static_cast<std::size_t>(index)];
    const std::uint32_t crc = calculateCRC(file, e.offset, e.size, kCrcStart);
    std::fclose(file);
    return crc;
}

// Versions 2 and 3 first have each member checked against its directory entry. Version 3 then
// checks its header, directory, dependencies and audit records separately, while versions 1 and 2
// check one sum over the rest of the file. EPD archives return 1 without being read.
int CPodFile::verifyCRC() const {
    if (version == kPodVersionEpd) return 1;
    if (version != kPodVersion1 && version != kPodVersion2 && version != kPodVersion3) {
        POD_GTFO("Invalid pod version for %s: %d", path, version);
        return 0;
    }
    std::FILE* file = openArchive(path, "rb");
    if (!file) return 0;
    int valid = 1;

    if (version == kPodVersion2 || version == kPodVersion3) {
        crcDisplay->showStatus(translateText("Checking individual file CRCs"));
        std::vector<std::string> failed;
        for (int i = 0; i < entryCount; ++i) {
            crcDisplay->showProgress(i, entryCount);
            const SPodEntry& e = entries[static_cast<std::size_t>(i)];
            if (calculateCRC(file, e.offset, e.size, kCrcStart) != e.crc) failed.emplace_back(e.name);
        }
        crcDisplay->showProgress(entryCount, entryCount);
        crcDisplay->closeStatus();
        // All members are tested before this point, so the display gets the full list of failures
        // at once; the checks of the archive as a whole are then skipped.
        if (!failed.empty()) {
            crcDisplay->showFailures(translateText("!!!CRC CHECK FAILED!! on these files:"), failed);
            std::fclose(file);
            return 0;
        }
    }

    if (version == kPodVersion3) {
        // Read again because mounting does not keep the stored checksums, which sit at 4, 268, 280
        // and 284.
        unsigned char header[kPod3HeaderSize];
        if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(header, 1, sizeof header, file) != sizeof header) {
            std::fclose(file);
            return 0;
        }
        // The directory checksum also covers the name table behind it: 3 entries and 50 bytes of
        // names make 20 * 3 + 50 = 110 bytes.
        const std::int64_t directorySize = std::int64_t{kPodEntrySize} * le32(header + 88) + le32(header + 272);
        const std::int64_t dependencySize = std::int64_t{kPodDependencyRecordSize} * dependencyCount;
        const std::int64_t auditSize = std::int64_t{kPodAuditRecordSize} * auditCount;
        if (directorySize < 0 || directorySize > INT32_MAX || dependencySize > INT32_MAX || auditSize > INT32_MAX) {
            std::fclose(file);
            return 0;
        }
        // Starts at 8 to pass over the signature and this checksum itself. The other three
        // checksums lie inside the range, so a writer must fill them in before computing this one.
        const std::uint32_t headerCrc = calculateCRC(file, 8, kPod3HeaderSize - 8, kCrcStart);
        const std::uint32_t directoryCrc =
            calculateCRC(file, le32(header + 264), static_cast<std::int32_t>(directorySize), kCrcStart);
        const std::uint32_t dependencyCrc =
            calculateCRC(file, dependencyOffset, static_cast<std::int32_t>(dependencySize), kCrcStart);
        const std::uint32_t auditCrc = calculateCRC(file, auditOffset, static_cast<std::int32_t>(auditSize), kCrcStart);
        // The audit checksum counts only when the archive's file time is kPodAuditCrcSince or
        // later; for earlier files a mismatch there is ignored.
        valid = headerCrc == static_cast<std::uint32_t>(le32(header + 4)) &&
                directoryCrc == static_cast<std::uint32_t>(le32(header + 268)) &&
                dependencyCrc == static_cast<std::uint32_t>(le32(header + 280)) &&
                (fileTime < kPodAuditCrcSince || auditCrc == static_cast<std::uint32_t>(le32(header + 284)));
    } else {
        showStatus("Verifying CRC for %s...", path);
        // The sum begins right after its own four bytes, so storing it does not change it. A
        // version 2 file of 1000 bytes is summed over the 992 bytes from 8 on.
        const std::int32_t storedAt = version == kPodVersion1 ? 80 : 4;
        const std::int32_t from = storedAt + 4;
        unsigned char stored[4];
        const std::int64_t length = fileLengthOf(file);
        // The order of the tests matters: the length is checked before it is cast, and `stored` is
        // filled before it is decoded. The seek is needed because fileLengthOf left the position
        // at the end.
        valid = length >= from && length <= INT32_MAX && std::fseek(file, storedAt, SEEK_SET) == 0 &&
                std::fread(stored, 1, 4, file) == 4 &&
                calculateCRC(file, from, static_cast<std::int32_t>(length - from), kCrcStart) ==
                    static_cast<std::uint32_t>(le32(stored));
        crcDisplay->closeStatus();
    }
    std::fclose(file);
    return valid;
}

// An archive that cannot be mounted gives 0, the same result as a failed checksum.
int verifyPod(const char* path) {
    CPodFile pod;
    if (!pod.openPodFile(path)) return 0;
    return pod.verifyCRC();
}

// Mounts first, both to learn the version and to get the resolved path for the opens below. Only
// the whole-file checksum is rewritten; the member checksums in a version 2 directory stay as they
// are, and verifyCRC tests those first.
int stampWholeFileCRC(const char* path) {
    showStatus("Computing CRC over entire pod: %s...", path ? path : "");
    CPodFile pod;
    if (!pod.openPodFile(path)) {
        POD_GTFO("Can't mount %s to check version", path ? path : "");
        return 0;
    }
    // Version 3 is refused because its four bytes at 4 cover the header alone, so a sum over the
    // whole file would not match there.
    if (pod.version != kPodVersion1 && pod.version != kPodVersion2) {
        POD_GTFO("Invalid pod version for %s: %d", pod.path, pod.version);
        return 0;
    }
    const std::int32_t storedAt = pod.version == kPodVersion1 ? 80 : 4;
    const std::int32_t from = storedAt + 4;
    std::FILE* file = openArchive(pod.path, "rb");
    if (!file) return 0;
    const std::int64_t length = fileLengthOf(file);
    std::uint32_t crc = kCrcStart;
    if (length > from && length <= INT32_MAX)
        crc = calculateCRC(file, from, static_cast<std::int32_t>(length - from), crc);
    std::fclose(file);

    closeCachedFileHandles();
    // "rb+" overwrites in place; "wb" would empty the archive first.
    file = openArchive(pod.path, "rb+");
    if (!file) return 0;
    // Lowest byte first, as le32 reads it back: 0x12345678 is written as 78 56 34 12.
    const unsigned char bytes[4] = {static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
                                    static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
    const bool ok = std::fseek(file, storedAt, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
    // The write may still sit in the stream's buffer until fclose, so a full disk can show up only
    // here; both results must hold for success.
    const bool closed = std::fclose(file) == 0;
    crcDisplay->closeStatus();
    return ok && closed;
}
