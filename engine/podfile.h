// Pod archives: one file holding a directory of member files and their bytes. Four formats
// are read: POD1 (no signature), POD2, POD3 and EPD (known by its extension). A CPodFile
// keeps the directory, sorted by name without regard to case, and no open file: member
// bytes are read later from the archive at the member's offset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CInStream;

constexpr std::int32_t kPodVersionEpd = 0;
constexpr std::int32_t kPodVersion1 = 1;
constexpr std::int32_t kPodVersion2 = 200;
constexpr std::int32_t kPodVersion3 = 300;

constexpr std::int32_t kPod1HeaderSize = 84;
constexpr std::int32_t kPod2HeaderSize = 96;
constexpr std::int32_t kPod3HeaderSize = 288;
constexpr std::int32_t kEpdHeaderSize = 272;
constexpr std::int32_t kPodAuditRecordSize = 312;
constexpr std::int32_t kPodDependencyRecordSize = 264;
constexpr std::int32_t kPodMaxEntries = 9999999;

// POD3 archives from before this time carry no meaningful audit checksum.
constexpr std::int32_t kPodAuditCrcSince = 983055022;

struct SPodEntry {
    const char* name;  // into the pod's name table
    std::int32_t size;
    std::int32_t offset;  // of the member's bytes from the start of the archive
    std::int32_t time;    // seconds since 1970
    std::uint32_t crc;
};

enum EPodAuditAction : std::int32_t { podAuditAdd = 0, podAuditRemove = 1, podAuditChange = 2, podAuditComment = 3 };

// Records as read, plus a zero byte after the last text so that reading a text never runs
// past the record whatever the archive holds.
struct SPodAuditRecord {
    char userName[32];  // always NUL-ended
    std::int32_t time;
    std::int32_t action;  // EPodAuditAction
    char text[272];       // the member's name, or the comment
    char end = 0;
};

struct SPodDependencyRecord {
    char podName[kPodDependencyRecordSize];  // begins with the pod depended on; the rest is the pod tools'
    char end = 0;
};

class CPodFile {
public:
    CPodFile();
    ~CPodFile();
    CPodFile(const CPodFile&) = delete;
    CPodFile& operator=(const CPodFile&) = delete;

    // Reads the archive's header and directory. 1 on success; else 0, the record empty and
    // a translated reason in errorText (cut to errorTextSize) when one is given.
    int openPodFile(const char* path, char* errorText, std::size_t errorTextSize);
    int openPodFile(const char* path) { return openPodFile(path, nullptr, 0); }
    template <std::size_t N>
    int openPodFile(const char* path, char (&errorText)[N]) {
        return openPodFile(path, errorText, N);
    }
    // The same reading from an open stream; path and fileTime are recorded as the archive's.
    // `epd` selects the EPD layout, which has no signature.
    int openPodStream(CInStream& in, const char* path, std::int32_t fileTime, bool epd, char* errorText,
                      std::size_t errorTextSize);

    void clear();

    // The member's index, or -1.
    int findEntry(const char* name) const;

    // Record reads by index; an index outside the counts or a failed read is fatal.
    void getAuditRecord(SPodAuditRecord& out, int index) const;
    void getDependencyRecord(SPodDependencyRecord& out, int index) const;

    std::uint32_t computeOneFileCRC(int index) const;
    // 1 when every checksum the format carries matches, else 0.
    int verifyCRC() const;

    std::int32_t version = 0;
    char path[256] = {};
    std::int32_t fileTime = 0;
    char volumeName[256] = {};
    char company[256] = {};
    char copyright[256] = {};
    std::int32_t mountPriority = 1000;
    std::int32_t revision = 1000;
    std::int32_t entryCount = 0;
    std::vector<SPodEntry> entries;  // sorted by name without regard to case
    std::vector<char> nameTable;
    std::int32_t auditCount = 0;
    std::int32_t auditOffset = 0;
    std::int32_t dependencyCount = 0;
    std::int32_t dependencyOffset = 0;

private:
    // Reads header and directory; null on success, else the untranslated reason.
    const char* readArchive(CInStream& in, bool epd);
    int fail(const char* reason, char* errorText, std::size_t errorTextSize);
};

// Checks a pod's checksums: opens it into a temporary CPodFile; 0 when it does not open.
int verifyPod(const char* path);
// Writes the whole-file checksum of a POD1 or POD2 archive into its header. 1 when written.
int stampWholeFileCRC(const char* path);

// How checksum work is shown. The pod tools install their status and progress windows and
// their pick list; until then the texts go to the debugger output.
struct SPodCrcDisplay {
    void (*showStatus)(const char* text);
    void (*showProgress)(int done, int total);
    void (*closeStatus)();
    void (*showFailures)(const char* title, const std::vector<std::string>& names);
};
// Null restores the debugger-output display. Returns the previous one.
const SPodCrcDisplay* setPodCrcDisplay(const SPodCrcDisplay* display);
