/*
 * Loads one airport taxiway cell from a tagged stream, turns its surfaces into triangle lists, and
 * draws its markings and lights with a fade that follows the eye. Blocks are checked as their tags
 * are read; a failed check marks the tile refused and drops the block. convertModels has to run
 * before isOnPavement or drawFaded can find anything, since both work on the lists. It frees the
 * surface blocks, so a tile written afterwards carries only its index and lights. The light block
 * keeps its stored form and is walked at each draw into a batch shared by the taxiway tiles.
 */
#include "core/airport/taxiwaytile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/intersect.h"
#include "core/terrain/terrainmesh.h"
#include "engine/mini3d.h"
#include "engine/mrgl.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Times the pavement texture repeats across a tile. It is read during conversion, so a later
// change does not reach lists already built.
int taxiwayTileRepeat = 4;
// For an eye at ground level, markings keep full strength up to 0.8 of this, 2400 ft here, and are
// gone at 3000 ft.
float viewableTaxiwayMarkingDistance = 3000.0f;
float viewableTaxiwayHeight = 1000.0f;
float viewableTaxiwayPavementDistance = 2000.0f;
int limitTaxiwayPavementDistance = 0;
// Distance at which a light's fade reaches zero. Lights are dropped sooner, at a fade of 0.05:
// with intensity 0.125 and the eye at height 0 that is about 1549 ft.
float viewableTaxiwayLightDistance = 2000.0f;
// Caps the fade and also scales the sprite size in lightSize, so it changes both how far lights
// show and how large they are.
float lightIntensityTaxiway = 0.125f;

namespace {

constexpr std::uint32_t kPavementColour = 0x3F800000u;  // 1.0f: read as a plain vertex, an upward normal
// A starting value only: drawFaded writes a new grey and opacity over it before the triangles are
// sent.
constexpr std::uint32_t kMarkingColour = 0xFF7F7F7Fu;
constexpr int kMaxListVertices = 65535;  // the lists index their vertices in 16 bits

// The offset is in bytes but has to be a multiple of four, because the division drops any
// remainder.
std::int32_t wordAt(const std::int32_t* block, std::int64_t byteOffset) { return block[byteOffset / 4]; }

// Copies the bits into a float, since reading an integer through a float pointer would break the
// language's aliasing rules.
float floatAt(const std::int32_t* block, std::int64_t byteOffset) {
    float value;
    std::memcpy(&value, block + byteOffset / 4, sizeof value);
    return value;
}

// The bytes a light block's primitives fill, up to its end word or its byte count.
std::int32_t lightPrimitiveBytes(const STaxiwayBlock& block) {
    // A single light and a light line give 16 + 28 = 44; the end word at offset 44 is not counted.
    std::int32_t at = 0;
    while (block.bytes - at >= 4) {
        const std::int32_t type = wordAt(block.words, at);
        const std::int32_t step = type == kTaxiwaySingleLight ? kTaxiwaySingleLightBytes
                                  : type == kTaxiwayLightLine ? kTaxiwayLightLineBytes
                                                              : 0;
        // The end word, an unknown type and a primitive cut short all stop here, so the result
        // falls on a primitive boundary.
        if (step == 0 || block.bytes - at < step) break;
        at += step;
    }
    return at;
}

// Places within the airport's reach, and a line whose spacing gives a bounded count of lights.
bool lightPrimitiveFits(const std::int32_t* block, std::int32_t at, std::int32_t type) {
    constexpr float kReach = 1.0e6f;  // feet
    const int places = type == kTaxiwaySingleLight ? 2 : 4;
    for (int i = 0; i < places; ++i) {
        // Coordinates start two words in, after the type and the colour flag. The caller must
        // already know that the whole primitive lies inside the block.
        const float p = floatAt(block, at + 8 + 4 * i);
        // Written as a negated "less than" so that NaN, which fails every comparison, is turned
        // away too.
        if (!(std::fabs(p) < kReach)) return false;
    }
    if (type == kTaxiwaySingleLight) return true;
    const double dx = floatAt(block, at + 16) - floatAt(block, at + 8);
    const double dz = floatAt(block, at + 20) - floatAt(block, at + 12);
    const float spacing = floatAt(block, at + 24);
    // The spacing is tested first, so the division never sees zero. A 1000 ft line spaced at
    // 0.000001 ft would mean a billion lights and is rejected.
    return spacing > 0.0f && std::sqrt(dx * dx + dz * dz) / spacing <= 100000.0;
}

// The list the faded markings are gathered in, kept for the program's life.
SGrowableTriangleList& fadedList() {
    static SGrowableTriangleList list;
    return list;
}

}  // namespace

// Clearing the pointer makes a second release harmless and makes the block test false, which is
// how other methods see that it is gone.
void STaxiwayBlock::release() {
    std::free(words);
    words = nullptr;
    bytes = 0;
}

// Takes no byte count, so it relies on an end word being present; blocks read by handleTag have
// passed checkTaxiwaySurfaceBlock, which demands one. A square takes 60 bytes of vertices, 40 of
// polygon and 4 of end word: 104.
std::int32_t mrglListSize(const std::int32_t* block) {
    std::int64_t at = 0;
    while (block[at / 4] != 0) {
        const std::int64_t size = mrglRecordSize(block + at / 4);
        // A size below one word would leave the walk standing still or moving backwards.
        if (size < 4) break;
        at += size;
    }
    return static_cast<std::int32_t>(at + 4);
}

bool checkTaxiwaySurfaceBlock(const std::int32_t* block, std::int32_t bytes) {
    if (!block || !validateMRGL(block, bytes)) return false;
    std::int64_t at = 0;
    std::int64_t vertices = 0;
    for (;;) {
        const std::int64_t left = bytes - at;
        // The end word has to lie within the counted bytes. The zero padding added by
        // readSurfaceBlock does not stand in for it.
        if (left < 4) return false;
        const std::int32_t* r = block + at / 4;
        if (r[0] == 0) return true;
        const std::int64_t size = mrglRecordSize(r);
        if (size < 4 || size > left) return false;
        if (r[0] == 2) {
            vertices += r[2];
            // At 65535 vertices the highest index is 65534, which still fits the 16-bit triangle
            // indices.
            if (vertices > kMaxListVertices) return false;
        } else if (r[0] == 5) {
            // Vertices are numbered through the whole block, not per record, so an index is
            // compared with the running total. A polygon placed ahead of its vertices fails.
            for (std::int32_t k = 0; k < r[1]; ++k)
                if (r[6 + k] < 0 || r[6 + k] >= vertices) return false;
        }
        at += size;
    }
}

// ---- tile ----

CTaxiwayTile::~CTaxiwayTile() {
    // STaxiwayBlock has no destructor of its own, so its memory has to be freed by hand here.
    pavementBlock.release();
    edgeBlock.release();
    centrelineBlock.release();
    lightBlock.release();
    centrelineList.release();
    edgeList.release();
    pavementList.release();
}

void CTaxiwayTile::readSurfaceBlock(CStream& stream, STaxiwayBlock& block, const char* noMemory) {
    // Freeing first lets a repeated tag replace the earlier block without leaking it.
    block.release();
    // Starts negative so that a read which leaves it untouched is refused below.
    std::int32_t count = -1;
    stream.readInt(count);
    // A count beyond what the stream still holds is a damaged file, not an allocation to try.
    const std::uint32_t length = stream.getLength(), at = stream.tell();
    // Guards the unsigned subtraction, which would wrap to a huge number if the position were past
    // the length.
    const std::uint32_t left = length > at ? length - at : 0;
    if (count < 0 || static_cast<std::uint32_t>(count) > left) {
        refused = true;
        return;
    }
    // Rounds up and leaves at least one whole zero word after the data: 10 bytes get 4 words, 16
    // bytes get 6.
    const std::size_t words = static_cast<std::size_t>(count) / 4 + 2;
    block.words = static_cast<std::int32_t*>(std::calloc(words, 4));
    if (!block.words) {
        refused = true;
        GTFO("%s", noMemory);
        return;
    }
    block.bytes = count;
    std::uint32_t got = static_cast<std::uint32_t>(count);
    // A short read marks the tile refused but leaves the block in place; handleTag then frees it.
    if (count > 0 && (!stream.readBytes(block.words, got) || got != static_cast<std::uint32_t>(count)))
        refused = true;
}

int CTaxiwayTile::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("indx"):
            stream.readInt(cellX);
            stream.readInt(cellZ);
            return kHandled;
        case makeTag("pave"):
        case makeTag("edmk"):
        case makeTag("cntr"): {
            const std::uint32_t tag = makeTag(tagText);
            STaxiwayBlock& block = tag == makeTag("pave") ? pavementBlock : tag == makeTag("edmk") ? edgeBlock
                                                                                                  : centrelineBlock;
            readSurfaceBlock(stream, block,
                             tag == makeTag("pave")   ? "no memory for pavement model"
                             : tag == makeTag("edmk") ? "no memory for edge marking model"
                                                      : "no memory for centerline model");
            // Checked at load because convert indexes the records without testing the bounds
            // again.
            if (block && !checkTaxiwaySurfaceBlock(block.words, block.bytes)) refused = true;
            // The flag covers the whole tile and is not cleared here, so once one block has
            // failed, blocks read after it are dropped as well. The tag still counts as handled;
            // callers learn of the failure through isRefused.
            if (refused) block.release();
            return kHandled;
        }
        case makeTag("lite"):
            readSurfaceBlock(stream, lightBlock, "no memory for taxiway light model");
            if (lightBlock && !MassageModel(lightBlock.words, lightBlock.bytes)) refused = true;
            if (refused) lightBlock.release();
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTaxiwayTile::writeBody(CStream& stream) {
    stream.writeTag("indx", nullptr);
    stream.writeInt(cellX);
    stream.writeInt(cellZ);
    const struct {
        const char* tag;
        const STaxiwayBlock& block;
    } surfaces[] = {{"pave", pavementBlock}, {"edmk", edgeBlock}, {"cntr", centrelineBlock}};
    for (const auto& s : surfaces) {
        if (!s.block) continue;
        // The size is measured again rather than taken from the stored count, so bytes after the
        // end word are left out.
        const std::int32_t size = mrglListSize(s.block.words);
        stream.writeTag(s.tag, nullptr);
        stream.writeInt(size);
        stream.writeBytes(s.block.words, static_cast<std::uint32_t>(size));
    }
    if (lightBlock) {
        const std::int32_t primitives = lightPrimitiveBytes(lightBlock);
        stream.writeTag("lite", nullptr);
        // The end word is written separately, so a light block stored without one still gets it.
        // Primitives of 44 bytes are written with a count of 48.
        stream.writeInt(primitives + 4);
        if (primitives > 0) stream.writeBytes(lightBlock.words, static_cast<std::uint32_t>(primitives));
        stream.writeInt(0);
    }
}

bool CTaxiwayTile::MassageModel(const std::int32_t* block, std::int32_t bytes) {
    std::int32_t at = 0;
    // The last four bytes are taken as the end word and not examined, so an empty block passes.
    while (bytes - at > 4) {
        const std::int32_t type = wordAt(block, at);
        if (type != kTaxiwaySingleLight && type != kTaxiwayLightLine) {
            GTFO("Need a new case in CTaxiwayTile::MassageModel");
            return false;
        }
        const std::int32_t step = type == kTaxiwaySingleLight ? kTaxiwaySingleLightBytes : kTaxiwayLightLineBytes;
        // A primitive cut off by the block's end would be read past it when drawn.
        if (bytes - at < step) return false;
        // Has to follow the length test above, since it reads as far as the primitive's last word.
        if (!lightPrimitiveFits(block, at, type)) return false;
        at += step;
    }
    return true;
}

void CTaxiwayTile::convertModels(const SVector& lowerLeft, float feetPerTile) {
    // A surface without a block leaves its list alone. Because conversion frees the block, a
    // second call changes nothing.
    if (pavementBlock) ConvertMRGL2Mini3D(pavementBlock, pavementList, lowerLeft, feetPerTile);
    if (centrelineBlock) ConvertMRGL2Mini3D(centrelineBlock, centrelineList);
    if (edgeBlock) ConvertMRGL2Mini3D(edgeBlock, edgeList);
}

void CTaxiwayTile::ConvertMRGL2Mini3D(STaxiwayBlock& block, SGrowableTriangleList& list, const SVector& lowerLeft,
                                      float feetPerTile) {
    convert(block, list, true, lowerLeft, feetPerTile);
}

void CTaxiwayTile::ConvertMRGL2Mini3D(STaxiwayBlock& block, SGrowableTriangleList& list) {
    convert(block, list, false, {}, 1.0f);
}

void CTaxiwayTile::convert(STaxiwayBlock& block, SGrowableTriangleList& list, bool pavement, const SVector& lowerLeft,
                           float feetPerTile) {
    list.vertexCount = list.triangleCount = 0;
    const float repeat = static_cast<float>(taxiwayTileRepeat);
    // The tile's lower left corner in feet. With 400 ft tiles, cell 2 and an airport corner at
    // -1000, left is 400 * 2 - 1000 = -200.
    const float left = feetPerTile * static_cast<float>(cellX) + static_cast<float>(lowerLeft.x);
    const float bottom = feetPerTile * static_cast<float>(cellZ) + static_cast<float>(lowerLeft.z);
    const std::int32_t* w = block.words;
    std::int64_t at = 0;
    while (block.bytes - at >= 4) {
        const std::int32_t* r = w + at / 4;
        if (r[0] == 0) break;
        if (r[0] == 2) {
            for (std::int32_t i = 0; i < r[2]; ++i) {
                // Coordinates are stored in 1/256 ft, so 25600 means 100 ft. The stored height is
                // ignored and the surface laid at zero.
                const float x = static_cast<float>(r[3 + 3 * i]) / 256.0f;
                const float z = static_cast<float>(r[5 + 3 * i]) / 256.0f;
                SLitVertex v{x, 0.0f, z, 0, kMarkingColour, 0, 0.5f, 0.5f};
                if (pavement) {
                    v.diffuse = kPavementColour;
                    // Runs from 0.001 at the left edge to 4.001 at the right with four repeats.
                    // The division needs a tile size other than zero.
                    v.u = repeat * (x - left) / feetPerTile + 0.001f;
                    v.v = repeat * (z - bottom) / feetPerTile + 0.001f;
                }
                list.addVertex(v);
            }
        } else if (r[0] == 5) {
            const std::int32_t* index = r + 6;
            // Splits the polygon into a fan around its first corner: five corners give 0-1-2,
            // 0-2-3 and 0-3-4, and fewer than three give nothing. Block indices can be used as
            // they are because the list was emptied and vertices were added in block order.
            for (std::int32_t k = 0; k + 2 < r[1]; ++k) list.addTriangle(index[0], index[k + 1], index[k + 2]);
        } else if (r[0] != 20) {
            GTFO("CTaxiwayTile::ConvertMRGL2Mini3D - Unexpected MRGL type");
            break;
        }
        const std::int64_t size = mrglRecordSize(r);
        if (size < 4) break;
        at += size;
    }
    block.release();
}

// Writes the new colours into the list's own vertices, then copies the triangles still visible
// into the shared list and sends them in one call.
void CTaxiwayTile::drawFaded(SGrowableTriangleList& list) {
    SGrowableTriangleList& out = fadedList();
    out.vertexCount = out.triangleCount = 0;
    // The clamp keeps the grey within one byte, so the shifts below cannot spill into a
    // neighbouring channel. Ambient 0.4 gives 102, or 0x66.
    const std::uint32_t grey = static_cast<std::uint32_t>(std::clamp(CMini3D::ambientLight, 0.0f, 1.0f) * 255.0f);
    const std::uint32_t rgb = grey << 16 | grey << 8 | grey;
    SVector eye;
    CMini3D::getTranslation(eye);
    const float far = viewableTaxiwayMarkingDistance;
    const float height = viewableTaxiwayHeight;
    const float heightFactor = height > eye.y ? static_cast<float>(1.0 - eye.y / height) : 1.0f;
    for (int t = 0; t < list.triangleCount; ++t) {
        const std::uint16_t* tri = list.triangles + 3 * t;
        bool seen = false;
        for (int k = 0; k < 3; ++k) {
            SLitVertex& v = list.vertices[tri[k]];
            const float f = terrainLengthRamp(static_cast<float>(eye.x - v.x), static_cast<float>(eye.z - v.z),
                                              0.8f * far, far);
            // An eye below the ground would lift the opacity past full.
            const float opacity = std::clamp((1.0f - f) * heightFactor, 0.0f, 1.0f);
            if (opacity > 0.0f) seen = true;
            // At 2700 ft, halfway between 2400 and 3000, opacity 0.5 becomes 127. A vertex shared
            // by several triangles is worked out again with the same result.
            v.diffuse = static_cast<std::uint32_t>(opacity * 255.0f) << 24 | rgb;
        }
        // One visible corner is enough to keep the triangle, so an edge across the limit fades out
        // instead of vanishing whole.
        if (!seen) continue;
        const int first = out.addVertex(list.vertices[tri[0]]);
        out.addVertex(list.vertices[tri[1]]);
        out.addVertex(list.vertices[tri[2]]);
        out.addTriangle(first, first + 1, first + 2);
    }
    if (out.triangleCount > 0)
        CMini3D::drawPolyListD3DL(out.vertices, out.vertexCount, out.triangles, out.triangleCount);
}

bool CTaxiwayTile::isOnPavement(const SVector& point) const {
    if (pavementList.triangleCount == 0) return false;
    STriangleHit hit;
    hit.firstHitEnough = 1;
    // Probes a vertical span of 2 ft around the point. Pavement lies at height 0, so a point at
    // 0.5 ft hits it and one at 3 ft does not.
    const SVector start{point.x, point.y - 1.0, point.z}, end{point.x, point.y + 1.0, point.z};
    return segmentTrianglesIntersect(pavementList.vertices, pavementList.triangles, pavementList.triangleCount, start,
                                     end, hit);
}

// ---- lights ----

SLightBatch taxiwayLightBatch;

float taxiwayLightFade(double x, double z, float intensity) {
    SVector eye;
    CMini3D::getTranslation(eye);
    const double height = viewableTaxiwayHeight;
    if (eye.y > height) return 0.0f;
    double f = eye.y == 0.0 ? 1.0 : 1.0 - eye.y / height;
    const double dx = eye.x - x, dz = eye.z - z;
    const double reach = viewableTaxiwayLightDistance;
    const double m = intensity;
    // At half the reach a quarter of the strength is lost: 0.125 becomes 0.09375. The height
    // factor then multiplies this.
    f *= m - m * (dx * dx + dz * dz) / (reach * reach);
    // The negated test also turns NaN into zero.
    if (!(f > 0.0)) f = 0.0;
    // The cap matters for an eye below zero height, where the height factor exceeds one.
    return static_cast<float>(std::min(m, f));
}

void CTaxiwayLightLine::draw() {
    const float intensity = lightIntensityTaxiway;
    // A faded light still hides the next one drawn over it.
    walkLights([this, intensity](const SClipVertex& v, int size, int c) {
        // The fade only decides whether the light is added; unlike for a single light, its value
        // is not passed on.
        if (taxiwayLightFade(lightPos[0], lightPos[2], intensity) > 0.05f)
            taxiwayLightBatch.addSprite(lightPos, v, size, c);
        return true;
    });
}

int CTaxiwayLightLine::lightSize() {
    const double depth = eyePos[2];
    const double n = depth == 0 ? 6.0 : std::floor(std::min(10000.0 / depth, 6.0));
    // Adding 0.5 rounds to the nearest size. At depth 2500 and intensity 1 the result is 4; at
    // depth 1000 and intensity 0.125, 0.75 rounds to 1.
    int size = static_cast<int>(n * lightIntensityTaxiway + 0.5);
    if (depth < 36960.0 && size < 1) size = 1;
    return size;
}

void drawTaxiwayTileLights(const CTaxiwayTile& tile) {
    const STaxiwayBlock& block = tile.lightBlock;
    if (!block) return;
    const float intensity = lightIntensityTaxiway;
    std::int32_t at = 0;
    while (block.bytes - at >= 4) {
        const std::int32_t type = wordAt(block.words, at);
        if (type == 0) break;
        // The length is part of the condition, so a primitive cut short ends in the fatal branch
        // rather than being read past the block.
        if (type == kTaxiwaySingleLight && block.bytes - at >= kTaxiwaySingleLightBytes) {
            const int colour = wordAt(block.words, at + 4) ? 4 : 2;
            const float x = floatAt(block.words, at + 8), z = floatAt(block.words, at + 12);
            const float f = taxiwayLightFade(x, z, intensity);
            if (f > 0.05f) taxiwayLightBatch.addPoint(x, 0, z, colour, f);
            at += kTaxiwaySingleLightBytes;
        } else if (type == kTaxiwayLightLine && block.bytes - at >= kTaxiwayLightLineBytes) {
            const int colour = wordAt(block.words, at + 4) ? 4 : 2;
            CTaxiwayLightLine line(floatAt(block.words, at + 8), floatAt(block.words, at + 12),
                                   floatAt(block.words, at + 16), floatAt(block.words, at + 20),
                                   floatAt(block.words, at + 24), colour);
            line.draw();
            at += kTaxiwayLightLineBytes;
        } else {
            GTFO("Unknown airport primitive type");
            return;
        }
        // Emptied between primitives so that the next one finds room.
        if (lightListsFull()) {
            taxiwayLightBatch.flush();
            taxiwayLightBatch.reset();
        }
    }
    // Covers lists that were already full when the block turned out to be empty. A partly filled
    // batch is left for the caller to flush.
    if (lightListsFull()) {
        taxiwayLightBatch.flush();
        taxiwayLightBatch.reset();
    }
}
