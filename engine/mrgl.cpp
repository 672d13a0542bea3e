/*
 * Walks a packed list of 32-bit records, either to check it or to draw it. An opcode is first
 * mapped to a record kind, which gives the header size, the item size and the word holding the
 * count; checking and drawing both step by the size worked out from these. Records work together
 * through the 3D layer's global state: vertex, normal and texel records fill the vertex list,
 * colour, alpha, origin, scale and texture records set what later ones use, and face records draw
 * from both, so a list has to load before it draws.
 */
#include "engine/mrgl.h"

#include <cstdio>
#include <cstring>

#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/polyclip.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"
#include "engine/vertexlight.h"
#include "platform/system.h"
#include "support/gtfo.h"
#include "engine/engineworld.h"

// Holds the reason for the last refusal, cut if too long. validateMRGL empties it on entry, so it
// is an empty string after an accepted list.
char mrglRefusalText[160] = {};

namespace {


// The layout of a record, not its look, which faceOpcode decides. The two face kinds differ in
// their items: a plain face has one index word per vertex, a textured face has index, u and v.
enum class ERecordKind : std::uint8_t {
    end,
    origin,
    vertices,
    normals,
    texels,
    uValues,
    face,
    texturedFace,
    color,
    alpha,
    scale,
    textureRef,
    animation,
    lineStrip,
    keyScript,
    refused,
};

// Opcodes that share a drawing style can still differ in kind: 14 and 21 draw alike, but 14
// carries texels and 21 does not. A wrong kind here makes the walk step by the wrong size and read
// items as opcodes.
constexpr ERecordKind recordKindOf(std::int32_t op) {
    switch (op) {
        case 0:
            return ERecordKind::end;
        case 1:
            return ERecordKind::origin;
        case 2:
            return ERecordKind::vertices;
        case 3:
            return ERecordKind::normals;
        case 4:
            return ERecordKind::texels;
        case 31:
            return ERecordKind::uValues;
        case 10:
            return ERecordKind::color;
        case 61:
            return ERecordKind::alpha;
        case 20:
            return ERecordKind::scale;
        case 13:
            return ERecordKind::textureRef;
        case 29:
            return ERecordKind::animation;
        case 22:
            return ERecordKind::lineStrip;
        case 38:
            return ERecordKind::keyScript;
        case 14:
        case 17:
        case 24:
        case 30:
        case 34:
        case 41:
        case 51:
        case 52:
        case 56:
        case 62:
        case 65:
            return ERecordKind::texturedFace;
        case 5:
        case 6:
        case 7:
        case 8:
        case 15:
        case 21:
        case 25:
        case 26:
        case 27:
        case 33:
        case 35:
        case 36:
        case 37:
        case 39:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49:
        case 50:
        case 54:
        case 55:
        case 57:
        case 58:
        case 59:
        case 60:
        case 63:
        case 66:
            return ERecordKind::face;
        // Takes the gaps, such as 9 and 64, and also numbers outside 0 to 66, so validateMRGL
        // needs no range test.
        default:
            return ERecordKind::refused;
    }
}

// Bytes before a record's variable part; the count words lie inside them.
constexpr std::int64_t headerBytes(ERecordKind kind) {
    switch (kind) {
        case ERecordKind::end:
            return 4;
        case ERecordKind::color:
        case ERecordKind::alpha:
        case ERecordKind::scale:
        case ERecordKind::lineStrip:
            return 8;
        case ERecordKind::vertices:
        case ERecordKind::normals:
        case ERecordKind::texels:
        case ERecordKind::uValues:
            return 12;
        case ERecordKind::origin:
            return 16;
        case ERecordKind::face:
        case ERecordKind::texturedFace:
        case ERecordKind::textureRef:
            return 24;
        case ERecordKind::animation:
            return 28;
        default:
            return 0;
    }
}

constexpr int kTextureRefNameBytes = 16;
constexpr int kAnimationNameBytes = 32;

// Texel clamps of the textured kinds that keep the filter inside the texture.
constexpr std::int32_t kTexelLow = 0x10000, kTexelHigh = 0xFEFFFF;
// Texels are 16.16, so this pair runs from 2 to just under 254, one texel more margin on each side
// than the pair above. The small-texture pair runs from 4 to just under 252.
constexpr std::int32_t kRendererTexelLow = 0x20000, kRendererTexelHigh = 0xFDFFFF;
constexpr std::int32_t kSmallTexelLow = 0x40000, kSmallTexelHigh = 0xFBFFFF;

// The sum is taken in 64 bits because both words come from the list: a first entry of 0x7FFFFFFF
// with a count of 1 would overflow 32 bits. A count of 0 fits.
bool entriesFit(std::int32_t first, std::int32_t n) {
    return first >= 0 && n >= 0 && static_cast<std::int64_t>(first) + n <= kVertexListSize;
}

// Copies a name field of `bytes` bytes, cut there when it has no terminator.
void copyTextureName(STextureRef& ref, const std::int32_t* field, int bytes) {
    const char* name = reinterpret_cast<const char*>(field);
    // strnlen stops at the end of the field, since a name that fills its field has no zero to stop
    // at. The cleared rest of ref.name ends the copy, so ref.name has to be longer than the
    // longest field, 32 bytes.
    const std::size_t n = strnlen(name, static_cast<std::size_t>(bytes));
    std::memset(ref.name, 0, sizeof ref.name);
    std::memcpy(ref.name, name, n);
}

// Binds the named texture with the slot word as its hint and writes the slot back.
void bindNamedTexture(std::int32_t& slot, const std::int32_t* name, int bytes) {
    STextureRef ref;
    ref.hint = slot;
    copyTextureName(ref, name, bytes);
    textureCache().useTextureRef(ref, 0);
    // The slot word lies in the list itself, so the next draw of the same list offers the cache
    // the slot found this time.
    slot = ref.hint;
}

// ---- the faces ----

struct SFaceOpcode {
    SFaceStyle style;
    bool opaque = false;   // alphaLevel = 255 first
    bool batched = false;  // may wait in the translucent batch
    int twoPassKind = -1;  // depth pass, then colour pass of this kind
    // The default range covers every 32-bit value, so a kind that sets no limits keeps its texels
    // as given: opcode 30 leaves a u of -5 at -5.
    std::int32_t texelLow = INT32_MIN, texelHigh = INT32_MAX;
};

SFaceStyle faceStyle(std::int32_t flags, int kind, bool flat = false, bool lit = false,
                     EFaceRoute route = EFaceRoute::plain) {
    SFaceStyle s;
    s.flags = flags;
    s.kind = kind;
    s.flatColor = flat;
    s.faceLit = lit;
    s.route = route;
    return s;
}

void holdTexels(SFaceOpcode& f, std::int32_t low, std::int32_t high) {
    f.texelLow = low;
    f.texelHigh = high;
}

// Small textures keep a wider margin.
void holdTexelsBySize(SFaceOpcode& f) {
    // Uses the texture size that stands now, so the texture record has to come before the face. A
    // u of 0 becomes 0x40000 at a size of 64 and 0x10000 at 256.
    if (textureSizeWords[0] <= 64)
        holdTexels(f, kSmallTexelLow, kSmallTexelHigh);
    else
        holdTexels(f, kTexelLow, kTexelHigh);
}

// What the face opcode draws with, read at the moment it is drawn.
SFaceOpcode faceOpcode(std::int32_t op) {
    constexpr bool flat = true, lit = true;
    constexpr EFaceRoute colored = EFaceRoute::colored;
    const bool translucent = alphaLevel < 255;
    SFaceOpcode f;
    switch (op) {
        case 5:
        case 54:
            f.style = faceStyle(0x10, 0, flat, lit);
            break;
        case 6:
            f.style = faceStyle(0x204, 0, false, false, colored);
            break;
        case 7:
        case 30:
        case 45:
        case 46:
            f.style = faceStyle(0x01, 0);
            break;
        case 8:
            f.style = faceStyle(0x05, 4);
            break;
        case 14:
        case 21:
        case 50:
            f.style = faceStyle(0x01, 2);
            break;
        case 15:
            f.opaque = true;
            f.style = faceStyle(0x03, 0);
            break;
        case 17:
            if (rendererActive)
                holdTexels(f, kRendererTexelLow, kRendererTexelHigh);
            else
                holdTexels(f, kTexelLow, kTexelHigh);
            f.style = faceStyle(translucent ? 0x33 : 0x13, 0, false, lit);
            break;
        case 24:
        case 26:
            f.style = faceStyle(0xD9, 1, false, lit);
            break;
        case 25:
            f.style = faceStyle(0xD0, 1, flat, lit);
            break;
        case 27:
            f.style = faceStyle(0xC4, 1);
            break;
        case 33:
            f.style = faceStyle(0x23, 0);
            break;
        case 34:
            // Flat shading swaps the whole style, including the shading kind, which goes from 3 to
            // 1. The record still carries its texels, so its layout and size stay the same.
            f.style = flatShadeFlag ? faceStyle(0xD0, 1, flat, lit) : faceStyle(0xD1, 3, false, lit);
            break;
        case 35:
            f.style = faceStyle(0xD1, 3, false, lit);
            break;
        case 36:
            f.style = faceStyle(0x20D, 0, false, false, colored);
            break;
        case 37:
            f.style = faceStyle(0x20D, 5, false, false, colored);
            break;
        case 39:
            f.style = faceStyle(0x05, 5);
            break;
        case 41:
            f.style = faceStyle(fogLevel ? 0xCD : 0xC5, 1);
            break;
        case 42:
            f.style = faceStyle(0xC5, 1);
            break;
        case 43:
        case 47:
            f.style = faceStyle(0x81, 1);
            break;
        case 44:
            f.style = faceStyle(0x85, 1);
            break;
        case 48:
            f.opaque = true;
            f.style = faceStyle(0xC3, 1);
            break;
        case 49:
            f.style = faceStyle(0xC1, 1);
            break;
        case 51:
            f.opaque = true;
            holdTexelsBySize(f);
            f.style = faceStyle(0xC3, 1);
            break;
        case 52:
            f.style = flatShadeFlag ? faceStyle(0xC0, 1, flat) : faceStyle(0xC1, 1);
            break;
        case 55:
            f.style = faceStyle(translucent ? 0xE3 : 0xC3, 1);
            break;
        case 56:
            holdTexelsBySize(f);
            f.style = faceStyle(translucent ? 0xF3 : 0xD3, 1, false, lit);
            break;
        case 57:
            f.style = faceStyle(0x1F3, 1, false, lit);
            break;
        case 58:
            f.twoPassKind = 0;
            break;
        case 59:
            f.twoPassKind = 5;
            break;
        case 60:
            f.style = faceStyle(0x163, 1);
            break;
        case 62:
            f.style = faceStyle(translucent ? 0x33 : 0x13, 0, false, lit);
            break;
        case 63:
            f.style = faceStyle(0x267, 1, false, false, colored);
            break;
        case 65:
        case 66:
            f.batched = true;
            f.style = faceStyle(0x1E7, 1);
            break;
        // No opcode that recordKindOf calls a face gets here. A new face opcode needs a case in
        // both switches, or it would draw with a default style.
        default:
            break;
    }
    return f;
}

// The order matters: the style is read, alpha is set, the plane is tested, and only then are the
// indices gathered. A face turned away leaves the vertex list's texels alone, yet one of an opaque
// kind still sets alphaLevel to 255, and that level stands for the records after it.
void drawFaceRecord(std::int32_t op, const std::int32_t* record, bool textured) {
    const SFaceOpcode f = faceOpcode(op);
    if (f.opaque) alphaLevel = 255;
    const std::int32_t* plane = record + 2;
    // This call also counts the face, so polygonCount includes faces that are turned away.
    if (!isPlaneFacingEye(plane)) return;
    std::int32_t indices[kLayerMaxFaceVertices];
    // Gathering a textured face writes its u and v, held to the limits, into the vertex list. A
    // result below 3 cannot form a polygon and draws nothing.
    const int n = textured ? gatherTexturedFace(record, indices, f.texelLow, f.texelHigh) : gatherFace(record, indices);
    if (n < 3) return;
    if (f.twoPassKind >= 0) {
        // The renderer gets both passes as one polygon: 0x28D is the colour pass's 0x20D joined
        // with 0x80, the flag word of the software depth pass.
        if (rendererActive) {
            drawStyledPolygon(n, indices, plane, faceStyle(0x28D, f.twoPassKind, false, false, EFaceRoute::colored));
            return;
        }
        drawStyledPolygon(n, indices, plane, faceStyle(0x80, 1));
        // Tested again for the second pass, which makes a two-pass face count as 2 in software.
        if (!isPlaneFacingEye(plane)) return;
        drawStyledPolygon(n, indices, plane, faceStyle(0x20D, f.twoPassKind, false, false, EFaceRoute::colored));
        return;
    }
    // The batch may decline, as it does when none is open or when the face has five vertices; the
    // face is then drawn at once.
    if (f.batched && addToPolygonBatch(n, indices)) return;
    drawStyledPolygon(n, indices, plane, f.style);
}

// ---- the other records ----

// False when the list must stop.
bool loadVertices(const std::int32_t* r) {
    const std::int32_t first = r[1], n = r[2];
    if (n > kMRGLMaxVertices) {
        GTFO("vlist - too many verticies");
        return false;
    }
    // A record reaching past the vertex list writes none of it.
    if (!entriesFit(first, n)) {
        // The entries keep their old contents and later faces may still name them, so clipping is
        // turned on and the walk goes on.
        needsClipping = 1;
        return true;
    }
    const std::int32_t* point = r + 3;
    bool outside = false;
    for (std::int32_t i = 0; i < n; ++i, point += 3) {
        SPolygonVertex& v = vertexList3D[first + i];
        transformPoint(v, point);
        v.rest[kPolyD] = fogLevel;
        // A negative kPolySx is an outcode instead of a screen column. A point one unit past the
        // plane x = z, for example, gets 0x80000001.
        if (v.rest[kPolySx] < 0) outside = true;
    }
    // A record lying wholly inside the view turns clipping off for the faces that follow, until
    // another vertex record or the end of the list sets it.
    needsClipping = outside ? 1 : 0;
    return true;
}

void lightVertices(const std::int32_t* r) {
    const std::int32_t first = r[1], n = r[2];
    if (!entriesFit(first, n)) return;
    const std::int32_t* normal = r + 3;
    for (std::int32_t i = 0; i < n; ++i, normal += 3) {
        const std::int32_t light = lightVertex(first + i, normal);
        // The coloured faces read green and blue light too: the same white light.
        vertexList3D[first + i].rest[kPolyB] = light;
        vertexList3D[first + i].rest[kPolyC] = light;
    }
}

void setTexels(const std::int32_t* r) {
    const std::int32_t first = r[1], n = r[2];
    if (!entriesFit(first, n)) return;
    for (std::int32_t i = 0; i < n; ++i) {
        vertexList3D[first + i].rest[kPolyU] = r[3 + 2 * i];
        vertexList3D[first + i].rest[kPolyV] = r[4 + 2 * i];
    }
}

void setUValues(const std::int32_t* r) {
    const std::int32_t first = r[1], n = r[2];
    if (!entriesFit(first, n)) return;
    // Turns a whole-number u into 16.16, so 5 becomes 0x50000, and leaves v as it was. The
    // unsigned shift drops bits that do not fit instead of overflowing a signed value.
    for (std::int32_t i = 0; i < n; ++i)
        vertexList3D[first + i].rest[kPolyU] = static_cast<std::int32_t>(static_cast<std::uint32_t>(r[3 + i]) << 16);
}

// factor is 16.16, so 0x8000 halves the offset and 800 becomes 400; the product needs 64 bits. It
// scales whatever offset stands, so two scale records multiply, and an origin record has to come
// before the scale that should act on it.
void scaleEyeOffset(std::int32_t factor) {
    for (std::int32_t& e : eyeOffset) e = static_cast<std::int32_t>((static_cast<std::int64_t>(e) * factor) >> 16);
}

// Words: slot, n, current frame, frame time, elapsed, changed, then n names of 32 bytes.
void animateTexture(std::int32_t* r) {
    const std::int32_t n = r[2], frameTime = r[4];
    const std::int32_t step = engineFrame.step;
    // Added as unsigned so that a long-running total wraps instead of overflowing. The wrapped
    // total can be negative, which the steps below allow for.
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(r[5]) + static_cast<std::uint32_t>(step));
    r[5] = elapsed;
    // Without frames there is nothing to show; without a frame time the frame stands.
    if (n <= 0) return;
    // An elapsed 0x8000 over a frame time of 0x4000 gives frame 2. The division is done in 64 bits
    // because the lowest 32-bit value over -1 has no 32-bit result.
    const std::int64_t frame = frameTime ? static_cast<std::int64_t>(elapsed) / frameTime : r[3];
    std::int64_t current = frame % n;
    // A remainder keeps the sign of the frame: with 4 frames, frame -1 leaves -1 and becomes 3.
    // The name index thus stays within 0 to n - 1.
    if (current < 0) current += n;
    r[3] = static_cast<std::int32_t>(current);
    bindNamedTexture(r[1], r + 7 + 8 * current, kAnimationNameBytes);
}

// The count is word 1 where it follows the opcode directly, and word 2 where a first entry or a
// slot comes before it. Kinds without items give 0, which leaves their size at the header alone.
std::int32_t countWord(const std::int32_t* record, ERecordKind kind) {
    switch (kind) {
        case ERecordKind::vertices:
        case ERecordKind::normals:
        case ERecordKind::texels:
        case ERecordKind::uValues:
        case ERecordKind::animation:
            return record[2];
        case ERecordKind::face:
        case ERecordKind::texturedFace:
        case ERecordKind::lineStrip:
            return record[1];
        default:
            return 0;
    }
}

std::int64_t bytesPerItem(ERecordKind kind) {
    switch (kind) {
        case ERecordKind::vertices:
        case ERecordKind::normals:
        case ERecordKind::texturedFace:
            return 12;
        case ERecordKind::texels:
            return 8;
        case ERecordKind::uValues:
        case ERecordKind::face:
        case ERecordKind::lineStrip:
            return 4;
        case ERecordKind::animation:
            return 32;
        default:
            return 0;
    }
}

// ---- checking a list ----

bool refuse(std::int64_t at, const char* format, std::int64_t value = 0) {
    // The reason is built first so that callers pass a short format; one without %lld just leaves
    // value unused. The result is false so that a check can end with return refuse(...).
    char reason[96];
    std::snprintf(reason, sizeof reason, format, static_cast<long long>(value));
    std::snprintf(mrglRefusalText, sizeof mrglRefusalText, "MRGL list refused at byte %lld: %s",
                  static_cast<long long>(at), reason);
    char line[sizeof mrglRefusalText + 1];
    std::snprintf(line, sizeof line, "%s\n", mrglRefusalText);
    platform::debugOutput(line);
    return false;
}

// Looks for a zero inside each field's own bytes. An animation has every frame name tested, since
// drawing reaches the others as time passes.
bool namesEnd(const std::int32_t* field, int bytes, int count) {
    const char* name = reinterpret_cast<const char*>(field);
    for (int i = 0; i < count; ++i, name += bytes)
        if (!std::memchr(name, 0, static_cast<std::size_t>(bytes))) return false;
    return true;
}

bool indicesInList(const std::int32_t* first, int count, int stride) {
    for (int i = 0; i < count; ++i, first += stride)
        if (*first < 0 || *first >= kVertexListSize) return false;
    return true;
}

// The checks of one record that lies whole inside the block.
bool checkRecord(const std::int32_t* r, ERecordKind kind, std::int64_t at) {
    switch (kind) {
        case ERecordKind::vertices:
        case ERecordKind::normals:
        case ERecordKind::texels:
        case ERecordKind::uValues:
            if (!entriesFit(r[1], r[2])) return refuse(at, "entries from %lld past the vertex list", r[1]);
            return true;
        case ERecordKind::face:
        case ERecordKind::texturedFace: {
            const std::int32_t n = r[1];
            if (n < kMRGLMinFaceVertices || n > kMRGLMaxFaceVertices) return refuse(at, "a face of %lld vertices", n);
            const bool textured = kind == ERecordKind::texturedFace;
            if (!indicesInList(r + 6, n, textured ? 3 : 1)) return refuse(at, "a face index past the vertex list");
            return true;
        }
        case ERecordKind::lineStrip:
            if (!indicesInList(r + 2, r[1], 1)) return refuse(at, "a line index past the vertex list");
            return true;
        case ERecordKind::textureRef:
            if (!namesEnd(r + 2, kTextureRefNameBytes, 1)) return refuse(at, "an unterminated texture name");
            return true;
        case ERecordKind::animation:
            // A negative count was refused with the record's size. A negative frame time passes,
            // and animateTexture brings the negative frame it can lead to back into range.
            if (r[2] == 0 || r[4] == 0) return refuse(at, "an animation without frames or frame time");
            if (!namesEnd(r + 7, kAnimationNameBytes, r[2])) return refuse(at, "an unterminated texture name");
            return true;
        default:
            return true;
    }
}

}  // namespace

// Header plus items: a plain quad takes 24 + 4 * 4 = 40 bytes, a textured one 24 + 4 * 12 = 72. It
// may read words 1 and 2, so a caller with a bounded block has to check the header first, as
// validateMRGL does.
std::int64_t mrglRecordSize(const std::int32_t* record) {
    const ERecordKind kind = recordKindOf(record[0]);
    if (kind == ERecordKind::refused || kind == ERecordKind::keyScript) return -1;
    const std::int32_t n = countWord(record, kind);
    if (n < 0) return -1;
    return headerBytes(kind) + bytesPerItem(kind) * n;
}


// Checks the room before each read: 4 bytes for the opcode, the header for the count, then the
// whole record for its items. Reordering these steps would read past the block. The walk ends
// because a record before the end takes at least 8 bytes, and whatever follows the end record is
// not looked at.
bool validateMRGL(const std::int32_t* list, std::int64_t bytes) {
    mrglRefusalText[0] = 0;
    if (!list) return refuse(0, "no list");
    const auto* base = reinterpret_cast<const char*>(list);
    for (std::int64_t at = 0;;) {
        if (bytes - at < 4) return refuse(at, "a record past the block");
        const auto* r = reinterpret_cast<const std::int32_t*>(base + at);
        const std::int32_t op = r[0];
        const ERecordKind kind = recordKindOf(op);
        if (kind == ERecordKind::refused || kind == ERecordKind::keyScript) return refuse(at, "opcode %lld", op);
        if (kind == ERecordKind::end) return true;
        if (bytes - at < headerBytes(kind)) return refuse(at, "a record past the block");
        const std::int64_t size = mrglRecordSize(r);
        if (size < 0) return refuse(at, "a negative count");
        if (size > bytes - at) return refuse(at, "a record past the block");
        if (!checkRecord(r, kind, at)) return false;
        at += size;
    }
}

// Has no byte count to go by, so the walk stops at an end record or a fatal one. Alpha, colour and
// texture set by the list are not put back afterwards.
void drawMRGL(std::int32_t* list) {
    if (!list) {
        GTFO("Bad pointer!");
        return;
    }
    std::int32_t* r = list;
    for (;;) {
        const std::int32_t op = r[0];
        if (op == 0) break;
        if (op < 0 || op >= kMRGLOpcodeCount) {
            GTFO("Bad code!");
            return;
        }
        const ERecordKind kind = recordKindOf(op);
        switch (kind) {
            case ERecordKind::keyScript:
                GTFO("MRGL_KEYSCRIPT not supported");
                return;
            case ERecordKind::refused:
                GTFO("Bad MRGL struct");
                return;
            case ERecordKind::origin:
                setModelOrigin(r[1], r[2], r[3]);
                break;
            case ERecordKind::vertices:
                if (!loadVertices(r)) return;
                break;
            case ERecordKind::normals:
                lightVertices(r);
                break;
            case ERecordKind::texels:
                setTexels(r);
                break;
            case ERecordKind::uValues:
                setUValues(r);
                break;
            case ERecordKind::color:
                setDrawColor(r[1]);
                break;
            case ERecordKind::alpha:
                setAlpha(r[1]);
                break;
            case ERecordKind::scale:
                scaleEyeOffset(r[1]);
                break;
            case ERecordKind::textureRef:
                bindNamedTexture(r[1], r + 2, kTextureRefNameBytes);
                break;
            case ERecordKind::animation:
                animateTexture(r);
                break;
            case ERecordKind::lineStrip:
                drawVertexLineStrip(r[1], r + 2);
                break;
            case ERecordKind::face:
            case ERecordKind::texturedFace:
                drawFaceRecord(op, r, kind == ERecordKind::texturedFace);
                break;
            case ERecordKind::end:
                break;
        }
        // Taken after the record has been carried out, which works because drawing writes back the
        // slot, frame and elapsed words but not the opcode or the count.
        const std::int64_t size = mrglRecordSize(r);
        // A negative count gives the record no size to step over.
        if (size < 4) {
            GTFO("Bad MRGL struct");
            return;
        }
        r += size / 4;
    }
    // Replaces what the last vertex record decided; the fatal returns above do not come here.
    needsClipping = 1;
}
