#include "support/translate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/gtfo.h"
#include "support/filelookup.h"

namespace {

constexpr int kMaxMessages = 4000;
constexpr int kMaxStringLength = 1024;

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using OwnedText = std::unique_ptr<char, FreeDeleter>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct Table {
    std::vector<std::pair<OwnedText, OwnedText>> pairs;  // file order, owning
    std::vector<const char*> sortedTags;
    std::vector<const char*> sortedTexts;
    bool loaded = false;
    bool doubleByte = false;
    std::string fontName;
};
Table table;

void fatalAt(int line, const char* message) {
    gtfoFile = "NewMsg";
    gtfoLine = line;
    gtfo("%s", message);
}

// gtfo returns only when a debugger lets the program go on; the load then stops here.
struct LoadStopped {};

// Reads the message file byte by byte, never past its size: a file inside a pod ends where
// its member ends, not at the end of the archive.
class Reader {
public:
    Reader(std::FILE* f, std::int32_t size) : file_(f), size_(size) {}

    int get() {
        if (consumed_ >= size_) return EOF;
        const int c = std::getc(file_);
        if (c != EOF) ++consumed_;
        return c;
    }
    void unget(int c) {
        if (c == EOF) return;
        std::ungetc(c, file_);
        --consumed_;
    }
    bool atEnd() const { return consumed_ >= size_; }

    std::string line() {
        std::string text;
        int c;
        while ((c = get()) != EOF && c != '\n') text.push_back(static_cast<char>(c));
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    }

    void skipWhiteSpace() {
        int c;
        while ((c = get()) == ' ' || (c >= '\t' && c <= '\r')) {
        }
        unget(c);
    }

private:
    std::FILE* file_;
    std::int32_t size_;
    std::int32_t consumed_ = 0;
};

// Lead bytes of the double-byte code pages (Shift-JIS, GBK, Big5, UHC): the byte after one
// belongs to the same character.
bool isLeadByte(int c) { return c >= 0x81 && c <= 0xFE; }

std::string readQuoted(Reader& in, bool doubleByte) {
    in.skipWhiteSpace();
    if (in.get() != '"') {
        fatalAt(82, "Error reading message file");
        throw LoadStopped{};
    }
    std::string text;
    for (;;) {
        int c = in.get();
        if (c == EOF || c < ' ') {
            fatalAt(82, "Error reading message file");
            throw LoadStopped{};
        }
        if (c == '"') break;
        if (doubleByte && isLeadByte(c)) {
            const int second = in.get();
            if (second == EOF) {
                fatalAt(82, "Error reading message file");
                throw LoadStopped{};
            }
            text.push_back(static_cast<char>(c));
            c = second;
        } else if (c == '\\') {
            const int escaped = in.get();
            if (escaped == EOF || escaped < ' ') {
                fatalAt(82, "Error reading message file");
                throw LoadStopped{};
            }
            switch (escaped) {
                case '"':
                case '\'':
                case '\\':
                    c = escaped;
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                default:
                    gtfoFile = "NewMsg";
                    gtfoLine = 117;
                    gtfo("Unknown character excape sequence \\%c in message file", escaped);
                    throw LoadStopped{};
            }
        }
        text.push_back(static_cast<char>(c));
        if (text.size() > static_cast<std::size_t>(kMaxStringLength)) {
            fatalAt(122, "Message too long");
            throw LoadStopped{};
        }
    }
    return text;
}

OwnedText copyText(const std::string& text, const std::string& tag, int line) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) {
        gtfoFile = "NewMsg";
        gtfoLine = line;
        gtfo("Out of memory mallocing message tag : %s", tag.c_str());
        throw LoadStopped{};
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return OwnedText(copy);
}

// The text between the first two double quotes of a header line.
std::string quotedPart(const std::string& line) {
    const auto open = line.find('"');
    if (open == std::string::npos) return {};
    const auto close = line.find('"', open + 1);
    return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

void loadPairs(Reader& in, const char* path, Table& into) {
    for (;;) {
        in.skipWhiteSpace();
        if (in.atEnd()) break;
        std::string tag = readQuoted(in, into.doubleByte);
        in.skipWhiteSpace();
        if (in.get() != ',') {
            fatalAt(82, "Error reading message file");
            throw LoadStopped{};
        }
        std::string text = readQuoted(in, into.doubleByte);
        if (static_cast<int>(into.pairs.size()) >= kMaxMessages) {
            gtfoFile = "NewMsg";
            gtfoLine = 268;
            gtfo("Too many messages in %s", path);
            throw LoadStopped{};
        }
        OwnedText ownTag = copyText(tag, tag, 271);
        OwnedText ownText = copyText(text, tag, 274);
        into.pairs.emplace_back(std::move(ownTag), std::move(ownText));
    }
}

// Exchange sort, each position against every later one: with a tag given twice, the
// lookup finds whichever text this order and the binary search reach.
void sortByTag(Table& t) {
    const std::size_t n = t.pairs.size();
    t.sortedTags.resize(n);
    t.sortedTexts.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        t.sortedTags[i] = t.pairs[i].first.get();
        t.sortedTexts[i] = t.pairs[i].second.get();
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (std::strcmp(t.sortedTags[j], t.sortedTags[i]) < 0) {
                std::swap(t.sortedTags[i], t.sortedTags[j]);
                std::swap(t.sortedTexts[i], t.sortedTexts[j]);
            }
}

// ---- printf conversions ----

// One conversion: its length modifier and letter, and how many '*' arguments it takes.
struct Conversion {
    std::string type;
    int starCount = 0;
    bool operator==(const Conversion&) const = default;
};

// The conversions of a printf format; false when one is malformed or positional.
bool conversionsOf(const char* format, std::vector<Conversion>& out) {
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        Conversion conversion;
        while (*p && std::strchr("-+ #0'", *p)) ++p;
        if (*p == '*') {
            ++conversion.starCount;
            ++p;
        }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '$') return false;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++conversion.starCount;
                ++p;
            }
            while (*p >= '0' && *p <= '9') ++p;
        }
        while (*p && std::strchr("hlLqjzt", *p)) conversion.type.push_back(*p++);
        if (!*p || !std::strchr("diouxXeEfFgGaAcspn", *p)) return false;
        conversion.type.push_back(*p);
        out.push_back(conversion);
    }
    return true;
}

}  // namespace

void loadMessageFile(const char* path) {
    unloadMessageFile();
    if (!path) return;
    const std::int32_t size = getFileSize("", path);
    if (size <= 0) return;
    std::unique_ptr<std::FILE, FileCloser> file(openFileInFolder("", path, "rt"));
    if (!file) return;

    Reader in(file.get(), size);
    Table loading;
    try {
        in.line();
        const std::string version = in.line();
        if (std::strtol(version.c_str(), nullptr, 10) != 0) {
            fatalAt(228, "Unknown message file version");
            return;
        }
        in.line();
        loading.doubleByte = std::strtol(in.line().c_str(), nullptr, 10) != 0;
        in.line();
        loading.fontName = quotedPart(in.line());
        loadPairs(in, path, loading);
    } catch (const LoadStopped&) {
        return;
    }
    file.reset();

    sortByTag(loading);
    loading.loaded = true;
    table = std::move(loading);
}

void unloadMessageFile() {
    table.pairs.clear();
    table.sortedTags.clear();
    table.sortedTexts.clear();
    table.loaded = false;
    table.doubleByte = false;
}

const char* translateText(const char* text) {
    if (!table.loaded || !text) return text;
    int low = 0;
    int high = static_cast<int>(table.sortedTags.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = std::strcmp(text, table.sortedTags[static_cast<std::size_t>(middle)]);
        if (order == 0) return table.sortedTexts[static_cast<std::size_t>(middle)];
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return text;
}

const char* translateFormat(const char* format) {
    const char* translated = translateText(format);
    if (translated == format) return format;
    std::vector<Conversion> wanted;
    std::vector<Conversion> found;
    if (!conversionsOf(format, wanted) || !conversionsOf(translated, found) || wanted != found) return format;
    return translated;
}

bool isDoubleByteMessageFile() { return table.doubleByte; }

const char* messageFontName() { return table.fontName.c_str(); }
