/*
 * Parses the text form of a KFM model into faces, texture names, first-frame positions and
 * computed normals. A small reader hands over one line at a time, and readKfmFile walks the
 * sections in file order, so the skips have to match the layout of the version being read. Counts
 * are checked before they size anything, and faces are read after positions because their indices
 * and normals depend on them. Vertex normals come last, summed from the faces.
 */
#include "core/models/kfmfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "support/gtfo.h"

namespace {

// After the first failure line() keeps returning false and fail() reports nothing more, so callers
// can simply pass the result on.
class KfmReader {
public:
    KfmReader(CStream& stream, const char* path) : stream_(stream), path_(path ? path : "") {}

    bool line() {
        if (failed_) return false;
        if (!stream_.nextLine(text_, sizeof text_ - 1)) return fail();
        // Cutting the line end here keeps it out of the texture names, which are stored as the
        // whole line.
        text_[std::strcspn(text_, "\r\n")] = 0;
        return true;
    }
    bool skip(long long lines) {
        for (long long i = 0; i < lines; ++i)
            if (!line()) return false;
        return true;
    }
    bool fail() {
        if (!failed_) GTFO("C3DModel::loadKFM - %s does not appear to be a valid KFM file", path_);
        failed_ = true;
        return false;
    }
    const char* text() const { return text_; }
    bool failed() const { return failed_; }
    std::uint32_t length() { return stream_.getLength(); }

private:
    CStream& stream_;
    const char* path_;
    char text_[CStream::kLineBufferSize] = {};
    bool failed_ = false;
};

// Reads "%d" at the text and moves past it; false when there is none.
bool readInt(const char*& at, long& value) {
    // strtol skips leading blanks and leaves end at the start when it finds no digits; the
    // caller's position is then not moved.
    char* end = nullptr;
    value = std::strtol(at, &end, 10);
    if (end == at) return false;
    at = end;
    return true;
}

bool expect(const char*& at, char c) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at != c) return false;
    ++at;
    return true;
}

SVector normalised(const SVector& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned unchanged, which avoids a division by zero for faces without area.
    return length > 0.0 ? SVector{v.x / length, v.y / length, v.z / length} : v;
}

}  // namespace

bool readKfmFile(CStream& stream, const char* path, SKfmModel& model) {
    // Cleared first, then filled step by step: after a false return the model can be partly
    // filled.
    model = SKfmModel();
    KfmReader in(stream, path);
    // The first line, which must begin with '/', is passed over.
    char first[CStream::kLineBufferSize];
    // Read without the KfmReader, so a file lacking the leading '/' gives false with no fatal
    // report.
    if (!stream.nextLine(first, sizeof first - 1) || first[0] != '/') return false;
    if (!in.line()) return false;
    int version = 0;
    if (std::sscanf(in.text(), "%d", &version) != 1) return in.fail();
    if (version < 5 || version > 9) {
        GTFO("%s is invalid version %d", path, version);
        return false;
    }
    model.version = version;
    int vertices = 0, faces = 0, parts = 0, unused = 0, frames = 0;
    if (!in.skip(1) || !in.line()) return false;
    if (std::sscanf(in.text(), "%d,%d,%d,%d,%d", &vertices, &faces, &parts, &unused, &frames) != 5) return in.fail();
    if (parts < 1) return false;
    // Every vertex, face and part takes a line of its own: counts the file cannot hold are refused
    // before anything is made for them.
    const long long bytes = in.length();
    // The cast comes before the product, so frames times vertices is not computed in int, where it
    // could overflow.
    if (vertices < 0 || faces < 0 || frames < 1 || vertices > bytes || faces > bytes || parts > bytes ||
        static_cast<long long>(frames) * vertices > bytes)
        return in.fail();
    model.partCount = parts;
    // Stays 0 below version 7, where no line sets it, and the extra section after the faces is
    // then not skipped.
    int repeated = 0;
    if (!in.skip(2)) return false;
    if (version >= 6 && !in.skip(2)) return false;
    if (version >= 8 && !in.skip(2)) return false;
    if (version >= 7) {
        if (!in.skip(1) || !in.line()) return false;
        if (std::sscanf(in.text(), "%d", &repeated) != 1) return in.fail();
    }
    if (!in.skip(1)) return false;
    model.positions.reserve(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        if (!in.line()) return false;
        if (version < 9) {
            int x = 0, y = 0, z = 0;
            if (std::sscanf(in.text(), "%d,%d,%d", &x, &y, &z) != 3) return in.fail();
            // Integer division drops the fraction toward zero: 511 becomes 1 and -300 becomes -1.
            model.positions.push_back(
                SVector{static_cast<double>(x / 256), static_cast<double>(y / 256), static_cast<double>(z / 256)});
        } else {
            float x = 0, y = 0, z = 0;
            if (std::sscanf(in.text(), "%f,%f,%f", &x, &y, &z) != 3) return in.fail();
            model.positions.push_back(SVector{x, y, z});
        }
    }
    // Only the first frame is kept; with 3 frames of 100 vertices, 200 lines are passed over.
    if (!in.skip(static_cast<long long>(frames - 1) * vertices)) return false;
    if (!in.skip(1)) return false;
    model.faces.reserve(static_cast<std::size_t>(faces));
    for (int i = 0; i < faces; ++i) {
        if (!in.line()) return false;
        const char* at = in.text();
        long part = 0, corners = 0;
        if (!readInt(at, part) || !expect(at, ',') || !readInt(at, corners)) return in.fail();
        // The format holds at most four corners, and three make the face's normal.
        if (corners < 3 || corners > 4) return in.fail();
        SKfmFace face;
        // An out-of-range part falls back to 0 instead of failing, so the index fits the texture
        // list.
        face.part = part < 0 || part >= parts ? 0 : static_cast<int>(part);
        face.corners = static_cast<int>(corners);
        for (int c = 0; c < face.corners; ++c) {
            long vertex = 0, u = 0, v = 0;
            if (!expect(at, ',') || !readInt(at, vertex) || !expect(at, ',') || !readInt(at, u) || !expect(at, ',') ||
                !readInt(at, v))
                return in.fail();
            // Checked here because the index is used directly on the positions below and on the
            // normals later.
            if (vertex < 0 || vertex >= vertices) return in.fail();
            face.vertex[c] = static_cast<int>(vertex);
            // The divisor is 2 to the power 24: 8388608 gives 0.5.
            face.u[c] = static_cast<float>(static_cast<double>(u) / 16777216.0);
            face.v[c] = static_cast<float>(static_cast<double>(v) / 16777216.0);
        }
        const SVector& p0 = model.positions[face.vertex[0]];
        const SVector& p1 = model.positions[face.vertex[1]];
        const SVector& p2 = model.positions[face.vertex[2]];
        // Made from the first two edges; a fourth corner has no influence.
        face.normal = normalised(crossProduct(SVector{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z},
                                              SVector{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}));
        model.faces.push_back(face);
    }
    if (repeated && (!in.skip(1) || !in.skip(faces))) return false;
    if (!in.skip(1)) return false;
    for (int p = 0; p < parts; ++p) {
        if (!in.line()) return false;
        model.textures.emplace_back(in.text());
    }
    model.normals.assign(model.positions.size(), SVector());
    for (const SKfmFace& face : model.faces)
        for (int c = 0; c < face.corners; ++c) {
            SVector& n = model.normals[face.vertex[c]];
            // Unit normals are added, so each face weighs the same whatever its area, and a shared
            // vertex gets an average direction.
            n = SVector{n.x + face.normal.x, n.y + face.normal.y, n.z + face.normal.z};
        }
    for (SVector& n : model.normals) n = normalised(n);
    return true;
}
