/*
 * Culls what is to be drawn besides the terrain, keeps the survivors as records in a fixed pool,
 * and draws them in passes by kind. A frame clears the list, adds items, then calls
 * sortDisplayList before drawDisplayList, since the sort also fills the distances the passes
 * compare; drawLateItems comes last and sorts again by itself. Sorting moves pointers, not the
 * records they point to. A record's drawn mark stops later passes from drawing it twice, and is
 * also set on items dropped for distance.
 */
#include "core/terrain/displaylist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/math/matrix.h"
#include "core/math/units_distance.h"
#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "core/terrain/scene.h"
#include "core/terrain/terrainmesh.h"
#include "core/terrain/tiling.h"
#include "core/weather/cloudlayer.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"

// Set by drawItem just before an item's callback runs. The two self-placed kinds skip this, so
// their callbacks see whatever value was there before.
int displayFadeLevel = 0;
SPosition displayModelPosition;

namespace {

const void* userObject = nullptr;

bool hiddenByLayer(double low, double high) { return scene && scene->isHiddenByLayer(low, high); }

// The view-relative coordinates of an eye-relative point through the current matrix.
void toView(const SVector& d, float (&out)[3]) {
    const SMini3DMatrix& m = *CMini3D::currentMatrix;
    const float dx = static_cast<float>(d.x) - m.eye[0];
    const float dy = static_cast<float>(d.y) - m.eye[1];
    const float dz = static_cast<float>(d.z) - m.eye[2];
    const float* r = m.rotation;
    out[0] = dx * r[0] + dy * r[3] + dz * r[6];
    out[1] = dx * r[1] + dy * r[4] + dz * r[7];
    out[2] = dx * r[2] + dy * r[5] + dz * r[8];
}

int clipCodeOf(const SVector& d) {
    const float p[3] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
    return CMini3D::clipCodes(p);
}

// Takes the level distance only, so height above or below the eye adds no fog. With fog from 1,000
// to 2,000 ft, an item 1,900 ft off gets 0.9.
float fogFactorAt(const CGlobe& g, const SVector& d) {
    return terrainLengthRamp(static_cast<float>(g.eyeVector.x - d.x), static_cast<float>(g.eyeVector.z - d.z),
                             g.fogStart, g.fogEnd);
}

}  // namespace

SDisplayList::SDisplayList()
    : pool(new SDisplayListItem[kDisplayListPool]),
      items(new SDisplayListItem*[kDisplayListPool]),
      scratch(new SDisplayListItem*[kDisplayListPool]) {
    // From here on items holds each pool record exactly once. Adding uses the pointers in turn and
    // sorting only reorders them, so no record is handed out twice in a frame.
    for (int i = 0; i < kDisplayListPool; ++i) items[i] = &pool[i];
}

void setDisplayListUserObject(const void* object) { userObject = object; }

// The offset the view point gives an origin placed there, so culling, fog and drawing agree.
SVector CGlobe::eyeRelative(const SPosition& p) const { return subtractPosition(p, eyePosition); }

namespace {

SDisplayListItem& nextItem(SDisplayList& list, DisplayDrawFunction draw, void* data, const SPosition& position,
                           int radius, int kind) {
    // One slot stays unused: the list takes 11,999 items, and the next call stops the program
    // before touching a record.
    if (list.count + 1 >= kDisplayListPool) GTFO("max display list items exceeded");
    SDisplayListItem& item = *list.items[list.count++];
    copyPosition(item.position, position);
    item.radius = radius;
    item.draw = draw;
    item.data = data;
    item.drawn = 0;
    item.kind = static_cast<std::uint16_t>(kind);
    item.spare = 0;
    item.viewDistance = 0;
    item.distance = 0;
    item.nearColumn = item.nearRow = 0;
    // Records are reused from frame to frame; a callback left here by addDrawEntry would be called
    // instead of draw.
    item.plainDraw = nullptr;
    return item;
}

// The detail cell of a box nearest the eye, from the box's corners.
void setNearCell(const CGlobe& g, SDisplayListItem& item, const SPosition& boxMin, const SPosition& boxMax) {
    const double xMin = wrapLongitude(boxMin.longitude - g.eyePosition.longitude.value);
    const double xMax = wrapLongitude(boxMax.longitude - g.eyePosition.longitude.value);
    // Both edges east of the eye: the west edge is nearest. Edges on either side, or touching,
    // give the eye's own column; both west gives the east edge. A west edge at +1 with an east
    // edge at -1 is a reversed box.
    if (xMin > 0 && xMax > 0)
        item.nearColumn = detailTileX(boxMin);
    else if (xMin <= 0 && xMax >= 0)
        item.nearColumn = g.eyeDetailColumn;
    else if (xMin < 0 && xMax < 0)
        item.nearColumn = detailTileX(boxMax);
    else
        GTFO("min and max are reversed in X dir.  This bad.");
    const double zMin = boxMin.latitude - g.eyePosition.latitude;
    const double zMax = boxMax.latitude - g.eyePosition.latitude;
    if (zMin > 0 && zMax > 0)
        item.nearRow = detailTileZ(boxMin);
    else if (zMin <= 0 && zMax >= 0)
        item.nearRow = g.eyeDetailRow;
    else if (zMin < 0 && zMax < 0)
        item.nearRow = detailTileZ(boxMax);
    else
        GTFO("min and max are reversed in Z dir.  This bad.");
}

bool halfTileLoaded(const CGlobe& g, const SPosition& p) {
    return g.isLoadedHalfTile(halfGlobeTileX(p), detailTileZ(p) / 32);
}

void setRadiusBox(const CGlobe& g, SDisplayListItem& item, const SPosition& p, int radius) {
    const double feet = radius / 256.0;
    const SPosition lo = addVector(p, SVector{-feet, 0.0, -feet});
    const SPosition hi = addVector(p, SVector{feet, 0.0, feet});
    setNearCell(g, item, lo, hi);
}

}  // namespace

void CGlobe::clearDisplayList() {
    displayList.count = 0;
    displayList.drawnCount = 0;
}

bool CGlobe::addPositioned(DisplayDrawFunction draw, void* data, int kind) {
    nextItem(displayList, draw, data, displayModelPosition, 0, kind);
    return true;
}

bool CGlobe::addBox(DisplayDrawFunction draw, void* data, const SPosition& position, const SFloatMatrix3x3& orientation,
                    const SVector& boxMin, const SVector& boxMax, int kind) {
    const SVector origin = eyeRelative(position);
    pushMini3DMatrixRotation(orientation, origin.x, origin.y, origin.z);
    // Starts with all bits set; ANDing the clip codes leaves a bit only where all eight corners
    // lie beyond the same plane. A box with corners outside different planes is kept, even if it
    // misses the view.
    int shared = ~0;
    for (int i = 0; i < 8; ++i) {
        const float corner[3] = {static_cast<float>(i & 1 ? boxMax.x : boxMin.x),
                                 static_cast<float>(i & 2 ? boxMax.y : boxMin.y),
                                 static_cast<float>(i & 4 ? boxMax.z : boxMin.z)};
        shared &= CMini3D::clipCodes(corner);
    }
    popMini3DMatrix();
    if (shared != 0) return false;
    nextItem(displayList, draw, data, position, 0, kind);
    return true;
}

bool CGlobe::isInView(const SPosition& position, int radius) const {
    float v[3];
    toView(eyeRelative(position), v);
    // In 1/256 ft, as the radius is.
    const double x = std::trunc(v[0] * 256.0), y = std::trunc(v[1] * 256.0), z = std::trunc(v[2] * 256.0);
    const double r = radius;
    // The side planes stand at 45 degrees, so x and y are compared with the depth z. At 1,000 ft
    // ahead, a 600 ft radius 1,500 ft to the side leaves 900 and stays; a 10 ft radius at 3,000 ft
    // leaves 2,990 and is culled.
    if (z + r < 0 || x - r > z || x + r < -z || y - r > z || y + r < -z) return false;
    // Measured to the near edge of the sphere: 3,500 ft with a 600 ft radius counts as 2,900.
    if (std::sqrt(x * x + y * y + z * z) / 256.0 - r / 256.0 > drawDistance) return false;
    // 256000 is 1,000 ft; from that radius up, an object stays listed even in full fog.
    if (fogFactorAt(*this, eyeRelative(position)) >= 1.0f && radius < 256000) return false;
    return true;
}

bool CGlobe::isVisible(const SPosition& position, int radius) const {
    const double feet = radius / 256.0;
    if (hiddenByLayer(position.altitude - feet, position.altitude + feet)) return false;
    if (!halfTileLoaded(*this, position)) return false;
    return isInView(position, radius);
}

bool CGlobe::addObject(DisplayDrawFunction draw, void* object, const SPosition& position, int radius) {
    if (!isVisible(position, radius)) return false;
    SDisplayListItem& item = nextItem(displayList, draw, object, position, radius, kDisplayWorldObject);
    setRadiusBox(*this, item, position, radius);
    return true;
}

bool CGlobe::addModel(DisplayDrawFunction draw, void* data, const SPosition& position, int radius) {
    // Tests the model's altitude without its radius, unlike isVisible. Under a layer up to 2,800
    // ft, a model at 2,900 ft with a 200 ft radius is hidden, while addObject would keep it.
    if (hiddenByLayer(position.altitude, position.altitude)) return false;
    if (!halfTileLoaded(*this, position) || !isInView(position, radius)) return false;
    SDisplayListItem& item = nextItem(displayList, draw, data, position, radius, kDisplayModel);
    setRadiusBox(*this, item, position, radius);
    return true;
}

bool CGlobe::addAirportSurface(DisplayDrawFunction draw, void* airport, const SPosition corners[4]) {
    if (hiddenByLayer(corners[0].altitude, corners[0].altitude)) return false;
    bool loaded = false;
    for (int i = 0; i < 4 && !loaded; ++i) loaded = halfTileLoaded(*this, corners[i]);
    if (!loaded) return false;
    int shared = ~0;
    for (int i = 0; i < 4; ++i) shared &= clipCodeOf(eyeRelative(corners[i]));
    if (shared != 0) return false;
    SDisplayListItem& item = nextItem(displayList, draw, airport, corners[0], -1, kDisplayAirport);
    // Corners 0 and 2 must be the south-west and north-east ones; a swapped pair ends in
    // setNearCell's reversed-box stop.
    setNearCell(*this, item, corners[0], corners[2]);
    return true;
}

void CGlobe::sortDisplayList() {
    SDisplayList& list = displayList;
    const int n = list.count;
    for (int i = 0; i < n; ++i) {
        SDisplayListItem& item = *list.items[i];
        if (!item.drawn) item.distance = static_cast<float>(greatCircleDistance(eyePosition, item.position));
    }
    // By kind, smallest first: two counting passes over the kind's bytes (linear in the
    // count; the order within a kind is kept, which nothing relies on).
    SDisplayListItem** from = list.items.get();
    SDisplayListItem** to = list.scratch.get();
    // Low byte first; the high pass then keeps that order among equal high bytes. So 384 (high 1,
    // low 128) lands after 128 (high 0) and before 512 (high 2).
    for (int shift = 0; shift < 16; shift += 8) {
        int start[257] = {};
        for (int i = 0; i < n; ++i) ++start[((from[i]->kind >> shift) & 255) + 1];
        bool oneBucket = false;
        for (int b = 0; b < 256; ++b) {
            // Tested before the sum goes in, while start[b + 1] is still this byte's own count;
            // afterwards start[256] would equal n every time.
            if (start[b + 1] == n) oneBucket = true;
            start[b + 1] += start[b];
        }
        if (oneBucket) continue;
        for (int i = 0; i < n; ++i) to[start[(from[i]->kind >> shift) & 255]++] = from[i];
        std::swap(from, to);
    }
    // After a single moving pass, as when all kinds are below 256, the result sits in scratch and
    // must come back.
    if (from != list.items.get()) std::memcpy(list.items.get(), from, sizeof(SDisplayListItem*) * n);
}

int CGlobe::drawItem(SDisplayListItem& item) {
    if (item.drawn) return 0;
    // Marked before the callback runs, so a callback that reaches this item again draws nothing.
    item.drawn = 1;
    if (item.kind != kDisplayPlacedSelf && item.kind != kDisplayPlacedSelf2) {
        // Both pipelines draw the item from its own origin.
        SViewPoint::setModelOrigin(item.position);
        const SVector d = eyeRelative(item.position);
        int fade = static_cast<int>(65535.0f * fogFactorAt(*this, d));
        // The null check keeps items without data from matching when no user object is set.
        if (item.data && item.data == userObject && fade > 32768) fade = 32768;
        displayFadeLevel = fade;
    }
    ++displayList.drawnCount;
    if (item.plainDraw) {
        item.plainDraw(item.data);
        return 1;
    }
    return item.draw ? item.draw(item.data) : 0;
}

void CGlobe::drawDisplayList() {
    SDisplayList& list = displayList;
    const float near = medDetailRadius * 5280.0f;
    auto pass = [&](float limit, auto&& wanted) {
        for (int i = 0; i < list.count; ++i) {
            SDisplayListItem& item = *list.items[i];
            if (item.drawn) continue;
            // This check comes before the one on kind, so an item past the limit is marked drawn
            // whatever its kind, and neither a later pass nor drawLateItems picks it up.
            if (item.distance > limit) {
                item.drawn = 1;
                continue;
            }
            if (wanted(item.kind)) drawItem(item);
        }
    };
    pass(near, [](int kind) { return kind == kDisplayFirst; });
    pass(105600.0f, [](int kind) { return kind == kDisplayAirport; });
    pass(near, [](int kind) { return kind == kDisplayThird; });
    for (int i = 0; i < list.count; ++i)
        if (list.items[i]->kind == kDisplayModel) drawItem(*list.items[i]);
    CMini3D::setAlpha(1.0f);
    // The mask leaves out 64, 128, 384 (which contains 128) and 1024. Kinds 512 and 2048 get
    // through it, but the passes above have already marked those.
    pass(near, [](int kind) { return (kind & (64 | 128 | 1024)) == 0; });
    drawTransparentItems();
}

void CGlobe::drawTransparentItems() {
    SDisplayList& list = displayList;
    // Every transparent item is held, however many the frame lists.
    SDisplayListItem** table = list.scratch.get();
    int n = 0;
    for (int i = 0; i < list.count; ++i) {
        SDisplayListItem& item = *list.items[i];
        if (item.kind != kDisplayTransparent) continue;
        const SVector d = eyeRelative(item.position);
        const double dx = d.x - eyeVector.x, dy = d.y - eyeVector.y, dz = d.z - eyeVector.z;
        item.viewDistance = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
        table[n++] = &item;
    }
    std::sort(table, table + n,
              [](const SDisplayListItem* a, const SDisplayListItem* b) { return a->viewDistance > b->viewDistance; });
    const float near = medDetailRadius * 5280.0f;
    for (int i = 0; i < n; ++i) {
        if (table[i]->distance > near)
            table[i]->drawn = 1;
        else
            drawItem(*table[i]);
    }
}

void CGlobe::drawLateItems() {
    // Sorted again so that items added since the last sort get their distance and their place by
    // kind. No distance limit applies here.
    sortDisplayList();
    for (int i = 0; i < displayList.count; ++i) {
        SDisplayListItem& item = *displayList.items[i];
        if (!item.drawn && item.kind >= 64) drawItem(item);
    }
}

void globeClearDisplayList() {
    if (globe) globe->clearDisplayList();
}
bool globeDisplayListAddPositioned(DisplayDrawFunction draw, void* data, int kind) {
    return globe && globe->addPositioned(draw, data, kind);
}
bool globeDisplayListAddBox(DisplayDrawFunction draw, void* data, const SPosition& position,
                            const SFloatMatrix3x3& orientation, const SVector& boxMin, const SVector& boxMax,
                            int kind) {
    return globe && globe->addBox(draw, data, position, orientation, boxMin, boxMax, kind);
}
bool globeDisplayListAddObject(DisplayDrawFunction draw, void* object, const SPosition& position, int radius) {
    return globe && globe->addObject(draw, object, position, radius);
}
bool globeDisplayListAddAirport(DisplayDrawFunction draw, void* airport, const SPosition corners[4]) {
    return globe && globe->addAirportSurface(draw, airport, corners);
}

CEffectDisplayList& globeEffectList() {
    // One stateless object shared by all callers; it only forwards, so an effect's value becomes a
    // radius in 1/256 ft.
    static class CGlobeEffectList final : public CEffectDisplayList {
    public:
        bool addBox(EffectDrawFunction draw, void* data, const SPosition& position, const SFloatMatrix3x3& orientation,
                    const SVector& boxMin, const SVector& boxMax, int kind) override {
            return globeDisplayListAddBox(draw, data, position, orientation, boxMin, boxMax, kind);
        }
        bool addObject(EffectDrawFunction draw, void* data, const SPosition& position, int value) override {
            return globeDisplayListAddObject(draw, data, position, value);
        }
    } list;
    return list;
}

void CGlobe::addDrawEntry(DrawCallback callback, void* object, const SPosition& position, int size) {
    // The size is in whole feet, so 50 becomes a radius of 12800. When addObject succeeds its
    // record is the last one listed, which is where the callback goes.
    if (!addObject(nullptr, object, position, size * 256)) return;
    displayList.items[displayList.count - 1]->plainDraw = callback;
}
