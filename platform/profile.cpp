#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr std::string_view kNewLine = "\r\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

char foldProfileAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldProfileAscii(a[i]) != foldProfileAscii(b[i])) return false;
    return true;
}

// One line of a profile file: its whole text with its terminator, so a line that is not
// replaced or removed is written back byte for byte.
struct Line {
    enum Kind { blank, comment, section, key } kind = blank;
    std::string_view text;
    bool terminated = false;  // ends with a line feed
    std::string_view name;    // section name or key name, trimmed
    std::string_view value;   // trimmed; empty when the line has no '='
    bool hasValue = false;
};

Line parseLine(std::string_view text) {
    Line line;
    line.text = text;
    std::string_view body = text;
    if (!body.empty() && body.back() == '\n') {
        line.terminated = true;
        body.remove_suffix(1);
    }
    const std::string_view content = trim(body);
    if (content.empty()) {
        line.kind = Line::blank;
    } else if (content[0] == ';') {
        line.kind = Line::comment;
    } else if (const std::size_t close = content.rfind(']'); content[0] == '[' && close != std::string_view::npos) {
        line.kind = Line::section;
        line.name = trim(content.substr(1, close - 1));
    } else {
        // A '[' line without its ']' is read as a key, as Windows does.
        line.kind = Line::key;
        const std::size_t equals = content.find('=');
        line.name = trim(content.substr(0, equals));
        if (equals != std::string_view::npos) {
            line.hasValue = true;
            line.value = trim(content.substr(equals + 1));
        }
    }
    return line;
}

// Index range [first, last) of the lines inside a section (after its header).
struct SectionRange {
    std::size_t header, first, last;
};

// A profile file in memory. Its lines point into the bytes read or into texts of their own
// for lines written since, so changing one line costs no copy of the file.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void assign(std::string bytes) {
        dropIndex();
        bytes_ = std::move(bytes);
        owned_.clear();
        lines_.clear();
        const std::string_view text = bytes_;
        std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a UTF-8 mark written by an editor
        mark_ = text.substr(0, pos);
        while (pos < text.size()) {
            const std::size_t end = text.find('\n', pos);
            const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
            lines_.push_back(parseLine(text.substr(pos, next - pos)));
            pos = next;
        }
    }

    const std::string& bytes() const { return bytes_; }  // as read
    const std::vector<Line>& lines() const { return lines_; }

    std::string text() const {
        std::size_t size = mark_.size();
        for (const Line& line : lines_) size += line.text.size();
        std::string out;
        out.reserve(size);
        out.append(mark_);
        for (const Line& line : lines_) out.append(line.text);
        return out;
    }

    // The first section of that name at or after the line `from`.
    std::optional<SectionRange> findSection(std::string_view name, std::size_t from = 0) const {
        if (from == 0 && useIndex()) {
            for (std::size_t at = hashName(name, 0) & mask_;; at = (at + 1) & mask_) {
                const Slot& slot = table_[at];
                if (slot.line == kEmpty) return std::nullopt;
                const Line& line = lines_[slot.line];
                if (line.kind == Line::section && sameName(line.name, name))
                    return SectionRange{slot.line, slot.line + 1, slot.extra};
            }
        }
        for (std::size_t i = from; i < lines_.size(); ++i) {
            if (lines_[i].kind != Line::section || !sameName(lines_[i].name, name)) continue;
            std::size_t end = i + 1;
            while (end < lines_.size() && lines_[end].kind != Line::section) ++end;
            return SectionRange{i, i + 1, end};
        }
        return std::nullopt;
    }

    std::optional<std::size_t> findKey(const SectionRange& section, std::string_view key) const {
        if (useIndex()) {
            for (std::size_t at = hashName(key, section.header + 1) & mask_;; at = (at + 1) & mask_) {
                const Slot& slot = table_[at];
                if (slot.line == kEmpty) return std::nullopt;
                const Line& line = lines_[slot.line];
                if (line.kind == Line::key && slot.extra == section.header && sameName(line.name, key))
                    return slot.line;
            }
        }
        for (std::size_t i = section.first; i < section.last; ++i)
            if (lines_[i].kind == Line::key && sameName(lines_[i].name, key)) return i;
        return std::nullopt;
    }

    void replaceLine(std::size_t index, std::string text) {
        const Line line = parseLine(own(std::move(text)));
        if (line.kind != lines_[index].kind || line.name != lines_[index].name) dropIndex();
        lines_[index] = line;
    }
    void insertLine(std::size_t index, std::string text) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), parseLine(own(std::move(text))));
        dropIndex();
    }
    void eraseLines(std::size_t first, std::size_t last) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                     lines_.begin() + static_cast<std::ptrdiff_t>(last));
        dropIndex();
    }
    // Ends the file's last line, so that a line can follow it.
    void endLastLine() {
        if (!lines_.empty()) {
            if (!lines_.back().terminated) replaceLine(lines_.size() - 1, std::string(lines_.back().text) + "\r\n");
        } else if (!mark_.empty()) {
            insertLine(0, std::string(kNewLine));
        }
    }

private:
    static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

    // One entry of the index: a section header (extra: the line after its last line) or a
    // key line (extra: its section's header).
    struct Slot {
        std::size_t line = kEmpty;
        std::size_t extra = 0;
    };

    // FNV-1a of the name folded to lower case, seeded with the section for keys (0 for
    // section names).
    static std::uint64_t hashName(std::string_view name, std::size_t seed) {
        std::uint64_t h = 14695981039346656037ull ^ seed;
        for (char c : name) h = (h ^ static_cast<unsigned char>(foldProfileAscii(c))) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    // The first slot for an entry: an equal one already there (the first of a name wins) or
    // an empty one.
    Slot& slotFor(std::uint64_t hash, const Line& line, std::size_t extra) const {
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = table_[at];
            if (slot.line == kEmpty) return slot;
            const Line& held = lines_[slot.line];
            if (held.kind == line.kind && sameName(held.name, line.name) &&
                (line.kind == Line::section || slot.extra == extra))
                return slot;
        }
    }

    // Lookups scan the lines until the lines have stayed as they are for a few lookups;
    // then an index of the first section of each name and the first key of each name in
    // each section answers them. Adding or removing lines drops it, so a run of new keys
    // does not rebuild it at every key.
    bool useIndex() const {
        if (indexed_) return true;
        if (++scansSinceChange_ < 8) return false;
        std::size_t capacity = 16;
        while (capacity < 2 * lines_.size()) capacity *= 2;
        table_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        std::size_t header = kEmpty;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            if (line.kind == Line::section) {
                std::size_t end = i + 1;
                while (end < lines_.size() && lines_[end].kind != Line::section) ++end;
                Slot& slot = slotFor(hashName(line.name, 0), line, 0);
                if (slot.line == kEmpty) slot = Slot{i, end};
                header = i;
            } else if (line.kind == Line::key && header != kEmpty) {
                Slot& slot = slotFor(hashName(line.name, header + 1), line, header);
                if (slot.line == kEmpty) slot = Slot{i, header};
            }
        }
        indexed_ = true;
        return true;
    }
    void dropIndex() {
        indexed_ = false;
        scansSinceChange_ = 0;
    }

    std::string_view own(std::string text) {
        owned_.push_back(std::move(text));  // a deque keeps its elements in place
        return owned_.back();
    }

    std::string bytes_;
    std::deque<std::string> owned_;
    std::string_view mark_;
    std::vector<Line> lines_;
    mutable bool indexed_ = false;
    mutable int scansSinceChange_ = 0;
    mutable std::vector<Slot> table_;
    mutable std::size_t mask_ = 0;
};

// The disk name of a profile file; empty when the name is unsafe.
std::string diskName(const char* fileName) {
    std::string disk;
    if (!fileName || !resolvePath(fileName, disk)) return {};
    return disk;
}

// What tells one version of a file from another without reading it.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const Identity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

Identity identityOf(const struct stat& st) { return Identity{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

Identity identityOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? identityOf(st) : Identity{};
}

enum class ReadResult { ok, missing, failed };

ReadResult readFile(const std::string& path, std::string& text, Identity& identity) {
    text.clear();
    identity = {};
    // Never waits for a writer: a pipe or device standing for the file is refused, unread.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::failed;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadResult::failed;
    }
    identity = identityOf(st);
    if (st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[8192];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            close(fd);
            return ReadResult::failed;
        }
    }
    close(fd);
    return ReadResult::ok;
}

std::string_view stripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

std::uint32_t copyString(std::string_view text, char* buffer, std::uint32_t size) {
    const std::size_t n = text.size() < size - 1u ? text.size() : size - 1u;
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<std::uint32_t>(n);
}

// Zero-terminated names followed by an extra zero. When they do not fit, the list is cut
// inside the last name that fits and still ends in two zeros, and the result is size - 2.
std::uint32_t copyList(const std::vector<std::string_view>& names, char* buffer, std::uint32_t size) {
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::size_t pos = 0;
    for (std::string_view name : names) {
        if (pos + name.size() + 1 > size - 1u) {
            const std::size_t room = size - 2u > pos ? size - 2u - pos : 0;
            if (room) std::memcpy(buffer + pos, name.data(), room < name.size() ? room : name.size());
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    if (pos == 0) buffer[1] = 0;  // an empty list is two zeros
    return static_cast<std::uint32_t>(pos);
}

// The value of the key as the reader sees it: trimmed and unquoted; nullopt when the
// section or key is missing or the key's line has no '='.
std::optional<std::string_view> lookupValue(const Document& doc, std::string_view section, std::string_view key) {
    const auto range = doc.findSection(section);
    if (!range) return std::nullopt;
    const auto index = doc.findKey(*range, key);
    if (!index || !doc.lines()[*index].hasValue) return std::nullopt;
    return stripQuotes(doc.lines()[*index].value);
}

// Where the first line break is; the text's size when there is none.
std::size_t lineBreakIn(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    return i;
}

bool hasLineBreak(std::string_view text) { return lineBreakIn(text) < text.size(); }

// One accepted write: no key deletes the section, no value deletes the key.
struct Change {
    std::string section;
    std::optional<std::string> key;
    std::optional<std::string> value;
};

// Applies the write to the document; false when it changes nothing.
bool apply(Document& doc, const Change& change) {
    const std::string_view sectionName = change.section;
    const auto& lines = doc.lines();
    const auto range = doc.findSection(sectionName);

    if (!change.key) {
        if (!range) return false;
        // Every section of that name goes, header and lines up to the next header.
        std::vector<SectionRange> doomed;
        for (auto r = range; r; r = doc.findSection(sectionName, r->last)) doomed.push_back(*r);
        for (auto r = doomed.rbegin(); r != doomed.rend(); ++r) doc.eraseLines(r->header, r->last);
        return true;
    }
    const std::string_view keyName = *change.key;

    if (!change.value) {
        if (!range) return false;
        bool removed = false;
        for (std::size_t i = range->last; i-- > range->first;) {
            if (lines[i].kind != Line::key || !sameName(lines[i].name, keyName)) continue;
            doc.eraseLines(i, i + 1);
            removed = true;
        }
        return removed;
    }
    const std::string_view newValue = *change.value;
    auto setting = [&](std::string_view name) {
        std::string line;
        line.reserve(name.size() + newValue.size() + 3);
        return line.append(name).append("=").append(newValue).append(kNewLine);
    };

    if (!range) {
        doc.endLastLine();
        doc.insertLine(lines.size(), std::string("[").append(sectionName).append("]").append(kNewLine));
        doc.insertLine(lines.size(), setting(keyName));
        return true;
    }

    if (const auto index = doc.findKey(*range, keyName)) {
        const Line& line = lines[*index];
        if (line.hasValue && line.value == newValue) return false;  // unchanged: the file keeps its bytes
        doc.replaceLine(*index, setting(line.name));
        return true;
    }

    // A new key goes after the section's last non-blank line, so blank lines that
    // separate it from the next section stay where they are.
    std::size_t after = range->header;
    for (std::size_t i = range->first; i < range->last; ++i)
        if (lines[i].kind != Line::blank) after = i;
    if (!lines[after].terminated) doc.replaceLine(after, std::string(lines[after].text).append(kNewLine));
    doc.insertLine(after + 1, setting(keyName));
    return true;
}

// ---- sessions ----

struct Session {
    std::string name;  // as the caller wrote it
    std::string disk;
    int users = 1;
    bool loaded = false;
    ReadResult read = ReadResult::missing;
    Identity identity;  // of the file as read or last written
    Document doc;
    std::vector<Change> changes;  // since the last write
};

// The open sessions of this thread; few, so a list.
thread_local std::vector<std::unique_ptr<Session>> sessions;

Session* findSession(const char* fileName) {
    if (sessions.empty() || !fileName) return nullptr;
    for (const auto& s : sessions)
        if (s->name == fileName) return s.get();
    const std::string disk = diskName(fileName);
    for (const auto& s : sessions)
        if (!disk.empty() && s->disk == disk) return s.get();
    return nullptr;
}

void load(Session& s) {
    if (s.loaded) return;
    std::string text;
    s.read = readFile(s.disk, text, s.identity);
    if (s.read != ReadResult::ok) text.clear();
    s.doc.assign(std::move(text));
    s.loaded = true;
}

bool flushSession(Session& s) {
    if (s.changes.empty()) return true;
    const Identity now = identityOf(s.disk);
    if (!(now == s.identity)) {
        // Someone else wrote the file meanwhile: make our changes over what is there now.
        std::string text;
        if (readFile(s.disk, text, s.identity) == ReadResult::failed) return false;
        s.doc.assign(std::move(text));
        for (const Change& change : s.changes) apply(s.doc, change);
    }
    std::string out = s.doc.text();
    if (out != s.doc.bytes() && !replaceFile(s.disk, out)) return false;
    s.changes.clear();
    s.doc.assign(std::move(out));
    s.read = ReadResult::ok;
    s.identity = identityOf(s.disk);
    return true;
}

// The file's contents for a reader: the session's copy, or the file read now into `scratch`.
const Document& documentFor(const char* fileName, std::optional<Document>& scratch) {
    if (Session* s = findSession(fileName)) {
        load(*s);
        return s->doc;
    }
    std::string text;
    Identity ignored;
    const std::string disk = diskName(fileName);
    if (disk.empty() || readFile(disk, text, ignored) != ReadResult::ok) text.clear();
    scratch.emplace().assign(std::move(text));
    return *scratch;
}

}  // namespace

std::uint32_t getPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      std::uint32_t size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);

    std::optional<Document> scratch;
    const Document& doc = documentFor(fileName, scratch);
    if (!section) {
        std::vector<std::string_view> names;
        for (const Line& line : doc.lines())
            if (line.kind == Line::section && !line.name.empty()) names.push_back(line.name);
        return copyList(names, buffer, size);
    }
    if (!key) {
        const std::vector<Line>& lines = doc.lines();
        std::vector<std::string_view> names;
        if (const auto range = doc.findSection(trim(section)))
            for (std::size_t i = range->first; i < range->last; ++i)
                if (lines[i].kind == Line::key && !lines[i].name.empty()) names.push_back(lines[i].name);
        if (names.empty()) return copyString(fallback, buffer, size);
        return copyList(names, buffer, size);
    }
    const std::string_view keyName = trim(key);
    if (keyName.empty()) return copyString(fallback, buffer, size);
    const auto value = lookupValue(doc, trim(section), keyName);
    return copyString(value ? *value : fallback, buffer, size);
}

std::uint32_t getPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
    const auto fallback = static_cast<std::uint32_t>(defaultValue);
    if (!section || !key) return fallback;
    std::optional<Document> scratch;
    const auto value = lookupValue(documentFor(fileName, scratch), trim(section), trim(key));
    if (!value || value->empty()) return fallback;  // an empty value reads as missing, as on Windows

    // The leading integer: blanks, an optional sign, then decimal digits or "0x" and hex
    // digits; the sum wraps in 32 bits as Windows' conversion does. A zero byte ends it.
    const std::string_view text = *value;
    std::size_t i = 0;
    auto at = [&](std::size_t n) { return n < text.size() ? text[n] : '\0'; };
    while (at(i) && static_cast<unsigned char>(at(i)) <= ' ') ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';
    std::uint32_t base = 10;
    if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        base = 16;
        i += 2;
    }
    std::uint32_t result = 0;
    for (;; ++i) {
        const char c = at(i);
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            break;
        result = result * base + digit;
    }
    return negative ? 0u - result : result;
}

bool writePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section) {
        if (key || value) return false;
        // All null flushes the file's session, if one is open.
        Session* s = findSession(fileName);
        return s ? flushSession(*s) : true;
    }
    const std::string_view sectionName = trim(section);
    // A name that would not read back as itself could also inject lines: refuse it.
    if (hasLineBreak(sectionName)) return false;
    Change change{std::string(sectionName), std::nullopt, std::nullopt};
    if (key) {
        const std::string_view keyName = trim(key);
        if (keyName.empty() || hasLineBreak(keyName) || keyName.find('=') != std::string_view::npos ||
            keyName[0] == ';' || keyName[0] == '[')
            return false;
        change.key.emplace(keyName);
    }
    if (value) {
        const std::string_view text = value;
        change.value.emplace(text.substr(0, lineBreakIn(text)));  // one line only
    }

    if (Session* s = findSession(fileName)) {
        load(*s);
        if (s->read == ReadResult::failed) return false;
        if (apply(s->doc, change)) s->changes.push_back(std::move(change));
        return true;
    }
    const std::string disk = diskName(fileName);
    if (disk.empty()) return false;
    std::string text;
    Identity ignored;
    if (readFile(disk, text, ignored) == ReadResult::failed) return false;
    Document doc;
    doc.assign(std::move(text));
    if (!apply(doc, change)) return true;
    return replaceFile(disk, doc.text());
}

// ---- ProfileSession ----

ProfileSession::ProfileSession(const char* fileName) {
    if (Session* s = findSession(fileName)) {
        ++s->users;
        session_ = s;
        return;
    }
    std::string disk = diskName(fileName);
    if (disk.empty()) return;
    auto s = std::make_unique<Session>();
    s->name = fileName;
    s->disk = std::move(disk);
    session_ = s.get();
    sessions.push_back(std::move(s));
}

ProfileSession::~ProfileSession() {
    auto* s = static_cast<Session*>(session_);
    if (!s || --s->users > 0) return;
    flushSession(*s);
    for (auto it = sessions.begin(); it != sessions.end(); ++it) {
        if (it->get() != s) continue;
        sessions.erase(it);
        break;
    }
}

bool ProfileSession::flush() {
    auto* s = static_cast<Session*>(session_);
    return s ? flushSession(*s) : false;
}

}  // namespace platform
