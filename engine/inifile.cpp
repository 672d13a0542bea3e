#include "engine/inifile.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"

namespace {

namespace fs = std::filesystem;

// One line of the file: its text without the line end, and the line end as it was (LF,
// CR LF or nothing on a last line), so lines we do not touch are written back unchanged.
struct Line {
    std::string text;
    std::string end;
};

const char* orEmpty(const char* text) { return text ? text : ""; }

// A value that held a line end would start a line of its own: keep what comes before it.
std::string oneLine(const char* text) {
    std::string s = orEmpty(text);
    const auto lineEnd = s.find_first_of("\r\n");
    if (lineEnd != std::string::npos) s.erase(lineEnd);
    return s;
}

bool readLine(std::FILE* f, Line& line) {
    line.text.clear();
    line.end.clear();
    int c;
    bool any = false;
    while ((c = std::getc(f)) != EOF) {
        any = true;
        if (c == '\n') {
            line.end.push_back('\n');
            break;
        }
        line.text.push_back(static_cast<char>(c));
    }
    // A CR before the LF, or ending the file's last line, belongs to the line end.
    if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.end.insert(line.end.begin(), '\r');
    }
    return any;
}

// Gives the line a line end of its own before another line is put after it.
void terminate(Line& line) {
    if (line.end.empty() || line.end.back() != '\n') line.end = "\r\n";
}

bool isSectionLine(const std::string& text, const std::string& section) {
    return text.size() == section.size() + 2 && text.front() == '[' && text.back() == ']' &&
           text.compare(1, section.size(), section) == 0;
}

bool isAnySectionLine(const std::string& text) { return text.size() >= 2 && text.front() == '[' && text.back() == ']'; }

// The value when the line's key (the text before its first "=") is the key.
bool matchKey(const std::string& text, const std::string& key, std::string& value) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || text.compare(0, equals, key) != 0 || equals != key.size()) return false;
    value = text.substr(equals + 1);
    return true;
}

OwnedFile openForReading(const char* path) { return OwnedFile(platform::openResolved(path, "rb")); }

bool writeLines(std::FILE* f, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (std::fwrite(line.text.data(), 1, line.text.size(), f) != line.text.size()) return false;
        if (std::fwrite(line.end.data(), 1, line.end.size(), f) != line.end.size()) return false;
    }
    return true;
}

void copyCut(char* out, int size, const char* text) {
    if (size <= 0) return;
    std::strncpy(out, orEmpty(text), static_cast<std::size_t>(size) - 1);
    out[size - 1] = 0;
}

// sscanf's "%d" and "%f" counts in the C locale: -1 for a text of only blanks, 0 when no
// number starts it, 1 when converted.
const char* skipBlanks(const char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    return p;
}

int scanInt(const char* text, int& value) {
    const char* p = skipBlanks(text);
    if (!*p) return -1;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (magnitude <= INT_MAX + 1LL) magnitude = magnitude * 10 + (*p - '0');
    const long long v = negative ? -magnitude : magnitude;
    value = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    return 1;
}

int scanFloat(const char* text, float& value) {
    const char* p = skipBlanks(text);
    if (!*p) return -1;
    if (*p == '+' && *++p == '-') return 0;
    float v = 0;
    const auto [end, error] = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
    if (error != std::errc() || end == p) return 0;
    value = v;
    return 1;
}

// printf's "%g" in the C locale.
void formatFloat(float value, char (&out)[64]) {
    const auto [end, error] = std::to_chars(out, out + sizeof out - 1, value, std::chars_format::general, 6);
    *(error == std::errc() ? end : out) = 0;
}

}  // namespace

int readProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size,
                      const char* path) {
    if (!buffer || size <= 0) return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (OwnedFile f = openForReading(path)) {
        const std::string wantedSection = orEmpty(section);
        const std::string wantedKey = orEmpty(key);
        Line line;
        bool inSection = false;
        std::string value;
        while (readLine(f.get(), line)) {
            if (!inSection) {
                inSection = isSectionLine(line.text, wantedSection);
            } else if (matchKey(line.text, wantedKey, value)) {
                copyCut(buffer, size, value.c_str());
                return 1;
            }
        }
    }
    const char* fallback = orEmpty(defaultValue);
    if (std::strlen(fallback) >= static_cast<std::size_t>(size)) return 0;
    std::strcpy(buffer, fallback);
    return 1;
}

int writeProfileString(const char* section, const char* key, const char* value, const char* path) {
    std::string disk;
    if (!path || !platform::resolvePath(path, disk)) return 0;
    const std::string wantedSection = oneLine(section);
    const std::string wantedKey = oneLine(key);
    const std::string newValue = oneLine(value);

    std::vector<Line> lines;
    std::error_code ec;
    const bool existed = fs::exists(disk, ec);
    if (existed) {
        OwnedFile in{platform::openDataFile(disk, "rb")};
        if (!in) return 0;  // present but unreadable: rewriting it would lose its contents
        Line line;
        while (readLine(in.get(), line)) lines.push_back(line);
    }

    // The key is looked for in the named section only, so that a key of the same name in a
    // later section is never rewritten.
    std::size_t sectionAt = lines.size();
    std::size_t keyAt = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isSectionLine(lines[i].text, wantedSection)) {
            sectionAt = i;
            break;
        }
    }
    if (sectionAt < lines.size()) {
        std::string oldValue;
        for (std::size_t i = sectionAt + 1; i < lines.size() && !isAnySectionLine(lines[i].text); ++i) {
            if (matchKey(lines[i].text, wantedKey, oldValue)) {
                if (oldValue == newValue) return 1;
                keyAt = i;
                break;
            }
        }
    }

    const Line setting{wantedKey + "=" + newValue, "\r\n"};
    if (keyAt < lines.size()) {
        lines[keyAt].text = setting.text;
    } else if (sectionAt < lines.size()) {
        terminate(lines[sectionAt]);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionAt) + 1, setting);
    } else {
        if (!lines.empty()) terminate(lines.back());
        lines.push_back({"[" + wantedSection + "]", "\r\n"});
        lines.push_back(setting);
    }

    // A read-only file keeps its contents, as it would where it cannot be replaced.
    platform::AtomicFile out(disk);
    if (out.error() == platform::AtomicFile::Error::readOnly) return 0;
    if (!out.isOpen()) {
        if (!existed) return 0;  // neither readable nor creatable
        GTFO_AT("ini", 508, "cIni::writeProfileString: Unable to open output");
        return 0;
    }
    return writeLines(out.file(), lines) && out.commit() ? 1 : 0;
}

// ---- CIniFile ----

CIniFile::CIniFile(const char* path, const char* section) {
    copyCut(path_, sizeof path_, path);
    copyCut(section_, sizeof section_, section);
}

CIniFile::~CIniFile() = default;

int CIniFile::getString(const char* key, char* buffer, int size) {
    if (!path_[0]) {
        GTFO_AT("ini", 743, "CIniFile::getString - filename not set!");
        return 0;
    }
    if (!section_[0]) {
        GTFO_AT("ini", 744, "CIniFile::getString - section not set!");
        return 0;
    }
    if (!buffer || size <= 0) return 0;
    const void* zero = std::memchr(buffer, 0, static_cast<std::size_t>(size));
    const std::string fallback(buffer, zero ? static_cast<const char*>(zero) - buffer : size);
    return readProfileString(section_, key, fallback.c_str(), buffer, size, path_);
}

int CIniFile::setString(const char* key, const char* value) {
    if (!path_[0]) {
        GTFO_AT("ini", 749, "CIniFile::setString - filename not set!");
        return 0;
    }
    if (!section_[0]) {
        GTFO_AT("ini", 750, "CIniFile::setString - section not set!");
        return 0;
    }
    return writeProfileString(section_, key, value, path_);
}

int CIniFile::getInt(const char* key, int& value) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", value);
    getString(key, text, sizeof text);
    return scanInt(text, value);
}

int CIniFile::getFloat(const char* key, float& value) {
    char text[64];
    formatFloat(value, text);
    getString(key, text, sizeof text);
    return scanFloat(text, value);
}

int CIniFile::setInt(const char* key, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return setString(key, text);
}

int CIniFile::setFloat(const char* key, float value) {
    char text[64];
    formatFloat(value, text);
    return setString(key, text);
}
