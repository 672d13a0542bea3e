/*
 * Reads and updates fixed-size record files with an optional sorted index, and keeps sets of
 * record offsets found in them. Opening reads the data header, checks its counts against the file
 * size, loads the field template and then opens the index. A search walks the index and returns
 * offsets; readRecordAt turns an offset into the record buffer and the current record, which
 * nextRecord and updateCurrentRecord go on from. SRecordArray loads a whole result at once. The
 * file position, the buffer and the current record are shared by these calls, so one object serves
 * one caller at a time.
 */
#include "core/navdb/database.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "support/filelookup.h"

namespace {

constexpr const char* kFolder = "database";
// Records and keys of this system are a few hundred bytes; a header that claims more is
// not a database of ours.
constexpr std::int32_t kMaxRecordSize = 65536;
constexpr std::int32_t kMaxKeyLength = 1024;

// Put together byte by byte, so neither the byte order of the machine nor the alignment of p
// matters. The shifts are unsigned because a top byte above 127 would otherwise run into the sign.
std::int32_t readInt32(const unsigned char* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void writeInt32(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

// A null pointer gives an empty string. The cast to unsigned char is needed because toupper is
// undefined for negative values other than EOF.
std::string upper(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith3(const std::string& s, const char* three) {
    return s.size() >= 3 && s.compare(s.size() - 3, 3, three) == 0;
}

// The size of a file of the database folder as the lookup sees it (a pod member's own size).
long lookupSize(const std::string& name) { return getFileSize(kFolder, name.c_str()); }

}  // namespace

std::int32_t recordInt(const unsigned char* record, int offset) { return readInt32(record + offset); }

// Reads from byte 7 down, so byte 0 ends up lowest, and copies the bits into a double without a
// misaligned access.
double recordDouble(const unsigned char* record, int offset) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | record[offset + i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// Reads a line such as "CODE,4,10,C,Short text": a four-character tag, offset 4, length 10, type
// C. Four characters are enough for success, with the missing numbers left at 0; a shorter line
// leaves the field untouched.
bool parseTemplateLine(const char* line, SDBField& field) {
    char c[4] = {};
    std::int32_t offset = 0, length = 0;
    char type = 0;
    if (std::sscanf(line, "%c%c%c%c,%d,%d,%c", &c[0], &c[1], &c[2], &c[3], &offset, &length, &type) < 4) return false;
    std::memcpy(field.tag, c, 4);
    field.offset = offset;
    field.length = length;
    field.type = type;
    // The description is what follows the last comma, so one that holds a comma itself keeps just
    // its last piece. It is cut to 82 characters.
    const char* comma = std::strrchr(line, ',');
    std::snprintf(field.description, sizeof field.description, "%.82s", comma ? comma + 1 : "");
    return true;
}

// Compares like strings of at most n bytes: what follows a null both keys share is ignored, so
// "AB", null, "X" equals "AB", null, "Y". Bytes compare as unsigned.
int compareKeyText(const unsigned char* a, const unsigned char* b, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (!a[i]) return 0;
    }
    return 0;
}

// Stops at a null or after length bytes, so out needs room for length + 1 characters.
void recordText(const unsigned char* record, int offset, int length, char* out) {
    int i = 0;
    for (; i < length && record[offset + i]; ++i) out[i] = static_cast<char>(record[offset + i]);
    out[i] = 0;
}

// ---------------------------------------------------------------------------------------

CDatabase::CDatabase(const char* name, int createIfMissing, std::uint32_t identifier, const char* mode, int flags)
    : flags_(static_cast<std::uint32_t>(flags) & 1u) {
    openData(name, nullptr, false, createIfMissing, identifier, mode, false);
    if (!data_) return;
    // The index has the name of the data file with the last letter changed: "apt" becomes
    // "APT.DBD" and then "APT.DBI". It is opened only when the data file is there.
    std::string index = upper(name);
    if (!endsWith3(index, "DBD")) index += ".DBD";
    index.replace(index.size() - 3, 3, "DBI");
    openIndex(index.c_str());
}

// For an index whose name does not follow from the data file. The data file also goes through
// openChosen here whatever the mode.
CDatabase::CDatabase(const char* name, const char* indexName, int createIfMissing, std::uint32_t identifier,
                     const char* mode, int flags)
    : flags_(static_cast<std::uint32_t>(flags) & 1u) {
    openData(name, nullptr, false, createIfMissing, identifier, mode, true);
    if (data_) openIndex(indexName);
}

// Takes the field layout from a template with a name of its own, both for reading and for creating
// a missing file.
CDatabase::CDatabase(FromTemplate, const char* name, const char* templateName, int createIfMissing,
                     std::uint32_t identifier, const char* mode) {
    openData(name, templateName, true, createIfMissing, identifier, mode, false);
    if (!data_) return;
    std::string index = upper(name);
    if (!endsWith3(index, "DBD")) index += ".DBD";
    index.replace(index.size() - 3, 3, "DBI");
    openIndex(index.c_str());
}

CDatabase::~CDatabase() { close(); }

// Bit 0 of the flags selects plain files of the folder; without it the pod lookup is used.
// closeChosen tests the same bit, so flags_ must not change while a file is open.
std::FILE* CDatabase::openChosen(const char* name, const char* mode) const {
    return (flags_ & 1u) ? openFileInFolder(kFolder, name, mode) : openPodFileStream(kFolder, name, mode);
}

void CDatabase::closeChosen(std::FILE* file) const {
    if (!file) return;
    if (flags_ & 1u)
        std::fclose(file);
    else
        closePodFileStream(file);
}

// Opens or creates the data file, then sets the sizes, the record buffer and the fields in that
// order. When it fails data_ stays null, which the constructors test before they go on to the
// index.
void CDatabase::openData(const char* name, const char* templateName, bool templateGiven, int createIfMissing,
                         std::uint32_t identifier, const char* mode, bool alwaysChosenOpener) {
    std::string file = upper(name);
    if (!endsWith3(file, "DBD")) file += ".DBD";
    // Modes that may write, such as "wb", "ab" or "r+b".
    const bool direct = mode && mode[0] && (mode[0] == 'w' || mode[0] == 'a' || mode[1] == '+');
    auto openIt = [&]() -> std::FILE* {
        if (!mode) return openChosen(file.c_str(), "rb");
        if (direct && !alwaysChosenOpener) return openFileInFolder(kFolder, file.c_str(), mode);
        return openChosen(file.c_str(), mode);
    };
    data_ = openIt();
    if (!data_) {
        if (!createIfMissing) return;
        if (!createDataFile(file.c_str(), templateName, templateGiven, identifier)) return;
        // The new file was closed after its header was written, so it is opened again in the mode
        // the caller wants.
        data_ = openChosen(file.c_str(), mode ? mode : "rb");
        if (!data_) return;
    }
    // The stream may stand inside a larger file when it is handed over. Its first position is
    // therefore kept, and all later offsets are counted from it.
    dataBase_ = std::ftell(data_);
    if (dataBase_ < 0) dataBase_ = 0;
    // A header that cannot be read in full counts as all zeros, which leads to a record size of 0
    // and no records.
    if (!readAt(data_, dataBase_, 0, dataHeader_, sizeof dataHeader_)) std::memset(dataHeader_, 0, sizeof dataHeader_);
    time_ = readInt32(dataHeader_ + 12);
    recordCount_ = readInt32(dataHeader_ + 16);
    recordSize_ = readInt32(dataHeader_ + 20);
    // The header's counts are checked against the file: a size out of reason holds no
    // records, and no more records are claimed than the file has room for.
    if (recordSize_ <= 0 || recordSize_ > kMaxRecordSize) {
        // With both at 0 the reading, inserting and updating methods refuse to work, and nothing
        // divides by the record size.
        recordSize_ = 0;
        recordCount_ = 0;
    } else {
        // The end of the stream may be the end of the file around a pod member, so the lookup's
        // size is preferred. For a file opened to write, or unknown to the lookup, the open stream
        // is measured instead and its position put back.
        long size = lookupSize(file);
        if (size < 0 || direct) {
            const long here = std::ftell(data_);
            if (std::fseek(data_, 0, SEEK_END) == 0) size = std::ftell(data_) - dataBase_;
            std::fseek(data_, here, SEEK_SET);
        }
        // Only whole records count: with 104-byte records and 1,000 bytes after the header there
        // is room for 9, and the 64 bytes left over are ignored.
        const long room = size > kDataHeaderSize ? (size - kDataHeaderSize) / recordSize_ : 0;
        if (recordCount_ < 0) recordCount_ = 0;
        if (recordCount_ > room) recordCount_ = static_cast<std::int32_t>(room);
    }
    // A record size of 0 still asks for one byte.
    record_ = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(recordSize_ > 0 ? recordSize_ : 1), 1));
    // Comes last because readTemplate checks the fields against recordSize_.
    readTemplate(templateGiven ? templateName : file.c_str(), templateGiven);
}

// Writes a header without records. The record size has to come from the template, since there is
// no data file yet to tell it.
bool CDatabase::createDataFile(const char* name, const char* templateName, bool templateGiven,
                               std::uint32_t identifier) {
    std::string tmpl = templateGiven ? (templateName ? templateName : "") : name;
    const std::size_t dot = tmpl.rfind('.');
    if (dot != std::string::npos) tmpl.erase(dot);
    tmpl += ".DBT";
    readTemplate(tmpl.c_str(), false);
    // The start of the first field plus the lengths of all fields: offset 0 with lengths 10 and 20
    // gives 30. Without a template the size is 0.
    std::int32_t size = fieldCount_ > 0 ? fields_[0].offset : 0;
    for (int i = 0; i < fieldCount_; ++i) size += fields_[i].length;
    unsigned char header[kDataHeaderSize] = {};
    // The identifier is stored highest byte first, unlike the other numbers, and identifier()
    // reads it back that way. Time and record count stay 0.
    header[0] = static_cast<unsigned char>(identifier >> 24);
    header[1] = static_cast<unsigned char>(identifier >> 16);
    header[2] = static_cast<unsigned char>(identifier >> 8);
    header[3] = static_cast<unsigned char>(identifier);
    writeInt32(header + 20, size);
    std::FILE* f =
        std::strchr(name, '\\') ? openFileInFolder("", name, "wb") : openFileInFolder("DATABASE", name, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    return std::fclose(f) == 0 && ok;
}

// Loads the field list from the template file. A given template name is upper-cased and cut at its
// first dot; otherwise the extension of a data file name is exchanged, so "APT.DBD" reads
// "APT.DBT".
void CDatabase::readTemplate(const char* name, bool fromTemplateName) {
    std::string t = fromTemplateName ? upper(name) : std::string(name ? name : "");
    if (fromTemplateName) {
        const std::size_t dot = t.find('.');
        if (dot != std::string::npos) t.erase(dot);
        t += ".DBT";
    } else if (endsWith3(t, "DBD")) {
        t.replace(t.size() - 3, 3, "DBT");
    } else if (!endsWith3(t, "DBT")) {
        t += ".DBT";
    }
    fieldCount_ = 0;
    // Cleared before the file is opened, so a missing template leaves no fields from an earlier
    // one.
    for (auto& f : fields_) f = SDBField{};
    std::FILE* file = openChosen(t.c_str(), "rt");
    if (!file) return;
    int count = 0;
    if (std::fscanf(file, "%d\n", &count) != 1) count = 0;
    // A template of more fields than the object has room for is refused whole.
    if (count < 0 || count > kMaxFields) count = 0;
    char line[255];
    for (int i = 0; i < count; ++i) {
        SDBField& f = fields_[i];
        // A line that is missing, blank or not readable leaves a zeroed field in its place, so the
        // fields after it keep their numbers.
        if (!std::fgets(line, sizeof line, file)) continue;
        line[std::strcspn(line, "\r\n")] = 0;
        if (!line[0]) continue;
        if (!parseTemplateLine(line, f)) continue;
        const std::int32_t offset = f.offset, length = f.length;
        // A field outside the record would send key reads past it.
        const bool outside = offset < 0 || length < 0 ||
                             (recordSize_ > 0 && offset + static_cast<long>(length) > recordSize_) ||
                             offset > kMaxRecordSize || length > kMaxRecordSize;
        // The tag stays but the field has no extent. If it is the first field, findByMasterKey
        // finds nothing, as it needs a key length above 0.
        if (outside) f.offset = f.length = 0;
    }
    fieldCount_ = count;
    std::fclose(file);
}

// May be called again for another index: the old one is closed first, and its counts are cleared
// so that a failed open leaves nothing to search.
void CDatabase::openIndex(const char* indexName) {
    if (index_) closeChosen(index_);
    index_ = nullptr;
    indexCount_ = entrySize_ = keyLength_ = 0;
    indexBase_ = 0;
    std::string name = upper(indexName);
    // The extension is added just when the name has no dot at all, so an index with another
    // extension can be named.
    if (name.find('.') == std::string::npos) name += ".DBI";
    index_ = openChosen(name.c_str(), "rb");
    if (!index_) return;
    indexBase_ = std::ftell(index_);
    if (indexBase_ < 0) indexBase_ = 0;
    unsigned char header[kIndexHeaderSize] = {};
    if (!readAt(index_, indexBase_, 0, header, sizeof header)) return;
    indexCount_ = readInt32(header + 16);
    entrySize_ = readInt32(header + 20);
    keyLength_ = readInt32(header + 64);
    const long size = lookupSize(name);
    // An entry is the key followed by a four-byte record offset, so a 10-byte key must come with
    // 14-byte entries. Any other layout would make readEntry take the offset from the wrong place.
    const bool sane = keyLength_ > 0 && keyLength_ <= kMaxKeyLength && entrySize_ == keyLength_ + 4 && indexCount_ >= 0;
    if (!sane) {
        // The file stays open with a count of 0. Searches find nothing, and listAll, which goes by
        // the open index, lists nothing either.
        indexCount_ = entrySize_ = keyLength_ = 0;
        return;
    }
    // As with the records, entries claimed beyond the end of the file are not counted. A size the
    // lookup cannot tell gives none.
    const long room = size > kIndexHeaderSize ? (size - kIndexHeaderSize) / entrySize_ : 0;
    if (indexCount_ > room) indexCount_ = static_cast<std::int32_t>(room);
}

// The pointers are cleared, so the destructor has nothing left to free after an earlier close.
// Methods that read afterwards fail on the null data_ or index_.
void CDatabase::close() {
    std::free(record_);
    record_ = nullptr;
    closeChosen(data_);
    closeChosen(index_);
    data_ = index_ = nullptr;
}

std::uint32_t CDatabase::identifier() const {
    return static_cast<std::uint32_t>(dataHeader_[0]) << 24 | static_cast<std::uint32_t>(dataHeader_[1]) << 16 |
           static_cast<std::uint32_t>(dataHeader_[2]) << 8 | dataHeader_[3];
}

// Seeks before each read, so callers need not care where the last one left the file. A short read
// gives false but may already have changed part of out.
bool CDatabase::readAt(std::FILE* file, long base, long offset, void* out, std::size_t count) const {
    if (!file || offset < 0 || std::fseek(file, base + offset, SEEK_SET) != 0) return false;
    return std::fread(out, 1, count, file) == count;
}

// Expects i inside the index and room for keyLength_ bytes in key. The entry buffer belongs to the
// object and is overwritten by the next call.
bool CDatabase::readEntry(std::int32_t i, unsigned char* key, std::int32_t& offset) const {
    std::vector<unsigned char>& entry = entryBuffer_;
    entry.resize(static_cast<std::size_t>(entrySize_));
    if (!readAt(index_, indexBase_, kIndexHeaderSize + static_cast<long>(i) * entrySize_, entry.data(), entry.size()))
        return false;
    std::memcpy(key, entry.data(), static_cast<std::size_t>(keyLength_));
    offset = readInt32(entry.data() + keyLength_);
    return true;
}

// Bisects the index for an entry whose first n bytes equal the key, goes back to the first such
// entry and collects forward from there. The entries must be in ascending byte order. A short key
// finds all keys that begin with it: "AB" of length 2 in AAA, ABA, ABB, ABC, B meets ABB first,
// steps back to ABA and returns three offsets.
SDBSearchResult CDatabase::search(const void* key, int keyLength, int maxCount) {
    SDBSearchResult result(*this);
    if (!index_ || indexCount_ <= 0 || !key) return result;
    // The entry holds keyLength_ key bytes; a longer search key compares those only.
    const std::int32_t n = keyLength > 0 && keyLength < keyLength_ ? keyLength : keyLength_;
    const auto* k = static_cast<const unsigned char*>(key);
    std::vector<unsigned char> entry(static_cast<std::size_t>(keyLength_));
    std::int32_t offset = 0;
    // Also leaves the entry's record offset in offset, which the collecting loop adds right after
    // its call.
    auto cmp = [&](std::int32_t i, int& out) {
        if (!readEntry(i, entry.data(), offset)) return false;
        out = std::memcmp(k, entry.data(), static_cast<std::size_t>(n));
        return true;
    };
    std::int32_t lo = 0, hi = indexCount_ - 1, mid = -1;
    while (lo <= hi) {
        const std::int32_t m = lo + (hi - lo) / 2;
        int c = 0;
        // An entry that cannot be read ends the search with an empty result.
        if (!cmp(m, c)) return result;
        if (c < 0)
            hi = m - 1;
        else if (c > 0)
            lo = m + 1;
        else {
            mid = m;
            break;
        }
    }
    if (mid < 0) return result;
    // Equal keys lie side by side, but bisecting may land on any of them. A read failure also
    // stops the walk back.
    for (int c = 0; mid > 0 && cmp(mid - 1, c) && c == 0;) --mid;
    for (; mid < indexCount_; ++mid) {
        int c = 0;
        if (!cmp(mid, c) || c != 0) break;
        result.addOffset(offset);
        // A maxCount of 0 or less sets no limit.
        if (firstMatchOnly || (maxCount > 0 && result.count >= maxCount)) break;
    }
    return result;
}

// Looks at the entries one by one, since a text inside a key cannot be bisected. The wanted text
// is upper-cased and the keys are not, so it matches upper-case keys. An empty or null text
// matches all of them.
SDBSearchResult CDatabase::searchContaining(const char* text, int maxCount) {
    SDBSearchResult result(*this);
    if (!index_ || indexCount_ <= 0) return result;
    const std::string wanted = upper(text);
    std::vector<unsigned char> entry(static_cast<std::size_t>(keyLength_));
    std::string key;
    for (std::int32_t i = 0; i < indexCount_; ++i) {
        std::int32_t offset = 0;
        if (!readEntry(i, entry.data(), offset)) break;
        // The key ends at its first null, or fills the whole entry without one, so padding is not
        // searched.
        key.assign(reinterpret_cast<const char*>(entry.data()),
                   strnlen(reinterpret_cast<const char*>(entry.data()), entry.size()));
        if (key.find(wanted) == std::string::npos) continue;
        result.addOffset(offset);
        if (firstMatchOnly || (maxCount > 0 && result.count >= maxCount)) break;
    }
    return result;
}

// With an index the offsets come in key order. Without one they are worked out from the record
// size, in file order: header, header + size, header + 2 * size and so on.
SDBSearchResult CDatabase::listAll() {
    SDBSearchResult result(*this);
    if (index_) {
        std::vector<unsigned char> entry(static_cast<std::size_t>(keyLength_ > 0 ? keyLength_ : 1));
        for (std::int32_t i = 0; i < indexCount_; ++i) {
            std::int32_t offset = 0;
            if (!readEntry(i, entry.data(), offset)) break;
            result.addOffset(offset);
        }
    } else {
        for (std::int32_t i = 0; i < recordCount_; ++i) result.addOffset(kDataHeaderSize + i * recordSize_);
    }
    return result;
}

// Loads a record into the buffer and makes it the current one, counted from 1: with 104-byte
// records, 208 bytes after the header is index 2, so current_ becomes 3. The offset has to be the
// start of a record, as the division does not check that. When the read fails current_ stays, but
// the buffer may have changed.
bool CDatabase::readRecordAt(std::int32_t recordOffset) {
    if (!data_ || recordSize_ <= 0 || recordOffset < kDataHeaderSize) return false;
    const std::int32_t n = (recordOffset - kDataHeaderSize) / recordSize_;
    if (n >= recordCount_) return false;
    if (!readAt(data_, dataBase_, recordOffset, record_, static_cast<std::size_t>(recordSize_))) return false;
    current_ = n + 1;
    return true;
}

int CDatabase::getRecord(std::int32_t recordOffset, void* destination, int length) {
    if (!readRecordAt(recordOffset)) return 0;
    // copyRecord does not return less than 0, so the result says whether the record was read. With
    // a null destination the record is still loaded and the answer is 1.
    return copyRecord(destination, length) >= 0 ? 1 : 0;
}

// Fits the record to the caller's size and returns the bytes taken from it: of a 104-byte record,
// 80 bytes of room get the first 80, and 120 get all 104 followed by 16 zeros.
int CDatabase::copyRecord(void* destination, int maximum) {
    if (!destination || maximum <= 0 || !record_) return 0;
    const int n = maximum < recordSize_ ? maximum : recordSize_;
    std::memcpy(destination, record_, static_cast<std::size_t>(n));
    if (n < maximum) std::memset(static_cast<char*>(destination) + n, 0, static_cast<std::size_t>(maximum - n));
    return n;
}

// Bisects the data file itself by its first field, so the records must be sorted by it. The key
// must have the full field length, padded as in the file, because bytes after a null count here.
// Among equal keys the one met first is taken. The records probed become current on the way, even
// when nothing is found.
int CDatabase::findByMasterKey(const void* key, void* destination, int length) {
    if (!data_ || recordCount_ <= 0 || fieldCount_ <= 0 || !key) return 0;
    const SDBField& f = fields_[0];
    if (f.length <= 0) return 0;
    std::int32_t lo = 0, hi = recordCount_ - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (!readRecordAt(kDataHeaderSize + mid * recordSize_)) return 0;
        const int c = std::memcmp(key, record_ + f.offset, static_cast<std::size_t>(f.length));
        if (c < 0)
            hi = mid - 1;
        else if (c > 0)
            lo = mid + 1;
        else {
            copyRecord(destination, length);
            return 1;
        }
    }
    return 0;
}

// Loads record 1, so a following nextRecord gives record 2.
void CDatabase::rewind() {
    if (recordCount_ > 0) readRecordAt(kDataHeaderSize);
}

int CDatabase::nextRecord() {
    if (current_ + 1 > recordCount_) return 0;
    // current_ counts from 1, so used as an index from 0 it already names the next record.
    return readRecordAt(kDataHeaderSize + current_ * recordSize_) ? 1 : 0;
}

// Changes only the time and the count; the rest goes back as it was read. The flush brings a write
// error to light here and not at some later call.
bool CDatabase::writeHeader() {
    writeInt32(dataHeader_ + 12, time_);
    writeInt32(dataHeader_ + 16, recordCount_);
    if (std::fseek(data_, dataBase_, SEEK_SET) != 0) return false;
    return std::fwrite(dataHeader_, 1, sizeof dataHeader_, data_) == sizeof dataHeader_ && std::fflush(data_) == 0;
}

// Puts a record at its sorted place and moves the later ones up by one. The count in the header is
// raised only once the records are written. The length must be exactly the record size.
int CDatabase::insertRecord(const void* record, int length, int allowDuplicate) {
    if (!data_ || !record || length != recordSize_ || recordSize_ <= 0) return 0;
    const auto* rec = static_cast<const unsigned char*>(record);
    const SDBField* key = fieldCount_ > 0 ? &fields_[0] : nullptr;
    std::vector<unsigned char> probe(static_cast<std::size_t>(recordSize_));
    const std::optional<SKeyPlace> place = findKeyPlace(recordCount_, [&](std::int32_t i) -> std::optional<int> {
        // A record that cannot be read gives no answer, and the insertion stops before anything is
        // written.
        if (!readAt(data_, dataBase_, kDataHeaderSize + static_cast<long>(i) * recordSize_, probe.data(), probe.size()))
            return std::nullopt;
        // Without a field list no order is known and all records compare equal.
        return key ? compareKeyText(rec + key->offset, probe.data() + key->offset, key->length) : 0;
    });
    if (!place || (place->found && !allowDuplicate)) return 0;
    const std::int32_t position = place->position;
    // The records after the place, read before anything is written.
    std::vector<unsigned char> tail(static_cast<std::size_t>(recordCount_ - position) * recordSize_);
    if (!tail.empty() && !readAt(data_, dataBase_, kDataHeaderSize + static_cast<long>(position) * recordSize_,
                                 tail.data(), tail.size()))
        return 0;
    // With five records and position 2 the tail is records 2 to 4. The new record goes to place 2
    // and the tail follows at 3 to 5.
    const long at = dataBase_ + kDataHeaderSize + static_cast<long>(position) * recordSize_;
    bool ok = std::fseek(data_, at, SEEK_SET) == 0 && std::fwrite(rec, 1, static_cast<std::size_t>(recordSize_),
                                                                  data_) == static_cast<std::size_t>(recordSize_);
    if (ok && !tail.empty()) ok = std::fwrite(tail.data(), 1, tail.size(), data_) == tail.size();
    if (ok) ok = std::fflush(data_) == 0;
    if (!ok) {
        // A file that takes no writes (opened for reading, read-only): nothing changes.
        std::clearerr(data_);
        return 0;
    }
    const std::int32_t oldTime = time_;
    ++recordCount_;
    time_ = static_cast<std::int32_t>(std::time(nullptr));
    if (!writeHeader()) {
        // The count and time in memory go back to the old values, so the object does not offer a
        // record the header does not count.
        std::clearerr(data_);
        --recordCount_;
        time_ = oldTime;
        return 0;
    }
    // The new record becomes the current one, so nextRecord continues with the record after it.
    std::memcpy(record_, rec, static_cast<std::size_t>(recordSize_));
    current_ = position + 1;
    return 1;
}

// Overwrites the current record in place, so one must have been read or inserted before. Keep the
// first field as it was: findByMasterKey and insertRecord rely on the order of the keys, and
// nothing is moved here.
int CDatabase::updateCurrentRecord(const void* record, int length) {
    if (!data_ || !record || current_ < 1 || current_ > recordCount_ || length != recordSize_) return 0;
    const long at = dataBase_ + kDataHeaderSize + static_cast<long>(current_ - 1) * recordSize_;
    const bool ok =
        std::fseek(data_, at, SEEK_SET) == 0 &&
        std::fwrite(record, 1, static_cast<std::size_t>(length), data_) == static_cast<std::size_t>(length) &&
        std::fflush(data_) == 0;
    if (!ok) {
        std::clearerr(data_);
        return 0;
    }
    // The buffer is filled again from the file. The seek inside readAt is also what C requires
    // between writing and reading on one stream.
    readAt(data_, dataBase_, at - dataBase_, record_, static_cast<std::size_t>(recordSize_));
    return 1;
}

// ---------------------------------------------------------------------------------------

SDBSearchResult::SDBSearchResult(const CDatabase& database) : SDBSearchResult(database.identifier()) {}

// Highest byte first, the order in which the data header stores the identifier.
SDBSearchResult::SDBSearchResult(std::uint32_t identifier) {
    tag[0] = static_cast<char>(identifier >> 24);
    tag[1] = static_cast<char>(identifier >> 16);
    tag[2] = static_cast<char>(identifier >> 8);
    tag[3] = static_cast<char>(identifier);
}

SDBSearchResult::SDBSearchResult(const SDBSearchResult& other) { assign(other); }

// Takes over the block and leaves the other result empty but usable: its next addOffset allocates
// anew.
SDBSearchResult::SDBSearchResult(SDBSearchResult&& other) noexcept
    : count(other.count), elementSize(other.elementSize), capacity(other.capacity), elements(other.elements) {
    std::memcpy(tag, other.tag, sizeof tag);
    other.elements = nullptr;
    other.count = other.capacity = 0;
}

SDBSearchResult& SDBSearchResult::operator=(SDBSearchResult&& other) noexcept {
    // Without this test, moving a result to itself would free its own elements.
    if (this == &other) return *this;
    free();
    std::memcpy(tag, other.tag, sizeof tag);
    count = other.count;
    elementSize = other.elementSize;
    capacity = other.capacity;
    elements = other.elements;
    other.elements = nullptr;
    other.count = other.capacity = 0;
    return *this;
}

// Makes a copy with a block of its own, exactly as large as its count, so the next new element
// makes it grow. If the allocation fails the result is empty.
SDBSearchResult& SDBSearchResult::assign(const SDBSearchResult& other) {
    if (this == &other) return *this;
    free();
    std::memcpy(tag, other.tag, sizeof tag);
    elementSize = other.elementSize;
    if (other.count > 0) {
        const std::size_t bytes = static_cast<std::size_t>(other.count) * other.elementSize;
        elements = static_cast<unsigned char*>(std::malloc(bytes));
        if (elements) {
            std::memcpy(elements, other.elements, bytes);
            count = capacity = other.count;
        }
    }
    return *this;
}

// The element size is left standing, but with no block the next addOffset sets it again.
void SDBSearchResult::free() {
    std::free(elements);
    elements = nullptr;
    count = capacity = 0;
}

bool SDBSearchResult::holds(const unsigned char* element) const {
    if (elementSize == 4) {
        // Record offsets: compared as whole words, the same bytes as below.
        std::uint32_t wanted, held;
        std::memcpy(&wanted, element, 4);
        for (std::int32_t i = 0; i < count; ++i) {
            std::memcpy(&held, elements + static_cast<std::size_t>(i) * 4, 4);
            if (held == wanted) return true;
        }
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i)
        if (std::memcmp(elements + static_cast<std::size_t>(i) * elementSize, element,
                        static_cast<std::size_t>(elementSize)) == 0)
            return true;
    return false;
}

// Adds an element unless it is already held. The first one fixes the size, and elements of another
// size are ignored, as is one for which no memory can be had. The whole list is looked through
// each time, so 10,000 distinct elements cost about 50 million comparisons.
void SDBSearchResult::addOffset(const void* element, std::int32_t size) {
    if (!element || size <= 0) return;
    if (!elements) {
        elementSize = size;
        count = 0;
        elements = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(100) * size));
        if (!elements) return;
        capacity = 100;
    }
    if (size != elementSize) return;
    const auto* e = static_cast<const unsigned char*>(element);
    if (holds(e)) return;
    if (count == capacity) {
        auto* bigger =
            static_cast<unsigned char*>(std::realloc(elements, static_cast<std::size_t>(capacity + 100) * size));
        // The old block is still valid when realloc fails, which is why its pointer is not
        // overwritten before this test.
        if (!bigger) return;
        elements = bigger;
        capacity += 100;
    }
    std::memcpy(elements + static_cast<std::size_t>(count) * size, e, static_cast<std::size_t>(size));
    ++count;
}

// Gives -1 for an index out of range; callers such as SRecordArray::load skip negative offsets.
std::int32_t SDBSearchResult::offsetAt(std::int32_t i) const {
    if (i < 0 || i >= count || elementSize < 4) return -1;
    std::int32_t v;
    std::memcpy(&v, elements + static_cast<std::size_t>(i) * elementSize, sizeof v);
    return v;
}

// Elements above the 1,024 bytes of the buffer are not swapped, and neither are places outside the
// list.
void SDBSearchResult::swap(std::int32_t i, std::int32_t j) {
    if (i < 0 || j < 0 || i >= count || j >= count || i == j || elementSize > 1024) return;
    unsigned char t[1024];
    unsigned char* a = elements + static_cast<std::size_t>(i) * elementSize;
    unsigned char* b = elements + static_cast<std::size_t>(j) * elementSize;
    std::memcpy(t, a, static_cast<std::size_t>(elementSize));
    std::memcpy(a, b, static_cast<std::size_t>(elementSize));
    std::memcpy(b, t, static_cast<std::size_t>(elementSize));
}

// Offsets mean something only within the database they came from, so sets are combined just when
// tag and element size agree.
bool SDBSearchResult::agrees(const SDBSearchResult& other) const {
    return std::memcmp(tag, other.tag, 4) == 0 && elementSize == other.elementSize;
}

SDBSearchResult SDBSearchResult::emptyLike() const {
    SDBSearchResult r;
    std::memcpy(r.tag, tag, sizeof tag);
    return r;
}

// Keeps the order: first this result's elements, then those new in the other. {10, 20} and {20,
// 30} give {10, 20, 30}. Sets that do not agree give an empty result.
SDBSearchResult SDBSearchResult::unite(const SDBSearchResult& other) const {
    SDBSearchResult r = emptyLike();
    if (!agrees(other)) return r;
    for (std::int32_t i = 0; i < count; ++i)
        r.addOffset(elements + static_cast<std::size_t>(i) * elementSize, elementSize);
    for (std::int32_t i = 0; i < other.count; ++i)
        r.addOffset(other.elements + static_cast<std::size_t>(i) * elementSize, elementSize);
    return r;
}

// Like unite, but an empty other gives a plain copy before the element sizes are compared, so an
// empty result whose size was never set does no harm.
SDBSearchResult SDBSearchResult::merge(const SDBSearchResult& other) const {
    if (std::memcmp(tag, other.tag, 4) != 0) return emptyLike();
    if (other.count == 0) return SDBSearchResult(*this);
    if (elementSize != other.elementSize) return emptyLike();
    SDBSearchResult r(*this);
    for (std::int32_t i = 0; i < other.count; ++i)
        r.addOffset(other.elements + static_cast<std::size_t>(i) * elementSize, elementSize);
    return r;
}

// {10, 20} without {20, 30} leaves {10}, in this result's order.
SDBSearchResult SDBSearchResult::subtract(const SDBSearchResult& other) const {
    SDBSearchResult r = emptyLike();
    if (!agrees(other)) return r;
    for (std::int32_t i = 0; i < count; ++i) {
        const unsigned char* e = elements + static_cast<std::size_t>(i) * elementSize;
        if (!other.holds(e)) r.addOffset(e, elementSize);
    }
    return r;
}

// {10, 20} and {20, 30} have {20} in common; the order is this result's.
SDBSearchResult SDBSearchResult::intersect(const SDBSearchResult& other) const {
    SDBSearchResult r = emptyLike();
    if (!agrees(other)) return r;
    for (std::int32_t i = 0; i < count; ++i) {
        const unsigned char* e = elements + static_cast<std::size_t>(i) * elementSize;
        if (other.holds(e)) r.addOffset(e, elementSize);
    }
    return r;
}

// An n of 0 or less gives an empty result, one above count the whole list.
SDBSearchResult SDBSearchResult::first(std::int32_t n) const {
    SDBSearchResult r = emptyLike();
    for (std::int32_t i = 0; i < count && i < n; ++i)
        r.addOffset(elements + static_cast<std::size_t>(i) * elementSize, elementSize);
    return r;
}

// ---------------------------------------------------------------------------------------

std::int32_t SRecordArray::load(CDatabase& database, const SDBSearchResult& result) {
    free();
    // The records are copied whole into elements of elementSize_ bytes, so a database with another
    // record size is refused and the array stays empty.
    if (result.count <= 0 || database.recordSize() != elementSize_) return 0;
    data_ = static_cast<unsigned char*>(
        std::calloc(static_cast<std::size_t>(result.count), static_cast<std::size_t>(elementSize_)));
    if (!data_) return 0;
    count_ = result.count;
    for (std::int32_t i = 0; i < count_; ++i) {
        const std::int32_t offset = result.offsetAt(i);
        // Slot i belongs to offset i of the result. A record that cannot be read keeps the zeros
        // of calloc and is still counted, so the slots after it do not shift. Each read also moves
        // the database's current record.
        if (offset < 0 || !database.readRecordAt(offset)) continue;
        std::memcpy(data_ + static_cast<std::size_t>(i) * elementSize_, database.recordBuffer(),
                    static_cast<std::size_t>(elementSize_));
    }
    return count_;
}

// Returns destination in any case; for an index out of range its contents are left as they were.
void* SRecordArray::get(void* destination, std::int32_t i) const {
    if (i < 0 || i >= count_ || !destination) return destination;
    std::memcpy(destination, at(i), static_cast<std::size_t>(elementSize_));
    return destination;
}

void SRecordArray::free() {
    std::free(data_);
    data_ = nullptr;
    count_ = 0;
}
