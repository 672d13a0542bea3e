#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kNewLine = "\r\n";

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// One line of a profile file. `begin`..`next` is the whole line with its terminator, so
// removing or replacing that range leaves every other byte as it was.
struct Line {
    enum Kind { blank, comment, section, key } kind = blank;
    std::size_t begin = 0;
    std::size_t next = 0;
    bool terminated = false;  // ends with a line feed
    std::string_view name;    // section name or key name, trimmed
    std::string_view value;   // trimmed; empty when the line has no '='
    bool hasValue = false;
};

std::vector<Line> parse(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // a UTF-8 mark written by an editor
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
            line.next = end;
        } else {
            line.next = end + 1;
            line.terminated = true;
        }
        const std::string_view content = trim(text.substr(pos, end - pos));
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
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Index range [first, last) of the lines inside the first section of that name (after
// its header); nullopt when the file has no such section.
struct SectionRange {
    std::size_t header, first, last;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view name, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].kind != Line::section || !sameName(lines[i].name, name)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != Line::section) ++end;
        return SectionRange{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, const SectionRange& section, std::string_view key) {
    for (std::size_t i = section.first; i < section.last; ++i)
        if (lines[i].kind == Line::key && sameName(lines[i].name, key)) return i;
    return std::nullopt;
}

// The disk name of a profile file; empty when the name is unsafe.
std::string diskName(const char* fileName) {
    std::string disk;
    if (!fileName || !resolvePath(fileName, disk)) return {};
    return disk;
}

enum class ReadResult { ok, missing, failed };

ReadResult readFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::failed;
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

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaces the file through a temporary file beside it and a rename, so a failed write
// (full disk, lost permission) leaves the old contents whole.
bool replaceFile(std::string path, std::string_view text) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // write where the link points, keeping the link
        if (char* real = realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const bool existed = stat(path.c_str(), &st) == 0;

    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = writeAll(fd, text);
    if (ok && existed) fchmod(fd, st.st_mode & 07777);
    if (close(fd) != 0) ok = false;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

std::string_view stripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

std::uint32_t copyString(std::string_view text, char* buffer, std::uint32_t size) {
    const std::size_t n = text.size() < size - 1u ? text.size() : size - 1u;
    std::memcpy(buffer, text.data(), n);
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

// The value of the key as the reader sees it: trimmed and unquoted; nullopt when the file,
// section or key is missing or the key's line has no '='.
std::optional<std::string> lookupValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = parse(text);
    const auto range = findSection(lines, section);
    if (!range) return std::nullopt;
    const auto index = findKey(lines, *range, key);
    if (!index || !lines[*index].hasValue) return std::nullopt;
    return std::string(stripQuotes(lines[*index].value));
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::uint32_t getPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      std::uint32_t size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);

    std::string text;
    const std::string disk = diskName(fileName);
    if (disk.empty() || readFile(disk, text) != ReadResult::ok) text.clear();

    if (!section) {
        std::vector<std::string_view> names;
        for (const Line& line : parse(text))
            if (line.kind == Line::section && !line.name.empty()) names.push_back(line.name);
        return copyList(names, buffer, size);
    }
    if (!key) {
        const std::vector<Line> lines = parse(text);
        std::vector<std::string_view> names;
        if (const auto range = findSection(lines, trim(section)))
            for (std::size_t i = range->first; i < range->last; ++i)
                if (lines[i].kind == Line::key && !lines[i].name.empty()) names.push_back(lines[i].name);
        if (names.empty()) return copyString(fallback, buffer, size);
        return copyList(names, buffer, size);
    }
    const std::string_view keyName = trim(key);
    if (keyName.empty()) return copyString(fallback, buffer, size);
    const auto value = lookupValue(text, trim(section), keyName);
    return copyString(value ? std::string_view(*value) : fallback, buffer, size);
}

std::uint32_t getPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
    const auto fallback = static_cast<std::uint32_t>(defaultValue);
    if (!section || !key) return fallback;
    std::string text;
    const std::string disk = diskName(fileName);
    if (disk.empty() || readFile(disk, text) != ReadResult::ok) return fallback;
    const auto value = lookupValue(text, trim(section), trim(key));
    if (!value || value->empty()) return fallback;  // an empty value reads as missing, as on Windows

    // The leading integer: blanks, an optional sign, then decimal digits or "0x" and hex
    // digits; the sum wraps in 32 bits as Windows' conversion does.
    const char* p = value->c_str();
    while (*p && static_cast<unsigned char>(*p) <= ' ') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::uint32_t base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    std::uint32_t result = 0;
    for (;; ++p) {
        std::uint32_t digit;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<std::uint32_t>(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = static_cast<std::uint32_t>(*p - 'a' + 10);
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = static_cast<std::uint32_t>(*p - 'A' + 10);
        else
            break;
        result = result * base + digit;
    }
    return negative ? 0u - result : result;
}

bool writePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section) return !key && !value;  // all null only flushes, and there is no cache to flush
    const std::string disk = diskName(fileName);
    if (disk.empty()) return false;
    const std::string_view sectionName = trim(section);
    // A name that would not read back as itself could also inject lines: refuse it.
    if (hasLineBreak(sectionName)) return false;
    std::string_view keyName;
    if (key) {
        keyName = trim(key);
        if (keyName.empty() || hasLineBreak(keyName) || keyName.find('=') != std::string_view::npos ||
            keyName[0] == ';' || keyName[0] == '[')
            return false;
    }
    std::string_view newValue = value ? value : "";
    newValue = newValue.substr(0, newValue.find_first_of("\r\n"));  // one line only

    std::string text;
    if (readFile(disk, text) == ReadResult::failed) return false;
    const std::vector<Line> lines = parse(text);
    const auto range = findSection(lines, sectionName);

    std::string out;
    if (!key) {
        if (!range) return true;
        // Every section of that name goes, header and lines up to the next header.
        std::size_t kept = 0;
        for (auto r = range; r; r = findSection(lines, sectionName, r->last)) {
            const std::size_t from = lines[r->header].begin;
            const std::size_t to = r->last < lines.size() ? lines[r->last].begin : text.size();
            out.append(text, kept, from - kept);
            kept = to;
        }
        out.append(text, kept, std::string::npos);
        return replaceFile(disk, out);
    }

    if (!value) {
        if (!range) return true;
        std::size_t kept = 0;
        bool removed = false;
        for (std::size_t i = range->first; i < range->last; ++i) {
            if (lines[i].kind != Line::key || !sameName(lines[i].name, keyName)) continue;
            out.append(text, kept, lines[i].begin - kept);
            kept = lines[i].next;
            removed = true;
        }
        if (!removed) return true;
        out.append(text, kept, std::string::npos);
        return replaceFile(disk, out);
    }

    if (!range) {
        out = text;
        if (!out.empty() && out.back() != '\n') out += kNewLine;
        out.append("[").append(sectionName).append("]").append(kNewLine);
        out.append(keyName).append("=").append(newValue).append(kNewLine);
        return replaceFile(disk, out);
    }

    if (const auto index = findKey(lines, *range, keyName)) {
        const Line& line = lines[*index];
        if (line.hasValue && line.value == newValue) return true;  // unchanged: the file keeps its bytes
        out.append(text, 0, line.begin);
        out.append(line.name).append("=").append(newValue).append(kNewLine);
        out.append(text, line.next, std::string::npos);
        return replaceFile(disk, out);
    }

    // A new key goes after the section's last non-blank line, so blank lines that
    // separate it from the next section stay where they are.
    std::size_t after = range->header;
    for (std::size_t i = range->first; i < range->last; ++i)
        if (lines[i].kind != Line::blank) after = i;
    const Line& last = lines[after];
    out.append(text, 0, last.next);
    if (!last.terminated) out += kNewLine;
    out.append(keyName).append("=").append(newValue).append(kNewLine);
    out.append(text, last.next, std::string::npos);
    return replaceFile(disk, out);
}

}  // namespace platform
