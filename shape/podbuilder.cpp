// The pod builder: "level.lst" into a POD2 or POD3 archive, carrying the old pod's audit trail.
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/crc.h"
#include "engine/filefuncs.h"
#include "engine/podfile.h"
#include "platform/paths.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Five 32-bit fields per member, in the order buildTables writes them: name offset, size, data
// offset, time, checksum.
constexpr std::size_t kDirectoryEntrySize = 20;
constexpr std::size_t kCopyBlock = 8192;
// Sizes and offsets are stored in 32 bits, so no file position in a pod may go past this. Sums are
// kept in 64 bits until checkPlan has compared them with it.
constexpr std::uint64_t kLargestPod = 0xFFFFFFFFull;

using AuditBytes = std::array<unsigned char, kPodAuditRecordSize>;

// Low byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
void putLE(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Fills the whole field, so no old bytes stay behind the text, and cuts the text to field - 1
// bytes, so a NUL always ends it. A 40-character user name in a 32-byte field keeps its first 31
// characters.
void putField(unsigned char* p, std::size_t field, const char* text) {
    std::memset(p, 0, field);
    const std::size_t n = std::min(std::strlen(text), field - 1);
    std::memcpy(p, text, n);
}

// One line of the file list on its way into the new pod. planDirectory fills in everything but the
// checksum, which is known only once copyMember has read the data. Either disk or info names the
// source, depending on sourceFromDisk.
struct SBuildMember {
    std::string name;
    std::string disk;  // the source on disk, when read from disk
    SFileInfo info{};  // the source through the file lookup
    std::uint32_t nameOffset = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::int32_t time = 0;
    std::uint32_t crc = 0;
};

// What the audit needs of a member of the old pod. The checksum is held here because a version 1
// pod has it computed rather than read from its entry.
struct SOldMember {
    std::string name;
    std::int32_t time;
    std::int32_t size;
    std::uint32_t crc;
};

// The audit records of the new pod, kept in the byte form they have in the file. Their order here
// is their order in the pod, and checkPlan uses their count to work out the final size.
class CAuditList {
public:
    void append(const AuditBytes& record) { records_.push_back(record); }
    // Lays out one record: user at 0, time at 32, action at 36, text at 40, then old time, old
    // size, new time and new size from 296 to 312. An added member has zeros for the old pair, a
    // removed one zeros for the new pair, and a comment has zeros for all four.
    void add(const char* user, std::int32_t time, std::int32_t action, const char* text, std::int32_t oldTime,
             std::int32_t oldSize, std::int32_t newTime, std::int32_t newSize) {
        AuditBytes r{};
        putField(r.data(), 32, user);
        putLE(r.data() + 32, static_cast<std::uint32_t>(time));
        putLE(r.data() + 36, static_cast<std::uint32_t>(action));
        putField(r.data() + 40, 256, text);
        putLE(r.data() + 296, static_cast<std::uint32_t>(oldTime));
        putLE(r.data() + 300, static_cast<std::uint32_t>(oldSize));
        putLE(r.data() + 304, static_cast<std::uint32_t>(newTime));
        putLE(r.data() + 308, static_cast<std::uint32_t>(newSize));
        records_.push_back(r);
    }
    std::size_t count() const { return records_.size(); }
    const std::vector<AuditBytes>& records() const { return records_; }

private:
    std::vector<AuditBytes> records_;
};

// Ends every build that got past the early checks with the default settings.
struct SSettingsReset {
    ~SSettingsReset() { resetBuildSettings(); }
};

// A list line may carry more after a comma; the member name is the part before the first one. Both
// the audit of removed files and the directory plan take names through here, so the two agree on
// what a line names.
std::string nameOfLine(const std::string& line) {
    const std::size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(0, comma);
}

// An empty table counts as written, since fwrite then returns 0 and size is 0. The writer relies
// on this for a pod without dependencies or audit records.
bool writeAll(std::FILE* f, const void* data, std::size_t size) { return std::fwrite(data, 1, size, f) == size; }

// The checksum of a file range of any length below 4 GiB.
std::uint32_t crcOfFileRange(std::FILE* f, std::uint64_t from, std::uint64_t length) {
    std::uint32_t crc = kCrcStart;
    std::vector<unsigned char> block(1 << 16);
    if (fseeko(f, static_cast<off_t>(from), SEEK_SET) != 0) return crc;
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, block.size()));
        const std::size_t got = std::fread(block.data(), 1, want, f);
        // Without this a file shorter than the range would keep the loop running for ever, as
        // length would no longer shrink.
        if (got == 0) break;
        crc = updateCRC(crc, block.data(), got);
        length -= got;
    }
    return crc;
}

// The member pointer picks the screen call, such as showError or showStatus. The format must hold
// exactly one %s, and a message over 1023 characters is cut.
void showFormatted(void (CFileManagerScreens::*show)(const char*), const char* format, const char* text) {
    char message[1024];
    std::snprintf(message, sizeof message, format, text);
    (fileManagerScreens().*show)(message);
}

std::string upperCase(std::string text) {
    // toupper is defined only for unsigned char values and EOF, so a char above 127 must not reach
    // it as a negative number.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Copies text into a fixed buffer, cut to fit.
template <std::size_t N>
void copyBounded(char (&out)[N], const char* text) {
    // The precision also limits how much of text is read, not just how much is written.
    std::snprintf(out, N, "%.*s", static_cast<int>(N - 1), text);
}

// What the build asks before it starts: the header size of the version, the pod and the volume
// name, who builds it and when. Nothing is written until all of it is known.
struct SPodBuildStart {
    std::vector<unsigned char> header;
    bool pod3 = false;
    char podPath[260] = {};
    char volume[256] = {};
    // False only when the settings discard all audit records. The counts of added, removed and
    // changed files in the report do not depend on it.
    bool keepAudit = false;
    std::int32_t buildTime = 0;
    // Points at the global user name and is no copy, so that buffer must keep its text while the
    // records are being made.
    const char* user = "";
};

// 1. the header of the settings' version; false (with the error shown) for another version.
bool chooseHeader(const SPodBuildSettings& settings, SPodBuildStart& start) {
    std::size_t headerSize = 0;
    if (settings.podVersion == kPodVersion2)
        headerSize = kPod2HeaderSize;
    else if (settings.podVersion == kPodVersion3)
        headerSize = kPod3HeaderSize;
    else {
        fileManagerScreens().showError("Can't build POD of this version");
        return false;
    }
    // Starts all zero, so header bytes that no later step fills are written as zeros.
    start.header.assign(headerSize, 0);
    start.pod3 = settings.podVersion == kPodVersion3;
    return true;
}

// 3. the pod path: the caller's, the settings', else asked; a read-only pod is refused.
bool choosePodPath(const char* given, const SPodBuildSettings& settings, SPodBuildStart& start) {
    // A reference to the array, not a pointer, so that copyBounded and sizeof still see its 260
    // bytes.
    char(&podPath)[260] = start.podPath;
    // A null or empty path falls through to the settings and then to the question. chooseVolume
    // differs: there an empty string from the caller is taken as the name.
    if (given && *given)
        copyBounded(podPath, given);
    else if (settings.podFileName[0])
        copyBounded(podPath, settings.podFileName);
    else if (!fileManagerScreens().askFileName("Enter name of .POD to build", nullptr, podPath, sizeof podPath,
                                               "pod") ||
             !podPath[0])
        return false;
    std::string disk;
    platform::FileStatus status;
    // The later rename would replace a read-only file as long as its folder can be written, so the
    // file's own flag has to be checked here. A pod that does not exist yet passes.
    if (platform::findFile(podPath, disk, status) && status.isFile && status.readOnly) {
        showFormatted(&CFileManagerScreens::showError, "%s exists and is read only.  Cannot build POD.", podPath);
        return false;
    }
    return true;
}

// 4. the volume name: the caller's, the settings', else asked; into the header.
bool chooseVolume(const char* given, const SPodBuildSettings& settings, SPodBuildStart& start) {
    if (given)
        copyBounded(start.volume, given);
    else if (settings.volumeName[0])
        copyBounded(start.volume, settings.volumeName);
    else if (!fileManagerScreens().inputString("Enter volume name", start.volume, 255))
        return false;
    // The volume buffer holds up to 255 characters but the header field only 80 bytes, so the pod
    // keeps at most 79 of them.
    putField(start.header.data() + 8, 80, start.volume);
    return true;
}

// Steps 6 to 16: reads the old pod, writes the new one beside it and renames it over the old
// one once complete. A failed build removes its temporary file; the old pod stays open until
// the build object goes, as the progress window does until the members are copied.
class CPodWriter {
public:
    // Holds references only: settings and start must outlive the writer. The header inside start
    // is filled in further by writeHeader.
    CPodWriter(SPodBuildSettings& settings, SPodBuildStart& start) : settings_(settings), start_(start) {}
    // The writer owns an open file and a temporary on disk; a copy would close and remove them a
    // second time.
    CPodWriter(const CPodWriter&) = delete;
    CPodWriter& operator=(const CPodWriter&) = delete;
    // Runs on every way out of the build, including each early return of buildPod. The file is
    // closed before it is removed, and failed_ decides whether there is a temporary to remove.
    ~CPodWriter() {
        closeProgress();
        if (out_) std::fclose(out_);
        if (failed_) std::remove(temporary_.c_str());
    }

    void readOldPod(const std::vector<std::string>& fileList);
    void planDirectory(const std::vector<std::string>& fileList);
    bool checkPlan(std::size_t fileCount);
    bool createFile();
    bool copyMembers(int deleteSources);
    bool writeTables();
    bool writeHeader();
    void formatReport(char (&report)[1024]) const;
    bool finish();

private:
    // Returns false so that a failing step can show the message and stop with a single return
    // statement.
    bool writeError() const {
        showFormatted(&CFileManagerScreens::showError, "Error writing %s", start_.podPath);
        return false;
    }
    // The flag makes a second call do nothing, so copyMembers can close the window on success and
    // the destructor can still call this for a build that stopped halfway.
    void closeProgress() {
        if (progressOpen_) fileManagerScreens().closeWindow();
        progressOpen_ = false;
    }
    // One member copied into the new file at its offset, its checksum taken on the way.
    bool copyMember(SBuildMember& m, std::vector<unsigned char>& block, std::uint64_t& copied, int deleteSources);
    // The member's audit record against the old pod: added, changed or neither.
    void auditMember(const SBuildMember& m);
    void buildTables();

    SPodBuildSettings& settings_;
    SPodBuildStart& start_;
    // Filled in a fixed order: the records kept from the old pod, the comment, the removed files,
    // then additions and changes in member order.
    CAuditList audit_;
    int added_ = 0, removed_ = 0, changed_ = 0;
    CPodFile old_;
    bool haveOld_ = false;
    // Index i here is entry i of old_. auditMember depends on that when it uses the result of
    // findEntry as an index.
    std::vector<SOldMember> oldMembers_;
    std::vector<SBuildMember> members_;
    // The member names one after another, each with its NUL. A directory entry refers to its name
    // by the offset in this table.
    std::vector<char> names_;
    std::uint64_t directorySize_ = 0;
    // Where the next member's data goes in the new file; once planDirectory is done, the planned
    // end of the data.
    std::uint64_t nextData_ = 0;
    std::vector<std::string> missing_;
    std::uint64_t dataBytes_ = 0;
    std::string target_;
    std::string temporary_;
    std::FILE* out_ = nullptr;
    // True from the moment the temporary exists until it has been renamed to the pod.
    bool failed_ = false;
    bool progressOpen_ = false;
    std::vector<unsigned char> directory_, dependencies_, audits_;
    std::uint64_t directoryOffset_ = 0, auditOffset_ = 0, totalSize_ = 0;
};

// 6. the old pod, read whole into memory before anything is written
void CPodWriter::readOldPod(const std::vector<std::string>& fileList) {
    CFileManagerScreens& screens = fileManagerScreens();
    {
        std::string disk;
        platform::FileStatus status;
        // A file that is there but does not open as a pod counts as no old pod: the build goes on
        // and audits every member as added.
        haveOld_ =
            platform::findFile(start_.podPath, disk, status) && status.isFile && old_.openPodFile(start_.podPath);
    }
    if (!haveOld_) {
        if (start_.keepAudit && settings_.comment[0])
            audit_.add(start_.user, start_.buildTime, podAuditComment, settings_.comment, 0, 0, 0, 0);
        return;
    }
    // Only the normal mode carries old records over. With auditDiscardOld the new pod starts with
    // this build's records alone.
    if (settings_.auditTrailMode == auditNormal) {
        for (int i = 0; i < old_.auditCount; ++i) {
            SPodAuditRecord r;
            old_.getAuditRecord(r, i);
            AuditBytes bytes{};
            std::memcpy(bytes.data(), r.userName, 32);
            putLE(bytes.data() + 32, static_cast<std::uint32_t>(r.time));
            putLE(bytes.data() + 36, static_cast<std::uint32_t>(r.action));
            // the text zero-filled after its NUL, the four numbers after it as they were
            const std::size_t textLength = strnlen(r.text, 256);
            std::memcpy(bytes.data() + 40, r.text, textLength);
            // The old and new times and sizes lie behind the 256 text bytes in the same array.
            // They are taken over as raw bytes because nothing here needs their values.
            std::memcpy(bytes.data() + 296, r.text + 256, 16);
            audit_.append(bytes);
        }
    }
    if (start_.keepAudit && settings_.comment[0])
        audit_.add(start_.user, start_.buildTime, podAuditComment, settings_.comment, 0, 0, 0, 0);
    if (old_.version == kPodVersion1) screens.showStatus("Upgrading version 1 Pod...Computing individual file CRCs");
    for (int i = 0; i < old_.entryCount; ++i) {
        const SPodEntry& e = old_.entries[static_cast<std::size_t>(i)];
        // The checksums tell changed members from unchanged ones. For a version 1 pod they are
        // computed from the member data, for the others the entry's own value is used.
        const std::uint32_t crc = old_.version == kPodVersion1 ? old_.computeOneFileCRC(i) : e.crc;
        oldMembers_.push_back({e.name, e.time, e.size, crc});
    }
    screens.showStatus("Generating audit records for deleted files...");
    std::unordered_set<std::string> listed;
    // Names are compared in upper case on both sides, so a list line that differs from the old
    // member only in case does not make it look removed.
    for (const std::string& line : fileList) listed.insert(upperCase(nameOfLine(line)));
    for (const SOldMember& m : oldMembers_) {
        if (listed.count(upperCase(m.name))) continue;
        if (start_.keepAudit)
            audit_.add(start_.user, start_.buildTime, podAuditRemove, m.name.c_str(), m.time, m.size, 0, 0);
        // Counted outside the keepAudit test, so the report is right even when no records are
        // kept.
        ++removed_;
    }
}

// 7. the directory: each member's name, size, time and offset; the missing ones noted
void CPodWriter::planDirectory(const std::vector<std::string>& fileList) {
    members_.resize(fileList.size());
    fileManagerScreens().showStatus("Checking files...");
    // The directory size must be known before the first offset is given out, because in a POD2 the
    // directory stands ahead of the data. Each member takes 20 bytes, its name and a NUL:
    // ART\A.TXT needs 20 + 9 + 1 = 30.
    for (const std::string& line : fileList) directorySize_ += kDirectoryEntrySize + nameOfLine(line).size() + 1;
    // A POD3 has its data right behind the header and the directory later in the file. A POD2
    // leaves a gap here that writeHeader fills at the end.
    nextData_ = start_.pod3 ? start_.header.size() : start_.header.size() + directorySize_;
    for (std::size_t i = 0; i < fileList.size(); ++i) {
        SBuildMember& m = members_[i];
        m.name = nameOfLine(fileList[i]);
        // Stays -1 when neither lookup finds the file, so that an empty file with size 0 still
        // counts as found.
        std::int64_t size = -1;
        std::int32_t time = 0;
        if (settings_.sourceFromDisk) {
            platform::FileStatus status;
            if (platform::findFile(m.name.c_str(), m.disk, status) && status.isFile) {
                size = status.size;
                time = static_cast<std::int32_t>(status.modificationTime);
            }
        } else {
            std::snprintf(m.info.name, sizeof m.info.name, "%s", m.name.c_str());
            if (getFileInfo(m.info)) {
                size = m.info.size;
                time = m.info.time;
            }
        }
        if (size < 0 || size > static_cast<std::int64_t>(kLargestPod)) {
            missing_.push_back(m.name);
            // The skipped member keeps its zeros in members_, which does no harm: checkPlan ends
            // the build as soon as one name is missing.
            continue;
        }
        m.nameOffset = static_cast<std::uint32_t>(names_.size());
        names_.insert(names_.end(), m.name.begin(), m.name.end());
        names_.push_back(0);
        m.size = static_cast<std::uint32_t>(size);
        // The offset is cut to 32 bits but nextData_ goes on counting in 64. A plan beyond 4 GB
        // therefore still shows in checkPlan, which refuses it before any of these offsets are
        // used.
        m.offset = static_cast<std::uint32_t>(nextData_);
        m.time = time;
        nextData_ += static_cast<std::uint64_t>(size);
        dataBytes_ += static_cast<std::uint64_t>(size);
    }
}

// 8. everything must be there, and the pod below 4 GB
bool CPodWriter::checkPlan(std::size_t fileCount) {
    if (!missing_.empty()) {
        CPickList list;
        for (const std::string& n : missing_) list.add(n.c_str());
        char title[1024];
        std::snprintf(title, sizeof title, "Couldn't build %s because the following files don't exist on the hard disk",
                      start_.podPath);
        fileManagerScreens().pick(list, title, 0, 0);
        return false;
    }
    const bool pod3 = start_.pod3;
    // An upper bound, reckoned before any data is read: auditMember adds at most one record per
    // member, but which members changed is not known yet. The dependencies and the trailing
    // directory count only for a POD3, as a POD2's directory is already part of nextData_.
    const std::uint64_t totalPlanned =
        nextData_ + (pod3 ? directorySize_ : 0) +
        (pod3 ? std::uint64_t{kPodDependencyRecordSize} * settings_.dependencyCount : 0) +
        std::uint64_t{kPodAuditRecordSize} * (audit_.count() + fileCount);
    if (totalPlanned > kLargestPod) {
        showFormatted(&CFileManagerScreens::showError, "%s would be larger than 4 GB.  Cannot build POD.",
                      start_.podPath);
        return false;
    }
    return true;
}

// 9. the new file: a temporary beside the pod, renamed over it once complete
bool CPodWriter::createFile() {
    const char* podPath = start_.podPath;
    showFormatted(&CFileManagerScreens::showStatus, "Creating %s...", podPath);
    closeCachedFileHandles();
    {
        char folder[kMaxPath];
        folderOfPath(podPath, folder);
        if (folder[0]) createFolders(folder);
    }
    if (!platform::resolvePath(podPath, target_) || !platform::replacesInsideFolder(target_)) {
        showFormatted(&CFileManagerScreens::showError, "Can't create %s", podPath);
        return false;
    }
    // In the same folder as the pod, so that the rename stays within one file system and can
    // replace the old pod in one step. The process id keeps two builds running at once from
    // sharing a temporary.
    temporary_ = target_ + "." + std::to_string(getpid()) + ".building";
    // Open for reading as well, because finish reads the POD2 back for its checksum.
    out_ = std::fopen(temporary_.c_str(), "w+b");
    if (!out_) {
        showFormatted(&CFileManagerScreens::showError, "Can't create %s", podPath);
        return false;
    }
    // Set only once the file exists; from here every early return makes the destructor remove it.
    failed_ = true;
    char progressTitle[512];
    std::snprintf(progressTitle, sizeof progressTitle, "Building %s...", podPath);
    fileManagerScreens().openPercentageWindow(progressTitle);
    progressOpen_ = true;
    return true;
}

bool CPodWriter::copyMember(SBuildMember& m, std::vector<unsigned char>& block, std::uint64_t& copied,
                            int deleteSources) {
    // For the first member of a POD2 this leaps over the space kept for header and directory. The
    // later members follow without gaps.
    if (fseeko(out_, static_cast<off_t>(m.offset), SEEK_SET) != 0) return writeError();
    std::FILE* in = nullptr;
    if (settings_.sourceFromDisk) {
        in = platform::openDataFile(m.disk, "rb");
    } else {
        in = platform::openResolved(m.info.path, "rb");
        // A source inside an archive starts at info.offset of that file. If the seek fails, the
        // file is closed and treated like one that did not open.
        if (in && m.info.offset != 0 && std::fseek(in, m.info.offset, SEEK_SET) != 0) {
            std::fclose(in);
            in = nullptr;
        }
    }
    if (!in) {
        showFormatted(&CFileManagerScreens::showError, "Can't open %s", m.name.c_str());
        return false;
    }
    std::uint32_t crc = kCrcStart;
    for (std::uint64_t left = m.size; left > 0;) {
        // A full block until the rest is smaller: 20004 bytes are copied as 8192, 8192 and 3620.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyBlock));
        // The planned size already fixes the offsets of the members after this one, so a source
        // that has become shorter since planDirectory stops the build. From one that has grown
        // only the planned bytes are copied.
        if (std::fread(block.data(), 1, want, in) != want) {
            std::fclose(in);
            showFormatted(&CFileManagerScreens::showError, "Error reading %s", m.name.c_str());
            return false;
        }
        crc = updateCRC(crc, block.data(), want);
        if (!writeAll(out_, block.data(), want)) {
            std::fclose(in);
            return writeError();
        }
        left -= want;
        copied += want;
    }
    std::fclose(in);
    m.crc = crc;
    if (settings_.sourceFromDisk && deleteSources) std::remove(m.disk.c_str());
    return true;
}

// Needs m.crc, so it must run after copyMember. Only the checksum decides: a member with a new
// time but the same bytes is neither counted nor recorded.
void CPodWriter::auditMember(const SBuildMember& m) {
    const int at = haveOld_ ? old_.findEntry(m.name.c_str()) : -1;
    if (at < 0) {
        if (start_.keepAudit)
            audit_.add(start_.user, start_.buildTime, podAuditAdd, m.name.c_str(), 0, 0, m.time,
                       static_cast<std::int32_t>(m.size));
        ++added_;
    } else if (oldMembers_[static_cast<std::size_t>(at)].crc != m.crc) {
        const SOldMember& o = oldMembers_[static_cast<std::size_t>(at)];
        if (start_.keepAudit)
            audit_.add(start_.user, start_.buildTime, podAuditChange, m.name.c_str(), o.time, o.size, m.time,
                       static_cast<std::int32_t>(m.size));
        ++changed_;
    }
}

// 10. the members
bool CPodWriter::copyMembers(int deleteSources) {
    CFileManagerScreens& screens = fileManagerScreens();
    std::uint64_t copied = 0;
    std::vector<unsigned char> block(kCopyBlock);
    for (SBuildMember& m : members_) {
        screens.updatePercentageWindow(static_cast<std::int64_t>(copied), static_cast<std::int64_t>(dataBytes_));
        if (!copyMember(m, block, copied, deleteSources)) return false;
        auditMember(m);
    }
    // The loop reports before each member, so this last call is what shows the full amount.
    screens.updatePercentageWindow(static_cast<std::int64_t>(copied), static_cast<std::int64_t>(dataBytes_));
    closeProgress();
    return true;
}

// the directory and the name table, the dependencies and the audit records, as written
void CPodWriter::buildTables() {
    // With no member missing this is exactly directorySize_, so a POD2's directory and names end
    // where its first member begins.
    directory_.assign(members_.size() * kDirectoryEntrySize + names_.size(), 0);
    for (std::size_t i = 0; i < members_.size(); ++i) {
        unsigned char* e = directory_.data() + i * kDirectoryEntrySize;
        // Counted from the start of the name table, which follows the last directory entry, not
        // from the start of the file.
        putLE(e, members_[i].nameOffset);
        putLE(e + 4, members_[i].size);
        putLE(e + 8, members_[i].offset);
        putLE(e + 12, static_cast<std::uint32_t>(members_[i].time));
        putLE(e + 16, members_[i].crc);
    }
    if (!names_.empty())
        std::memcpy(directory_.data() + members_.size() * kDirectoryEntrySize, names_.data(), names_.size());
    if (start_.pod3)
        for (int i = 0; i < settings_.dependencyCount; ++i)
            dependencies_.insert(dependencies_.end(), settings_.dependencies[i],
                                 settings_.dependencies[i] + kPodDependencyRecordSize);
    for (const AuditBytes& r : audit_.records()) audits_.insert(audits_.end(), r.begin(), r.end());
}

bool CPodWriter::writeTables() {
    buildTables();
    // 11. POD3: directory, names and dependencies after the data
    if (fseeko(out_, 0, SEEK_END) != 0) return writeError();
    // Taken from the file itself rather than from the plan, so that writeHeader can check the
    // positions against the table sizes.
    directoryOffset_ = static_cast<std::uint64_t>(ftello(out_));
    if (start_.pod3 && (!writeAll(out_, directory_.data(), directory_.size()) ||
                        !writeAll(out_, dependencies_.data(), dependencies_.size())))
        return writeError();
    // 12. the audit records
    auditOffset_ = static_cast<std::uint64_t>(ftello(out_));
    // The flush pushes out buffered bytes, so a full disk shows up here and not after the header
    // has been written.
    if (std::ferror(out_) || !writeAll(out_, audits_.data(), audits_.size()) || std::fflush(out_) != 0)
        return writeError();
    totalSize_ = static_cast<std::uint64_t>(ftello(out_));
    return true;
}

bool CPodWriter::writeHeader() {
    std::vector<unsigned char>& header = start_.header;
    const auto memberCount = static_cast<std::uint32_t>(members_.size());
    const auto auditCount = static_cast<std::uint32_t>(audit_.count());
    if (!start_.pod3) {
        // 13. POD2: header, directory and names in the space the data left free
        std::memcpy(header.data(), "POD2", 4);
        putLE(header.data() + 88, memberCount);
        putLE(header.data() + 92, auditCount);
        // Goes back to the start and fills the gap that planDirectory left ahead of the data.
        if (std::fseek(out_, 0, SEEK_SET) != 0 || !writeAll(out_, header.data(), header.size()) ||
            !writeAll(out_, directory_.data(), directory_.size()) || std::fflush(out_) != 0)
            return writeError();
        return true;
    }
    // 14. POD3 header
    if (directoryOffset_ + directory_.size() + dependencies_.size() != auditOffset_ ||
        auditOffset_ + audits_.size() != totalSize_) {
        GTFO("Hell froze");
        return false;
    }
    std::memcpy(header.data(), "POD3", 4);
    putLE(header.data() + 88, memberCount);
    putLE(header.data() + 92, auditCount);
    putLE(header.data() + 96, static_cast<std::uint32_t>(settings_.revision));
    putLE(header.data() + 100, static_cast<std::uint32_t>(settings_.mountPriority));
    putField(header.data() + 104, 80, settings_.company);
    putField(header.data() + 184, 80, settings_.copyright);
    putLE(header.data() + 264, static_cast<std::uint32_t>(directoryOffset_));
    // Directory, dependencies and audit records each get a checksum of their own, taken from the
    // same buffers that writeTables put into the file.
    putLE(header.data() + 268, updateCRC(kCrcStart, directory_.data(), directory_.size()));
    putLE(header.data() + 272, static_cast<std::uint32_t>(names_.size()));
    putLE(header.data() + 276, static_cast<std::uint32_t>(settings_.dependencyCount));
    putLE(header.data() + 280, updateCRC(kCrcStart, dependencies_.data(), dependencies_.size()));
    putLE(header.data() + 284, updateCRC(kCrcStart, audits_.data(), audits_.size()));
    // Must stay the last change to the header: it covers everything from byte 8 on, including the
    // three table checksums. The tag and this field itself are left out.
    putLE(header.data() + 4, updateCRC(kCrcStart, header.data() + 8, kPod3HeaderSize - 8));
    if (std::fseek(out_, 0, SEEK_SET) != 0 || !writeAll(out_, header.data(), header.size()) || std::fflush(out_) != 0)
        return writeError();
    return true;
}

// 15. the report
void CPodWriter::formatReport(char (&report)[1024]) const {
    std::snprintf(report, sizeof report,
                  "Successfully built %s\n\n%d files totaling %d bytes\n\n%d files added\n%d files removed\n%d files "
                  "changed\n\nTotal pod size %d bytes",
                  start_.podPath, static_cast<int>(members_.size()), static_cast<int>(dataBytes_), added_, removed_,
                  changed_, static_cast<int>(totalSize_));
}

// 16. POD2: the whole-file checksum, written last; then the temporary becomes the pod
bool CPodWriter::finish() {
    if (!start_.pod3) {
        showFormatted(&CFileManagerScreens::showStatus, "Computing CRC over entire pod: %s...", start_.podPath);
        unsigned char crc[4];
        // Covers the file from byte 8 to its end, so the header, directory and audit records must
        // already be in place. Bytes 4 to 7 receive the result and so cannot be part of it.
        putLE(crc, crcOfFileRange(out_, 8, totalSize_ - 8));
        if (std::fseek(out_, 4, SEEK_SET) != 0 || !writeAll(out_, crc, 4) || std::fflush(out_) != 0)
            return writeError();
    }
    const bool closed = std::fclose(out_) == 0;
    // fclose ends the life of the handle even when it fails, so the pointer is cleared before any
    // return; otherwise the destructor would close it again.
    out_ = nullptr;
    // Closing may report a late write error, so it is checked before the old pod is replaced.
    // Until the rename succeeds failed_ stays true and the destructor removes the temporary.
    if (!closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) return writeError();
    failed_ = false;
    return true;
}

// 18. what the user may do with the new pod, until OK or Esc
void offerBuiltPod(fileManager& manager, const char* podPath, const char* report) {
    // The menu comes back after each action. OK is row 3, where the cursor starts, and every
    // result other than 0, 1 or 2 leaves the loop.
    for (;;) {
        CPickList list;
        list.add("Catalog the pod");
        list.add("View audit trail");
        list.add("Verify CRC");
        list.add("OK");
        const int row = fileManagerScreens().pick(list, report, 3, 0);
        if (row == 0)
            manager.catalogPod(podPath);
        else if (row == 1)
            manager.viewAuditTrail(podPath);
        else if (row == 2)
            manager.verifyPodCRC(podPath);
        else
            break;
    }
}

}  // namespace

// Const because it changes the global settings and not the manager. The choice holds for the next
// build and is lost when that build resets the settings.
void fileManager::setSourceFromDisk(int fromDisk) const { podBuildSettings.sourceFromDisk = fromDisk; }

// Runs the steps in order and stops at the first that fails, after that step has shown its own
// message where it has one. Returns before the reset object exists leave the settings as they
// were; later ones restore the defaults.
void fileManager::buildPod(const char* podPathArg, const char* volumeArg, int deleteSources, int unattendedBuild) {
    SPodBuildSettings& settings = podBuildSettings;
    SPodBuildStart start;
    if (!chooseHeader(settings, start)) return;

    // 2. the file list
    fileManagerScreens().showStatus("Building file list...");
    readFileList();
    if (fileList.empty()) {
        fileManagerScreens().showError("No files!!");
        return;
    }
    if (!choosePodPath(podPathArg, settings, start) || !chooseVolume(volumeArg, settings, start)) return;

    // 5. who and when
    start.keepAudit = settings.auditTrailMode != auditDiscardAll;
    if (start.keepAudit && !ensureUserName()) return;
    // Taken once, so all records of one build carry the same time.
    start.buildTime = static_cast<std::int32_t>(std::time(nullptr));
    start.user = fileManagerUserName;

    // Declared before the writer and therefore destroyed after it: the writer refers to the
    // settings until its own destructor has run.
    SSettingsReset resetAtEnd;
    CPodWriter writer(settings, start);
    writer.readOldPod(fileList);
    writer.planDirectory(fileList);
    if (!writer.checkPlan(fileList.size()) || !writer.createFile() || !writer.copyMembers(deleteSources) ||
        !writer.writeTables() || !writer.writeHeader())
        return;
    char report[1024];
    writer.formatReport(report);
    clearFileList();
    if (!writer.finish()) return;

    // 17, 18
    remountAllPods();
    // An unattended build must not open the menu, which would wait for an answer.
    if (unattendedBuild) return;
    offerBuiltPod(*this, start.podPath, report);
}
