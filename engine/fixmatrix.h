// The software 3D layer's view state in 16.16 fixed point: sine and cosine tables, the view
// rotation and its inverse (viewMatrix16, inverseViewMatrix16 in pipeline_seams.h), the eye
// offset, the light vector, a stack of ten model transforms and a stack of ten 3D windows,
// and the vertex list the layer transforms model points into. Plain global state; the
// gauges, the editors and the display lists push and pop around what they draw.
#pragma once
#include <cstdint>

#include "engine/pipeline_seams.h"
#include "engine/vertex.h"

constexpr int kSineTableEntries = 257;  // a full turn in 256 steps, and its end
extern std::int32_t sineTable[kSineTableEntries];
extern std::int32_t cosineTable[kSineTableEntries];

// The eye relative to the current model origin, in model units (1/256 ft), model frame.
extern std::int32_t eyeOffset[3];
// The current model origin of the fixed-point layer, in model units.
extern std::int32_t modelOrigin3D[3];
// The light direction in the current model frame, 16.16.
extern std::int32_t lightVector16[3];
extern std::int32_t eyePosition3D[3];
extern std::int32_t viewAngles3D[3];  // 8.8 turns
extern std::int32_t viewZoom;         // 16.16; 0x10000 is 1.0
extern std::int32_t aspectFactor;     // 16.16, from the frame height
// The layer's detail level, 0xFFFF full; the shape designer's keypad keys step it.
constexpr std::int32_t kFullDetailLevel = 0xFFFF;
extern std::int32_t detailLevel3D;

// What a pushed model transform saves, and a put-off drawing keeps.
struct SModelTransform16 {
    std::int32_t rotation[9];  // viewMatrix16
    std::int32_t eye[3];       // eyeOffset
    std::int32_t light[3];     // lightVector16
};
void saveModelTransform(SModelTransform16& out);
void restoreModelTransform(const SModelTransform16& saved);

constexpr int kFixedStackSlots = 10;
extern int matrixStackDepth;
extern int windowStackDepth;

// The transformed vertices: view x, y, z, depth, 16.16 screen position (or the outcode with
// bit 31 set while outside the view pyramid), u, v, intensity, green, blue, fog.
constexpr int kVertexListSize = 30000;
extern SPolygonVertex vertexList3D[kVertexListSize];

// 16.16 product: the middle 32 bits of the 64-bit product.
inline std::int32_t mul16(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b) >> 16);
}

// The nearest whole count in a 32-bit word, wrapping beyond it (angles wrap at a turn, the
// model range is 26 bits anyway); what is not a number gives 0.
std::int32_t roundToFixedWord(double value);

void initSineTables();
// Interpolated 16.16 sine and cosine of an angle in 8.8 turns (65536 a turn).
std::int32_t fixedSine(std::int32_t angle);
std::int32_t fixedCosine(std::int32_t angle);

void setRotation3D(std::int32_t a, std::int32_t b, std::int32_t c);
void computeInverse3D();
void setEyePosition3D(std::int32_t x, std::int32_t y, std::int32_t z);
void setViewAngles3D(std::int32_t a, std::int32_t b, std::int32_t c);
// Places the model origin (model units); the eye offset is the 26-bit wrapped difference.
void setModelOrigin(std::int32_t x, std::int32_t y, std::int32_t z);

void pushMatrix(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t dx, std::int32_t dy, std::int32_t dz);
// Angles in radians, offset in feet.
void pushMatrixDouble(double a, double b, double c, double dx, double dy, double dz);
// Feet as 24.8 fixed point and radians as 1/65,536 turns (65,536 / 2 pi with pi at single
// precision), both truncated toward zero.
std::int32_t feetToFixed(double feet);
std::int32_t radiansToFixedAngle(double radians);
// Converts the point (feet) and transforms it into entry `index` of the vertex list.
int transformVertexDouble(int index, const double point[3]);
// -(b x vertical projection scale) / (a x view zoom); 0 when a x zoom is 0.
std::int32_t perspectiveY(std::int32_t a, std::int32_t b);
// The screen size of an object `size` units across at the point (24.8 fixed point) seen from
// the eye; 0 at the eye itself.
std::int32_t projectedSize(std::int32_t size, std::int32_t x, std::int32_t y, std::int32_t z);
void popMatrix();
void push3DWindow(int x, int y, int width, int height);
void pop3DWindow();

void transformPoint(SPolygonVertex& out, const std::int32_t point[3]);
int transformVertex(int index, const std::int32_t point[3]);
void projectVertex(int index);
void normalizeToFixed(std::int32_t out[3], std::int32_t x, std::int32_t y, std::int32_t z);
int projectScreenY(std::int32_t height);

// Start-of-program values of everything above except the tables and the vertex list.
void resetFixedViewState();
