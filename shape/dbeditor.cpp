// The database editor's file tools: templates, empty data files, index builds, sorting, text
// export, extracts and their import. Counts and sizes from a file's header are held to what
// the file holds, so a damaged or hostile file reads no further than its end.
#include "shape/dbeditor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/math/position.h"
#include "core/terrain/tiling.h"
#include "engine/draw2d.h"
#include "platform/paths.h"
#include "shape/filemanager.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "wincore/winmain.h"

namespace {

// Lays the value down lowest byte first whatever the machine's own order, so 258 becomes the bytes
// 2, 1, 0, 0. The shift is done on the unsigned form to give negative values a defined result: -1
// becomes four bytes of 255.
void dbPutInt(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Seconds since the epoch, narrowed to the four bytes that the time word of the data and index
// headers has room for.
std::int32_t dbNow() { return static_cast<std::int32_t>(std::time(nullptr)); }

std::FILE* dbOpenDisk(const std::string& path, const char* mode) { return platform::openResolved(path.c_str(), mode); }

// Measures by seeking to the end, then puts the stream back where it was, so a caller in the
// middle of a file keeps its place. A failure gives 0, which dbHoldToFile turns into no records.
long dbFileSize(std::FILE* f) {
    const long at = std::ftell(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return size < 0 ? 0 : size;
}

// A header's record size and count held to what the file holds: a size no record can have
// becomes 0 with no records, and the count is at most the whole records from start on.
void dbHoldToFile(std::FILE* f, long start, std::int32_t& size, std::int32_t& count) {
    // The size is tested first because it is the divisor below.
    if (size <= 0 || size > CDatabaseEditor::kMaxRecordSize) {
        size = 0;
        count = 0;
        return;
    }
    // Whole records only: with a start of 100 and a size of 200, a file of 1000 bytes has 900 left
    // and so holds 4 records, and a header count of 10 becomes 4. The maximum with 0 covers a file
    // shorter than start and keeps the clamp's bounds in order; a negative count ends as 0.
    const long records = std::max(0L, (dbFileSize(f) - start) / size);
    count = static_cast<std::int32_t>(std::clamp<long>(count, 0, records));
}

// A short read counts as failure, though part of out may already be filled by then. The seek
// before each transfer also matters on streams opened for update, where C requires a reposition or
// flush between writing and reading.
bool dbReadAt(std::FILE* f, long offset, void* out, std::size_t n) {
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// True means the stream took all the bytes; they may still be in its buffer, which is why the
// record and header writers flush afterwards.
bool dbWriteAt(std::FILE* f, long offset, const void* in, std::size_t n) {
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(in, 1, n, f) == n;
}

// The overload with an error code does not throw, so a file that is already gone is no trouble to
// the index builds that call this first.
void dbRemoveFile(const std::string& path) {
    std::string disk;
    std::error_code ec;
    if (platform::resolvePath(path.c_str(), disk)) std::filesystem::remove(disk, ec);
}

// Compares four raw bytes with no terminator needed. A shorter tag is padded with zeros, a longer
// one is judged by its first four characters, and a null tag matches a field whose tag is all
// zeros.
bool dbSameTag(const SDBField& f, const char* tag) {
    char t[4] = {};
    for (int i = 0; i < 4 && tag && tag[i]; ++i) t[i] = tag[i];
    return std::memcmp(f.tag, t, 4) == 0;
}

// The template lines: a count, then "tttt,offset,length,type,description". Fields that would
// reach outside a record of recordSize (when known) get no extent.
int dbParseTemplate(std::FILE* file, SDBField* fields, bool stopAtEmptyLine, std::int32_t recordSize) {
    int count = 0;
    char line[255];
    if (!std::fgets(line, sizeof line, file) || std::sscanf(line, "%d", &count) != 1) return 0;
    // This bound is what keeps the writes inside fields, so the array passed in must have room for
    // kMaxFields entries.
    count = std::clamp(count, 0, CDatabase::kMaxFields);
    int read = 0;
    for (int i = 0; i < count; ++i) {
        if (!std::fgets(line, sizeof line, file)) break;
        // Both line-end characters are cut, so a line holding nothing but "\r\n" counts as empty
        // below.
        line[std::strcspn(line, "\r\n")] = 0;
        // An empty line uses up one turn of the count either way. With a count of 3 and the second
        // line blank, stopping gives 1 field, while skipping goes on to the third line and gives
        // 2.
        if (!line[0]) {
            if (stopAtEmptyLine) break;
            continue;
        }
        // The slot is cleared before each parse because read moves on only after a success: a line
        // that fails to parse leaves its slot to the next one, and the kept fields stay without
        // gaps.
        SDBField& f = fields[read];
        f = SDBField{};
        if (!parseTemplateLine(line, f)) continue;
        const long end = static_cast<long>(f.offset) + f.length;
        // In a record of 100 bytes a field at offset 96 with length 8 would end at 104, so its
        // offset and length both become 0. It still counts as a field, which keeps the numbering
        // of those after it, and dbFieldText then yields an empty text for it. A recordSize of 0
        // means not known, and the general maximum is the one limit left.
        if (f.offset < 0 || f.length < 0 || end > CDatabaseEditor::kMaxRecordSize || (recordSize > 0 && end > recordSize))
            f.offset = f.length = 0;
        ++read;
    }
    return read;
}

// Stops at the first zero byte or at the field's length, so a text that fills its field needs no
// terminator. It does not look at the record's size itself: it relies on dbParseTemplate having
// held the field's extent to the record.
std::string dbFieldText(const unsigned char* record, const SDBField& f) {
    std::string s;
    for (int i = 0; i < f.length && record[f.offset + i]; ++i) s += static_cast<char>(record[f.offset + i]);
    return s;
}

// Owns the stream and closes it on every way out of the function that declares it. header keeps
// the bytes as read, while size and count are the values held to the file, so loops and buffers
// must go by the latter two.
struct SDbDataFile {
    std::FILE* file = nullptr;
    unsigned char header[CDatabaseEditor::kHeaderSize] = {};
    std::int32_t count = 0;
    std::int32_t size = 0;
    ~SDbDataFile() {
        if (file) std::fclose(file);
    }
    // The header read and its count held to the whole records the file holds.
    bool open(const std::string& path, const char* mode) {
        file = dbOpenDisk(path, mode);
        if (!file) return false;
        // A file too short for a header is refused; the stream stays open until the destructor
        // closes it.
        if (!dbReadAt(file, 0, header, sizeof header)) return false;
        size = recordInt(header, 20);
        count = recordInt(header, 16);
        // With no record to read, nothing is sized from the header's words.
        dbHoldToFile(file, CDatabaseEditor::kHeaderSize, size, count);
        return true;
    }
};

// Ties the progress window to a scope: it opens on construction and closes on destruction, so an
// early return such as the one in sortDatabase closes it too. Copying is barred because each copy
// would close the window again.
class CDbProgress {
public:
    explicit CDbProgress(const char* title) { fileManagerScreens().openPercentageWindow(title); }
    ~CDbProgress() { fileManagerScreens().closeWindow(); }
    CDbProgress(const CDbProgress&) = delete;
    CDbProgress& operator=(const CDbProgress&) = delete;
    // The window is drawn at most every 64th step: the toolkit's pass is dearer than a record.
    void update(std::int64_t done, std::int64_t total) {
        // With a total of 100 and a call for every step from 0, the window is drawn at 0, 64 and
        // 100; the second test makes sure that the end is shown.
        if ((done & 63) == 0 || done == total) fileManagerScreens().updatePercentageWindow(done, total);
    }
};

}  // namespace

// The extension is passed with its dot. For "A.B.C" and ".txt" the result is "A.txt" from the
// first dot and "A.B.txt" from the last; a path without a dot just gets the extension added.
std::string dbWithExtension(const std::string& path, const char* extension, bool fromFirstDot) {
    const std::size_t dot = fromFirstDot ? path.find('.') : path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

std::string dbUpperCased(std::string s) {
    // toupper is defined for unsigned char values and EOF, so a byte above 127 must not reach it
    // as a negative char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Tells buildKeyed how to form a key and which records to take. tag2 matters to the ident, joined
// and cell kinds and is null for the others.
struct CDatabaseEditor::SKeySpec {
    enum EKind { kSingle, kVor, kNdb, kIdent, kJoined, kCell, kLocalizer } kind;
    const char* tag1;
    const char* tag2;
};

// Count and size are not cached anywhere: they are decoded from the header bytes on each call, so
// whoever changes those bytes changes what every loop and offset below works with.
std::int32_t CDatabaseEditor::recordCount() const { return recordInt(header, 16); }
std::int32_t CDatabaseEditor::recordSize() const { return recordInt(header, 20); }
// The first byte is the highest here, the reverse of the order dbPutInt writes, so the letters
// keep their reading order: "ABCD" gives 0x41424344.
std::uint32_t CDatabaseEditor::identifier() const {
    return static_cast<std::uint32_t>(header[0]) << 24 | static_cast<std::uint32_t>(header[1]) << 16 |
           static_cast<std::uint32_t>(header[2]) << 8 | header[3];
}

// Whatever extension the caller gives is replaced by .DBT. The header must be filled in
// beforehand, since recordSize() is the limit for the fields' extents.
void CDatabaseEditor::readTemplate(const char* templatePath) {
    const std::string path = dbWithExtension(templatePath ? templatePath : "", ".DBT", false);
    // Cleared before the file is opened, so a template that cannot be found leaves no fields at
    // all and not those of the previous database.
    fieldCount = 0;
    for (SDBField& f : fields) f = SDBField{};
    std::FILE* file = openPodFileStream("", path.c_str(), "rt");
    if (!file) return;
    fieldCount = dbParseTemplate(file, fields, false, recordSize());
    closePodFileStream(file);
}

// May be called with nothing open, as openForEdit does before it starts. The header, the fields
// and the name stay as they were.
void CDatabaseEditor::closeData() {
    if (dataFile) std::fclose(dataFile);
    dataFile = nullptr;
    record.clear();
    // clear alone would keep the buffer's memory.
    record.shrink_to_fit();
}

// Corrects the header in memory only. The file keeps its own words until writeHeader is called,
// for instance through storeCount.
void CDatabaseEditor::clampCountToFile() {
    std::int32_t size = recordSize(), count = recordCount();
    dbHoldToFile(dataFile, kHeaderSize, size, count);
    dbPutInt(header + 20, size);
    dbPutInt(header + 16, count);
}

// The order of the steps counts: the header is read and held to the file first, then its record
// size gives the length of the record buffer and the limit for the template's fields.
int CDatabaseEditor::openForEdit(const char* dataPath, const char* templatePath) {
    closeData();
    dataFile = dbOpenDisk(dataPath ? dataPath : "", "r+b");
    if (!dataFile) return 0;
    // A file without a whole header is treated as one of zeros: size and count are 0, the record
    // buffer is empty, and the call still returns 1.
    if (!dbReadAt(dataFile, 0, header, sizeof header)) std::memset(header, 0, sizeof header);
    clampCountToFile();
    record.assign(static_cast<std::size_t>(recordSize()), 0);
    readTemplate(templatePath);
    // Record numbers start at 1, so 0 stands for no current record, both in an empty database and
    // when the first read fails.
    currentRecord = 0;
    if (recordCount() > 0 && readRecord(1)) currentRecord = 1;
    newRecord = 0;
    // The name is what follows the last backslash, in capitals. exportMarked stores it in the
    // extract, and importExtract later finds the data file by it.
    const char* slash = std::strrchr(dataPath, '\\');
    std::snprintf(name, sizeof name, "%s", dbUpperCased(slash ? slash + 1 : dataPath).c_str());
    return 1;
}

// Records are numbered from 1, so with a size of 50 record 3 starts 100 bytes after the header. A
// number past the end fails through the short read, and the empty buffer test covers a record size
// of 0.
bool CDatabaseEditor::readRecord(std::int32_t number) {
    if (!dataFile || number < 1 || record.empty()) return false;
    return dbReadAt(dataFile, kHeaderSize + static_cast<long>(number - 1) * recordSize(), record.data(), record.size());
}

// Writing to the number just after the last record extends the file, but the header's count does
// not follow by itself; storeCount has to be called for that.
bool CDatabaseEditor::writeRecord(std::int32_t number) {
    if (!dataFile || number < 1 || record.empty()) return false;
    const bool ok =
        dbWriteAt(dataFile, kHeaderSize + static_cast<long>(number - 1) * recordSize(), record.data(), record.size());
    std::fflush(dataFile);
    return ok;
}

bool CDatabaseEditor::writeHeader() {
    if (!dataFile) return false;
    const bool ok = dbWriteAt(dataFile, 0, header, sizeof header);
    std::fflush(dataFile);
    return ok;
}

// With from 2, count 3 and to 3, records 2 to 4 land in 3 to 5 and slot 2 keeps its old bytes for
// the caller to overwrite. If the range runs past the end of the file the read falls short and
// nothing is written. The count in the header is left alone.
void CDatabaseEditor::moveRecords(std::int32_t from, std::int32_t count, std::int32_t to) {
    if (!dataFile || from < 1 || to < 1 || count <= 0 || record.empty()) return;
    // One read and one write: the records are read whole before any is overwritten.
    std::vector<unsigned char> moved(record.size() * static_cast<std::size_t>(count));
    const long size = recordSize();
    if (dbReadAt(dataFile, kHeaderSize + (from - 1) * size, moved.data(), moved.size()))
        dbWriteAt(dataFile, kHeaderSize + (to - 1) * size, moved.data(), moved.size());
    std::fflush(dataFile);
}

// Sets the new count together with the time of change and writes the whole header at once. It
// moves no records, so those must be in place by their own calls.
void CDatabaseEditor::storeCount(std::int32_t count) {
    dbPutInt(header + 16, count);
    dbPutInt(header + 12, dbNow());
    writeHeader();
}

void CDatabaseEditor::createDatabase(const char* dataPath, const char* templatePath) {
    char id[8] = {};
    // A cancelled or empty entry leaves before the header or any file is touched.
    if (!fileManagerScreens().inputString("Enter database ID (unique 4 char)", id, 4) || !id[0]) return;
    // Zeroed before the template is read, so recordSize() is 0 there and the fields are held to
    // the general maximum and not to the size of a database opened earlier.
    std::memset(header, 0, sizeof header);
    readTemplate(templatePath);
    // The size is the first field's offset plus all the lengths: an offset of 4 with lengths 10
    // and 6 gives 20. This takes the fields to follow one another without gaps, with the bytes
    // before the first one kept as the record's own lead.
    std::int32_t size = fieldCount > 0 ? fields[0].offset : 0;
    for (int i = 0; i < fieldCount; ++i) size += fields[i].length;
    std::memcpy(header, id, 4);
    dbPutInt(header + 20, size);
    // This mode empties a file that already exists. The new database is a header alone, with a
    // count of 0.
    if (std::FILE* f = dbOpenDisk(dataPath, "wb")) {
        std::fwrite(header, 1, sizeof header, f);
        std::fclose(f);
    }
    fileManagerScreens().showMessage("Database successfully created.");
    clearKeyBuffer();
}

// ---- indexes ----

void CDatabaseEditor::buildKeyed(const char* dataPath, const char* indexPath, const SKeySpec& spec, int quiet) {
    // The shared path of all the index builders: find the key fields in the template, collect a
    // key and a file offset for each record taken, sort them, and write header and entries. The
    // returns up to the collecting come before the index path is touched, so they leave an
    // existing index as it is.
    SDbDataFile data;
    if (!data.open(dataPath, "rb")) return;
    const std::string templatePath = dbWithExtension(dataPath, ".DBT", false);
    std::FILE* templateFile = dbOpenDisk(templatePath, "rt");
    if (!templateFile) {
        // A missing template is reported for the single kind alone; the other kinds leave without
        // a word. The same split applies to a missing key field below.
        if (spec.kind == SKeySpec::kSingle)
            GTFO_AT("core\\database", 2904, "No template file (%s) found.", templatePath.c_str());
        return;
    }
    SDBField table[CDatabase::kMaxFields];
    const int count = dbParseTemplate(templateFile, table, true, data.size);
    std::fclose(templateFile);

    const SDBField* a = nullptr;
    const SDBField* b = nullptr;
    for (int i = 0; i < count; ++i) {
        // The loop does not stop at a match, so if a tag occurs twice the last field bearing it is
        // used.
        if (dbSameTag(table[i], spec.tag1)) a = &table[i];
        if (spec.tag2 && spec.tag2[0] && dbSameTag(table[i], spec.tag2)) b = &table[i];
    }
    const bool cell = spec.kind == SKeySpec::kCell || spec.kind == SKeySpec::kLocalizer;
    // Cell kinds go on even when a coordinate field is not in the template. The empty field is
    // static because a and b keep pointing at it until the end of the function.
    static const SDBField kNoField;
    if (cell) {
        if (!a) a = &kNoField;
        if (!b) b = &kNoField;
    }
    if (!a) {
        if (spec.kind == SKeySpec::kSingle) GTFO_AT("core\\database", 2952, "Index field not found!");
        return;
    }
    if (spec.kind == SKeySpec::kJoined && (!b || a->type != 'C' || b->type != 'C'))
        GTFO_AT("core\\database", 3281, "Fields comprising joined index key MUST be CHAR!");
    // The key length below reads b, so a joined key cannot go on without its second field.
    if (spec.kind == SKeySpec::kJoined && !b) return;

    std::int32_t keyLength = a->length;
    char keyTag[4] = {a->tag[0], a->tag[1], a->tag[2], a->tag[3]};
    char keyType = a->type;
    switch (spec.kind) {
        case SKeySpec::kIdent:
            // A record's key may come from either field, so the entry must fit the longer one:
            // lengths 5 and 4 give 5.
            if (b) keyLength = std::max(a->length, b->length);
            break;
        case SKeySpec::kJoined:
            keyLength = a->length + b->length;
            keyType = 'C';
            break;
        case SKeySpec::kCell:
        case SKeySpec::kLocalizer:
            // Two tile numbers of three digits and a closing zero: tiles 12 and 345 give "012345",
            // which with the zero fills the 7 bytes.
            keyLength = 7;
            keyType = 'C';
            std::memcpy(keyTag, "ltln", 4);
            break;
        default:
            break;
    }
    // Each entry is the key, padded to its fixed length, followed by a four-byte offset into the
    // data file.
    const std::int32_t entrySize = keyLength + 4;

    // Entries are gathered and sorted in memory, then written once.
    std::vector<unsigned char> keys;
    std::vector<std::int32_t> offsets;
    std::vector<unsigned char> rec(static_cast<std::size_t>(data.size));
    std::vector<unsigned char> key(static_cast<std::size_t>(keyLength));
    {
        CDbProgress progress("Creating Index");
        // One pass in file order: a seek per record would empty the stream's buffer each time.
        if (std::fseek(data.file, kHeaderSize, SEEK_SET) != 0) data.count = 0;
        for (std::int32_t i = 0; i < data.count; ++i) {
            progress.update(i, data.count);
            // A short read ends the pass, and the index is made from the records gathered so far.
            if (std::fread(rec.data(), 1, rec.size(), data.file) != rec.size()) break;
            // Cleared for every record, or a short text would keep the tail of the key before it.
            std::fill(key.begin(), key.end(), 0);
            std::string text;
            bool take = true;
            switch (spec.kind) {
                case SKeySpec::kVor:
                case SKeySpec::kNdb: {
                    // The word at 89 takes four bytes, so a record needs at least 93 to have it.
                    // In a smaller one the type counts as 0 and neither of the two kinds takes the
                    // record.
                    const std::int32_t type = data.size >= 93 ? recordInt(rec.data(), 89) : 0;
                    take = (type & (spec.kind == SKeySpec::kVor ? 1 : 8)) != 0;
                    text = dbFieldText(rec.data(), *a);
                    break;
                }
                case SKeySpec::kSingle:
                    text = dbFieldText(rec.data(), *a);
                    break;
                case SKeySpec::kIdent:
                    text = dbFieldText(rec.data(), *a);
                    // A text of two characters or fewer counts as no identifier: "K1" sends the
                    // search to the alternate field, "KLAX" does not. If the alternate is missing
                    // or just as short, the record is left out of the index.
                    if (text.size() <= 2) text = b ? dbFieldText(rec.data(), *b) : std::string();
                    if (text.size() <= 2) take = false;
                    break;
                case SKeySpec::kJoined:
                    // The second text follows the first directly, without padding the first to its
                    // field length: "US" and "CA" give "USCA" even when the first field is three
                    // bytes long. A search key has to be put together in the same way.
                    text = dbFieldText(rec.data(), *a) + dbFieldText(rec.data(), *b);
                    break;
                case SKeySpec::kLocalizer:
                    // As above, the word must lie inside the record: 74 and its four bytes make
                    // 78. The key is still worked out in the next case, but take decides whether
                    // it is kept.
                    take = data.size >= 78 && recordInt(rec.data(), 74) == 64;
                    [[fallthrough]];
                case SKeySpec::kCell: {
                    // A coordinate takes eight bytes whatever length the template gives its field,
                    // so the reach is checked here again; one that would run past the record
                    // becomes 0.
                    const double lat = a->offset + 8 <= data.size ? recordDouble(rec.data(), a->offset) : 0.0;
                    const double lon = b->offset + 8 <= data.size ? recordDouble(rec.data(), b->offset) : 0.0;
                    const SPosition p = makePosition(lat, lon, 0.0);
                    char cellKey[16];
                    // The remainder keeps each number to three digits, so tiles 1000 apart share a
                    // key: 12 and 1012 both give "012". A match on the key alone does not prove
                    // that a record is near.
                    std::snprintf(cellKey, sizeof cellKey, "%03d%03d", globeTileX(p) % 1000, globeTileZ(p) % 1000);
                    text = cellKey;
                    break;
                }
            }
            if (!take) continue;
            const bool keepsEmpty = spec.kind == SKeySpec::kJoined || spec.kind == SKeySpec::kCell ||
                                    spec.kind == SKeySpec::kLocalizer;
            // Records with no text are left out of most kinds. A joined key is kept even when both
            // its fields are empty, and then consists of zeros.
            if (text.empty() && !keepsEmpty) continue;
            // A text longer than the key is cut, and a shorter one leaves the zeros set above
            // behind it.
            std::copy_n(text.begin(), std::min<std::size_t>(text.size(), key.size()), key.begin());
            keys.insert(keys.end(), key.begin(), key.end());
            // The entry holds the record's byte position in the data file and not its number, so
            // any later move of records makes the index out of date.
            offsets.push_back(kHeaderSize + i * data.size);
        }
        progress.update(data.count, data.count);
    }
    // Positions are sorted and not the entries themselves, since the keys lie end to end in one
    // array as slices of keyLength bytes.
    std::vector<std::int32_t> order(offsets.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    const auto keyAt = [&](std::int32_t i) { return keys.data() + static_cast<std::size_t>(i) * keyLength; };
    // The stable sort leaves records with equal keys in file order, next to each other.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
        return compareKeyText(keyAt(x), keyAt(y), keyLength) < 0;
    });

    // Filled with zeros, so the header bytes not set below have a known value.
    std::vector<unsigned char> out(kIndexHeaderSize + order.size() * static_cast<std::size_t>(entrySize), 0);
    std::memcpy(out.data(), "indx", 4);
    dbPutInt(out.data() + 8, 1);
    dbPutInt(out.data() + 12, dbNow());
    // Entry count and entry size sit at 16 and 20, the same places where a data file's header has
    // its record count and size.
    dbPutInt(out.data() + 16, static_cast<std::int32_t>(order.size()));
    dbPutInt(out.data() + 20, entrySize);
    std::memcpy(out.data() + 56, keyTag, 4);
    out[61] = static_cast<unsigned char>(keyType);
    dbPutInt(out.data() + 64, keyLength);
    unsigned char* p = out.data() + kIndexHeaderSize;
    for (std::int32_t i : order) {
        std::copy_n(keyAt(i), keyLength, p);  // a key of no length (a broken template) copies nothing
        dbPutInt(p + keyLength, offsets[static_cast<std::size_t>(i)]);
        p += entrySize;
    }
    // Done only now, when the whole new index is ready in memory.
    dbRemoveFile(indexPath);
    if (std::FILE* f = dbOpenDisk(indexPath, "wb")) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }
    if (!quiet) fileManagerScreens().showMessage("Index successfully created.");
    clearKeyBuffer();
}

// The key is the text of one field; records where that field is empty get no entry.
void CDatabaseEditor::buildIndex(const char* dataPath, const char* indexPath, const char* tag, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kSingle, tag, nullptr}, quiet);
}
// Both fields must be of type 'C', and tag1 is the leading part of the key, so entries with the
// same first text lie together.
void CDatabaseEditor::buildJoinedIndex(const char* dataPath, const char* indexPath, const char* tag1,
                                       const char* tag2, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kJoined, tag1, tag2}, quiet);
}
// The tags name the latitude and longitude fields, in that order. Each record read gets an entry,
// whatever its coordinates are.
void CDatabaseEditor::buildCellIndex(const char* dataPath, const char* indexPath, const char* latTag,
                                     const char* lonTag, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kCell, latTag, lonTag}, quiet);
}
// The same keys as a cell index, but restricted to records whose type word has one particular
// value.
void CDatabaseEditor::buildLocalizerIndex(const char* dataPath, const char* indexPath, const char* latTag,
                                          const char* lonTag, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kLocalizer, latTag, lonTag}, quiet);
}
void CDatabaseEditor::buildVorIndex(const char* dataPath, const char* indexPath, const char* tag, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kVor, tag, nullptr}, quiet);
}
void CDatabaseEditor::buildNdbIndex(const char* dataPath, const char* indexPath, const char* tag, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kNdb, tag, nullptr}, quiet);
}
// The alternate field is used record by record, so one index can hold keys from both fields.
void CDatabaseEditor::buildIdentIndex(const char* dataPath, const char* indexPath, const char* tag,
                                      const char* alternateTag, int quiet) {
    buildKeyed(dataPath, indexPath, {SKeySpec::kIdent, tag, alternateTag}, quiet);
}

namespace {

// One index of a set. tag2 is null for the kinds that take a single tag, and a kind letter the
// switch does not list is built as an ident index.
struct SDbSetIndex {
    char kind;  // 's' single, 'j' joined, 'c' cell, 'l' localizer, 'v' VOR, 'n' NDB, 'i' ident
    const char* file;
    const char* tag1;
    const char* tag2;
};

}  // namespace

// Defines a member function that rebuilds all indexes of one data file. The old ones are all
// removed before the first is built, so a build that gives up leaves a missing index and not one
// with outdated offsets. The entries come in through __VA_ARGS__ because their braces do not
// shield the commas from the preprocessor. Every build is quiet, so no message follows each index.
#define ZYL_DB_SET(function, dataName, ...)                                                       \
    void CDatabaseEditor::function() {                                                            \
        static const SDbSetIndex kIndexes[] = {__VA_ARGS__};                                        \
        for (const SDbSetIndex& x : kIndexes) dbRemoveFile(std::string("database\\") + x.file);      \
        const std::string data = std::string("DATABASE\\") + (dataName);                          \
        for (const SDbSetIndex& x : kIndexes) {                                                      \
            const std::string index = std::string("DATABASE\\") + dbUpperCased(x.file);              \
            switch (x.kind) {                                                                      \
                case 's': buildIndex(data.c_str(), index.c_str(), x.tag1, 1); break;               \
                case 'j': buildJoinedIndex(data.c_str(), index.c_str(), x.tag1, x.tag2, 1); break; \
                case 'c': buildCellIndex(data.c_str(), index.c_str(), x.tag1, x.tag2, 1); break;   \
                case 'l': buildLocalizerIndex(data.c_str(), index.c_str(), x.tag1, x.tag2, 1); break; \
                case 'v': buildVorIndex(data.c_str(), index.c_str(), x.tag1, 1); break;            \
                case 'n': buildNdbIndex(data.c_str(), index.c_str(), x.tag1, 1); break;            \
                default: buildIdentIndex(data.c_str(), index.c_str(), x.tag1, x.tag2, 1); break;   \
            }                                                                                      \
        }                                                                                          \
    }

// clang-format off
ZYL_DB_SET(buildAirportIndexes, "AIRPORT.DBD",
           {'s', "airport.dbi", "akey", nullptr}, {'j', "aprtstat.dbi", "actr", "asta"},
           {'c', "aprtglob.dbi", "alat", "alon"}, {'s', "aprtfaa.dbi", "afaa", nullptr},
           {'i', "aprticao.dbi", "aica", "afaa"}, {'s', "aprtctry.dbi", "actr", nullptr},
           {'s', "aprtname.dbi", "anam", nullptr})
ZYL_DB_SET(buildRunwayIndexes, "RUNWAY.DBD", {'s', "runway.dbi", "rapt", nullptr})
ZYL_DB_SET(buildNavaidIndexes, "NAVAID.DBD",
           {'c', "navaid.dbi", "nlat", "nlon"}, {'v', "navvorid.dbi", "naid", nullptr},
           {'n', "navndbid.dbi", "naid", nullptr}, {'v', "navvornm.dbi", "nnam", nullptr},
           {'n', "navndbnm.dbi", "nnam", nullptr}, {'s', "navaidct.dbi", "ncty", nullptr},
           {'j', "navaidst.dbi", "ncty", "nsta"})
ZYL_DB_SET(buildIlsIndexes, "ILS.DBD",
           {'j', "ils.dbi", "iapt", "irwy"}, {'c', "ilsglob.dbi", "ilat", "ilon"},
           {'l', "ilslocal.dbi", "ilat", "ilon"})
ZYL_DB_SET(buildCommIndexes, "COMM.DBD", {'s', "comm.dbi", "capt", nullptr}, {'c', "commglob.dbi", "clat", "clon"})
ZYL_DB_SET(buildWaypointIndexes, "WAYPOINT.DBD",
           {'c', "waypoint.dbi", "wlat", "wlon"}, {'s', "wptname.dbi", "wnam", nullptr},
           {'s', "waykey.dbi", "wkey", nullptr}, {'s', "wptctry.dbi", "wcty", nullptr},
           {'j', "wptstat.dbi", "wcty", "wsta"})
ZYL_DB_SET(buildObstacleIndexes, "OBSTRUCT.DBD", {'c', "obstglob.dbi", "olat", "olon"})
// clang-format on
#undef ZYL_DB_SET

void CDatabaseEditor::rebuildSets(int bits) {
    // Each bit is tested on its own, so one call can rebuild several sets. The value importExtract
    // returns fits here.
    if (bits & kAirportSet) buildAirportIndexes();
    if (bits & kRunwaySet) buildRunwayIndexes();
    if (bits & kNavaidSet) buildNavaidIndexes();
    if (bits & kIlsSet) buildIlsIndexes();
    if (bits & kCommSet) buildCommIndexes();
    if (bits & kWaypointSet) buildWaypointIndexes();
    if (bits & kObstacleSet) buildObstacleIndexes();
}

// ---- sorting and export ----

void CDatabaseEditor::sortDatabase(const char* dataPath, const char* templatePath) {
    SDbDataFile data;
    if (!data.open(dataPath, "r+b")) return;
    // readTemplate takes the record size from the editor's own header, so the file's header must
    // be there first.
    std::memcpy(header, data.header, sizeof header);
    readTemplate(templatePath);
    CDbProgress progress("Sorting Database");
    // The first field of the template is the sort key, so without fields there is nothing to sort
    // by.
    if (data.count < 2 || fieldCount < 1) return;
    // The whole file is held: the exchange below would otherwise read two records a comparison.
    const auto size = static_cast<std::size_t>(data.size);
    std::vector<unsigned char> all(size * static_cast<std::size_t>(data.count));
    if (!dbReadAt(data.file, kHeaderSize, all.data(), all.size())) return;
    const SDBField& key = fields[0];
    std::vector<unsigned char> swap(size);
    // After pass a, slot a holds the lowest key of all that remain. Keys C, A, B become A, C, B in
    // the first pass and A, B, C in the second. Equal keys are not exchanged with each other, yet
    // an exchange with a third record can still change their order. The comparisons grow with the
    // square of the count: 1000 records take 499,500.
    for (std::int32_t a = 0; a + 1 < data.count; ++a) {
        progress.update(a + 1, data.count);
        unsigned char* ra = all.data() + static_cast<std::size_t>(a) * size;
        for (std::int32_t e = a + 1; e < data.count; ++e) {
            unsigned char* re = all.data() + static_cast<std::size_t>(e) * size;
            if (compareKeyText(ra + key.offset, re + key.offset, key.length) > 0) {
                std::memcpy(swap.data(), ra, size);
                std::memcpy(ra, re, size);
                std::memcpy(re, swap.data(), size);
            }
        }
    }
    // The file is written once, after the last pass, and its header stays as it was. Index entries
    // hold byte offsets, so the indexes of this file have to be rebuilt after a sort.
    dbWriteAt(data.file, kHeaderSize, all.data(), all.size());
}

void CDatabaseEditor::exportText(const char* dataPath, const char* templatePath) {
    SDbDataFile data;
    if (!data.open(dataPath, "rb")) return;
    // The text file lies beside the data file, under its name up to the first dot.
    std::FILE* text = dbOpenDisk(dbWithExtension(dataPath, ".txt", true), "wt");
    if (!text) return;
    std::memcpy(header, data.header, sizeof header);
    // formatValue is given just a field number, so each record is read into the editor's own
    // buffer, which must have the record's length before the loop.
    record.assign(static_cast<std::size_t>(data.size), 0);
    readTemplate(templatePath);
    // The first line holds the field descriptions in quotes; the values in the lines after it are
    // written without them.
    for (int i = 0; i < fieldCount; ++i) std::fprintf(text, i ? ",\"%s\"" : "\"%s\"", fields[i].description);
    std::fputc('\n', text);
    for (std::int32_t i = 0; i < data.count; ++i) {
        if (!dbReadAt(data.file, kHeaderSize + static_cast<long>(i) * data.size, record.data(), record.size())) break;
        for (int f = 0; f < fieldCount; ++f) std::fprintf(text, f ? ",%s" : "%s", formatValue(f).c_str());
        std::fputc('\n', text);
    }
    std::fclose(text);
    record.clear();
}

void CDatabaseEditor::exportMarked(const char* dataPath, const char* templatePath) {
    if (!openForEdit(dataPath, templatePath)) return;
    char chosen[260] = {};
    if (!fileManagerScreens().askFileName("Create Export File", "database", chosen, sizeof chosen, "dex") ||
        !chosen[0]) {
        closeData();
        return;
    }
    std::string path = dbWithExtension(chosen, ".DEX", false);
    // A name without a folder goes to the database folder; one with a backslash is used as it
    // stands.
    if (path.find('\\') == std::string::npos) path = "DATABASE\\" + path;
    std::FILE* out = dbOpenDisk(path, "w+b");
    if (!out) {
        closeData();
        return;
    }
    // The extract's header has the database name in its first 32 bytes, the record size at 32 and
    // the count at 36. It is written now with a count of 0 to hold its place, and again at the end
    // when the count is known.
    unsigned char extract[kExtractHeaderSize] = {};
    std::snprintf(reinterpret_cast<char*>(extract), 32, "%s", name);
    dbPutInt(extract + 32, recordSize());
    std::fwrite(extract, 1, sizeof extract, out);
    std::int32_t written = 0;
    for (std::int32_t i = 1; i <= recordCount(); ++i) {
        if (!readRecord(i)) break;
        // Only records written whole are counted, so the count matches what can be read back.
        if (isMarked() && std::fwrite(record.data(), 1, record.size(), out) == record.size()) ++written;
    }
    dbPutInt(extract + 36, written);
    dbWriteAt(out, 0, extract, sizeof extract);
    std::fclose(out);
    closeData();
}

void CDatabaseEditor::clearExportMarks(const char* dataPath, const char* templatePath) {
    if (!openForEdit(dataPath, templatePath)) return;
    for (std::int32_t i = 1; i <= recordCount(); ++i) {
        if (!readRecord(i)) break;
        if (isMarked()) {
            // The mark is the lowest bit of the record's third byte; the others are kept, so 5
            // becomes 4. Records without the mark are not written again.
            record[2] = static_cast<unsigned char>(record[2] & ~1u);
            writeRecord(i);
        }
    }
    closeData();
}

// Returns the bit of the index set that the caller has to rebuild, and rebuilds nothing itself.
// The result is 0 when the import could not start and also when the data file belongs to none of
// the known sets.
int CDatabaseEditor::importExtract(const char* extractPath) {
    std::FILE* extract = dbOpenDisk(extractPath ? extractPath : "", "rb");
    if (!extract) return 0;
    unsigned char head[kExtractHeaderSize] = {};
    if (!dbReadAt(extract, 0, head, sizeof head)) {
        std::fclose(extract);
        return 0;
    }
    // Ends the name whatever the file held there, since it is read as a C string next.
    head[31] = 0;
    const std::string dataName = dbUpperCased(reinterpret_cast<const char*>(head));
    // The name comes from the file: it names a data file of the database folder and nothing else.
    const bool plainName = !dataName.empty() && dataName.find_first_of("\\/:") == std::string::npos &&
                           dataName.find("..") == std::string::npos;
    std::int32_t size = recordInt(head, 32);
    std::int32_t count = recordInt(head, 36);
    const std::string dataPath = "database\\" + dataName;
    // Opened only to learn the record size and the first field. The .tpl given here does not
    // matter to the result, as readTemplate puts .DBT in its place.
    if (!plainName || !openForEdit(dataPath.c_str(), dbWithExtension(dataPath, ".tpl", false).c_str())) {
        std::fclose(extract);
        return 0;
    }
    const std::int32_t templateSize = recordSize();
    // The first template field is the one records are matched by. It is copied because fields
    // belongs to the editor and can be refilled by the next open.
    const SDBField key = fieldCount > 0 ? fields[0] : SDBField{};
    // Closed before the same data file is opened again for writing below.
    closeData();
    // An extract whose records are not the data file's cannot be merged.
    if (size != templateSize || size <= 0 || key.length <= 0 || key.offset + key.length > size) {
        std::fclose(extract);
        return 0;
    }
    // The count comes from the extract's header and is held to the records that really follow it.
    dbHoldToFile(extract, kExtractHeaderSize, size, count);
    {
        // The inner block ends the database object's life before the function returns, so the
        // caller's index build does not run beside it.
        CDatabase database(dataName.c_str(), 0, 0, "r+b", 1);
        // The size is compared once more because this object opened the file on its own, and the
        // buffers below are sized from the extract.
        if (database.isOpen() && database.recordSize() == size) {
            std::vector<unsigned char> rec(static_cast<std::size_t>(size)), scratch(rec.size());
            for (std::int32_t i = 0; i < count; ++i) {
                if (!dbReadAt(extract, kExtractHeaderSize + static_cast<long>(i) * size, rec.data(), rec.size())) break;
                // A record whose key is already in the database replaces the one found there;
                // otherwise it is added as a new one. scratch only receives the record found and
                // is not used further.
                if (database.findByMasterKey(rec.data() + key.offset, scratch.data(), size))
                    database.updateCurrentRecord(rec.data(), size);
                else
                    database.insertRecord(rec.data(), size, 0);
            }
        }
    }
    std::fclose(extract);
    // The part before the first dot decides the set: "AIRPORT.DBD" gives "AIRPORT" and so
    // kAirportSet. The comparison is exact, which works because dataName is already in capitals.
    const std::string base = dataName.substr(0, dataName.find('.'));
    static const struct {
        const char* name;
        int bits;
    } kSets[] = {{"AIRPORT", kAirportSet}, {"RUNWAY", kRunwaySet},     {"COMM", kCommSet},        {"ILS", kIlsSet},
                 {"NAVAID", kNavaidSet},   {"WAYPOINT", kWaypointSet}, {"OBSTRUCT", kObstacleSet}};
    for (const auto& s : kSets)
        if (base == s.name) return s.bits;
    return 0;
}
