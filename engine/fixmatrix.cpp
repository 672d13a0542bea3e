/*
 * Turns model points into view space and then into screen positions with 16.16 integers.
 * setViewAngles3D builds the view matrix from three angles, the projection, the window bounds and
 * the zoom; setModelOrigin supplies the eye offset; transformPoint combines the two and either
 * projects the result or leaves an outcode. The push and pop pairs keep model transforms and
 * windows on two separate fixed stacks. Nearly everything works on global state, and
 * initSineTables has to run before a rotation is built.
 */
#include "engine/fixmatrix.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/framebuffer.h"
#include "support/gtfo.h"

// Both tables are zero until initSineTables fills them; a rotation built before that is an
// all-zero matrix.
std::int32_t sineTable[kSineTableEntries] = {};
std::int32_t cosineTable[kSineTableEntries] = {};
std::int32_t eyeOffset[3] = {};
std::int32_t modelOrigin3D[3] = {};
std::int32_t lightVector16[3] = {};
std::int32_t eyePosition3D[3] = {};
std::int32_t viewAngles3D[3] = {};
std::int32_t viewZoom = 0x10000;
std::int32_t aspectFactor = 0x10000;
std::int32_t detailLevel3D = kFullDetailLevel;
// Each depth counts the open pushes and is also the index of the slot the next push fills.
int matrixStackDepth = 0;
int windowStackDepth = 0;
SPolygonVertex vertexList3D[kVertexListSize] = {};

namespace {
// What push3DWindow puts aside and pop3DWindow brings back. The view matrix and the eye offset are
// not part of it: a pop leaves the matrix as it last stood, and setRotation3D with the restored
// angles rebuilds it.
struct SWindowSlot {
    std::int32_t eyePosition[3];
    std::int32_t viewAngles[3];
    std::int32_t light[3];
    std::int32_t projection[4];  // scale x, scale y, centre x, centre y
    std::int32_t zoom;
    std::int32_t clip[4];  // left, right, top, bottom
};

SModelTransform16 matrixSlots[kFixedStackSlots];
SWindowSlot windowSlots[kFixedStackSlots];

constexpr std::int32_t kFixedOne = 0x10000;

// A zero divisor counts as 1.0 in its own unit, so an empty window or a zoom of 0 gives a
// usable view instead of a division fault.
std::int64_t nonZeroDivisor(std::int64_t divisor, std::int64_t one) { return divisor ? divisor : one; }

// Sums of 16.16 products keep the low 32 bits, as the layer's registers do.
std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(v); }

// The rotation of three 8.8 angles, row-major.
void rotationFromAngles(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t m[9]) {
    // Acting on a column vector, the matrix turns by b about z first, then by a about x, then by c
    // about y. With b = c = 0 its rows are (1, 0, 0), (0, cos a, -sin a), (0, sin a, cos a).
    const std::int32_t sa = fixedSine(a), ca = fixedCosine(a);
    const std::int32_t sb = fixedSine(b), cb = fixedCosine(b);
    const std::int32_t sc = fixedSine(c), cc = fixedCosine(c);
    const std::int32_t p = mul16(sa, sb), q = mul16(sa, cb), r = mul16(cc, cb);
    m[0] = wrap32(static_cast<std::int64_t>(mul16(sc, p)) + r);
    m[1] = wrap32(static_cast<std::int64_t>(mul16(sc, q)) - mul16(cc, sb));
    m[2] = mul16(sc, ca);
    m[3] = mul16(sb, ca);
    m[4] = mul16(cb, ca);
    m[5] = wrap32(-static_cast<std::int64_t>(sa));
    m[6] = wrap32(static_cast<std::int64_t>(mul16(cc, p)) - mul16(sc, cb));
    m[7] = wrap32(static_cast<std::int64_t>(mul16(cc, q)) + mul16(sb, sc));
    m[8] = mul16(cc, ca);
}

// Entry i of R transposed times the vector: sum over k of R(k, i) * v[k].
std::int32_t transposedRow(const std::int32_t r[9], int i, std::int32_t v0, std::int32_t v1, std::int32_t v2) {
    // The transpose of a pure rotation is its inverse, so this carries a vector from the outer
    // frame into the turned one.
    return wrap32(static_cast<std::int64_t>(mul16(r[i], v0)) + mul16(r[3 + i], v1) + mul16(r[6 + i], v2));
}

// The 26-bit wrapped difference of two model coordinates.
std::int32_t wrappedDifference26(std::int32_t a, std::int32_t b) {
    // Multiplying by 64 drops the top six bits, and the signed shift back extends bit 25 as the
    // sign. So 0x01FFFFFF minus -1 is 0x02000000, which comes out as -0x02000000.
    const auto shifted = static_cast<std::uint32_t>(a) * 64u - static_cast<std::uint32_t>(b) * 64u;
    return static_cast<std::int32_t>(shifted) >> 6;
}

// The second byte picks the entry and the low byte is the fraction; higher bits fall away, so
// whole turns and negative angles wrap. Entry i + 1 can be 256, which is why the tables hold 257
// values. Angle 0x2080 gives i = 32 and f = 128, half-way to entry 33.
std::int32_t interpolate(const std::int32_t* table, std::int32_t angle) {
    const int i = (angle >> 8) & 0xFF;
    const int f = angle & 0xFF;
    return table[i] + (table[i + 1] - table[i]) * f / 256;
}

// Stores a reciprocal depth, larger when nearer, and the 16.16 screen position. The units of x and
// z cancel, so the scale and centre set the format. The caller answers for z being in front of the
// eye; only 0 is replaced here, by 1.
void projectFixedVertex(SPolygonVertex& v) {
    const std::int64_t z = nonZeroDivisor(v.z, 1);
    v.rest[0] = static_cast<std::int32_t>(0x7FFFFFFF / z);
    v.rest[1] = wrap32(static_cast<std::int64_t>(v.x) * projScaleX / z + projCenterX);
    v.rest[2] = wrap32(static_cast<std::int64_t>(v.y) * projScaleY / z + projCenterY);
}
}  // namespace

void initSineTables() {
    for (int i = 0; i < kSineTableEntries; ++i) {
        const double angle = i * 2.0 * 3.14159265358979323846 / 256.0;
        sineTable[i] = static_cast<std::int32_t>(std::sin(angle) * 65536.0);
        cosineTable[i] = static_cast<std::int32_t>(std::cos(angle) * 65536.0);
    }
}

// fmod brings the value below 2^32 in size so that llround has a result in range; the cast then
// keeps the low 32 bits. 3000000000 becomes -1294967296.
std::int32_t roundToFixedWord(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::llround(std::fmod(value, 4294967296.0)));
}

std::int32_t fixedSine(std::int32_t angle) { return interpolate(sineTable, angle); }
std::int32_t fixedCosine(std::int32_t angle) { return interpolate(cosineTable, angle); }

// Builds the view matrix from everything it depends on: angles, frame size, projection scales,
// clip bounds and zoom. A change to any of these takes effect only at the next call. A point is
// multiplied as a row vector, so columns 0, 1 and 2 yield view x, y and z, and scaling a column
// scales one view axis.
void setRotation3D(std::int32_t a, std::int32_t b, std::int32_t c) {
    std::int32_t* m = viewMatrix16;
    rotationFromAngles(a, b, c, m);

    aspectFactor = ySize == 200 ? 0x15555 : ySize == 400 ? 0xAAAA : kFixedOne;

    // The pixel shape of the projection folds into the view x column.
    const std::int64_t shape =
        static_cast<std::int64_t>(kFixedOne) * projScaleY / nonZeroDivisor(projScaleX, kFixedOne);
    // A 640 x 480 frame makes the frame part 640 * 3 / (480 * 4) = 1, leaving the negated shape.
    // The minus sign turns a negative vertical scale into a positive factor.
    const auto e =
        static_cast<std::int32_t>(shape * xSize * -3 / nonZeroDivisor(static_cast<std::int64_t>(ySize) * 4, 1));
    for (int i : {0, 3, 6}) m[i] = mul16(m[i], e);

    // The window's shape against a 4:3 window of 640 x 480.
    const std::int64_t width640 = static_cast<std::int64_t>(clipRight - clipLeft) * 640 / nonZeroDivisor(xSize, 1);
    const std::int64_t height480 = static_cast<std::int64_t>(clipBottom - clipTop) * 480 / nonZeroDivisor(ySize, 1);
    // Width over height times 3/4, in 16.16. Bounds 0 to 639 and 0 to 479 give 639 and 479, so q
    // is 639 * 0x30000 / 479 / 4 = 65570, just above 1.0.
    const std::int64_t q = width640 * 0x30000 / nonZeroDivisor(height480, 1) / 4;
    const std::int64_t zoom = nonZeroDivisor(viewZoom, kFixedOne);
    // Column 2 is left out, so depth keeps its true scale; a zoom of 0x8000 doubles x and y.
    for (int i : {0, 1, 3, 4, 6, 7}) m[i] = wrap32(m[i] * q / zoom);

    computeInverse3D();
}

// Inverts the view matrix as the transposed cofactors over the determinant. The work is in float
// with 1.0 as the unit, and f brings the entries back to 16.16.
void computeInverse3D() {
    float e[9];
    for (int i = 0; i < 9; ++i) e[i] = static_cast<float>(viewMatrix16[i]) / 65536.0f;
    const float cofactor[9] = {
        e[4] * e[8] - e[5] * e[7], e[5] * e[6] - e[3] * e[8], e[3] * e[7] - e[4] * e[6],
        e[2] * e[7] - e[1] * e[8], e[0] * e[8] - e[2] * e[6], e[1] * e[6] - e[0] * e[7],
        e[1] * e[5] - e[2] * e[4], e[2] * e[3] - e[0] * e[5], e[0] * e[4] - e[1] * e[3],
    };
    const float det = e[0] * cofactor[0] + e[1] * cofactor[1] + e[2] * cofactor[2];
    if (det == 0.0f) return;  // singular: the last inverse stands
    const float f = 65536.0f / det;
    // The entries collect here first, so an early return leaves the shared inverse whole, not half
    // replaced.
    std::int32_t inverse[9];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float value = cofactor[col * 3 + row] * f;
            // A nearly singular matrix gives entries no 16.16 word holds: keep the last inverse.
            if (!(std::fabs(value) < 2147483520.0f)) return;
            inverse[row * 3 + col] = static_cast<std::int32_t>(value);
        }
    }
    std::memcpy(inverseViewMatrix16, inverse, sizeof inverse);
}

// Moves the eye without touching eyeOffset; setModelOrigin has to follow before points are
// transformed from the new place.
void setEyePosition3D(std::int32_t x, std::int32_t y, std::int32_t z) {
    eyePosition3D[0] = x;
    eyePosition3D[1] = y;
    eyePosition3D[2] = z;
}

// The angles are kept as well as used, so that push3DWindow can save them.
void setViewAngles3D(std::int32_t a, std::int32_t b, std::int32_t c) {
    viewAngles3D[0] = a;
    viewAngles3D[1] = b;
    viewAngles3D[2] = c;
    setRotation3D(a, b, c);
}

void setModelOrigin(std::int32_t x, std::int32_t y, std::int32_t z) {
    modelOrigin3D[0] = x;
    modelOrigin3D[1] = y;
    modelOrigin3D[2] = z;
    for (int k = 0; k < 3; ++k) eyeOffset[k] = wrappedDifference26(eyePosition3D[k], modelOrigin3D[k]);
}

// The inverse matrix is not included, and neither pushMatrix nor a restore recomputes it; it goes
// on matching the view of the last successful computeInverse3D.
void saveModelTransform(SModelTransform16& out) {
    std::memcpy(out.rotation, viewMatrix16, sizeof out.rotation);
    std::memcpy(out.eye, eyeOffset, sizeof out.eye);
    std::memcpy(out.light, lightVector16, sizeof out.light);
}

void restoreModelTransform(const SModelTransform16& saved) {
    std::memcpy(viewMatrix16, saved.rotation, sizeof saved.rotation);
    std::memcpy(eyeOffset, saved.eye, sizeof saved.eye);
    std::memcpy(lightVector16, saved.light, sizeof saved.light);
}

void pushMatrix(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t dx, std::int32_t dy, std::int32_t dz) {
    // Nine open pushes at most; the tenth stops before it writes past the stack.
    if (matrixStackDepth >= kFixedStackSlots - 1) {
        GTFO("Matrix unbalance");
        return;
    }
    // Saving first serves twice: popMatrix restores from the slot, and the code below reads the
    // old rotation and light from it.
    SModelTransform16& slot = matrixSlots[matrixStackDepth++];
    saveModelTransform(slot);

    // With R the rotation and d the offset, a point p of the new frame is R p + d in the old one.
    // The new eye is therefore R transposed times (eye - d), and the view matrix is R transposed
    // times the old one.
    const std::int32_t v[3] = {wrap32(static_cast<std::int64_t>(eyeOffset[0]) - dx),
                               wrap32(static_cast<std::int64_t>(eyeOffset[1]) - dy),
                               wrap32(static_cast<std::int64_t>(eyeOffset[2]) - dz)};
    if (a == 0 && b == 0 && c == 0) {
        std::memcpy(eyeOffset, v, sizeof v);
        return;
    }
    std::int32_t r[9];
    rotationFromAngles(a, b, c, r);
    // viewMatrix16 is overwritten row by row in the loop, so its old values must come from the
    // slot.
    const std::int32_t* old = slot.rotation;
    for (int i = 0; i < 3; ++i) {
        eyeOffset[i] = transposedRow(r, i, v[0], v[1], v[2]);
        lightVector16[i] = transposedRow(r, i, slot.light[0], slot.light[1], slot.light[2]);
        for (int j = 0; j < 3; ++j) viewMatrix16[i * 3 + j] = transposedRow(r, i, old[j], old[3 + j], old[6 + j]);
    }
}

// One foot is 256 units: 2.5 gives 640. The remainder is taken before the cast so that a huge
// value wraps instead of leaving the integer range.
std::int32_t feetToFixed(double feet) {
    if (!std::isfinite(feet)) return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(std::trunc(std::fmod(feet * 256.0, 4294967296.0))));
}

// The factor is slightly below 65536 / 2 pi, so exactly pi gives 32767 and not 32768.
std::int32_t radiansToFixedAngle(double radians) {
    constexpr double kUnitsPerRadian = 10430.37806021874;
    if (!std::isfinite(radians)) return 0;
    return static_cast<std::int32_t>(
        static_cast<std::int64_t>(std::trunc(std::fmod(radians * kUnitsPerRadian, 4294967296.0))));
}

void pushMatrixDouble(double a, double b, double c, double dx, double dy, double dz) {
    pushMatrix(radiansToFixedAngle(a), radiansToFixedAngle(b), radiansToFixedAngle(c), feetToFixed(dx),
               feetToFixed(dy), feetToFixed(dz));
}

int transformVertexDouble(int index, const double point[3]) {
    const std::int32_t fixed[3] = {feetToFixed(point[0]), feetToFixed(point[1]), feetToFixed(point[2])};
    return transformVertex(index, fixed);
}

std::int32_t perspectiveY(std::int32_t a, std::int32_t b) {
    // Only the low 32 bits of the product are kept, and the zero test applies to them: a = 0x10000
    // at zoom 0x10000 wraps to 0 and returns 0.
    const auto denominator = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(viewZoom));
    if (denominator == 0) return 0;
    const std::int64_t numerator = static_cast<std::int64_t>(b) * projScaleY;
    return static_cast<std::int32_t>(-(numerator / denominator));
}

std::int32_t projectedSize(std::int32_t size, std::int32_t x, std::int32_t y, std::int32_t z) {
    const double dx = (eyePosition3D[0] - static_cast<double>(x)) / 256.0;
    const double dy = (eyePosition3D[1] - static_cast<double>(y)) / 256.0;
    const double dz = (eyePosition3D[2] - static_cast<double>(z)) / 256.0;
    // The distance is in the same 1/256 units as the coordinates, and as these are whole numbers
    // it is 0 only at the eye itself.
    const auto distance = static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy + dz * dz) * 256.0);
    if (distance == 0) return 0;
    const auto s = static_cast<std::int32_t>(static_cast<std::uint32_t>((static_cast<std::int64_t>(size) * viewZoom) >> 16));
    // The size and distance units cancel, leaving the 16.16 scale, so the shift gives whole screen
    // units. Size 512 at zoom 2.0 makes s 1024; with scale 320 and distance 2560 the result is
    // 128.
    return static_cast<std::int32_t>(((static_cast<std::int64_t>(s) * projScaleX) / distance) >> 16);
}

void popMatrix() {
    if (matrixStackDepth <= 0) {
        GTFO("Matrix unbalance2");
        return;
    }
    restoreModelTransform(matrixSlots[--matrixStackDepth]);
}

void push3DWindow(int x, int y, int width, int height) {
    if (windowStackDepth >= kFixedStackSlots - 1) {
        GTFO("Too many 3D windows");
        return;
    }
    SWindowSlot& slot = windowSlots[windowStackDepth++];
    std::memcpy(slot.eyePosition, eyePosition3D, sizeof slot.eyePosition);
    std::memcpy(slot.viewAngles, viewAngles3D, sizeof slot.viewAngles);
    std::memcpy(slot.light, lightVector16, sizeof slot.light);
    slot.projection[0] = projScaleX;
    slot.projection[1] = projScaleY;
    slot.projection[2] = projCenterX;
    slot.projection[3] = projCenterY;
    slot.zoom = viewZoom;
    slot.clip[0] = clipLeft;
    slot.clip[1] = clipRight;
    slot.clip[2] = clipTop;
    slot.clip[3] = clipBottom;
    // The bounds are inclusive, hence the -1. Saving must come before this call, since it replaces
    // the projection along with the bounds.
    setClipWindow(x, y, x + width - 1, y + height - 1);
    // The new window starts at 1.0, but the view matrix still carries the old shape and zoom until
    // setRotation3D runs.
    viewZoom = kFixedOne;
}

void pop3DWindow() {
    if (windowStackDepth <= 0) {
        GTFO("3D Window unbalance");
        return;
    }
    const SWindowSlot& slot = windowSlots[--windowStackDepth];
    std::memcpy(eyePosition3D, slot.eyePosition, sizeof slot.eyePosition);
    std::memcpy(viewAngles3D, slot.viewAngles, sizeof slot.viewAngles);
    std::memcpy(lightVector16, slot.light, sizeof slot.light);
    projScaleX = slot.projection[0];
    projScaleY = slot.projection[1];
    projCenterX = slot.projection[2];
    projCenterY = slot.projection[3];
    viewZoom = slot.zoom;
    clipLeft = slot.clip[0];
    clipRight = slot.clip[1];
    clipTop = slot.clip[2];
    clipBottom = slot.clip[3];
    // The 2D layer's sizes follow the bounds, so its own routines see the restored window.
    clipWidth = clipRight - clipLeft + 1;
    clipHeight = clipBottom - clipTop + 1;
}

// Takes off the eye offset, multiplies by the view matrix and classifies the point against the
// pyramid |x| <= z, |y| <= z, z > 0. Points on a side face count as inside.
void transformPoint(SPolygonVertex& out, const std::int32_t point[3]) {
    std::int64_t d[3];
    for (int k = 0; k < 3; ++k) d[k] = wrap32(static_cast<std::int64_t>(point[k]) - eyeOffset[k]);
    const std::int32_t* m = viewMatrix16;
    std::int32_t v[3];
    for (int k = 0; k < 3; ++k) {
        // The 64-bit sum wraps as the layer's registers do.
        const std::uint64_t sum = static_cast<std::uint64_t>(d[0] * m[k]) +
                                  static_cast<std::uint64_t>(d[1] * m[3 + k]) +
                                  static_cast<std::uint64_t>(d[2] * m[6 + k]);
        v[k] = wrap32(static_cast<std::int64_t>(sum) >> 16);
    }
    const std::int32_t x = v[0], y = v[1], z = v[2];
    std::uint32_t outcode = 0;
    if (x > z) outcode |= 1;
    // Negating in 64 bits keeps the lowest 32-bit z from overflowing.
    if (x < -static_cast<std::int64_t>(z)) outcode |= 2;
    if (y > z) outcode |= 4;
    if (y < -static_cast<std::int64_t>(z)) outcode |= 8;
    if (z <= 0) outcode |= 16;
    out.x = x;
    out.y = y;
    out.z = z;
    // Outside points get no projection: rest[1] takes the outcode with bit 31 set, while rest[0]
    // and rest[2] keep what they held before.
    if (outcode == 0)
        projectFixedVertex(out);
    else
        out.rest[1] = static_cast<std::int32_t>(outcode | 0x80000000u);
}

// The index must lie in 0 to kVertexListSize - 1. It is returned unchanged, so the call can stand
// where an index is wanted.
int transformVertex(int index, const std::int32_t point[3]) {
    transformPoint(vertexList3D[index], point);
    return index;
}

// Projects again from the x, y and z now in the entry, for use after they were changed. No outcode
// test is made, and an outcode in rest[1] is overwritten.
void projectVertex(int index) { projectFixedVertex(vertexList3D[index]); }

// A full-length component becomes 0xFFFF, one below 1.0. (3, 0, -4) gives 39321, 0, -52428; a zero
// vector stays zero.
void normalizeToFixed(std::int32_t out[3], std::int32_t x, std::int32_t y, std::int32_t z) {
    const double length =
        std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    if (length == 0.0) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    out[0] = static_cast<std::int32_t>(std::lround(x / length * 0xFFFF));
    out[1] = static_cast<std::int32_t>(std::lround(y / length * 0xFFFF));
    out[2] = static_cast<std::int32_t>(std::lround(z / length * 0xFFFF));
}

// Gives the rows that a height above the model origin spans on screen. f is the view depth of the
// point (0, height, 0), taken from column 2 of the matrix; a depth below 1 returns -1.
int projectScreenY(std::int32_t height) {
    const std::int32_t* m = viewMatrix16;
    const std::int64_t f = -static_cast<std::int64_t>(mul16(eyeOffset[0], m[2])) +
                           mul16(wrap32(static_cast<std::int64_t>(height) - eyeOffset[1]), m[5]) -
                           mul16(eyeOffset[2], m[8]);
    if (f < 1) return -1;
    const double rows = static_cast<double>(projScaleY) * height / static_cast<double>(f) /
                        static_cast<double>(nonZeroDivisor(viewZoom, kFixedOne));
    // A result too large for int is held at the limit, with the sign already turned as in the
    // normal return.
    if (!(std::fabs(rows) < 2147483647.0)) return rows < 0 ? 0x7FFFFFFF : -0x7FFFFFFF;
    return static_cast<int>(-rows);
}

// Leaves the view matrix all zero, so a rotation has to be set before points are transformed. Old
// stack slots keep their contents but are out of reach at depth 0.
void resetFixedViewState() {
    std::memset(viewMatrix16, 0, sizeof(std::int32_t) * 9);
    std::memset(inverseViewMatrix16, 0, sizeof(std::int32_t) * 9);
    for (int k = 0; k < 3; ++k)
        eyeOffset[k] = modelOrigin3D[k] = lightVector16[k] = eyePosition3D[k] = viewAngles3D[k] = 0;
    viewZoom = kFixedOne;
    aspectFactor = kFixedOne;
    detailLevel3D = kFullDetailLevel;
    matrixStackDepth = 0;
    windowStackDepth = 0;
}
