// Outside text through the character streams. The first byte picks one of the formats the
// readers of model, shape and route files use (every field bounded, as theirs are) and how
// the reads are cut; the rest is the text. The same scans, line reads and raw reads run over
// a memory stream and over a file stream of the same bytes (as a file of its own in both
// modes, and as a member of an archive with other bytes around it), and must agree; a text-
// mode file reads its CR LF and CR as one LF.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/filelookup.h"
#include "support/charstream.h"
#include "platform/testing/fuzz_folder.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "%s differs:\nexpected %s\ngot      %s\n", what, expected.c_str(), got.c_str());
    std::abort();
}

// FNV-1a over eight bytes at a time, carried from one piece to the next: what a scan
// assigned, in short.
std::uint64_t hash(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (std::uint64_t word; i + sizeof word <= size; i += sizeof word) {
        std::memcpy(&word, bytes + i, sizeof word);
        h = (h ^ word) * 1099511628211u;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211u;
    return h;
}

// Appends to the log as printf writes (the logs are long: no temporary strings).
[[gnu::format(printf, 2, 3)]] void note(std::string& log, const char* format, ...) {
    char text[96];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0) log.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
}

// One scan with the format `which` picks; what it assigned and, with `positions`, where the
// stream stands (a text-mode file counts its CRs, a memory copy of its text does not).
void scanOnce(CInStream& in, int which, bool positions, std::string& log) {
    int a[4] = {};
    short h = 0;
    std::int32_t l = 0;
    double d[2] = {};
    float f[2] = {};
    char s[2][64] = {};
    char c[8] = {};
    void* p = nullptr;
    int n = 0;
    int result = 0;
    switch (which % 16) {
        case 0:
            result = scanStream(in, "%d %d %d", &a[0], &a[1], &a[2]);
            break;
        case 1:
            result = scanStream(in, "%i%n", &a[0], &n);
            break;
        case 2:
            result = scanStream(in, "%x,%o", &a[0], &a[1]);
            break;
        case 3:
            result = scanStream(in, "%ld %hd", &l, &h);
            break;
        case 4:
            result = scanStream(in, "%f %lf %e", &f[0], &d[0], &f[1]);
            break;
        case 5:
            result = scanStream(in, "%63s %63s", s[0], s[1]);
            break;
        case 6:
            result = scanStream(in, "%5c", c);
            break;
        case 7:
            result = scanStream(in, "%63[^,],%63[0-9]", s[0], s[1]);
            break;
        case 8:
            result = scanStream(in, "%*d %d%n", &a[0], &n);
            break;
        case 9:
            result = scanStream(in, "%u%%%d", &a[0], &a[1]);
            break;
        case 10:
            result = scanStream(in, "%p", &p);
            break;
        case 11:
            result = scanStream(in, "%g%G", &f[0], &f[1]);
            break;
        case 12:
            result = scanStream(in, "%3d%2d", &a[0], &a[1]);
            break;
        case 13:
            result = scanStream(in, " %63[]a-z ]%n", s[0], &n);
            break;
        case 14:
            result = scanStream(in, "%99lf,%lf,%lf,%d", &d[0], &d[1], &d[0], &a[0]);
            break;
        default:
            result = scanStream(in, "v %Lf %Lf %*s %63s", &d[0], &d[1], s[0]);
            break;
    }
    std::uint64_t values = 14695981039346656037u;
    values = hash(values, a, sizeof a);
    values = hash(values, &h, sizeof h);
    values = hash(values, &l, sizeof l);
    values = hash(values, d, sizeof d);
    values = hash(values, f, sizeof f);
    values = hash(values, s, sizeof s);
    values = hash(values, c, sizeof c);
    values = hash(values, &p, sizeof p);
    if (positions)
        note(log, "%d:%llu:%d@%d ", result, static_cast<unsigned long long>(values), n, in.tell());
    else
        note(log, "%d:%llu ", result, static_cast<unsigned long long>(values));
}

// Scans until the stream stops giving values, then lines and spaces; the log in `log`.
const std::string& scanAll(CInStream& in, int which, std::string& log, bool positions = true) {
    log.clear();
    for (int i = 0; i < 64; ++i) {
        const std::int32_t before = in.tell();
        scanOnce(in, which, positions, log);
        if (in.tell() == before && in.getc() < 0) break;  // nothing taken: step on, or stop at the end
    }
    in.seek(0, 0);
    char line[40];
    for (int i = 0; i < 1024; ++i) {
        const int kept = readLine(in, line, which % 3 == 0 ? 4 : static_cast<int>(sizeof line));
        note(log, "%d%s|", kept, line);
        if (kept < 0) break;
        if (i % 5 == 4) {
            const int skipped = skipLines(in, 2);
            note(log, "%d%d", skipped, skipSpaces(in));
        }
    }
    if (positions) note(log, "@%d", in.tell());
    return log;
}

// Raw reads in pieces the input chooses, with seeks among them: what each gave must be the
// source's bytes where the stream stood.
const std::string& readPieces(CInStream& in, const std::string& source, const std::uint8_t* plan,
                              std::size_t planSize, std::string& log) {
    log.clear();
    static std::vector<char> buffer(70000);
    for (std::size_t i = 0; i + 1 < planSize && i < 32; i += 2) {
        const std::int32_t count = (plan[i] << 8 | plan[i + 1]) % 9000 + (plan[i] > 250 ? 60000 : 0);
        if (plan[i] % 7 == 0) note(log, "s%d", in.seek(count % 5000 - 100, plan[i + 1] % 3));
        const std::int32_t at = in.tell();
        const std::int32_t got = in.read(buffer.data(), count);
        if (got > 0 && (at < 0 || static_cast<std::size_t>(at) + static_cast<std::size_t>(got) > source.size() ||
                        std::memcmp(buffer.data(), source.data() + at, static_cast<std::size_t>(got)) != 0))
            fail("read bytes", "the source's", "others");
        note(log, "%d@%d ", got, in.tell());
        const int c = in.getc();
        const int next = in.peek();
        note(log, "%d%d%d ", c, next, in.ungetc(c));
    }
    note(log, "%d", in.atEnd());
    return log;
}

// The bytes as a text-mode file reads them: CR LF and CR each one LF.
void textOf(const std::string& bytes, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            out += bytes[i];
            continue;
        }
        out += '\n';
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
}

const std::string& drain(CInStream& in, std::string& out) {
    out.clear();
    char chunk[4096];
    std::size_t n = 0;
    for (int c = in.getc(); c >= 0; c = in.getc()) {
        chunk[n++] = static_cast<char>(c);
        if (n == sizeof chunk) out.append(chunk, std::exchange(n, 0));
    }
    out.append(chunk, n);
    return out;
}

// The logs, kept from one input to the next so that their storage is made once.
struct Logs {
    std::string text, expectedScan, expectedTextScan, expectedPieces, got;
};

void compare(const char* what, const std::string& expected, const std::string& got) {
    if (expected != got) fail(what, expected, got);
}

void write(const char* name, const std::string& bytes) {
    if (std::FILE* f = std::fopen(name, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterFreshFolder("charstream_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int which = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto length = static_cast<std::int32_t>(bytes.size());
    static Logs logs;
    const std::string& text = logs.text;
    textOf(bytes, logs.text);

    write("bytes.txt", bytes);
    // An archive: the member's bytes between others that must never be read.
    const std::string before(4100 + which * 13, '#');
    write("archive.pod", before + bytes + std::string(5000, '%'));
    SFileInfo member{};
    std::snprintf(member.path, sizeof member.path, "archive.pod");
    member.offset = static_cast<std::int32_t>(before.size());
    member.size = length;
    member.inPod = 1;

    CInStreamMemory memory;
    memory.attach(bytes.data(), length);
    CInStreamMemory memoryText;
    memoryText.attach(text.data(), static_cast<std::int32_t>(text.size()));

    const std::string& expectedScan = scanAll(memory, which, logs.expectedScan);
    const std::string& expectedTextScan = scanAll(memoryText, which, logs.expectedTextScan, false);
    memory.seek(0, 0);
    const std::string& expectedPieces = readPieces(memory, bytes, data, size, logs.expectedPieces);

    std::string& got = logs.got;
    for (int kept = 0; kept < 2; ++kept) {  // the second time through kept archive handles
        CInStreamFile file;
        if (!file.openPath("bytes.txt", 1)) return 0;
        compare("file scan", expectedScan, scanAll(file, which, got));
        CInStreamFile textFile;
        textFile.openPath("bytes.txt", 0);
        compare("text file", text, drain(textFile, got));
        CInStreamFile inArchive;
        inArchive.openInfo(member, 1);
        compare("member scan", expectedScan, scanAll(inArchive, which, got));
        inArchive.seek(0, 0);
        compare("member pieces", expectedPieces, readPieces(inArchive, bytes, data, size, got));
        CInStreamFile textMember;
        textMember.openInfo(member, 0);
        compare("member text scan", expectedTextScan, scanAll(textMember, which, got, false));
    }
    closeCachedFileHandles();
    return 0;
}
