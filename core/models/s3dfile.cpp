/*
 * Reads an S3D text model into an editable mesh. CS3DLines holds the whole file as text and hands
 * out one line at a time, and the scan functions pick numbers and names out of a line.
 * CS3DMeshReader's steps share that one line cursor, so each must consume exactly its own lines
 * for the next to start in the right place: header, parts, textures, triangles, vertices,
 * extensions. importS3D opens the file, runs the reader and has the mesh check itself, then either
 * looks for height maps or clears the mesh and reports the reason.
 */
#include "core/models/s3dfile.h"

#include <algorithm>
#include <cstdarg>
#include <cctype>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/models/edmesh.h"
#include "core/models/modeltools.h"
#include "support/charstream.h"
#include "support/gtfo.h"

namespace {

bool readWhole(CInStreamFile& file, std::string& text) {
    // A negative length counts as an empty file, which then reads successfully as no text.
    text.assign(static_cast<std::size_t>(std::max<std::int32_t>(file.length(), 0)), '\0');
    const std::int32_t got = text.empty() ? 0 : file.read(text.data(), static_cast<std::int32_t>(text.size()));
    if (got < 0) return false;
    // A short read leaves the tail of the buffer unfilled, so the text is cut to the bytes that
    // arrived.
    text.resize(static_cast<std::size_t>(got));
    return true;
}

}  // namespace

bool CS3DLines::openPath(const char* path) {
    CInStreamFile file;
    std::string text;
    // The text is replaced only after a complete read, so a failed open leaves the previous text
    // and position as they were.
    if (!file.openPath(path, 1) || !readWhole(file, text)) return false;
    setText(std::move(text));
    return true;
}

bool CS3DLines::open(const char* folder, const char* name) {
    CInStreamFile file;
    std::string text;
    if (!file.open(folder, name, 1) || !readWhole(file, text)) return false;
    setText(std::move(text));
    return true;
}

// Replacing the text invalidates the lines handed out before, since next returns views into text_
// and not copies.
void CS3DLines::setText(std::string text) {
    text_ = std::move(text);
    at_ = 0;
}

// Gives the next line without its line end, or false once the text is used up. "a\r\n\nb" yields
// "a", an empty line and "b"; a newline at the very end does not produce an extra empty line.
bool CS3DLines::next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    const char* start = text_.data() + at_;
    const void* end = std::memchr(start, '\n', text_.size() - at_);
    std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : text_.size() - at_;
    // Steps over the newline as well when there is one. This uses the full length, so it has to
    // come before the carriage return is dropped.
    at_ += length + (end ? 1 : 0);
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
}

// Stops early at the end of the text without an error, so a missing line shows up at the caller's
// next read. A count of zero or less skips nothing.
void CS3DLines::skip(std::int64_t count) {
    std::string_view line;
    for (std::int64_t i = 0; i < count && next(line); ++i) {
    }
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The common forms, read directly: an integer of up to nine digits, and a decimal of up to
// seven significant digits and ten after the point, whose digits and power of ten are exact
// floats (so their quotient is the correctly rounded value). Anything else goes to the
// library's reader.
bool quickNumber(const char* first, const char* last, bool integer, int& whole, float& real, std::size_t& at,
                 const char* lineStart) {
    // Each of these powers is exact in a float: even 1e10 is 5^10 times a power of two, and 5^10 =
    // 9765625 fits in 24 bits.
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    std::int64_t digits = 0;
    int count = 0, after = 0;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, ++count) {
        // Nine digits reach at most 999999999, which fits an int; a tenth sends the text to the
        // slower reader, which handles the limits.
        if (count == 9) return false;
        digits = digits * 10 + (*p - '0');
    }
    if (count == 0) return false;
    if (integer) {
        whole = static_cast<int>(negative ? -digits : digits);
    } else {
        if (p < last && *p == '.') {
            for (++p; p < last && *p >= '0' && *p <= '9'; ++p, ++after) {
                // Seven digits reach at most 9999999, below 2^24, so the digits convert to a float
                // without rounding.
                if (count + after >= 7 || after >= 10) return false;
                digits = digits * 10 + (*p - '0');
            }
        }
        // The loop before the point lets up to nine digits through, so the limit of seven is
        // checked again here. An exponent or an x also goes to the library, as stopping in front
        // of it would take only part of the number.
        if (count > 7 || (p < last && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'))) return false;
        // One division of two exact values rounds once. "12.5" becomes 125 / 10 with one digit
        // after the point.
        const float value = static_cast<float>(digits) / kPowers[after];
        real = negative ? -value : value;
    }
    // The position moves only on success, so after a refusal the caller can read the same
    // characters again.
    at = static_cast<std::size_t>(p - lineStart);
    return true;
}

// The number at line[at], blanks skipped first, read as the C library's formatted input
// reads it (a leading plus allowed; too large an integer stops at its limit).
bool readNumber(std::string_view line, std::size_t& at, bool integer, int& whole, float& real) {
    while (at < line.size() && isBlank(line[at])) ++at;
    const char* first = line.data() + at;
    const char* last = line.data() + line.size();
    // from_chars does not accept a leading plus, so it is stepped over here. "+-5" must be refused
    // at this point, or the rest would be read as -5.
    const bool plus = first < last && *first == '+';
    if (plus) {
        ++first;
        if (first < last && *first == '-') return false;
    }
    const bool negative = first < last && *first == '-';
    if (quickNumber(first, last, integer, whole, real, at, line.data())) return true;
    std::from_chars_result result{};
    if (integer) {
        result = std::from_chars(first, last, whole);
        // from_chars leaves the value untouched when it is out of range, so the limit is set by
        // the sign noted earlier. Its end pointer still lies past the digits, and scanning goes on
        // from there.
        if (result.ec == std::errc::result_out_of_range) whole = negative ? INT_MIN : INT_MAX;
    } else {
        result = std::from_chars(first, last, real, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) real = negative ? -HUGE_VALF : HUGE_VALF;
    }
    if (result.ptr == first) return false;
    at = static_cast<std::size_t>(result.ptr - line.data());
    return true;
}

}  // namespace

// Matches the line against a small pattern: d reads an integer into ints, f a float into floats, a
// blank skips blanks, and another character must match itself. The result is the count of numbers
// stored before the first mismatch, so callers compare it with the count they need: "3,4" against
// "d,d,f" gives 2. Text after the last field is ignored, and an array may be null if the pattern
// has no field of its kind.
int scanS3DFields(std::string_view line, const char* pattern, int* ints, float* floats) {
    std::size_t at = 0;
    int count = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p == 'd' || *p == 'f') {
            int whole = 0;
            float real = 0;
            if (!readNumber(line, at, *p == 'd', whole, real)) return count;
            if (*p == 'd')
                *ints++ = whole;
            else
                *floats++ = real;
            ++count;
        } else if (*p == ' ') {
            while (at < line.size() && isBlank(line[at])) ++at;
        } else {
            // No blanks are skipped before a literal, so "1 ,2" against "d,d" stops after the
            // first number.
            if (at >= line.size() || line[at] != *p) return count;
            ++at;
        }
    }
    return count;
}

// Reads four integers, each followed by a comma, and then a quoted name: 0,5,12,8,"wing" gives 0,
// 5, 12, 8 and wing. The closing quote may be missing, in which case the name runs to the end of
// the line, but an empty name is refused. On failure the integers read so far have already been
// stored.
bool scanS3DPartLine(std::string_view line, bool blankBeforeQuote, int integers[4], std::string& name) {
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        float unused = 0;
        if (!readNumber(line, at, true, integers[i], unused)) return false;
        if (at >= line.size() || line[at] != ',') return false;
        ++at;
    }
    if (blankBeforeQuote)
        while (at < line.size() && isBlank(line[at])) ++at;
    if (at >= line.size() || line[at] != '"') return false;
    const std::size_t start = ++at;
    while (at < line.size() && line[at] != '"') ++at;
    if (at == start) return false;
    name.assign(line.substr(start, at - start));
    return true;
}

// The name runs up to the first blank and the line count follows it, so "matPropX 12" gives
// matPropX and 12. Neither the sign nor the size of the count is checked here.
bool scanS3DExtensionHeader(std::string_view line, std::string& name, int& lineCount) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    if (at == start) return false;
    name.assign(line.substr(start, at - start));
    float unused = 0;
    return readNumber(line, at, true, lineCount, unused);
}

bool sameS3DName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

constexpr int kS3DVersion = 103;

// Copies into a fixed buffer and always ends it with a zero, cutting what does not fit: "wing"
// into 4 bytes becomes "win". The capacity must be at least 1, or the subtraction wraps around.
void copyCut(char* out, std::size_t capacity, std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A file name between double quotes standing first on the line.
bool quotedName(std::string_view line, std::string_view& name) {
    if (line.empty() || line.front() != '"') return false;
    const std::size_t close = line.find('"', 1);
    // Unlike the name on a part line, this one needs its closing quote; an empty name between two
    // quotes is accepted.
    if (close == std::string_view::npos) return false;
    name = line.substr(1, close - 1);
    return true;
}

// Shows the progress of a long read every `step` items.
class CProgress {
public:
    CProgress(const char* title, std::int64_t total) : total_(total) {
        // About a hundred updates, but no closer than 100 items and no further apart than 1000: a
        // total of 50000 steps by 500, and 5000 steps by 100.
        step_ = std::clamp<std::int64_t>(total / 100, 100, 1000);
        modelTools().openProgress(title);
    }
    // Closing in the destructor covers the early returns of a failed read too.
    ~CProgress() { modelTools().closeProgress(); }
    void at(std::int64_t done) {
        if (done % step_ == 0 && total_ > 0) modelTools().setProgress(static_cast<int>(done * 100 / total_));
    }

private:
    std::int64_t total_;
    std::int64_t step_;
};

// Fills the mesh from the lines and keeps references to both, so they must outlive it. The
// header's counts size the mesh and bound the loops of the later steps.
class CS3DMeshReader {
public:
    CS3DMeshReader(CEdMesh& mesh, CS3DLines& in) : mesh_(mesh), in_(in) {}
    bool read();
    const std::string& reason() const { return reason_; }

private:
    // The format is argument 2 because the hidden this pointer counts as argument 1.
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool header();
    bool parts();
    bool textures();
    bool triangles();
    bool vertices();
    bool extensions();
    // False with a reason; stop set when the extensions end early without an error.
    bool matProp2(int lineCount, bool& stop);
    bool matPropX(int lineCount);
    bool partTree(int lineCount);
    bool partUserTextList(int lineCount);

    CEdMesh& mesh_;
    CS3DLines& in_;
    std::string reason_ = "?";
    int textures_ = 0, triangles_ = 0, vertices_ = 0, parts_ = 0, frames_ = 0, skipA_ = 0, skipB_ = 0;
};

// Returns false so that a step can store its reason and leave in one statement. Text beyond 255
// characters is cut.
bool CS3DMeshReader::fail(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    reason_ = text;
    return false;
}

bool CS3DMeshReader::read() {
    // The chain stops at the first step that fails, so the reason kept is that step's. The order
    // is that of the file and cannot be changed.
    return header() && parts() && textures() && triangles() && vertices() && extensions();
}

bool CS3DMeshReader::header() {
    CEdMesh::showMeshStatus("Reading header...");
    std::string_view line;
    // Headings are passed over unread: one line before the version, one before the counts and one
    // at the start of each of the next four sections.
    in_.skip(1);
    int version = 0;
    if (!in_.next(line) || scanS3DFields(line, "d", &version, nullptr) != 1)
        return fail("Error reading version number");
    if (version != kS3DVersion) return fail("File is version %d, must be version %d", version, kS3DVersion);
    in_.skip(1);
    int counts[7] = {};
    if (!in_.next(line) || scanS3DFields(line, "d,d,d,d,d,d,d", counts, nullptr) != 7)
        return fail("Corrupt reading S3D header");
    textures_ = counts[0], triangles_ = counts[1], vertices_ = counts[2], parts_ = counts[3], frames_ = counts[4];
    skipA_ = counts[5], skipB_ = counts[6];
    // Every count must fit in the file: a part line, a triangle line and a vertex line each
    // take their least text, so nothing is allocated that the file cannot fill.
    if (parts_ < 1 || frames_ < 1 || textures_ < 0 || triangles_ < 0 || vertices_ < 0)
        return fail("Corrupt reading S3D header");
    const auto size = static_cast<std::int64_t>(in_.size());
    // Frames without vertices take no lines, yet each is a table of its own.
    if (frames_ > size || vertices_ > size) return fail("Corrupt reading S3D header");
    // The least lines, each with its newline, are 0,0,0,0,"a for a part (11), ten single digits
    // with nine commas for a triangle (20), 0,0,0 for a vertex (6) and an empty line for a texture
    // (1). One part, one texture, two triangles and three vertices in one frame need 11 + 1 + 40 +
    // 18 = 70.
    const std::int64_t least = std::int64_t{parts_} * 11 + std::int64_t{textures_} + std::int64_t{triangles_} * 20 +
                               std::int64_t{frames_} * vertices_ * 6;
    // The extra one allows for a last line without a newline.
    if (least > size + 1) return fail("Corrupt reading S3D header");
    char text[256];
    std::snprintf(text, sizeof text, "Allocating memory:\nVertices: %d\nTriangles: %d\nFrames: %d\nParts: %d\nTextures: %d",
                  vertices_, triangles_, frames_, parts_, textures_);
    CEdMesh::showMeshStatus(text);
    mesh_.setPartCount(parts_);
    // At least one material exists even with no textures, because triangles with a negative
    // texture number are given material 0.
    mesh_.setMaterialCount(std::max(textures_, 1));
    mesh_.setFrameCount(frames_);
    mesh_.setVertexCount(vertices_);
    mesh_.setFaceCount(triangles_);
    return true;
}

bool CS3DMeshReader::parts() {
    in_.skip(1);
    CEdMesh::showMeshStatus("Reading parts...");
    for (int i = 0; i < parts_; ++i) {
        std::string_view line;
        int integers[4] = {};
        std::string name;
        if (!in_.next(line) || !scanS3DPartLine(line, true, integers, name))
            return fail("Corrupt reading part %d of %d", i, parts_);
        SMeshPart& part = mesh_.part(i);
        copyCut(part.name, sizeof part.name, name);
        // Of the four integers only the third is kept; triangles() uses it to work out which part
        // a triangle belongs to.
        part.firstFace = integers[2];
    }
    return true;
}

bool CS3DMeshReader::textures() {
    in_.skip(1);
    CEdMesh::showMeshStatus("Reading textures...");
    for (int i = 0; i < textures_; ++i) {
        std::string_view line;
        if (!in_.next(line)) return fail("Corrupt reading texture %d of %d", i, textures_);
        SMeshMaterial& material = mesh_.material(i);
        copyCut(material.texture, sizeof material.texture, line);
    }
    return true;
}

bool CS3DMeshReader::triangles() {
    in_.skip(1);
    char title[128];
    std::snprintf(title, sizeof title, "Reading %d triangles...", triangles_);
    CProgress progress(title, triangles_);
    // Triangle lines do not name their part, so it is followed along by the parts' first faces,
    // which must therefore be read before this and be in ascending order. With first faces 0, 10
    // and 10, triangle 9 goes to part 0 and triangle 10 to part 2, leaving part 1 empty.
    int part = 0;
    for (int t = 0; t < triangles_; ++t) {
        progress.at(t);
        while (part + 1 < parts_ && mesh_.part(part + 1).firstFace <= t) ++part;
        std::string_view line;
        int ints[4] = {};
        float floats[6] = {};
        // The ten fields are the material and then, for each corner, a vertex index and two
        // texture coordinates. The integers and floats land in separate arrays, so corner k finds
        // its index at ints[k + 1] and its coordinates at floats[2k] and floats[2k + 1].
        if (!in_.next(line) || scanS3DFields(line, "d,d,f,f,d,f,f,d,f,f", ints, floats) != 10)
            return fail("Corrupt reading triangle %d of %d", t, triangles_);
        SMeshFace& face = mesh_.face(t);
        face.part = part;
        face.material = std::max(ints[0], 0);
        for (int k = 0; k < 3; ++k) {
            face.vertex[k] = ints[k + 1];
            // Texture coordinates are stored in the file in units of 1/256, so 128 becomes 0.5.
            face.u[k] = floats[2 * k] / 256;
            face.v[k] = floats[2 * k + 1] / 256;
        }
    }
    return true;
}

bool CS3DMeshReader::vertices() {
    in_.skip(1);
    char title[128];
    if (frames_ == 1)
        std::snprintf(title, sizeof title, "Reading %d vertices...", vertices_);
    else
        std::snprintf(title, sizeof title, "Reading %d vertices, %d frames...", vertices_, frames_);
    CProgress progress(title, std::int64_t{vertices_} * frames_);
    std::int64_t done = 0;
    // The lines hold all vertices of frame 0, then all of frame 1 and so on, so the frame has to
    // be the outer loop.
    for (int f = 0; f < frames_; ++f)
        for (int i = 0; i < vertices_; ++i) {
            progress.at(done++);
            std::string_view line;
            float xyz[3] = {};
            if (!in_.next(line) || scanS3DFields(line, "f,f,f", nullptr, xyz) != 3)
                return fail("Corrupt reading frame %d, vertex %d", f, i);
            mesh_.vertex(i, f).position = SVector(xyz[0], xyz[1], xyz[2]);
        }
    return true;
}

bool CS3DMeshReader::extensions() {
    // The last two header counts say how much to pass over: one line for each of the first and
    // five for each of the second, plus two more. Counts of 2 and 1 skip 2 + 5 + 2 = 9 lines. The
    // sum is taken in 64 bits so that a large count does not overflow.
    in_.skip(std::int64_t{skipA_} + 5 * std::int64_t{skipB_} + 2);
    CEdMesh::showMeshStatus("Reading extensions...");
    std::string_view line;
    // The extensions end at the first empty line or at the end of the text, and a file with none
    // is accepted.
    for (int header = 1; in_.next(line) && !line.empty(); ++header) {
        const std::string_view cut = line.substr(0, 255);
        std::string name;
        int lineCount = 0;
        if (!scanS3DExtensionHeader(cut, name, lineCount))
            return fail("Corrupt at extension header %d: '%.*s'", header, static_cast<int>(cut.size()), cut.data());
        bool ok = true;
        if (sameS3DName(name, "matProp2")) {
            bool stop = false;
            ok = matProp2(lineCount, stop);
            // Returning true here keeps the model that has been read and leaves the remaining
            // extensions unread.
            if (ok && stop) return true;
        } else if (sameS3DName(name, "matPropX")) {
            ok = matPropX(lineCount);
        } else if (sameS3DName(name, "partTree")) {
            ok = partTree(lineCount);
        } else if (sameS3DName(name, "partUserTextList")) {
            ok = partUserTextList(lineCount);
        } else {
            // The line count in the header is what lets an unknown extension be passed over to
            // reach the next header.
            in_.skip(lineCount);
        }
        if (!ok) return false;
    }
    return true;
}

bool CS3DMeshReader::matProp2(int lineCount, bool& stop) {
    // Five lines come first and then five for each material, so two textures make 15.
    const std::int64_t expected = 5 * std::int64_t{textures_} + 5;
    if (lineCount != expected)
        return fail("matProp2 extension has %d lines, I was expecting %lld", lineCount, static_cast<long long>(expected));
    // Of the values below only the height map name is stored. The other lines are still parsed, so
    // that a malformed one is noticed and the cursor stays in step.
    in_.skip(5);
    for (int m = 0; m < textures_; ++m) {
        std::string_view line;
        float values[6] = {};
        if (!in_.next(line) || scanS3DFields(line, "f,f,f", nullptr, values) != 3)
            return fail("Error parsing matProp2 material %d diffuse color", m);
        if (!in_.next(line) || scanS3DFields(line, "f,f,f,f", nullptr, values) != 4)
            return fail("Error parsing matProp2 material %d specular color and power", m);
        std::string_view name;
        if (!in_.next(line) || !quotedName(line, name)) return fail("Error parsing matProp2 material %d height map", m);
        SMeshMaterial& material = mesh_.material(m);
        copyCut(material.heightMap, sizeof material.heightMap, name);
        // An unquoted second name means the lines are not laid out as expected, so the next header
        // could not be found by counting. The caller is told to stop, and height maps copied so
        // far stay.
        if (!in_.next(line) || !quotedName(line, name)) {
            modelTools().showWarning("S3D was produced with a buggy exporter.  Ignoring S3D extensions.");
            stop = true;
            return true;
        }
        if (!in_.next(line) || scanS3DFields(line, "f,f,f,f,f,f", nullptr, values) != 6)
            return fail("Error parsing matProp2 material %d detail UV transform", m);
    }
    return true;
}

// Each material has a line with its number of tags, followed by that many "key: value" lines. Two
// materials with 3 and 0 tags use 4 + 1 = 5 lines, which must equal the extension's line count
// exactly.
bool CS3DMeshReader::matPropX(int lineCount) {
    std::int64_t used = 0;
    for (int m = 0; m < textures_; ++m) {
        std::string_view line;
        int tags = 0;
        if (!in_.next(line) || scanS3DFields(line, "d", &tags, nullptr) != 1 || tags < 0)
            return fail("Error paring matPropX material %d header", m);
        used += 1;
        // Checked before the tags are read, so a large tag count cannot carry the reading past
        // this extension. The sum is 64-bit and does not overflow.
        if (used + tags > lineCount) return fail("MatPropX line count mismatch detected at material %d", m);
        used += tags;
        SMeshMaterial& material = mesh_.material(m);
        for (int t = 0; t < tags; ++t) {
            if (!in_.next(line)) return fail("Error paring matPropX material %d tag %d", m, t);
            // The split is at the first colon, so a value may contain further colons. A line
            // without one gets an empty key and is refused below.
            const std::size_t colon = line.find(':');
            const std::string_view key = colon == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, colon));
            // The key's buffer holds 255 characters: a longer key is refused, not cut into another.
            if (key.empty() || key.size() > 255) return fail("Error paring matPropX material %d tag %d", m, t);
            std::string_view value = trimmed(line.substr(colon + 1));
            const std::string keyText(key);
            if (value.empty()) return fail("Error paring matPropX material %d tag %d '%s'", m, t, keyText.c_str());
            if (!value.empty() && value.front() == '"') value.remove_prefix(1);
            // Emptiness is tested again because a value of one lone quote has just lost its only
            // character.
            if (!value.empty() && value.back() == '"') value.remove_suffix(1);
            // Keys are compared with their case, unlike extension names, and other keys are
            // accepted and ignored.
            if (keyText == "heightMap")
                copyCut(material.heightMap, sizeof material.heightMap, value);
            else if (keyText == "groundType")
                copyCut(material.groundType, sizeof material.groundType, value);
        }
    }
    if (used != lineCount) return fail("MatPropX line count mismatch");
    return true;
}

bool CS3DMeshReader::partTree(int lineCount) {
    if (lineCount != parts_) return fail("partTree extension has %d lines, I was expecting %d", lineCount, parts_);
    for (int i = 0; i < parts_; ++i) {
        std::string_view line;
        int parent = 0;
        if (!in_.next(line) || scanS3DFields(line, "d", &parent, nullptr) != 1)
            return fail("Error parsing partTree part %d", i);
        SMeshPart& part = mesh_.part(i);
        // A parent may come later in the list than its child, but a part cannot be its own parent.
        // Any negative number means no parent and is stored as -1.
        if (parent >= parts_ || parent == i)
            return fail("Invalid parent %d for part %d ('%s').  partCount=%d", parent, i, part.name, parts_);
        part.parent = parent < 0 ? -1 : parent;
    }
    return true;
}

bool CS3DMeshReader::partUserTextList(int lineCount) {
    if (lineCount < parts_)
        return fail("partUserTextList extension has %d lines, must be at least %d (1 for each part)", lineCount, parts_);
    // Counts the lines still owed to this extension: each part takes one line for its count and
    // then that many lines of text. Two parts with 2 and 0 lines of text use 3 + 1 = 4, and the
    // count must end at exactly zero.
    int left = lineCount;
    for (int i = 0; i < parts_; ++i) {
        if (left <= 0) return fail("No more lines in partUserTextList extension for line count header, detected at part %d", i);
        std::string_view line;
        if (!in_.next(line)) return fail("Error parsing partUserTextList line count for part %d", i);
        --left;
        int n = 0;
        if (scanS3DFields(line, "d", &n, nullptr) != 1 || n < 0 || n > 999999) {
            const std::string text(line.substr(0, 200));
            return fail("partUserTextList line count header for part %d is invalid: '%s'", i, text.c_str());
        }
        // Refusing this before reading keeps a part's text from running into the next extension.
        if (n > left)
            return fail("partUserTextList for part %d contains %d lines, but only %d are supposed to be left in the extension",
                        i, n, left);
        SMeshPart& part = mesh_.part(i);
        part.userText.clear();
        for (int k = 0; k < n; ++k) {
            if (!in_.next(line)) return fail("Error parsing partUserTextList part %d line %d", i, k);
            // A longer line is cut to 511 characters but still counts as one line.
            part.userText.emplace_back(line.substr(0, 511));
        }
        left -= n;
    }
    if (left != 0)
        return fail("partUserTextList line count mismatch - %d lines claimed in extension but not used by parts", left);
    return true;
}

}  // namespace

// Replaces the mesh's contents with the file's, and a failure leaves it empty instead of restoring
// what it held. A non-null errorText must have room for 256 bytes and receives the reason; with
// null the reason goes to GTFO instead.
bool CEdMesh::importS3D(const char* path, char* errorText) {
    char text[300];
    std::snprintf(text, sizeof text, "Loading %s...", path);
    showMeshStatus(text);
    clear();
    std::snprintf(name, sizeof name, "%s", path);
    CS3DLines in;
    std::string reason;
    bool ok = in.openPath(path);
    if (!ok) {
        reason = "Can't open file";
    } else {
        CS3DMeshReader reader(*this, in);
        ok = reader.read();
        reason = reader.reason();
        char invalid[256] = {};
        // Reading checks the form of the lines, while this asks the mesh about the finished
        // result, so it has to wait until the last step has filled it in.
        if (ok && !isValid(invalid)) {
            ok = false;
            reason = invalid;
        }
    }
    if (ok) {
        findHeightMaps();
        return true;
    }
    // A failed read may have sized and partly filled the mesh, so it is emptied again before the
    // error is reported.
    clear();
    if (errorText) {
        std::snprintf(errorText, 256, "%s", reason.c_str());
        return false;
    }
    GTFO("Can't import %s:\n%s", path, reason.c_str());
    return false;
}
