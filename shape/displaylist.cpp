/*
 * Turns the designer's model into display-list records and back, working on the shared
 * designerModel tables. saveDisplayListMenu asks for the keys and hands them to writeDisplayList,
 * which sorts the polygons, settles the scale and emits vertices and facets as 32-bit words or as
 * macro text. loadBinary goes the other way through readBinaryDisplayList, which refills the
 * tables record by record. Coordinates are fixed point with 256 steps to a unit, the scale has
 * 65536. MAGNIFY has to precede the vertex list, because the reader divides the vertices by it as
 * it takes them.
 */
#include "shape/displaylist.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/models/multipartmodel.h"
#include "engine/draw2d.h"
#include "engine/modelfile.h"
#include "shape/designer.h"
#include "shape/designerfiles.h"
#include "shape/designerprompt.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "wincore/winmain.h"

namespace {

// Truncated toward zero, held within a word: a huge scale never makes an undefined conversion.
std::int32_t word(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<std::int32_t>(value);
}

class CRecordWriter {
public:
    void put(std::int32_t value) {
        const auto u = static_cast<std::uint32_t>(value);
        // Low byte first whatever the host's own order: 65536 goes out as the bytes 0, 0, 1, 0,
        // which CRecordReader::wordAt joins again.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void putName(const char* name) {  // 16 bytes, no terminator when it fills them
        for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<std::uint8_t>(name[i]));
    }
    std::vector<std::uint8_t> bytes;
};

const char* facetPrefix(int type) {
    switch (type) {
    case kDlFlatFacet:
    case kDlTextureFacet:
        return "\tFACET";
    case kDlZTextureFacet:
    case kDlZFlatFacet:
        return "\tZFACET";
    case kDlZPerspectiveFacet:
        return "\tZPFACET";
    default:
        return "\t";
    }
}

// An all-zero normal counts as none, and one corner with a non-zero component is enough. The
// normals must be computed before the list is written.
bool hasVertexNormal(const DesignerPolygon& p) {
    for (int k = 0; k < p.vertexCount; ++k) {
        const int index = p.vertexIndex[k];
        if (index < 0 || index >= kDesignerMaxVertices) continue;
        const DesignerVertex& n = designerModel.normals[index];
        if (n.x != 0 || n.y != 0 || n.z != 0) return true;
    }
    return false;
}

// The depth key alone decides, except that keys without a case of their own, such as N and Y, also
// look at the Gouraud flag and the corner normals.
int texturedType(int depthKey, const DesignerPolygon& p) {
    switch (depthKey) {
    case 'X':
    case 'H':
        return kDlTextureFacet;
    case 'T':
        return kDlTransparentFacet;
    case 'R':
        return kDlTreeFacet;
    case 'G':
        return kDlGiantFacet;
    case 'Z':
        return kDlZPerspectiveFacet;
    default:
        return designerModel.gouraud && hasVertexNormal(p) ? kDlZGouraudTextureFacet : kDlZTextureFacet;
    }
}

// A file's problem on a cleared screen, read once the keys held so far are dropped.
void showFileProblem(const std::string& text) {
    designerClearScreen();
    flushKeyboard();
    designerMessage(text.c_str(), 0);
}

}  // namespace

bool displayListScale(int scaleKey, double& scale) {
    const SDesignerModel& m = designerModel;
    // The largest distance from the origin along each axis, not the width of the model: x values
    // from 90 to 100 give 100, not 10.
    double largest[3] = {0, 0, 0};
    for (int i = 0; i < m.vertexCount; ++i) {
        const float c[3] = {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z};
        for (int a = 0; a < 3; ++a) largest[a] = std::max(largest[a], static_cast<double>(std::fabs(c[a])));
    }
    const double all = std::max(largest[0], std::max(largest[1], largest[2]));
    switch (scaleKey) {
    case 1:
        if (all <= 0) return false;
        scale = 64 / all;
        return true;
    case 2:
    case 3:
    case 4:
        if (largest[scaleKey - 2] <= 0) return false;
        // Keys 2, 3 and 4 stand for x, y and z. The chosen axis then reaches 1 and the others keep
        // their proportion.
        scale = 1 / largest[scaleKey - 2];
        return true;
    case 6:
        if (all <= 0) return false;
        // The scale is a power of two: a largest value of 10 has log2 3.32, cut to 3, so the
        // divisor is 2^4 = 16 and the scale 4, which brings 10 to 40. Largest values from 1 up
        // land at 32 or more and below 64.
        scale = 64 / std::pow(2.0, std::trunc(std::log2(all)) + 1);
        return true;
    default:
        scale = 1;
        return true;
    }
}

// Emits the records in an order the reader depends on: MAGNIFY, vertices, normals, then the facets
// with a colour or texture change in front of them. The binary form is gathered in memory and
// written at the end, the listing is printed as it goes.
bool writeDisplayList(const char* path, int depthKey, int scaleKey, int binary, int textureKey) {
    SDesignerModel& m = designerModel;
    // Brings polygons with the same texture together, so the loop below needs one TEXTURE record
    // for a run of them.
    sortDesignerPolygonsByTexture();
    double scale = 1;
    // Settled before the file is opened, so a refused model neither creates a file nor empties an
    // existing one.
    if (!displayListScale(scaleKey, scale)) {
        // The scale divides by the model's extent: a model without one cannot be written.
        designerNotice("Unable to scale a model without size!");
        return false;
    }
    std::FILE* file = openFileInFolder("models", path, binary ? "wb" : "wt");
    if (!file) {
        showFileProblem("Unable to write binary file!");
        return false;
    }
    CRecordWriter out;
    if (!binary) {
        std::fprintf(file, "; Model Display List\n");
        std::fprintf(file, "; Written by the Zylvane shape designer\n; Records of the engine's display lists\n\n");
        std::fprintf(file, "\tinclude\t3d.inc\n\ncode\tsegment\n\tASSUME\tcs:code\n\n");
    }
    // The scale in 16.16 fixed point: 6.4 * 65536 = 419430.4 is held as 419430.
    const std::int32_t magnify = word(scale * 65536);
    if (binary) {
        out.put(kDlMagnify), out.put(magnify);
        out.put(kDlVertexList), out.put(0), out.put(m.vertexCount);
    } else {
        std::fprintf(file, "\tMAGNIFY\t%d\n\n\tVLIST\t0,%d\n", magnify, m.vertexCount);
    }
    for (int i = 0; i < m.vertexCount; ++i) {
        // Coordinates carry 8 fraction bits after scaling: at scale 1, 2 becomes 512 and -0.3
        // becomes -76, cut from -76.8.
        const std::int32_t c[3] = {word(m.vertices[i].x * scale * 256), word(m.vertices[i].y * scale * 256),
                                   word(m.vertices[i].z * scale * 256)};
        if (binary)
            out.put(c[0]), out.put(c[1]), out.put(c[2]);
        else
            std::fprintf(file, "\tVERTEX\t%d,%d,%d\n", c[0], c[1], c[2]);
    }
    // Has to follow the vertex list, since the reader clears the Gouraud flag there and sets it
    // again here. The normals go out as they stand in the model, 1.0 as 65535.
    if (binary && m.gouraud) {
        out.put(kDlNormalList), out.put(0), out.put(m.vertexCount);
        for (int i = 0; i < m.vertexCount; ++i)
            out.put(word(m.normals[i].x * 65535.0)), out.put(word(m.normals[i].y * 65535.0)),
                out.put(word(m.normals[i].z * 65535.0));
    }
    if (depthKey == 'Y' || depthKey == 'Z') {
        if (binary)
            out.put(kDlZBufferPoly), out.put(0), out.put(m.vertexCount);
        else
            std::fprintf(file, "\tZBUFFERPOLY\t0,%d\n\n", m.vertexCount);
    }
    // Colour and texture are written only on a change. Starting from -1 gives a first polygon of
    // colour 0 its record, while starting from an empty name means that unnamed textured polygons
    // ahead of the first named one get none.
    int colour = -1;
    m.currentTexture[0] = 0;
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        computePolygonPlane(p);
        const bool flat = p.kind == 1;
        int type = 0;
        if (flat) {
            if (p.colour != colour) {
                colour = p.colour;
                if (binary)
                    out.put(kDlColor), out.put(colour);
                else
                    std::fprintf(file, "\tCOLOR\t%d\n", colour);
            }
            // Flat facets heed the depth key only for X; G and H, which change the textured type,
            // still give a flat polygon the Z types.
            if (depthKey == 'X')
                type = m.gouraud ? kDlFlatGouraudFacet : kDlFlatFacet;
            else
                type = m.gouraud ? kDlZFlatGouraudFacet : kDlZFlatFacet;
        } else {
            if (std::strcmp(p.textureName, m.currentTexture) != 0) {
                setDesignerName(m.currentTexture, p.textureName);
                if (textureKey == 'Y') {
                    char name[17] = {};
                    std::strncpy(name, p.textureName, 16);
                    if (binary)
                        out.put(kDlTexture), out.put(0), out.putName(name);
                    else
                        std::fprintf(file, "\tTEXTURE\t\"%s\"\n", p.textureName);
                }
            }
            type = texturedType(depthKey, p);
        }
        // Giant and huge textured facets use a coarser normal, which leaves room for a larger
        // distance. The plane factor is the normal factor times the 256 of the coordinates: 65535
        // * 256 = 16776960 and 2048 * 256 = 524288. The scaled distance can thus reach about 128
        // with the first, and nearly 4096 with the second, before word clamps it.
        const bool big = !flat && (depthKey == 'G' || depthKey == 'H');
        const double normalScale = big ? 2048 : 65535;
        const double planeScale = big ? 524288 : 16776960;
        const std::int32_t header[5] = {p.vertexCount, word(p.normalX * normalScale), word(p.normalY * normalScale),
                                        word(p.normalZ * normalScale), word(p.planeD * scale * planeScale)};
        if (binary) {
            out.put(type);
            for (std::int32_t h : header) out.put(h);
        } else {
            std::fprintf(file, "%s%d%s\t%d,%d,%d,%d", facetPrefix(type), header[0], flat ? "" : "TMAP", header[1],
                         header[2], header[3], header[4]);
        }
        for (int k = 0; k < p.vertexCount; ++k) {
            if (binary) {
                out.put(p.vertexIndex[k]);
                // A textured corner takes three words and a flat one a single word, and the reader
                // finds the next record by that. 255.5 becomes 16744448 here, while the listing
                // below cuts it to 255.
                if (!flat) out.put(word(p.u[k] * 65536.0)), out.put(word(p.v[k] * 65536.0));
            } else if (flat) {
                std::fprintf(file, ",%d", p.vertexIndex[k]);
            } else {
                std::fprintf(file, ",%d,%d,%d", p.vertexIndex[k], word(p.u[k]), word(p.v[k]));
            }
        }
        if (!binary) std::fprintf(file, "\n");
    }
    if (binary) {
        out.put(kDlEnd);
        std::fwrite(out.bytes.data(), 1, out.bytes.size(), file);
    } else {
        std::fprintf(file, "\tRETURN\n\n\ncode\tends\n\tend\n");
    }
    std::fclose(file);
    return true;
}

namespace {

// Walks the bytes with a position that must stay within size_, as has and atEnd subtract it
// unsigned. take, peek and name do not check the bounds themselves, so the caller first asks has
// for the whole record, or atEnd before a peek.
class CRecordReader {
public:
    CRecordReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool has(std::size_t words) const { return size_ - at_ >= 4 * words; }
    bool atEnd() const { return size_ - at_ < 4; }
    std::int32_t peek() const { return wordAt(at_); }
    std::int32_t take() {
        const std::int32_t w = wordAt(at_);
        at_ += 4;
        return w;
    }
    // Compares with what is left instead of adding first, so a huge byte count stops at the end
    // and cannot wrap around.
    void skip(std::size_t bytes) { at_ = bytes > size_ - at_ ? size_ : at_ + bytes; }
    void name(char (&out)[kDesignerNameLength]) {
        for (int i = 0; i < 16; ++i) out[i] = static_cast<char>(data_[at_ + static_cast<std::size_t>(i)]);
        out[16] = 0;
        at_ += 16;
    }

private:
    std::int32_t wordAt(std::size_t at) const {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(data_[at + static_cast<std::size_t>(i)]) << (8 * i);
        return static_cast<std::int32_t>(u);
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool isFlatFacet(int type) {
    return type == kDlFlatFacet || type == kDlFlatGouraudFacet || type == kDlZFlatFacet || type == kDlZFlatGouraudFacet;
}

// The tree facet belongs to neither group, so a list holding one stops there with the message for
// type 51.
bool isTexturedFacet(int type) {
    return type == kDlTextureFacet || type == kDlTransparentFacet || type == kDlZTextureFacet ||
           type == kDlZPerspectiveFacet || type == kDlZGouraudTextureFacet || type == kDlGiantFacet ||
           type == kDlReadOnlyFacet;
}

}  // namespace

// Takes one record per turn, telling its type by peek and checking its length before its words are
// used. A record cut short by the end of the data ends the loop and still returns true; a value
// that does not fit returns false. The counts grow only once a list or facet has been taken whole.
bool readBinaryDisplayList(const std::uint8_t* data, std::size_t size, std::string& message) {
    SDesignerModel& m = designerModel;
    m.polygonCount = 0;
    m.vertexCount = 0;
    double magnify = 1.0;
    int first = 0, colour = 0;
    CRecordReader in(data, size);
    char text[160];
    const auto stop = [&](const char* format, int value) {
        std::snprintf(text, sizeof text, format, value);
        message = text;
        return false;
    };
    while (!in.atEnd() && in.peek() != kDlEnd) {
        const int type = in.peek();
        if (type == kDlMagnify) {
            if (!in.has(2)) break;
            in.take();
            const std::int32_t value = in.take();
            if (value == 0) return stop("loadBinary: MAGNIFY %d cannot scale", value);
            magnify = value / 65536.0;
        } else if (type == kDlVertexList) {
            if (!in.has(3)) break;
            in.take();
            // The number that corners use for the first vertex: after a list that starts at 5,
            // corner 5 means table entry 0.
            first = in.take();
            const int count = in.take();
            if (count < 0 || count > kDesignerMaxVertices)
                return stop("loadBinary: too many vertices (%d)", count);
            // The facets read so far name the list they came after.
            if (m.polygonCount > 0) return stop("loadBinary: a vertex list after %d facets is not taken", m.polygonCount);
            if (!in.has(3 * static_cast<std::size_t>(count))) break;
            for (int i = 0; i < count; ++i) {
                DesignerVertex& v = m.vertices[i];
                v = DesignerVertex{};
                // Undoes the writer: 512 / 256 / 1.0 gives 2 back. Without a MAGNIFY so far the
                // divisor stays 1.
                v.x = static_cast<float>(in.take() / 256.0 / magnify);
                v.y = static_cast<float>(in.take() / 256.0 / magnify);
                v.z = static_cast<float>(in.take() / 256.0 / magnify);
            }
            m.vertexCount = count;
            m.gouraud = 0;
        } else if (type == kDlNormalList) {
            if (!in.has(3)) break;
            in.take(), in.take();
            const auto count = static_cast<std::uint32_t>(in.take());
            in.skip(12 * static_cast<std::size_t>(count));
            m.gouraud = 1;
        } else if (type == kDlColor) {
            if (!in.has(2)) break;
            in.take();
            colour = in.take();
        } else if (type == kDlTexture) {
            if (!in.has(6)) break;
            in.take(), in.take();
            in.name(m.currentTexture);
        } else if (type == kDlZBufferPoly) {
            in.skip(12);
        } else if (isFlatFacet(type) || isTexturedFacet(type)) {
            if (!in.has(6)) break;
            const bool flat = isFlatFacet(type);
            in.take();
            const int corners = in.take();
            // Normal and plane distance are dropped, since writeDisplayList computes the plane
            // again before using it.
            for (int k = 0; k < 4; ++k) in.take();
            if (corners < 0 || corners > kDesignerMaxCorners)
                return stop("loadBinary: a facet of %d corners is not known", corners);
            if (m.polygonCount >= kDesignerMaxPolygons)
                return stop("loadBinary: too many polygons (max is %d)", kDesignerMaxPolygons);
            if (!in.has(static_cast<std::size_t>(corners) * (flat ? 1 : 3))) break;
            DesignerPolygon p;
            p.kind = flat ? 1 : 2;
            p.vertexCount = corners;
            setDesignerName(p.textureName, m.currentTexture);
            p.colour = p.colour2 = colour;
            for (int k = 0; k < corners; ++k) {
                // Widened before the subtraction, as an index near the lowest int less first would
                // overflow.
                const long long index = static_cast<long long>(in.take()) - first;
                if (index < 0 || index >= m.vertexCount)
                    return stop("loadBinary: corner %d is outside the vertex list", static_cast<int>(index));
                p.vertexIndex[k] = static_cast<int>(index);
                if (!flat) {
                    p.u[k] = static_cast<float>(in.take() / 65536.0);
                    p.v[k] = static_cast<float>(in.take() / 65536.0);
                }
            }
            // Stored last, so a bad corner leaves its facet out of the table.
            m.polygons[m.polygonCount++] = p;
        } else {
            return stop("loadBinary: type %d is not known", type);
        }
    }
    return true;
}

// Fills the tables through readBinaryDisplayList, then has the engine load the same file by name
// to measure it. A result of 1 means that the file could be opened; the tables keep what was read
// even when a problem is shown.
int loadBinary(const char* name) {
    std::FILE* file = openFileInFolder("models", name, "rb");
    if (!file) {
        showFileProblem(std::string("loadBinary: Unable to read binary file: (") + name + ")");
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    std::string message;
    const bool whole = readBinaryDisplayList(bytes.data(), bytes.size(), message);
    // Needed after a stopped read too: the records before the stop remain in the tables, and the
    // reader skips stored normals.
    computeVertexNormals();
    if (!whole) {
        showFileProblem(message);
        return 1;
    }
    // The engine's reader stops the program on a list it cannot take (one without MAGNIFY
    // first) and refuses one drawing could not walk: a file from elsewhere is reported instead.
    std::int32_t* block = bytes.size() >= 8 && bytes[0] == kDlMagnify && !bytes[1] && !bytes[2] && !bytes[3]
                              ? loadModelFile(name)
                              : nullptr;
    if (!block) {
        showFileProblem(std::string("loadBinary: the engine cannot draw (") + name + ")");
        return 1;
    }
    std::int32_t extents[kExtentsCount] = {};
    getModelExtents(extents, block);
    freeModelStruct(block);
    designerClearScreen();
    // The extents hold three minima and then three maxima in 256ths of a unit, copied out before
    // the block is freed.
    designerTextf(0, 0, "X size : %f", (extents[3] - extents[0]) / 256.0);
    designerTextf(0, 11, "Y size : %f", (extents[4] - extents[1]) / 256.0);
    designerTextf(0, 22, "Z size : %f", (extents[5] - extents[2]) / 256.0);
    designerMessage("Hit a key...", 44);
    return 1;
}

// Asks for the name, depth key, scale key and texture key in turn. A refused name, or a quit seen
// while a key is awaited, leaves without writing.
void saveDisplayListMenu(int binary) {
    flushKeyboard();
    char name[41];
    if (!designerAsk("Binary filename to write : ", name)) return;
    completeDesignerFileName(name, sizeof name, binary ? ".BIN" : ".ASM");
    static const char* const kDepthRows[] = {"N) No reset depth",
                                             "T) Transparent",
                                             "Y) Reset depth",
                                             "X) No sort",
                                             "Z) Perspective reset depth for big objects",
                                             "R) Z buffered Tree",
                                             "G) Giant (bigger than 255 feet wide) object",
                                             "H) Huge flat track",
                                             "S) Simple model format"};
    designerClearScreen();
    for (int i = 0; i < 9; ++i) designerText(0, 22 + i * kDesignerRowHeight, kDepthRows[i]);
    int depth = 0;
    // strchr also finds the terminator of the key string, so a key value of 0 would be accepted
    // without the second test.
    while (!std::strchr("NTYXZRGHS", depth = designerWaitKeyUpper()) || depth == 0)
        if (quitRequested) return;
    if (depth == 'S') {
        // The simple format is saved here and skips the scale and texture questions. With nothrow
        // a failed allocation comes back as null, which the message relies on.
        auto* model = new (std::nothrow) C3DModel;
        if (!model) {
            designerMessage("OUT OF MEMORY!!! SAVE MDL RIGHT NOW!!!", 121);
            return;
        }
        model->fromDesigner();
        model->save(name);
        delete model;
        return;
    }
    static const char* const kScaleRows[] = {"1. Scale to fit",  "2. Normalize X",   "3. Normalize Y",
                                             "4. Normalize Z",   "5. Do not scale", "6. Animated model scale"};
    for (int i = 0; i < 6; ++i) designerText(0, 121 + i * kDesignerRowHeight, kScaleRows[i]);
    int scale = 0;
    while ((scale = designerWaitKey()) < '1' || scale > '6')
        if (quitRequested) return;
    designerText(0, 209, "Include texture maps? (Y/N) ");
    flushKeyboard();
    const int texture = designerWaitKeyUpper();
    // Without this test a quit during the last question would count as a no and still write the
    // file.
    if (quitRequested) return;
    writeDisplayList(name, depth, scale - '0', binary, texture);
}
