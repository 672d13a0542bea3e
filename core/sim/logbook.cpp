/*
 * Keeps flight events in files made of a 1026-byte header and a run of records, and shares one
 * handle per file name. Reading and writing both start with openFile, which checks the header's
 * version and can create a missing file. Changes to an existing file go through rewrite: the whole
 * file is read, altered in memory and put back in one replacement. appendEvent and readEvents must
 * agree on the record layout, since nothing in the file marks where a record starts. Handles come
 * from findOrOpen with a reference that releaseLogBook gives back.
 */
#include "core/sim/logbook.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "support/tag.h"
#include "support/translate.h"

// Set to null before any constructor runs, so the list object below can put itself here during
// start-up.
CLogBookList* logBookList = nullptr;

namespace {

CLogBookList theLogBookList;

// Writes the low byte first on any machine: 258 becomes 2, 1, 0, 0. The unsigned copy keeps the
// shifts plain for negative values.
void putRecordInt(std::vector<unsigned char>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(bits >> shift));
}

// The length goes first and no NUL follows, which is the form readText expects.
void putRecordText(std::vector<unsigned char>& out, const StringSB& text) {
    putRecordInt(out, text.length());
    out.insert(out.end(), text.text(), text.text() + text.length());
}

// Reads records with what is left of the file in view: no length or count read from the
// file may ask for more than the bytes that remain.
class CRecordReader {
public:
    // The second argument must be the count of bytes from the file's present position to its end.
    CRecordReader(std::FILE* file, long left) : file_(file), left_(left) {}

    // Reads at most 3 numbers, as the buffer holds 12 bytes. When too few bytes are left it fails
    // without reading.
    bool readInts(std::int32_t* values, int count) {
        unsigned char bytes[12];
        const auto size = static_cast<long>(count) * 4;
        if (size > left_ ||
            std::fread(bytes, 1, static_cast<std::size_t>(size), file_) != static_cast<std::size_t>(size))
            return false;
        left_ -= size;
        // The top byte is made unsigned before its shift because a value of 128 or more would run
        // into the sign bit of an int.
        for (int i = 0; i < count; ++i)
            values[i] = static_cast<std::int32_t>(bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 |
                                                  static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24);
        return true;
    }

    // A length and its bytes; a length of 0 or less is an empty text.
    bool readText(StringSB& out) {
        std::int32_t length = 0;
        if (!readInts(&length, 1)) return false;
        out = "";
        if (length <= 0) return true;
        if (length > left_) return false;
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return false;
        left_ -= length;
        // A NUL inside the bytes ends the text there, but the full length has been counted off, so
        // the next read starts at the right place.
        out = bytes.c_str();
        return true;
    }

    // Takes 64 bits because a count from the file times the item size can exceed 32 bits.
    bool canHold(std::int64_t bytes) const { return bytes <= left_; }

private:
    std::FILE* file_;
    long left_;
};

// The log book's disk file replaced whole by the bytes: a kill or a full disk in the middle
// of a write leaves the log book as it was, never a cut header or record that would hide
// every record after it. A link out of the program folder is not written through.
bool replaceLogBookFile(const StringSB& fileName, const std::string& bytes) {
    std::string disk;
    return platform::resolvePath(fileName.text(), disk) && platform::replacesInsideFolder(disk) &&
           platform::replaceFile(disk, bytes);
}

bool readRest(std::FILE* file, std::string& out) {
    char block[8192];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) out.append(block, n);
    // fread gives 0 both at the end and on an error; only the error makes the result false, so a
    // partly read file is not written back.
    return std::ferror(file) == 0;
}

}  // namespace

// ---- the handle ----

CLogBook::CLogBook(const char* name) : fileName_(name ? name : "") {}

CLogBook::~CLogBook() {
    // The list pointer is null once the program's list is gone, and then there is nothing to
    // leave.
    if (logBookList) logBookList->remove(this);
}

std::FILE* CLogBook::openFile(int mode, bool create) {
    static const char* const modes[] = {"rb", "r+b", "ab"};
    // The mode is an index into the table above, so it is checked before use.
    if (mode < kRead || mode > kAppend) return nullptr;
    std::string disk;
    if (!platform::resolvePath(fileName_.text(), disk)) return nullptr;
    if (std::FILE* file = platform::openDataFile(disk, "rb")) {
        unsigned char header[kHeaderSize];
        const bool whole = std::fread(header, 1, sizeof header, file) == sizeof header;
        std::fclose(file);
        // A file that is too short or has another version is refused even with create, so its
        // contents are not replaced by a new header.
        if (!whole || (header[0] | header[1] << 8) != kVersion) return nullptr;
    } else {
        if (!create) return nullptr;
        if (std::string folder; platform::resolvePath("Log Books", folder)) platform::makeFolder(folder);
        // The folder may have just been made: resolve again so the file lands in it.
        if (!platform::resolvePath(fileName_.text(), disk)) return nullptr;
        // Starting from zeros leaves pilot and comment empty. Copying at most 255 bytes into a
        // field of 256 keeps its last byte as the ending NUL.
        unsigned char header[kHeaderSize] = {};
        header[0] = kVersion & 0xFF;
        header[1] = kVersion >> 8;
        const StringSB created = localTimeText(true);
        std::strncpy(reinterpret_cast<char*>(header + kCreatedAt), created.text(), kFieldSize - 1);
        std::strncpy(reinterpret_cast<char*>(header + kTitleAt), translateText("Log Book"), kFieldSize - 1);
        if (!replaceLogBookFile(fileName_, std::string(reinterpret_cast<const char*>(header), sizeof header)))
            return nullptr;
    }
    // The check used a stream of its own, so for reading and updating the caller gets one that
    // stands at the start of the header.
    return platform::openDataFile(disk, modes[mode]);
}

bool CLogBook::readHeader(unsigned char (&header)[kHeaderSize]) {
    std::FILE* file = openFile(kRead, false);
    if (!file) return false;
    const bool whole = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    return whole;
}

// The offset must be one of the field positions of the header; the last, 770, ends exactly at
// 1026.
bool CLogBook::getField(int at, StringSB& out) {
    unsigned char header[kHeaderSize];
    if (!readHeader(header)) return false;
    // A file need not end its field with a NUL.
    char field[kFieldSize];
    std::memcpy(field, header + at, kFieldSize - 1);
    field[kFieldSize - 1] = '\0';
    out = field;
    return true;
}

bool CLogBook::rewrite(bool create, const std::function<void(std::string&)>& change) {
    std::FILE* file = openFile(kRead, create);
    if (!file) return false;
    std::string bytes;
    const bool read = readRest(file, bytes);
    std::fclose(file);
    // A file shorter than its header stops here, so the change may write to any header field
    // without a range check.
    if (!read || bytes.size() < kHeaderSize) return false;
    change(bytes);
    return replaceLogBookFile(fileName_, bytes);
}

bool CLogBook::setField(int at, const char* text) {
    return rewrite(false, [&](std::string& bytes) {
        char* field = bytes.data() + at;
        // Clearing the whole field first removes the rest of a longer old text. A null text leaves
        // the field empty, and a long one is cut to 255 bytes.
        std::memset(field, 0, kFieldSize);
        if (text) std::strncpy(field, text, kFieldSize - 1);
    });
}

// A record is flags, id and item count, then the text, then the items: tag, value, number count,
// text, label and numbers. An event with no text and no items takes 16 bytes. The creation mark is
// not stored, and readEvents sets it to -1.
bool CLogBook::appendEvent(const CEvent& event) {
    std::vector<unsigned char> record;
    putRecordInt(record, event.flags);
    putRecordInt(record, static_cast<std::int32_t>(event.id));
    putRecordInt(record, static_cast<std::int32_t>(event.infos.count()));
    putRecordText(record, event.text);
    for (std::uint32_t i = 1; i <= event.infos.count(); ++i) {
        const CEventInfo& info = *event.infos.at(i);
        putRecordInt(record, static_cast<std::int32_t>(info.tag));
        putRecordInt(record, info.value);
        putRecordInt(record, static_cast<std::int32_t>(info.numbers.size()));
        putRecordText(record, info.text);
        putRecordText(record, info.label);
        for (std::int32_t n : info.numbers) putRecordInt(record, n);
    }
    return rewrite(true, [&](std::string& bytes) { bytes.append(record.begin(), record.end()); });
}

bool CLogBook::recordEvent(CEvent& event) {
    const bool written = appendEvent(event);
    // Subscribers are told even when the write failed; only the result shows that.
    broadcast(makeTag("logb"), makeTag("nevt"), &event);
    return written;
}

bool CLogBook::readEvents(CEventList& events) {
    std::FILE* file = openFile(kRead, false);
    if (!file) return false;
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) != 0 || (size = std::ftell(file)) < kHeaderSize ||
        std::fseek(file, kHeaderSize, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    CRecordReader reader(file, size - kHeaderSize);
    bool clean = false;
    for (;;) {
        std::int32_t head[3];
        // Fewer than 12 bytes left cannot hold a record's head, and this counts as the clean end
        // of the file.
        if (!reader.readInts(head, 3)) {
            clean = true;
            break;
        }
        auto* event = new CEvent(nullptr, CEvent::kEmpty, nullptr, 0, 0);
        event->created = -1;
        event->valid = 1;
        event->flags = head[0];
        event->id = static_cast<std::uint32_t>(head[1]);
        bool whole = reader.readText(event->text);
        // Each item takes at least its head and two lengths.
        whole = whole && reader.canHold(static_cast<std::int64_t>(head[2] > 0 ? head[2] : 0) * 20);
        // A negative count gives no items. A count too large for the bytes left has already
        // cleared whole, so the loop does not start.
        for (std::int32_t i = 0; whole && i < head[2]; ++i) {
            std::int32_t item[3];
            StringSB text, label;
            whole = reader.readInts(item, 3) && reader.readText(text) && reader.readText(label) &&
                    reader.canHold(static_cast<std::int64_t>(item[2] > 0 ? item[2] : 0) * 4);
            if (!whole) break;
            auto* info = new CEventInfo(static_cast<std::uint32_t>(item[0]), text.text(), label.text(), item[1]);
            for (std::int32_t n = 0; whole && n < item[2]; ++n) {
                std::int32_t number = 0;
                whole = reader.readInts(&number, 1);
                info->addInt(number);
            }
            event->addInfo(info);
        }
        // A record cut short is dropped and ends the reading with false; the events before it stay
        // in the list.
        if (!whole) {
            delete event;
            break;
        }
        events.append(event);
    }
    std::fclose(file);
    return clean;
}

// ---- the list ----

CLogBookList::CLogBookList() : DSTypedList(true) {
    // The first list built becomes the program's list; later ones leave the pointer alone.
    if (!logBookList) logBookList = this;
}

CLogBookList::~CLogBookList() {
    while (CLogBook* logBook = last()) {
        // Removing here makes the loop end for any list, because the handle's destructor leaves
        // only the program's list. Reference counts are not looked at.
        remove(logBook);
        delete logBook;
    }
    if (logBookList == this) logBookList = nullptr;
}

CLogBook* CLogBookList::findOrOpen(const char* fileName, bool create) {
    if (!logBookList || !fileName) return nullptr;
    for (std::uint32_t i = 1; i <= logBookList->count(); ++i) {
        CLogBook* logBook = logBookList->at(i);
        // The names are compared byte by byte, so a different case or slash gives a second handle.
        if (std::strcmp(logBook->fileName().text(), fileName) == 0) {
            logBook->addReference();
            return logBook;
        }
    }
    if (!create) return nullptr;
    auto* logBook = new CLogBook(fileName);
    // Opened only so that the file gets made. The handle joins the list with its first reference
    // even if that fails.
    if (std::FILE* file = logBook->openFile(CLogBook::kRead, true)) std::fclose(file);
    logBookList->append(logBook);
    return logBook;
}

void releaseLogBook(CLogBook* logBook) {
    // A null handle is ignored, and the count drops before the test, so the last holder deletes.
    if (!logBook || --logBook->references_ > 0) return;
    delete logBook;  // leaves the list
}
