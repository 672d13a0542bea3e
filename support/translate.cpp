#include "support/translate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"

namespace {

constexpr int kMaxMessages = 4000;
constexpr int kMaxStringLength = 1024;

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using OwnedText = std::unique_ptr<char, FreeDeleter>;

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
    GTFO_AT("NewMsg", line, "%s", message);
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
        // The system's code page says which bytes lead a two-byte character (in code page 932
        // the half-width katakana 0xA1-0xDF stand alone).
        if (doubleByte && platform::isSystemLeadByte(static_cast<unsigned char>(c))) {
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
                    GTFO_AT("NewMsg", 117, "Unknown character excape sequence \\%c in message file", escaped);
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
        GTFO_AT("NewMsg", line, "Out of memory mallocing message tag : %s", tag.c_str());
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
            GTFO_AT("NewMsg", 268, "Too many messages in %s", path);
            throw LoadStopped{};
        }
        OwnedText ownTag = copyText(tag, tag, 271);
        OwnedText ownText = copyText(text, tag, 274);
        into.pairs.emplace_back(std::move(ownTag), std::move(ownText));
    }
}

// Counts over positions 0..n-1 (a Fenwick tree).
class Counts {
public:
    explicit Counts(std::size_t n) : tree_(n + 1, 0) {}
    void add(std::size_t position, int amount) {
        for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
    }
    // The sum over positions 0..end-1.
    int before(std::size_t end) const {
        int sum = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }
    // The position at which the sum from 0 first exceeds `rank` (counts 0 or 1).
    std::size_t find(int rank) const {
        std::size_t position = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (position + step < tree_.size() && tree_[position + step] <= rank) {
                position += step;
                rank -= tree_[position];
            }
        }
        return position;
    }

private:
    std::vector<int> tree_;
};

// Puts one tag's pairs (in file order) in the order the exchange sort leaves them. Only the
// `smaller` pairs, those whose tags sort before this one, move them: each pass of that sort
// takes out the first smaller pair still in file order, and when some of this tag's pairs
// lie before it, the first of those jumps behind the others. So the pairs queue up in file
// order and the queue turns by one for every smaller pair that follows a queued one.
void orderEqualTags(std::size_t* pairs, std::size_t count, const Counts& smaller, int smallerTotal) {
    // The queue turns in place: a new pair goes in just before its head. The place of each
    // insertion is known in advance, so the final layout is built from the last one back.
    std::vector<std::size_t> insertAt(count);
    std::size_t head = 0;
    for (std::size_t j = 0; j < count; ++j) {
        insertAt[j] = head;
        const int next = j + 1 < count ? smaller.before(pairs[j + 1]) : smallerTotal;
        const auto turns = static_cast<std::size_t>(next - smaller.before(pairs[j] + 1));
        head = (head + 1 + turns) % (j + 1);
    }
    Counts vacant(count);
    for (std::size_t i = 0; i < count; ++i) vacant.add(i, 1);
    std::vector<std::size_t> layout(count);
    for (std::size_t j = count; j-- > 0;) {
        const std::size_t slot = vacant.find(static_cast<int>(insertAt[j]));
        layout[slot] = pairs[j];
        vacant.add(slot, -1);
    }
    for (std::size_t i = 0; i < count; ++i) pairs[i] = layout[(head + i) % count];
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

// By tag; pairs of one tag in the order that an exchange sort (each position against every
// later one, swapping when the later tag is smaller) leaves them, since the binary search of
// translateText picks among them by place.
std::vector<std::size_t> messageLookupOrder(const std::vector<const char*>& tags) {
    const std::size_t n = tags.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&tags](std::size_t a, std::size_t b) { return std::strcmp(tags[a], tags[b]) < 0; });
    Counts placed(n);  // file positions of the pairs of smaller tags
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start + 1;
        while (end < n && std::strcmp(tags[order[end]], tags[order[start]]) == 0) ++end;
        if (end - start > 1) orderEqualTags(order.data() + start, end - start, placed, static_cast<int>(start));
        for (std::size_t i = start; i < end; ++i) placed.add(order[i], 1);
        start = end;
    }
    return order;
}

namespace {

void sortByTag(Table& t) {
    std::vector<const char*> tags(t.pairs.size());
    for (std::size_t i = 0; i < tags.size(); ++i) tags[i] = t.pairs[i].first.get();
    const std::vector<std::size_t> order = messageLookupOrder(tags);
    t.sortedTags.resize(order.size());
    t.sortedTexts.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        t.sortedTags[i] = t.pairs[order[i]].first.get();
        t.sortedTexts[i] = t.pairs[order[i]].second.get();
    }
}

}  // namespace

void loadMessageFile(const char* path) {
    unloadMessageFile();
    if (!path) return;
    const std::int32_t size = getFileSize("", path);
    if (size <= 0) return;
    OwnedFile file(openFileInFolder("", path, "rt"));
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
