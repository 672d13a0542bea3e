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

constexpr std::size_t kDirectoryEntrySize = 20;
constexpr std::size_t kCopyBlock = 8192;
constexpr std::uint64_t kLargestPod = 0xFFFFFFFFull;

using AuditBytes = std::array<unsigned char, kPodAuditRecordSize>;

void putLE(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void putField(unsigned char* p, std::size_t field, const char* text) {
    std::memset(p, 0, field);
    const std::size_t n = std::min(std::strlen(text), field - 1);
    std::memcpy(p, text, n);
}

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

struct SOldMember {
    std::string name;
    std::int32_t time;
    std::int32_t size;
    std::uint32_t crc;
};

class CAuditList {
public:
    void append(const AuditBytes& record) { records_.push_back(record); }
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

std::string nameOfLine(const std::string& line) {
    const std::size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(0, comma);
}

bool writeAll(std::FILE* f, const void* data, std::size_t size) { return std::fwrite(data, 1, size, f) == size; }

// The checksum of a file range of any length below 4 GiB.
std::uint32_t crcOfFileRange(std::FILE* f, std::uint64_t from, std::uint64_t length) {
    std::uint32_t crc = kCrcStart;
    std::vector<unsigned char> block(1 << 16);
    if (fseeko(f, static_cast<off_t>(from), SEEK_SET) != 0) return crc;
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, block.size()));
        const std::size_t got = std::fread(block.data(), 1, want, f);
        if (got == 0) break;
        crc = updateCRC(crc, block.data(), got);
        length -= got;
    }
    return crc;
}

void showFormatted(void (CFileManagerScreens::*show)(const char*), const char* format, const char* text) {
    char message[1024];
    std::snprintf(message, sizeof message, format, text);
    (fileManagerScreens().*show)(message);
}

}  // namespace

void fileManager::setSourceFromDisk(int fromDisk) const { podBuildSettings.sourceFromDisk = fromDisk; }

void fileManager::buildPod(const char* podPathArg, const char* volumeArg, int deleteSources, int unattendedBuild) {
    CFileManagerScreens& screens = fileManagerScreens();
    SPodBuildSettings& settings = podBuildSettings;

    // 1. the header
    std::size_t headerSize = 0;
    if (settings.podVersion == kPodVersion2)
        headerSize = kPod2HeaderSize;
    else if (settings.podVersion == kPodVersion3)
        headerSize = kPod3HeaderSize;
    else {
        screens.showError("Can't build POD of this version");
        return;
    }
    std::vector<unsigned char> header(headerSize, 0);
    const bool pod3 = settings.podVersion == kPodVersion3;

    // 2. the file list
    screens.showStatus("Building file list...");
    readFileList();
    if (fileList.empty()) {
        screens.showError("No files!!");
        return;
    }

    // 3. the pod path
    char podPath[260] = {};
    if (podPathArg && *podPathArg)
        std::snprintf(podPath, sizeof podPath, "%.*s", static_cast<int>(sizeof podPath - 1), podPathArg);
    else if (settings.podFileName[0])
        std::snprintf(podPath, sizeof podPath, "%.*s", static_cast<int>(sizeof podPath - 1), settings.podFileName);
    else if (!screens.askFileName("Enter name of .POD to build", nullptr, podPath, sizeof podPath, "pod") || !podPath[0])
        return;
    {
        std::string disk;
        platform::FileStatus status;
        if (platform::findFile(podPath, disk, status) && status.isFile && status.readOnly) {
            showFormatted(&CFileManagerScreens::showError, "%s exists and is read only.  Cannot build POD.", podPath);
            return;
        }
    }

    // 4. the volume name
    char volume[256] = {};
    if (volumeArg)
        std::snprintf(volume, sizeof volume, "%.*s", static_cast<int>(sizeof volume - 1), volumeArg);
    else if (settings.volumeName[0])
        std::snprintf(volume, sizeof volume, "%.*s", static_cast<int>(sizeof volume - 1), settings.volumeName);
    else if (!screens.inputString("Enter volume name", volume, 255))
        return;
    putField(header.data() + 8, 80, volume);

    // 5. who and when
    const bool keepAudit = settings.auditTrailMode != auditDiscardAll;
    if (keepAudit && !ensureUserName()) return;
    const auto buildTime = static_cast<std::int32_t>(std::time(nullptr));
    const char* user = fileManagerUserName;

    SSettingsReset resetAtEnd;
    CAuditList audit;
    int added = 0, removed = 0, changed = 0;

    // 6. the old pod, read whole into memory before anything is written
    CPodFile old;
    bool haveOld = false;
    std::vector<SOldMember> oldMembers;
    {
        std::string disk;
        platform::FileStatus status;
        haveOld = platform::findFile(podPath, disk, status) && status.isFile && old.openPodFile(podPath);
    }
    if (haveOld) {
        if (settings.auditTrailMode == auditNormal) {
            for (int i = 0; i < old.auditCount; ++i) {
                SPodAuditRecord r;
                old.getAuditRecord(r, i);
                AuditBytes bytes{};
                std::memcpy(bytes.data(), r.userName, 32);
                putLE(bytes.data() + 32, static_cast<std::uint32_t>(r.time));
                putLE(bytes.data() + 36, static_cast<std::uint32_t>(r.action));
                // the text zero-filled after its NUL, the four numbers after it as they were
                const std::size_t textLength = strnlen(r.text, 256);
                std::memcpy(bytes.data() + 40, r.text, textLength);
                std::memcpy(bytes.data() + 296, r.text + 256, 16);
                audit.append(bytes);
            }
        }
        if (keepAudit && settings.comment[0])
            audit.add(user, buildTime, podAuditComment, settings.comment, 0, 0, 0, 0);
        if (old.version == kPodVersion1)
            screens.showStatus("Upgrading version 1 Pod...Computing individual file CRCs");
        for (int i = 0; i < old.entryCount; ++i) {
            const SPodEntry& e = old.entries[static_cast<std::size_t>(i)];
            const std::uint32_t crc = old.version == kPodVersion1 ? old.computeOneFileCRC(i) : e.crc;
            oldMembers.push_back({e.name, e.time, e.size, crc});
        }
        screens.showStatus("Generating audit records for deleted files...");
        std::unordered_set<std::string> listed;
        for (const std::string& line : fileList) {
            std::string n = nameOfLine(line);
            for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            listed.insert(n);
        }
        for (const SOldMember& m : oldMembers) {
            std::string upper = m.name;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (listed.count(upper)) continue;
            if (keepAudit) audit.add(user, buildTime, podAuditRemove, m.name.c_str(), m.time, m.size, 0, 0);
            ++removed;
        }
    } else if (keepAudit && settings.comment[0]) {
        audit.add(user, buildTime, podAuditComment, settings.comment, 0, 0, 0, 0);
    }

    // 7. the directory
    std::vector<SBuildMember> members(fileList.size());
    std::vector<char> names;
    screens.showStatus("Checking files...");
    std::uint64_t directorySize = 0;
    for (const std::string& line : fileList) directorySize += kDirectoryEntrySize + nameOfLine(line).size() + 1;
    std::uint64_t nextData = pod3 ? headerSize : headerSize + directorySize;
    std::vector<std::string> missing;
    std::uint64_t dataBytes = 0;
    for (std::size_t i = 0; i < fileList.size(); ++i) {
        SBuildMember& m = members[i];
        m.name = nameOfLine(fileList[i]);
        std::int64_t size = -1;
        std::int32_t time = 0;
        if (settings.sourceFromDisk) {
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
            missing.push_back(m.name);
            continue;
        }
        m.nameOffset = static_cast<std::uint32_t>(names.size());
        names.insert(names.end(), m.name.begin(), m.name.end());
        names.push_back(0);
        m.size = static_cast<std::uint32_t>(size);
        m.offset = static_cast<std::uint32_t>(nextData);
        m.time = time;
        nextData += static_cast<std::uint64_t>(size);
        dataBytes += static_cast<std::uint64_t>(size);
    }

    // 8. everything must be there
    if (!missing.empty()) {
        CPickList list;
        for (const std::string& n : missing) list.add(n.c_str());
        char title[1024];
        std::snprintf(title, sizeof title,
                      "Couldn't build %s because the following files don't exist on the hard disk", podPath);
        screens.pick(list, title, 0, 0);
        return;
    }
    const std::uint64_t totalPlanned = nextData + (pod3 ? directorySize : 0) +
                                       (pod3 ? std::uint64_t{kPodDependencyRecordSize} * settings.dependencyCount : 0) +
                                       std::uint64_t{kPodAuditRecordSize} * (audit.count() + fileList.size());
    if (totalPlanned > kLargestPod) {
        showFormatted(&CFileManagerScreens::showError, "%s would be larger than 4 GB.  Cannot build POD.", podPath);
        return;
    }

    // 9. the new file: a temporary beside the pod, renamed over it once complete
    showFormatted(&CFileManagerScreens::showStatus, "Creating %s...", podPath);
    closeCachedFileHandles();
    {
        char folder[kMaxPath];
        folderOfPath(podPath, folder);
        if (folder[0]) createFolders(folder);
    }
    std::string target;
    if (!platform::resolvePath(podPath, target) || !platform::replacesInsideFolder(target)) {
        showFormatted(&CFileManagerScreens::showError, "Can't create %s", podPath);
        return;
    }
    const std::string temporary = target + "." + std::to_string(getpid()) + ".building";
    std::FILE* out = std::fopen(temporary.c_str(), "w+b");
    if (!out) {
        showFormatted(&CFileManagerScreens::showError, "Can't create %s", podPath);
        return;
    }
    bool failed = true;
    struct SCloser {
        std::FILE*& file;
        const std::string& path;
        bool& failed;
        ~SCloser() {
            if (file) std::fclose(file);
            if (failed) std::remove(path.c_str());
        }
    } closer{out, temporary, failed};

    char progressTitle[512];
    std::snprintf(progressTitle, sizeof progressTitle, "Building %s...", podPath);
    screens.openPercentageWindow(progressTitle);
    struct SProgressCloser {
        bool open = true;
        void close() {
            if (open) fileManagerScreens().closeWindow();
            open = false;
        }
        ~SProgressCloser() { close(); }
    } progress;

    // 10. the members
    std::uint64_t copied = 0;
    std::vector<unsigned char> block(kCopyBlock);
    for (SBuildMember& m : members) {
        screens.updatePercentageWindow(static_cast<std::int64_t>(copied), static_cast<std::int64_t>(dataBytes));
        if (fseeko(out, static_cast<off_t>(m.offset), SEEK_SET) != 0) {
            showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
            return;
        }
        std::FILE* in = nullptr;
        if (settings.sourceFromDisk) {
            in = platform::openDataFile(m.disk, "rb");
        } else {
            in = platform::openResolved(m.info.path, "rb");
            if (in && m.info.offset != 0 && std::fseek(in, m.info.offset, SEEK_SET) != 0) {
                std::fclose(in);
                in = nullptr;
            }
        }
        if (!in) {
            showFormatted(&CFileManagerScreens::showError, "Can't open %s", m.name.c_str());
            return;
        }
        std::uint32_t crc = kCrcStart;
        for (std::uint64_t left = m.size; left > 0;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyBlock));
            if (std::fread(block.data(), 1, want, in) != want) {
                std::fclose(in);
                showFormatted(&CFileManagerScreens::showError, "Error reading %s", m.name.c_str());
                return;
            }
            crc = updateCRC(crc, block.data(), want);
            if (!writeAll(out, block.data(), want)) {
                std::fclose(in);
                showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
                return;
            }
            left -= want;
            copied += want;
        }
        std::fclose(in);
        m.crc = crc;
        if (settings.sourceFromDisk && deleteSources) std::remove(m.disk.c_str());
        const int at = haveOld ? old.findEntry(m.name.c_str()) : -1;
        if (at < 0) {
            if (keepAudit)
                audit.add(user, buildTime, podAuditAdd, m.name.c_str(), 0, 0, m.time, static_cast<std::int32_t>(m.size));
            ++added;
        } else if (oldMembers[static_cast<std::size_t>(at)].crc != crc) {
            const SOldMember& o = oldMembers[static_cast<std::size_t>(at)];
            if (keepAudit)
                audit.add(user, buildTime, podAuditChange, m.name.c_str(), o.time, o.size, m.time,
                          static_cast<std::int32_t>(m.size));
            ++changed;
        }
    }
    screens.updatePercentageWindow(static_cast<std::int64_t>(copied), static_cast<std::int64_t>(dataBytes));
    progress.close();

    // the directory and the name table, as written
    std::vector<unsigned char> directory(members.size() * kDirectoryEntrySize + names.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        unsigned char* e = directory.data() + i * kDirectoryEntrySize;
        putLE(e, members[i].nameOffset);
        putLE(e + 4, members[i].size);
        putLE(e + 8, members[i].offset);
        putLE(e + 12, static_cast<std::uint32_t>(members[i].time));
        putLE(e + 16, members[i].crc);
    }
    if (!names.empty()) std::memcpy(directory.data() + members.size() * kDirectoryEntrySize, names.data(), names.size());
    std::vector<unsigned char> dependencies;
    if (pod3)
        for (int i = 0; i < settings.dependencyCount; ++i)
            dependencies.insert(dependencies.end(), settings.dependencies[i],
                                settings.dependencies[i] + kPodDependencyRecordSize);
    std::vector<unsigned char> audits;
    for (const AuditBytes& r : audit.records()) audits.insert(audits.end(), r.begin(), r.end());

    // 11. POD3: directory, names and dependencies after the data
    if (fseeko(out, 0, SEEK_END) != 0) {
        showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
        return;
    }
    const auto directoryOffset = static_cast<std::uint64_t>(ftello(out));
    if (pod3 && (!writeAll(out, directory.data(), directory.size()) ||
                 !writeAll(out, dependencies.data(), dependencies.size()))) {
        showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
        return;
    }
    // 12. the audit records
    const auto auditOffset = static_cast<std::uint64_t>(ftello(out));
    if (std::ferror(out) || !writeAll(out, audits.data(), audits.size()) || std::fflush(out) != 0) {
        showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
        return;
    }
    const auto totalSize = static_cast<std::uint64_t>(ftello(out));

    const auto memberCount = static_cast<std::uint32_t>(members.size());
    const auto auditCount = static_cast<std::uint32_t>(audit.count());
    if (!pod3) {
        // 13. POD2: header, directory and names in the space the data left free
        std::memcpy(header.data(), "POD2", 4);
        putLE(header.data() + 88, memberCount);
        putLE(header.data() + 92, auditCount);
        if (std::fseek(out, 0, SEEK_SET) != 0 || !writeAll(out, header.data(), header.size()) ||
            !writeAll(out, directory.data(), directory.size()) || std::fflush(out) != 0) {
            showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
            return;
        }
    } else {
        // 14. POD3 header
        if (directoryOffset + directory.size() + dependencies.size() != auditOffset ||
            auditOffset + audits.size() != totalSize) {
            GTFO("Hell froze");
            return;
        }
        std::memcpy(header.data(), "POD3", 4);
        putLE(header.data() + 88, memberCount);
        putLE(header.data() + 92, auditCount);
        putLE(header.data() + 96, static_cast<std::uint32_t>(settings.revision));
        putLE(header.data() + 100, static_cast<std::uint32_t>(settings.mountPriority));
        putField(header.data() + 104, 80, settings.company);
        putField(header.data() + 184, 80, settings.copyright);
        putLE(header.data() + 264, static_cast<std::uint32_t>(directoryOffset));
        putLE(header.data() + 268, updateCRC(kCrcStart, directory.data(), directory.size()));
        putLE(header.data() + 272, static_cast<std::uint32_t>(names.size()));
        putLE(header.data() + 276, static_cast<std::uint32_t>(pod3 ? settings.dependencyCount : 0));
        putLE(header.data() + 280, updateCRC(kCrcStart, dependencies.data(), dependencies.size()));
        putLE(header.data() + 284, updateCRC(kCrcStart, audits.data(), audits.size()));
        putLE(header.data() + 4, updateCRC(kCrcStart, header.data() + 8, kPod3HeaderSize - 8));
        if (std::fseek(out, 0, SEEK_SET) != 0 || !writeAll(out, header.data(), header.size()) ||
            std::fflush(out) != 0) {
            showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
            return;
        }
    }

    // 15. the report
    char report[1024];
    std::snprintf(report, sizeof report,
                  "Successfully built %s\n\n%d files totaling %d bytes\n\n%d files added\n%d files removed\n%d files "
                  "changed\n\nTotal pod size %d bytes",
                  podPath, static_cast<int>(memberCount), static_cast<int>(dataBytes), added, removed, changed,
                  static_cast<int>(totalSize));
    clearFileList();

    // 16. POD2: the whole-file checksum, written last
    if (!pod3) {
        showFormatted(&CFileManagerScreens::showStatus, "Computing CRC over entire pod: %s...", podPath);
        unsigned char crc[4];
        putLE(crc, crcOfFileRange(out, 8, totalSize - 8));
        if (std::fseek(out, 4, SEEK_SET) != 0 || !writeAll(out, crc, 4) || std::fflush(out) != 0) {
            showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
            return;
        }
    }
    const bool closed = std::fclose(out) == 0;
    out = nullptr;
    if (!closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        showFormatted(&CFileManagerScreens::showError, "Error writing %s", podPath);
        return;
    }
    failed = false;

    // 17, 18
    remountAllPods();
    if (unattendedBuild) return;
    for (;;) {
        CPickList list;
        list.add("Catalog the pod");
        list.add("View audit trail");
        list.add("Verify CRC");
        list.add("OK");
        const int row = screens.pick(list, report, 3, 0);
        if (row == 0)
            catalogPod(podPath);
        else if (row == 1)
            viewAuditTrail(podPath);
        else if (row == 2)
            verifyPodCRC(podPath);
        else
            break;
    }
}
