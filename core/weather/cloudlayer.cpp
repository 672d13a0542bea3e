/*
 * Draws a cloud layer as a sheet of 16 x 16 textured squares that follows the eye while its
 * picture stays over the ground, adds puffs facing the viewer when the eye is near the deck's
 * height, and times and draws lightning under an overcast deck. draw() comes first in a frame: it
 * moves the scroll from which transparencyAt() and buildPuffs() take their places.
 * updateLightning() picks a deck and runs its flash clock, and drawEffects() shows the flash that
 * clock left on. Texture names, random numbers, noise, puffs and vertices are shared by the
 * layers, not held in each.
 */
#include "core/weather/cloudlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/intersect.h"
#include "core/math/viewpoint.h"
#include "core/weather/weather.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "support/filelookup.h"

namespace {

// ---- module tables ----

const char* const kCloudTextureNames[kCloudTextureCount] = {
    "PNL1.RAW",    "PNL2.RAW",    "PNL3.RAW",     "BRKN1.RAW",  "BRKN2.RAW",  "BRKN3.RAW",  "LTNING1.RAW",
    "LTNING2.RAW", "LTNING3.RAW", "OVERCAST.RAW", "FOG.RAW",    "panl1.raw",  "panl2.raw",  "panl3.raw",
    "white.raw",   "hwisp2.raw",  "hwisp3.raw",   "12cldd.raw", "12clde.raw", "12cldf.raw", "13clda.raw",
    "12cldg.raw",  "12cldh.raw",  "12cldi.raw",   "11clda.raw", "11cldb.raw"};

// The names go in on the first call, by way of the static initialiser, so a caller gets a named
// table however early it asks, and later calls do not undo a rename.
STextureRef* cloudTextureTable() {
    static STextureRef table[kCloudTextureCount];
    static const bool named = [] {
        for (int i = 0; i < kCloudTextureCount; ++i) std::snprintf(table[i].name, 16, "%s", kCloudTextureNames[i]);
        return true;
    }();
    (void)named;
    return table;
}

// A record holds 15 characters; a name from a plug-in is cut there, and a field of 64 is read
// no further than its end even when it holds no terminating zero.
void nameCloudTexture(int which, const char* name, std::size_t field) {
    // The index is used as it comes, so callers must keep it inside the table. Zeroing the rest of
    // the record wipes the tail of a longer former name, and the hint is cleared along with it.
    STextureRef& ref = cloudTextureTable()[which];
    const std::size_t n = std::min<std::size_t>(strnlen(name, field), 15);
    std::memcpy(ref.name, name, n);
    std::memset(ref.name + n, 0, sizeof ref.name - n);
    ref.hint = 0;
}

float cloudRandomTable[kCloudRandomCount];
std::uint8_t cloudNoiseTable[kCloudMapBytes];
// One list for all layers: a layer's buildPuffs() overwrites what another built, so puffs must be
// drawn before the next layer builds its own, as drawSecondPass() does. It must hold at least 31 x
// 31 = 961 entries, since buildPuffs() can add one for each cell without a check.
SDeckPuff deckPuffs[kDeckPuffCount];

// Modulo and division that round toward minus infinity, so points west and south of the
// origin land in the map as those east and north do.
std::int64_t floorModulo(std::int64_t a, std::int64_t m) {
    // C++ remainders take the sign of a, so -1 % 2500 is -1; adding m makes it 2499, and
    // floorDivide then gives (-1 - 2499) / 2500 = -1. m must be positive.
    const std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}
std::int64_t floorDivide(std::int64_t a, std::int64_t m) { return (a - floorModulo(a, m)) / m; }

constexpr std::int32_t kTileFeet = 31680;
constexpr std::int32_t kPuffSpacing = 2500;
constexpr int kPuffGrid = 31;
// Both the texture tile and the puff spacing divide it: wrapping the scroll by it moves
// neither the picture nor the places of the puffs (only their variety, once in 750 miles).
constexpr std::int64_t kScrollWrap = 3960000;
constexpr float kUvLow = 1.0f / 128.0f;
constexpr float kUvHigh = 127.0f / 128.0f;
constexpr int kFlushVertices = 1023;

float cloudLightScalar(const SCloudFrame& frame) {
    const float s = weather ? getLightScalar(frame.dayPhase) : lightScalarDay;
    return s;
}

int greyOfLight(const SCloudFrame& frame) {
    const float s = cloudLightScalar(frame);
    if (s <= 0.0f) return 0;
    if (s >= 1.0f) return 255;
    return static_cast<int>(s * 255.0f);
}

// The result lies from -3960000 up to but not including 3960000; 3960000 itself becomes -3960000.
// That jump of 7920000 feet is 250 tiles or 3168 puff spacings, both whole, so nothing shifts on
// the screen.
std::int32_t wrapScroll(std::int64_t value) {
    return static_cast<std::int32_t>(floorModulo(value + kScrollWrap, 2 * kScrollWrap) - kScrollWrap);
}

void setFogFromWord(std::uint32_t colour, float start, float end) {
    CMini3D::setFog(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                    static_cast<int>(colour & 0xFF), start, end);
}

// Scratch vertices for the sheet, the puffs and the flash alike, so each must be flushed before
// another fills it. The assertion keeps a full list of puffs within what quadIndices() covers.
alignas(32) SLitVertex deckVertices[kDeckPuffCount * 4];
static_assert(kDeckPuffCount <= kMostIndexedQuads);

void flushSquares(int vertices) {
    if (vertices > 0) CMini3D::drawPolyListD3DL(deckVertices, vertices, quadIndices(), vertices / 2);
}

}  // namespace

// A skyColour of 0 means none was given and the fog colour stands in, made opaque. A black sky
// must therefore be passed as 0xFF000000.
std::uint32_t SCloudFrame::skyColourNow() const {
    return skyColour ? skyColour : 0xFF000000u | (static_cast<std::uint32_t>(CMini3D::getFogColor()) & 0xFFFFFFu);
}

// Corners south-west, south-east, north-east, north-west make triangles clockwise on the
// screen seen from above, so culling keeps a deck's squares from above and, reversed, below.
const std::uint16_t* quadIndices() {
    static const auto table = [] {
        static std::uint16_t indices[kMostIndexedQuads * 6];
        constexpr std::uint16_t quad[6] = {0, 2, 1, 0, 3, 2};
        // Square 1 gets 4, 6, 5 and 4, 7, 6. Indices are 16 bits wide, so the table can serve at
        // most 16384 squares before the vertex numbers would wrap.
        for (int k = 0; k < kMostIndexedQuads; ++k)
            for (int i = 0; i < 6; ++i) indices[k * 6 + i] = static_cast<std::uint16_t>(k * 4 + quad[i]);
        return indices;
    }();
    return table;
}

STextureRef& cloudTexture(int which) { return cloudTextureTable()[std::clamp(which, 0, kCloudTextureCount - 1)]; }

// names is three fields of 64 characters laid end to end, 192 bytes in all, whatever the length of
// the names in them. Null leaves the present names alone.
void setBrokenCloudTextures(const char* names) {
    if (!names) return;
    for (int i = 0; i < 3; ++i) nameCloudTexture(kTexBroken1 + i, names + 64 * i, 64);
}

void setCloudPanelTextures(const char* names) {
    if (!names) return;
    for (int i = 0; i < 3; ++i) nameCloudTexture(kTexPanel1 + i, names + 64 * i, 64);
}

void setOvercastCloudTexture(const char* name) {
    if (name) nameCloudTexture(kTexOvercast, name, 64);
}

void resetCloudTextureNames() {
    for (int i = 0; i < kCloudTextureCount; ++i) nameCloudTexture(i, kCloudTextureNames[i], 16);
}

// Must run before puffs are built: until then the table is all zeros, so each puff gets the first
// texture and the shortest near distance.
void fillCloudRandomTable() {
    for (float& r : cloudRandomTable) r = static_cast<float>(platform::nextRandom()) / 32767.0f;
}

float cloudRandom(int index) { return cloudRandomTable[floorModulo(index, kCloudRandomCount)]; }

bool readCloudMap(const char* path, std::uint8_t* out) {
    // A file shorter than the map is refused: a pod member's stream would run on into the
    // next member's bytes.
    if (getFileSize("", path) < kCloudMapBytes) return false;
    std::FILE* f = openPodFileStream("", path, "rb");
    if (!f) return false;
    // Read into a buffer of its own first, so a failed or short read leaves the caller's map as it
    // was. That matters for the noise table, which other layers may already be using.
    std::vector<std::uint8_t> bytes(kCloudMapBytes);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    closePodFileStream(f);
    if (got != bytes.size()) return false;
    std::memcpy(out, bytes.data(), bytes.size());
    return true;
}

// ---- CCloudLayer ----

int CCloudLayer::handleTag(const char* tagText, CStream& stream) {
    if (std::strcmp(tagText, "balt") == 0) {
        stream.readDouble(base_);
        return kHandled;
    }
    // Kind and number go through their setters because both choose the opacity map. For a broken
    // deck the type loads the map of the number held so far, and the layer number that follows in
    // the stream loads the right one.
    if (std::strcmp(tagText, "type") == 0) {
        std::int32_t kind = 0;
        stream.readInt(kind);
        setKind(kind);
        return kHandled;
    }
    if (std::strcmp(tagText, "lnum") == 0) {
        std::int32_t index = 0;
        stream.readInt(index);
        setIndex(index);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CCloudLayer::writeBody(CStream& stream) {
    stream.writeTag("balt", "---- base altitude ----");
    stream.writeDouble(base_);
    stream.writeTag("type", "---- layer type ----");
    stream.writeInt(kind_);
    stream.writeTag("lnum", "---- layer number ----");
    stream.writeInt(index_);
}

// Decides whether this layer can stand for a reported one. The bases may differ by up to 100 feet
// inclusive, and few counts as scattered and broken as overcast, so a report that wavers within a
// pair still matches; a kind outside both pairs matches only itself.
bool CCloudLayer::matchesWeather(std::int32_t kind, float reportedBase) const {
    if (std::fabs(reportedBase - reportedBase_) > 100.0f) return false;
    const auto pair = [](std::int32_t k) {
        return k == kCloudFew || k == kCloudScattered ? 2 : k == kCloudBroken || k == kCloudOvercast ? 4 : k;
    };
    return kind == kind_ || pair(kind) == pair(kind_);
}

// ---- CNewCloudLayer ----

CNewCloudLayer::CNewCloudLayer() {
    base_ = 15000.0;
    thickness_ = 1500.0;
    kind_ = 0;
    index_ = 0;
    // Each new layer reads the shared noise again. If the file cannot be read whole the layer
    // stays at kind 0 instead of becoming a broken deck.
    if (readCloudMap("ART\\flutter.raw", cloudNoiseTable)) setKind(kCloudBroken);
}

// flashListener_ is the one seen at the last setLightningInterval(), so a listener must outlive a
// layer whose flash is still on.
CNewCloudLayer::~CNewCloudLayer() {
    // A deck going with its flash on tells whoever heard the flash.
    endFlash(flashListener_);
    delete[] opacity_;
}

void CNewCloudLayer::setKind(std::int32_t kind) {
    kind_ = kind;
    if (kind == kCloudBroken) {
        loadOpacityMap();
    } else {
        delete[] opacity_;
        opacity_ = nullptr;
    }
}

void CNewCloudLayer::setIndex(std::int32_t index) {
    index_ = index;
    loadOpacityMap();
}

// Number 0 reads art\brkn1.opa. The old map is freed before the new one is tried, so a missing or
// short file leaves opacity_ null, which transparencyAt() takes as a solid deck.
void CNewCloudLayer::loadOpacityMap() {
    delete[] opacity_;
    opacity_ = nullptr;
    char path[32];
    if (kind_ == kCloudBroken)
        std::snprintf(path, sizeof path, "art\\brkn%d.opa", static_cast<int>(index_) + 1);
    else if (kind_ == kCloudOvercast)
        std::snprintf(path, sizeof path, "art\\overcast.opa");
    else
        return;
    auto* map = new std::uint8_t[kCloudMapBytes];
    if (readCloudMap(path, map))
        opacity_ = map;
    else
        delete[] map;
}

void CNewCloudLayer::addArtFiles(StringList& list) const {
    for (int which : {kTexBroken1, kTexBroken2, kTexBroken3, kTexOvercast, kTexPanel1, kTexPanel2, kTexPanel3,
                      kTexLightning1, kTexLightning2, kTexLightning3})
        findArtFile(cloudTexture(which).name, list);
}

// South-west corner of the sheet, in feet from the eye. Only the scroll's remainder within one
// 31680-foot tile is used, so the sheet stays within a tile of centred on the eye while its
// picture appears fixed to the ground: a scroll of -100 gives 31580 less the half extent.
SVector CNewCloudLayer::getGridOrigin() const {
    return SVector(static_cast<double>(floorModulo(scrollEast_, kTileFeet)) - kHalfExtent, 0.0,
                   static_cast<double>(floorModulo(scrollNorth_, kTileFeet)) - kHalfExtent);
}

float CNewCloudLayer::transparencyAt(std::int32_t east, std::int32_t north) const {
    if (kind_ != kCloudBroken || !opacity_) return 0.0f;
    const SVector origin = getGridOrigin();
    const auto x0 = static_cast<std::int64_t>(origin.x), z0 = static_cast<std::int64_t>(origin.z);
    // A tile has 256 cells of 123.75 feet each way: 15840 feet past a tile's corner is 15840 x 256
    // / 31680 = cell 128. The remainder is at most 31679, which gives 255, so the index stays
    // inside the map. An opacity of 255 lets nothing through.
    const std::int64_t c = floorModulo(east - x0, kTileFeet) * 256 / kTileFeet;
    const std::int64_t r = floorModulo(north - z0, kTileFeet) * 256 / kTileFeet;
    return static_cast<float>(255 - opacity_[r * 256 + c]) / 255.0f;
}

float CNewCloudLayer::coverageAt(const SPosition& position) const {
    if (position.altitude > getTop()) return 0.0f;
    if (kind_ == kCloudOvercast) return 1.0f;
    const SVector d = subtractPosition(position, SViewPoint::eye);
    return 1.0f - transparencyAt(static_cast<std::int32_t>(d.x), static_cast<std::int32_t>(d.z));
}

// How much gets through the deck between two points, taking the deck as a plane at its top. Two
// points on the same side see each other fully, and one exactly at the top counts as above. The
// crossing is worked out relative to the eye because transparencyAt() expects that.
float CNewCloudLayer::transmission(const SPosition& a, const SPosition& b) const {
    const double top = getTop();
    if ((a.altitude < top) == (b.altitude < top)) return 1.0f;
    if (kind_ == kCloudOvercast) return 0.0f;
    const SPosition& eye = SViewPoint::eye;
    const SVector from = subtractPosition(a, eye), to = subtractPosition(b, eye);
    double t = 0.0;
    SVector hit;
    if (!intersectSegmentPlane(from, to, SVector(0.0, top - eye.altitude, 0.0), SVector(0.0, 1.0, 0.0), t, hit))
        return 1.0f;
    return transparencyAt(static_cast<std::int32_t>(hit.x), static_cast<std::int32_t>(hit.z));
}

// 0 within the inner radius, then rising to 65023. With radii 1000 and 2000, a distance of 1500
// gives 32767. The clamp makes it start at 512, so a point exactly on the inner radius already
// differs from one inside it.
std::int32_t CNewCloudLayer::fadeValue(float east, float north) const {
    const float r = std::sqrt(east * east + north * north);
    if (r < innerFade_) return 0;
    // Equal radii would divide by nothing: everything outside is faded out.
    if (outerFade_ <= innerFade_) return 65023;
    const float v = (r - innerFade_) / (outerFade_ - innerFade_) * 65535.0f;
    return static_cast<std::int32_t>(std::clamp(v, 512.0f, 65023.0f));
}

void CNewCloudLayer::setFadeRadius(float inner, float outer) {
    innerFade_ = inner;
    outerFade_ = outer;
}

void CNewCloudLayer::followEye() {
    const SPosition& eye = SViewPoint::eye;
    // With no earlier place to compare, the first draw starts from the eye itself, so the distance
    // from the world's origin is not taken as a move.
    if (firstDraw_) {
        lastEye_ = eye;
        firstDraw_ = 0;
    }
    const SVector d = subtractPosition(eye, lastEye_);
    lastEye_ = eye;
    // Whole feet scroll; the rest waits for the next frame, so the texture stays over the
    // ground however slowly the eye moves.
    const double east = d.x + carryEast_, north = d.z + carryNorth_;
    // At 0.4 feet a frame the first frame rounds to 0 and carries 0.4; the second has 0.8, scrolls
    // 1 and carries -0.2. The scroll is reduced by the move because the ground slides west past an
    // eye going east.
    const double wholeEast = std::round(east), wholeNorth = std::round(north);
    carryEast_ = east - wholeEast;
    carryNorth_ = north - wholeNorth;
    scrollEast_ = wrapScroll(static_cast<std::int64_t>(scrollEast_) - static_cast<std::int64_t>(wholeEast));
    scrollNorth_ = wrapScroll(static_cast<std::int64_t>(scrollNorth_) - static_cast<std::int64_t>(wholeNorth));
}

void CNewCloudLayer::draw(const SCloudFrame& frame) {
    if (kind_ == kCloudNone) return;
    const float fogStart = CMini3D::fogStart, fogEnd = CMini3D::fogEnd;
    followEye();
    const SPosition& eye = SViewPoint::eye;
    const bool below = eye.altitude < base_;
    STextureRef* texture = nullptr;
    if (kind_ == kCloudBroken) {
        texture = &cloudTexture(kTexBroken1 + static_cast<int>(floorModulo(index_, 3)));
    } else if (kind_ == kCloudFog) {
        const std::uint32_t fog = frame.fogColour;
        // Under a fog layer the untextured sheet is drawn with fog that is full at 528 feet. From
        // above, fog begins only at 40 miles, so the textured sheet shows. The caller's fog range,
        // saved on entry, is put back after the sheet.
        if (below) {
            setFogFromWord(fog, 0.0f, 528.0f);
        } else {
            texture = &cloudTexture(kTexFog);
            setFogFromWord(fog, 211200.0f, 316800.0f);
        }
    } else {
        texture = &cloudTexture(kTexOvercast);
    }
    const auto g = static_cast<std::uint32_t>(greyOfLight(frame));
    const std::uint32_t colour = 0xFF000000u | g << 16 | g << 8 | g;

    // The origin is set at the deck's top, which is why the vertices below have height 0.
    SViewPoint::setOriginAboveEye(static_cast<float>(getTop()));
    CMini3D::setZBufferMode(64);
    CMini3D::enableBlending();
    setMini3DCulling(below ? 1 : 0);
    if (texture)
        CMini3D::useTexture(*texture, 0);
    else
        CMini3D::useTextureIndex(0);

    const SVector origin = getGridOrigin();
    int pending = 0;
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            const auto x0 = static_cast<float>(origin.x + kTile * i),
                       x1 = static_cast<float>(origin.x + kTile * (i + 1));
            const auto z0 = static_cast<float>(origin.z + kTile * j),
                       z1 = static_cast<float>(origin.z + kTile * (j + 1));
            SLitVertex* v = deckVertices + pending;
            v[0] = {x0, 0, z0, 0, colour, 0, kUvLow, kUvLow};
            v[1] = {x1, 0, z0, 0, colour, 0, kUvHigh, kUvLow};
            v[2] = {x1, 0, z1, 0, colour, 0, kUvHigh, kUvHigh};
            v[3] = {x0, 0, z1, 0, colour, 0, kUvLow, kUvHigh};
            pending += 4;
            // 256 squares make 1024 vertices, so this flush comes on the sheet's last square and
            // the one after the loops finds nothing pending.
            if (pending > kFlushVertices) {
                flushSquares(pending);
                pending = 0;
            }
        }
    }
    flushSquares(pending);

    if (kind_ == kCloudFog) setFogFromWord(frame.fogColour, fogStart, fogEnd);
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
    setMini3DCulling(0);
    CMini3D::setZBufferMode(192);
}

// Depends only on the puff's cell over the ground, so a puff keeps its distance from frame to
// frame. A table value of 0.5 gives 33333, hence a spread of 333: 1333 feet for a broken deck, 583
// for other kinds.
std::int32_t CNewCloudLayer::puffNearDistance(std::int64_t groundColumn, std::int64_t groundRow) const {
    const int entry = static_cast<int>(floorModulo(groundColumn * kPuffGrid + groundRow, kCloudRandomCount));
    const auto spread = static_cast<std::int32_t>(cloudRandom(entry) * 66666.0f) % 1000;
    return (kind_ == kCloudBroken ? 1000 : 250) + spread;
}

void CNewCloudLayer::buildPuffs() {
    puffCount_ = 0;
    if (kind_ <= kCloudNone) return;  // no cloud, no puffs
    const SPosition& eye = SViewPoint::eye;
    const double distance = std::fabs(eye.altitude - getTop());
    if (distance > 6400.0) return;
    // Puffs are full within 3200 feet of the deck's top, half at 4000 and gone at 4800; a negative
    // fade beyond that leaves by the next test.
    const double fade = distance <= 3200.0 ? 1.0 : 1.0 - (distance - 3200.0) * 0.000625;
    if (fade * 255.0 < 2.0) return;  // every puff would fall below 1/128

    SViewPoint::setModelOrigin(eye);
    // Offset and shift split the scroll so that a puff's column times 2500 equals its east less
    // the scroll. With a scroll of -100 the offset is 2400 and the shift -1: the middle puff
    // stands 2400 feet east in column 1, and keeps that column as the eye moves.
    const std::int32_t offsetEast = static_cast<std::int32_t>(floorModulo(scrollEast_, kPuffSpacing));
    const std::int32_t offsetNorth = static_cast<std::int32_t>(floorModulo(scrollNorth_, kPuffSpacing));
    const std::int64_t columnShift = floorDivide(scrollEast_, kPuffSpacing);
    const std::int64_t rowShift = floorDivide(scrollNorth_, kPuffSpacing);
    const auto up = static_cast<float>(base_ + thickness_ / 2.0 - eye.altitude);
    constexpr float kOpaqueEnough = 127.0f / 255.0f;
    for (int j = 0; j < kPuffGrid; ++j) {
        for (int i = 0; i < kPuffGrid; ++i) {
            const std::int32_t east = (i - 15) * kPuffSpacing + offsetEast;
            const std::int32_t north = (j - 15) * kPuffSpacing + offsetNorth;
            if (transparencyAt(east, north) > kOpaqueEnough) continue;
            const float at[3] = {static_cast<float>(east), up, static_cast<float>(north)};
            const float d = CMini3D::depthOf(at);
            // Where the puff stands over the ground: its variety goes with it.
            const std::int64_t column = (i - 15) - columnShift, row = (j - 15) - rowShift;
            double alpha = 0.0;
            const std::int32_t nearDistance = puffNearDistance(column, row);
            if (d <= 0.0f) {
                alpha = 0.0;
            } else if (d < static_cast<float>(nearDistance)) {
                // Close puffs are limited both by their noise and by nearness, so they thin to
                // nothing as the eye reaches them. Farther out they are solid to 26250 feet, then
                // fade: half at 30625, none from 35000.
                const std::uint8_t noise = cloudNoiseTable[floorModulo(column, 256) + 256 * floorModulo(row, 256)];
                alpha = std::min(noise / 255.0, static_cast<double>(d) / nearDistance);
            } else if (d <= 26250.0f) {
                alpha = 1.0;
            } else if (d < 35000.0f) {
                alpha = 1.0 - (d - 26250.0) / 8750.0;
            }
            alpha *= fade;
            if (alpha < 1.0 / 128.0) continue;
            // The factor 2.999 keeps the texture at 0, 1 or 2 even for a random value of exactly
            // 1. The cell is mixed differently from puffNearDistance(), so texture and near
            // distance do not go hand in hand.
            SDeckPuff& p = deckPuffs[puffCount_++];
            p = {static_cast<float>(east),
                 up,
                 static_cast<float>(north),
                 d,
                 static_cast<float>(alpha),
                 static_cast<int>(cloudRandom(static_cast<int>(floorModulo(column * 7919 + row, kCloudRandomCount))) *
                                  2.999f)};
        }
    }
    // Farthest first, since blending needs what lies behind to be drawn already.
    std::sort(deckPuffs, deckPuffs + puffCount_,
              [](const SDeckPuff& a, const SDeckPuff& b) { return a.depth > b.depth; });
}

// The clamp is to the whole list, not to puffCount_; entries from puffCount_ on are left over from
// earlier builds.
const SDeckPuff& CNewCloudLayer::puff(int i) const { return deckPuffs[std::clamp(i, 0, kDeckPuffCount - 1)]; }

void CNewCloudLayer::drawPuffs(const SCloudFrame& frame) {
    const std::uint32_t sky = frame.skyColourNow();
    const float light = cloudLightScalar(frame);
    // Halving and adding 175 pulls the sky towards white: 0 becomes 175, and 160 or more becomes
    // 255. The light then scales it, so 255 at light 0.5 is 127.
    const auto channel = [&](int shift) {
        const auto field = static_cast<int>((sky >> shift) & 0xFF) >> 1;
        return static_cast<std::uint32_t>(std::clamp(std::min(field + 175, 255) * light, 0.0f, 255.0f));
    };
    const std::uint32_t rgb = channel(16) << 16 | channel(8) << 8 | channel(0);

    SViewPoint::setModelOrigin(SViewPoint::eye);
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(64);
    const float* m = CMini3D::getInverseMatrix();
    // The view's right and up axes; corners laid along them make each puff face the viewer.
    const float right[3] = {m[0], m[4], m[8]};
    const float upAxis[3] = {m[1], m[5], m[9]};
    constexpr float kHalfWidth = 3200.0f, kHalfHeight = 1600.0f;
    int texture = -1;
    int pending = 0;
    for (int k = 0; k < puffCount_; ++k) {
        const SDeckPuff& p = deckPuffs[k];
        // Pending squares must go out before the texture changes, or they would be drawn with the
        // new one. Depth order is kept, so a texture may come round several times.
        if (p.texture != texture) {
            flushSquares(pending);
            pending = 0;
            texture = p.texture;
            CMini3D::useTexture(cloudTexture(kTexPuff1 + texture), 0);
        }
        const std::uint32_t colour = static_cast<std::uint32_t>(p.alpha * 255.0f) << 24 | rgb;
        float corner[4][3];
        const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
        for (int c = 0; c < 4; ++c)
            for (int a = 0; a < 3; ++a)
                corner[c][a] = (a == 0   ? p.east
                                : a == 1 ? p.up
                                         : p.north) +
                               sx[c] * kHalfWidth * right[a] + sy[c] * kHalfHeight * upAxis[a];
        SLitVertex* v = deckVertices + pending;
        v[0] = {corner[0][0], corner[0][1], corner[0][2], 0, colour, 0, kUvLow, kUvHigh};
        v[1] = {corner[1][0], corner[1][1], corner[1][2], 0, colour, 0, kUvHigh, kUvHigh};
        v[2] = {corner[2][0], corner[2][1], corner[2][2], 0, colour, 0, kUvHigh, kUvLow};
        v[3] = {corner[3][0], corner[3][1], corner[3][2], 0, colour, 0, kUvLow, kUvLow};
        pending += 4;
    }
    flushSquares(pending);
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(192);
}

void CNewCloudLayer::drawSecondPass(const SCloudFrame& frame) {
    buildPuffs();
    if (puffCount_ > 0) drawPuffs(frame);
}

// The wait is between half of seconds and all of it: 20 gives 10 to 20 seconds.
void CNewCloudLayer::scheduleFlash(float seconds) {
    nextFlash_ = runningTime_ + seconds / 2.0f + static_cast<float>(platform::nextRandomUnit()) * seconds / 2.0f;
    flashWaiting_ = 1;
}

void CNewCloudLayer::stopLightning(const SCloudFrame& frame) { endFlash(frame.lightning); }

// Without a flash on, nothing changes, and a scheduled flash keeps its time. Ending one also drops
// the schedule, so the next setLightningInterval() draws a new wait.
void CNewCloudLayer::endFlash(CLightningListener* listener) {
    if (!flashActive_) return;
    flashActive_ = 0;
    flashWaiting_ = 0;
    if (listener) listener->endLightning();
}

// Despite its name this is the per-frame step: it adds frame.seconds to the flash clock, so it
// should be called once a frame. The clock stands still while the eye is above the deck or the
// deck's top lies between the lowest and highest ground.
void CNewCloudLayer::setLightningInterval(float seconds, const SCloudFrame& frame) {
    if (kind_ != kCloudOvercast) return;
    flashListener_ = frame.lightning;
    const float lowest = frame.lowestGround, highest = frame.highestGround;
    const double top = getTop();
    const SPosition& eye = SViewPoint::eye;
    if (!(top <= lowest || top >= highest) || eye.altitude > top) {
        // Out of the storm a flash left on would light the world for ever.
        stopLightning(frame);
        return;
    }
    runningTime_ += frame.seconds;
    if (!flashWaiting_) scheduleFlash(seconds);
    if (!flashActive_ && runningTime_ >= nextFlash_) {
        // Around the eye, where it can be seen and heard.
        flashEast_ = (platform::nextRandomUnit() * 2.0 - 1.0) * kLightningRange;
        flashUp_ = 0.0;
        flashNorth_ = (platform::nextRandomUnit() * 2.0 - 1.0) * kLightningRange;
        flashDistance_ = static_cast<float>(std::hypot(flashEast_, flashNorth_));
        flashDuration_ = 0.5f + static_cast<float>(platform::nextRandomUnit()) * 2.0f;
        flashEnd_ = runningTime_ + flashDuration_;
        flashTexture_ = platform::nextRandom() % 3;
        flashIntensity_ = platform::nextRandom() % 255;
        flashActive_ = 1;
        newFlash_ = 1;
    }
    if (flashActive_ && runningTime_ >= flashEnd_) {
        flashActive_ = 0;
        scheduleFlash(seconds);
        if (frame.lightning) frame.lightning->endLightning();
    }
    if (flashActive_) {
        // Picks a new noise byte on each call, which makes the flash flicker. The index runs over
        // 16 bits, so the noise table must have 65536 entries.
        const int at = ((platform::nextRandom() << 1) ^ platform::nextRandom()) & 0xFFFF;
        flashBrightness_ = cloudNoiseTable[at] / 255.0f;
        SPosition where = addVector(eye, SVector(flashEast_, flashUp_, flashNorth_));
        where.altitude = top;
        // newFlash_ is 1 only in the first report of a flash, so the listener can tell a new
        // stroke from a flicker.
        if (frame.lightning) frame.lightning->flashLightning(where, flashBrightness_, newFlash_);
        newFlash_ = 0;
    }
}

void CNewCloudLayer::drawEffects() {
    if (!flashActive_) return;
    const auto top = static_cast<float>(getTop());
    SViewPoint::setOriginAboveEye(top);
    // Fades with distance to nothing at kLightningRange. East and north are drawn separately, so a
    // flash in a corner of the square can lie beyond that range; the clamp keeps its alpha from
    // going negative.
    const float alpha =
        std::clamp((1.0f - flashDistance_ / static_cast<float>(kLightningRange)) * flashBrightness_, 0.0f, 1.0f);
    const std::uint32_t colour = static_cast<std::uint32_t>(alpha * 255.0f) << 24 | 0xFFFFFFu;
    const auto e = static_cast<float>(flashEast_), n = static_cast<float>(flashNorth_);
    deckVertices[0] = {e - top, 0, n - top, 0, colour, 0, 0.0f, 0.0f};
    deckVertices[1] = {e + top, 0, n - top, 0, colour, 0, 1.0f, 0.0f};
    deckVertices[2] = {e + top, 0, n + top, 0, colour, 0, 1.0f, 1.0f};
    deckVertices[3] = {e - top, 0, n + top, 0, colour, 0, 0.0f, 1.0f};
    CMini3D::useTexture(cloudTexture(kTexLightning1 + flashTexture_), 0);
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(64);
    setMini3DCulling(2);  // seen from under the deck
    flushSquares(4);
    setMini3DCulling(0);
    CMini3D::setZBufferMode(192);
    CMini3D::disableBlending();
}

// Runs lightning on the first overcast deck whose top is above the highest ground and returns it,
// or null. overcastTop takes the top of the last overcast layer, chosen or not, and is left alone
// when there is none. A storm of 0.5 asks for a 10-second interval; 0 ends a flash still on.
CCloudLayer* updateLightning(CCloudLayer* const* layers, int count, float storm, float& overcastTop,
                             const SCloudFrame& frame) {
    const float highest = frame.highestGround;
    CCloudLayer* deck = nullptr;
    for (int i = 0; i < count; ++i) {
        CCloudLayer* layer = layers[i];
        if (!layer || layer->getKind() != kCloudOvercast) continue;
        overcastTop = static_cast<float>(layer->getTop());
        if (!deck && layer->getTop() > highest) deck = layer;
    }
    if (!deck) return nullptr;
    if (storm != 0.0f)
        deck->setLightningInterval((1.0f - storm) * 20.0f, frame);
    else if (auto* layered = dynamic_cast<CNewCloudLayer*>(deck))
        layered->stopLightning(frame);
    return deck;
}
