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
#include <utility>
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

// A profile file in memory: its lines in file order, linked, so that a line is added or
// removed without moving the others, and an index of the first section of each name and
// the first key of each name in each section, kept up to date by every change. A
// section's lines are made from its bytes when it is first asked for; after that each
// change costs the length of its line, whatever the size of the file. Lines point into
// the bytes read or into texts of their own for lines written since.
class Document {
public:
    using Ref = std::uint32_t;
    static constexpr Ref kNone = static_cast<Ref>(-1);

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void assign(std::string bytes) {
        bytes_ = std::move(bytes);
        owned_.clear();
        nodes_.clear();
        head_ = tail_ = kNone;
        const std::string_view text = bytes_;
        std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a UTF-8 mark written by an editor
        mark_ = text.substr(0, pos);
        table_.assign(16, Slot{});  // grows with the sections, then with the keys asked for
        used_ = 0;
        // A section's lines are kept as its bytes until it is asked for: a session changes
        // few of a large file's sections, and the others are written back as they were read.
        Ref header = kNone;
        while (pos < text.size()) {
            const std::size_t end = text.find('\n', pos);
            const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
            const std::string_view lineText = text.substr(pos, next - pos);
            pos = next;
            if (header != kNone && !isSectionLine(lineText)) {
                nodes_[header].bodyEnd = pos;
                continue;
            }
            const Ref n = append(parseLine(lineText));
            Node& node = nodes_[n];
            if (node.line.kind != Line::section) continue;  // lines before the first section belong to none
            header = n;
            node.header = n;
            node.lastContent = n;
            node.bodyBegin = node.bodyEnd = pos;
            chain(n);
        }
    }

    const std::string& bytes() const { return bytes_; }  // as read

    std::string text() const {
        std::size_t size = mark_.size();
        for (Ref n = head_; n != kNone; n = nodes_[n].next)
            size += nodes_[n].line.text.size() + (nodes_[n].bodyEnd - nodes_[n].bodyBegin);
        std::string out;
        out.reserve(size);
        out.append(mark_);
        for (Ref n = head_; n != kNone; n = nodes_[n].next)
            out.append(nodes_[n].line.text)
                .append(std::string_view(bytes_).substr(nodes_[n].bodyBegin, nodes_[n].bodyEnd - nodes_[n].bodyBegin));
        return out;
    }

    Ref first() const { return head_; }
    // The first line of the section of that header (its lines made when first asked for).
    Ref firstInSection(Ref header) const {
        if (!nodes_[header].keysIndexed) const_cast<Document*>(this)->indexKeys(header);
        return nodes_[header].next;
    }
    Ref next(Ref n) const { return nodes_[n].next; }
    const Line& line(Ref n) const { return nodes_[n].line; }

    // The header of the first section of that name.
    Ref findSection(std::string_view name) const { return find(Line::section, name, kNone); }
    // The first key of that name in the section of that header.
    Ref findKey(Ref header, std::string_view key) const {
        // The section's lines and their index are made when first asked for, which changes
        // nothing a reader sees.
        if (!nodes_[header].keysIndexed) const_cast<Document*>(this)->indexKeys(header);
        return find(Line::key, key, header);
    }

    // Gives a key line new text of the same name.
    void replaceKey(Ref n, std::string text) { nodes_[n].line = parseLine(own(std::move(text))); }

    // A new key line after the last line of the section that is not blank, so blank lines
    // that separate it from the next section stay where they are.
    void addKey(Ref header, std::string text) {
        if (!nodes_[header].keysIndexed) indexKeys(header);
        const Ref after = nodes_[header].lastContent;
        terminate(after);
        const Ref n = insertAfter(after, parseLine(own(std::move(text))));
        nodes_[n].header = header;
        nodes_[header].lastContent = n;
        chain(n);
    }

    // A new section at the end of the file; gives its header.
    Ref addSection(std::string text) {
        if (tail_ != kNone && nodes_[tail_].line.kind == Line::section && !nodes_[tail_].keysIndexed)
            indexKeys(tail_);  // its last line is the file's
        if (tail_ != kNone)
            terminate(tail_);
        else if (!mark_.empty())
            append(parseLine(own(std::string(kNewLine))));  // the mark keeps a line of its own
        const Ref n = append(parseLine(own(std::move(text))));
        nodes_[n].header = n;
        nodes_[n].lastContent = n;
        nodes_[n].keysIndexed = true;  // it has no lines yet
        chain(n);
        return n;
    }

    // Removes every key of that name in the section of that header; false when none.
    bool eraseKeys(Ref header, std::string_view key) {
        const Ref found = findKey(header, key);
        if (found == kNone) return false;
        unindex(found);
        for (Ref n = found, same; n != kNone; n = same) {
            same = nodes_[n].same;
            if (nodes_[header].lastContent == n) {
                Ref back = nodes_[n].prev;
                while (back != header && nodes_[back].line.kind == Line::blank) back = nodes_[back].prev;
                nodes_[header].lastContent = back;
            }
            unlink(n);
        }
        return true;
    }

    // Removes every section of that name, each header with its lines up to the next
    // header; false when there is none.
    bool eraseSections(std::string_view name) {
        const Ref found = findSection(name);
        if (found == kNone) return false;
        unindex(found);
        for (Ref header = found, same; header != kNone; header = same) {
            same = nodes_[header].same;
            Ref n = header;
            do {
                const Ref following = nodes_[n].next;
                if (n != header && nodes_[n].line.kind == Line::key && isIndexed(n)) unindex(n);
                unlink(n);
                n = following;
            } while (n != kNone && nodes_[n].line.kind != Line::section);
        }
        return true;
    }

private:
    // One line in the file's order. Lines of one name (the sections of a name, the keys of
    // a name in one section) are chained in file order from the first, which the index
    // holds.
    struct Node {
        Line line;
        Ref prev = kNone, next = kNone;
        Ref header = kNone;        // of the section the line is in; a header's own
        Ref lastContent = kNone;   // headers: the section's last line that is not blank
        Ref same = kNone;          // the next line of the same name
        Ref lastSame = kNone;      // the first of a name: the last of its chain
        bool keysIndexed = false;  // headers: the section's lines are made and its keys indexed
        // headers: the section's bytes in the text read while its lines are not made
        std::size_t bodyBegin = 0, bodyEnd = 0;
    };

    // A line that parses as a section header, told without parsing the others.
    static bool isSectionLine(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size() && isBlank(text[i])) ++i;
        return i < text.size() && text[i] == '[' && parseLine(text).kind == Line::section;
    }

    // Makes the lines of the section of that header from its bytes and indexes its keys, in
    // file order.
    void indexKeys(Ref header) {
        nodes_[header].keysIndexed = true;
        const std::string_view body = std::string_view(bytes_).substr(
            nodes_[header].bodyBegin, nodes_[header].bodyEnd - nodes_[header].bodyBegin);
        nodes_[header].bodyBegin = nodes_[header].bodyEnd = 0;
        Ref after = header;
        for (std::size_t pos = 0; pos < body.size();) {
            const std::size_t end = body.find('\n', pos);
            const std::size_t next = end == std::string_view::npos ? body.size() : end + 1;
            after = insertAfter(after, parseLine(body.substr(pos, next - pos)));
            pos = next;
            nodes_[after].header = header;
            if (nodes_[after].line.kind != Line::blank) nodes_[header].lastContent = after;
            if (nodes_[after].line.kind == Line::key) chain(after);
        }
    }

    static constexpr Ref kTomb = static_cast<Ref>(-2);
    struct Slot {
        std::uint64_t hash = 0;
        Ref node = kNone;
    };

    // FNV-1a of the name folded to lower case, seeded with the section for keys.
    static std::uint64_t hashName(std::string_view name, Ref header) {
        std::uint64_t h = 14695981039346656037ull ^ (static_cast<std::uint64_t>(header) + 1);
        for (char c : name) h = (h ^ static_cast<unsigned char>(foldProfileAscii(c))) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    bool matches(const Slot& slot, std::uint64_t hash, Line::Kind kind, std::string_view name, Ref header) const {
        if (slot.node == kTomb || slot.hash != hash) return false;
        const Node& node = nodes_[slot.node];
        return node.line.kind == kind && (kind == Line::section || node.header == header) &&
               sameName(node.line.name, name);
    }

    Ref find(Line::Kind kind, std::string_view name, Ref header) const {
        const std::uint64_t hash = hashName(name, kind == Line::section ? kNone : header);
        for (std::size_t at = hash & (table_.size() - 1);; at = (at + 1) & (table_.size() - 1)) {
            const Slot& slot = table_[at];
            if (slot.node == kNone) return kNone;
            if (matches(slot, hash, kind, name, header)) return slot.node;
        }
    }

    // Indexes the line, or chains it after the last of its name when its name is indexed.
    void chain(Ref n) {
        const Node& node = nodes_[n];
        const Ref header = node.line.kind == Line::section ? kNone : node.header;
        const std::uint64_t hash = hashName(node.line.name, header);
        std::size_t free = table_.size();
        for (std::size_t at = hash & (table_.size() - 1);; at = (at + 1) & (table_.size() - 1)) {
            Slot& slot = table_[at];
            if (slot.node == kTomb) {
                if (free == table_.size()) free = at;
                continue;
            }
            if (slot.node == kNone) {
                if (free == table_.size()) free = at;
                break;
            }
            if (matches(slot, hash, node.line.kind, node.line.name, node.header)) {
                Node& first = nodes_[slot.node];
                nodes_[first.lastSame].same = n;
                first.lastSame = n;
                return;
            }
        }
        if (table_[free].node == kNone) ++used_;
        table_[free] = Slot{hash, n};
        nodes_[n].lastSame = n;
        if (2 * used_ > table_.size()) rehash();
    }

    bool isIndexed(Ref n) const {
        const Node& node = nodes_[n];
        return find(node.line.kind, node.line.name, node.header) == n;
    }

    // Takes the first line of a name out of the index (its whole chain goes with it).
    void unindex(Ref n) {
        const Node& node = nodes_[n];
        const std::uint64_t hash = hashName(node.line.name, node.line.kind == Line::section ? kNone : node.header);
        for (std::size_t at = hash & (table_.size() - 1);; at = (at + 1) & (table_.size() - 1)) {
            Slot& slot = table_[at];
            if (slot.node == kNone) return;
            if (slot.node == n) {
                slot.node = kTomb;
                return;
            }
        }
    }

    void rehash() {
        std::vector<Slot> old = std::move(table_);
        table_.assign(old.size() * 2, Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.node == kNone || slot.node == kTomb) continue;
            std::size_t at = slot.hash & (table_.size() - 1);
            while (table_[at].node != kNone) at = (at + 1) & (table_.size() - 1);
            table_[at] = slot;
            ++used_;
        }
    }

    Ref append(const Line& line) { return insertAfter(tail_, line); }

    // Inserts after `after`, or first when it is kNone and the file is empty.
    Ref insertAfter(Ref after, const Line& line) {
        const Ref n = static_cast<Ref>(nodes_.size());
        Node node;
        node.line = line;
        node.prev = after;
        node.next = after == kNone ? head_ : nodes_[after].next;
        nodes_.push_back(node);
        if (node.next != kNone)
            nodes_[node.next].prev = n;
        else
            tail_ = n;
        if (after != kNone)
            nodes_[after].next = n;
        else
            head_ = n;
        return n;
    }

    void unlink(Ref n) {
        const Node& node = nodes_[n];
        if (node.prev != kNone)
            nodes_[node.prev].next = node.next;
        else
            head_ = node.next;
        if (node.next != kNone)
            nodes_[node.next].prev = node.prev;
        else
            tail_ = node.prev;
    }

    // Ends the line with a line break, so that a line can follow it.
    void terminate(Ref n) {
        if (!nodes_[n].line.terminated) nodes_[n].line = parseLine(own(std::string(nodes_[n].line.text) + "\r\n"));
    }

    std::string_view own(std::string text) {
        owned_.push_back(std::move(text));  // a deque keeps its elements in place
        return owned_.back();
    }

    std::string bytes_;
    std::deque<std::string> owned_;
    std::string_view mark_;
    std::vector<Node> nodes_;
    Ref head_ = kNone, tail_ = kNone;
    std::vector<Slot> table_ = std::vector<Slot>(16);
    std::size_t used_ = 0;  // slots not empty, tombstones included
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
    const Document::Ref header = doc.findSection(section);
    if (header == Document::kNone) return std::nullopt;
    const Document::Ref found = doc.findKey(header, key);
    if (found == Document::kNone || !doc.line(found).hasValue) return std::nullopt;
    return stripQuotes(doc.line(found).value);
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
    // No key: every section of that name goes, header and lines up to the next header.
    if (!change.key) return doc.eraseSections(sectionName);
    const std::string_view keyName = *change.key;
    const Document::Ref header = doc.findSection(sectionName);
    if (!change.value) return header != Document::kNone && doc.eraseKeys(header, keyName);

    const std::string_view newValue = *change.value;
    auto setting = [&](std::string_view name) {
        std::string line;
        line.reserve(name.size() + newValue.size() + 3);
        return line.append(name).append("=").append(newValue).append(kNewLine);
    };
    if (header == Document::kNone) {
        doc.addKey(doc.addSection(std::string("[").append(sectionName).append("]").append(kNewLine)), setting(keyName));
        return true;
    }
    if (const Document::Ref found = doc.findKey(header, keyName); found != Document::kNone) {
        const Line& line = doc.line(found);
        if (line.hasValue && line.value == newValue) return false;  // unchanged: the file keeps its bytes
        doc.replaceKey(found, setting(line.name));
        return true;
    }
    doc.addKey(header, setting(keyName));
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
    bool refused = false;         // a write was refused since the last flush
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

// `ending`: the session ends with this write, and its copy of the file is not needed after.
bool flushSession(Session& s, bool ending = false) {
    // A write refused because the file could not be read is a save that failed.
    if (std::exchange(s.refused, false)) return false;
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
    if (ending) return true;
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
        for (Document::Ref n = doc.first(); n != Document::kNone; n = doc.next(n))
            if (doc.line(n).kind == Line::section && !doc.line(n).name.empty()) names.push_back(doc.line(n).name);
        return copyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string_view> names;
        if (const Document::Ref header = doc.findSection(trim(section)); header != Document::kNone)
            for (Document::Ref n = doc.firstInSection(header);
                 n != Document::kNone && doc.line(n).kind != Line::section; n = doc.next(n))
                if (doc.line(n).kind == Line::key && !doc.line(n).name.empty()) names.push_back(doc.line(n).name);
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
        if (s->read == ReadResult::failed) {
            s->refused = true;
            return false;
        }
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
    flushSession(*s, true);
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
