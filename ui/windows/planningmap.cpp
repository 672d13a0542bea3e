/*
 * Reads planning map descriptions into one list for the run, links them into a tree by the areas
 * they cover, and moves a canvas about among them. loadMapList fills the list from loose files and
 * pod members and then builds the tree, whose links are the maps' children lists. CUIPlannerMaps
 * keeps the map in view in currentMap, where null means none and the whole list is offered
 * instead. Selecting a map builds both layers again, and parent links record the way the user
 * came, so zooming out can retrace it.
 */
#include "ui/windows/planningmap.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/base/podset.h"
#include "support/charstream.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/latloncanvas.h"

namespace {

// A full circle: 360 degrees of 3600 arcseconds.
constexpr double kMapWorldArcsec = 1296000.0;
// Pod members asked for at most, and the room of each name.
constexpr int kMapPodNames = 25;
// Counts the end mark, so a name has at most 31 characters.
constexpr int kMapPodNameWidth = 32;

char gRememberedMapName[kRememberedMapNameSize] = {};

// Lines of a description are short; longer ones are cut and the rest dropped.
constexpr int kMapLineSize = 512;

const SPlanningMap* mapAt(void* item) { return static_cast<const SPlanningMap*>(item); }

struct SMapBox {
    double north, south, west, east;
};

// A box whose west is not less than its east is taken to cross longitude 0 and is moved to start
// there: 350 to 10 degrees becomes 0 to 72000 arcseconds. Equal edges give the full circle.
SMapBox unwrappedBox(const SPlanningMap& map) {
    SMapBox box{map.northWest.latitude, map.southEast.latitude, map.northWest.longitude, map.southEast.longitude};
    if (box.west >= box.east) {
        box.east = box.east + kMapWorldArcsec - box.west;
        box.west = 0.0;
    }
    return box;
}

// Makes the list on first need. A map without children keeps a null pointer, which the readers
// test for.
SPlanningMapList& childrenOf(SPlanningMap& map) {
    if (!map.children) map.children = new SPlanningMapList;
    return *map.children;
}

}  // namespace

int CUIMapFilter::compare(void* a, void* b) {
    const int order = std::strcmp(mapAt(a)->title.text(), mapAt(b)->title.text());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Holds the maps that readMapFile releases into it, and freeMapList deletes them through it. The
// children lists point at the same maps.
SPlanningMapList& planningMapList() {
    static SPlanningMapList list;
    return list;
}

const char* rememberedMapName() { return gRememberedMapName; }

// A null name, or one that leaves no room for the end mark, clears the memory instead of being
// cut.
void rememberMapName(const char* name) {
    if (!name || std::strlen(name) >= sizeof gRememberedMapName) name = "";
    std::memcpy(gRememberedMapName, name, std::strlen(name) + 1);
}

// Gives 1 when b lies strictly inside a, -1 when the two overlap in another way, and 0 when they
// are apart or b covers a. With a at latitudes 30 to 40 and longitudes 10 to 20, a b of 32 to 38
// and 12 to 18 gives 1, and one of 35 to 45 and 15 to 25 gives -1. Equal boxes give 0, so neither
// becomes the other's child.
int compareMapBoxes(const SPlanningMap& a, const SPlanningMap& b) {
    const SMapBox ba = unwrappedBox(a), bb = unwrappedBox(b);
    const bool f1 = bb.north > ba.south, f2 = bb.south < ba.north, f3 = bb.south > ba.south;
    const bool f4 = bb.west > ba.west, f5 = ba.east > bb.west, f6 = bb.east > ba.west, f7 = ba.east > bb.east;
    if (bb.north >= ba.north) {
        if (!f2 || (!f3 && !f4 && !f7)) return 0;
    } else if (f1 && f2 && f3 && f4 && f5 && f6 && f7) {
        return 1;
    }
    return (f1 || f3) && (f4 || f6) && (f5 || f7) ? -1 : 0;
}

namespace {

// Boxes from outside files can make maps each other's children; the walks through the tree
// stop at this depth instead of running round such a ring.
constexpr int kMapTreeDepth = 64;

// Places the map by comparing it with each item of the list; one already there is left alone,
// which also ends some repeated descents.
void insertMapAtDepth(SPlanningMapList& list, SPlanningMap* map, int depth) {
    if (list.findIndex(map)) return;
    if (depth > kMapTreeDepth) {
        list.append(map);
        return;
    }
    bool placed = false;
    SPlanningMapIter walker(&list);
    while (SPlanningMap* item = walker.getItem(true)) {
        const int r = compareMapBoxes(*map, *item);
        if (r == 1) {
            // The new map contains the item, so the item moves down from this list into its
            // children.
            childrenOf(*map).append(item);
            list.remove(item);
        } else if (r == -1) {
            // A mere overlap makes the item a child too but leaves it in this list, so one map can
            // be reached by several ways. That is why parent is set while navigating and not here.
            childrenOf(*map).append(item);
        } else if (!placed) {
            // Zero above means apart or covered by the item, and the reversed comparison tells
            // which. Only strict containment counts as placed; a map that shares an edge with the
            // item goes under it and is also appended here.
            const int q = compareMapBoxes(*item, *map);
            if (q != 0 && item != map) insertMapAtDepth(childrenOf(*item), map, depth + 1);
            placed = q == 1;
        }
    }
    if (!placed) list.append(map);
}

}  // namespace

void insertMapIntoTree(SPlanningMapList& list, SPlanningMap* map) { insertMapAtDepth(list, map, 0); }

void readMapFile(CInStream& stream, const char* fileName) {
    auto map = std::make_unique<SPlanningMap>();
    map->fileName = fileName ? fileName : "";
    map->fileName.toLower();
    char line[kMapLineSize];
    // Gives out the one shared buffer, so a value has to be used before the next call. Past the
    // end of the stream it gives an empty line, which reads as 0 where a number is wanted.
    auto next = [&]() -> const char* {
        if (readLine(stream, line, sizeof line) < 0) line[0] = 0;
        return line;
    };
    auto number = [&]() {
        next();  // the label
        return std::strtod(next(), nullptr);
    };
    next();
    map->title = next();
    next();
    map->imageFile = next();
    next();
    // Units 0 means degrees and 1 arcseconds; from 2 up the description is dropped and the map
    // freed.
    const long units = std::strtol(next(), nullptr, 10);
    if (units >= 2) return;
    const double scale = units == 0 ? 3600.0 : 1.0;
    // The order of these calls is the order of the lines in the file: west, east, north, south. In
    // degrees, -10 becomes -36000.
    const double west = number() * scale, east = number() * scale;
    const double north = number() * scale, south = number() * scale;
    map->northWest.latitude = north;
    map->northWest.longitude = west;
    map->southEast.latitude = south;
    map->southEast.longitude = east;
    map->loaded = 1;
    CUIMapFilter filter;
    planningMapList().insertSorted(map.release(), &filter);
}

// Only the children lists outlast this call. The scratch top level is dropped, and the full list
// stands in for it when no map is selected.
void buildMapTree() {
    SPlanningMapList scratch;
    SPlanningMapIter walker(&planningMapList());
    while (SPlanningMap* map = walker.getItem(true)) insertMapIntoTree(scratch, map);
}

void loadMapList() {
    // Reads once; after freeMapList the list is empty and a new call reads again.
    if (planningMapList().count() != 0) return;
    StringList paths;
    listFilesRecursive("map", "*.fpm", paths, "");
    for (std::uint32_t i = 1; i <= paths.count(); ++i) {
        CInStreamFile in;
        if (in.openPath(paths.at(i)->text(), 0)) readMapFile(in, paths.at(i)->text());
    }
    if (podSet) {
        char names[kMapPodNames * kMapPodNameWidth] = {};
        const int count = podSet->findFiles("FPM", names, kMapPodNames, kMapPodNameWidth);
        // The count is capped as well, so a larger result cannot lead past the array.
        for (int i = 0; i < count && i < kMapPodNames; ++i) {
            char* name = names + i * kMapPodNameWidth;
            name[kMapPodNameWidth - 1] = 0;
            CInStreamFile in;
            if (in.open("", name, 1)) readMapFile(in, name);
        }
    }
    buildMapTree();
}

// ---- the map view ----

CUIPlannerMaps::CUIPlannerMaps(CUILatLonCanvas& canvas, CUIGOSet& mapBoxLayer, CUIGOSet& mapImageLayer)
    : canvas_(canvas), maps_(mapBoxLayer), omap_(mapImageLayer) {}

void CUIPlannerMaps::redrawRequest() {
    if (hooks.requestRedraw) hooks.requestRedraw();
}

// Going from A to B sets B's parent to A. Going back to A clears that link instead of making B the
// parent of A, which would close a ring. currentMap is set before the layers are built because
// both read it, and it may be null afterwards if the picture cannot be loaded.
void CUIPlannerMaps::selectMap(SPlanningMap* map, bool redraw) {
    if (map) {
        if (currentMap) {
            if (map == currentMap->parent)
                currentMap->parent = nullptr;  // going back up the way the user came
            else
                map->parent = currentMap;
        }
        rememberMapName(map->fileName.text());
    }
    currentMap = map;
    buildMapBoxLayer();
    buildMapImageLayer();
    if (redraw) redrawRequest();
}

void CUIPlannerMaps::freeMapList() {
    // Lets go of the current map first, so currentMap does not point at a deleted one.
    selectMap(nullptr, false);
    SPlanningMapList& list = planningMapList();
    while (SPlanningMap* map = list.removeAt(list.count())) delete map;
}

// Going down, depth is the number of child levels still to search; going up, it grows by one for
// each parent. A search from depth 0 therefore tries the map alone, then its parent with one level
// of children, then the next parent with two.
SPlanningMap* CUIPlannerMaps::findMapAt(SPlanningMap* map, const SPosition& position, int depth, bool searchUp) {
    if (!map) return nullptr;
    const double north = map->northWest.latitude, south = map->southEast.latitude;
    double west = map->northWest.longitude, east = map->southEast.longitude;
    if (west < 0) {
        west += kMapWorldArcsec;
        east += kMapWorldArcsec;
    }
    if (east > kMapWorldArcsec) {
        west -= east - kMapWorldArcsec;
        east = kMapWorldArcsec;
    }
    const double lat = position.latitude, lon = position.longitude;
    // The comparisons are strict, so a position on an edge is outside.
    if (south < lat && lat < north && west < lon && lon < east) {
        if (depth <= 0 || !map->children) return map;
        SPlanningMapIter walker(map->children);
        while (SPlanningMap* child = walker.getItem(true)) {
            if (SPlanningMap* found = findMapAt(child, position, depth - 1, false)) {
                // Records the way down, so that zooming out from the found map leads back here.
                child->parent = map;
                return found;
            }
        }
        return map;
    }
    if (!searchUp || depth >= kMapTreeDepth) return nullptr;
    return findMapAt(map->parent, position, depth + 1, true);
}

void CUIPlannerMaps::buildMapBoxLayer() {
    maps_.removeAll();
    SPlanningMapList* list = currentMap ? currentMap->children : &planningMapList();
    if (!list) return;
    SPlanningMapIter walker(list);
    while (SPlanningMap* map = walker.getItem(true)) {
        auto* box = new (std::nothrow) CUILatLonBox(map->northWest, map->southEast);
        if (!box) continue;
        box->outline = {0, 0x7FFF, 0x7FFF, 0x7FFF};
        box->fill = {0xBFFF, 0, 0, 0xFFFF};
        maps_.add(box);
    }
}

void CUIPlannerMaps::buildMapImageLayer() {
    omap_.removeAll();
    if (!currentMap) return;
    auto bitmap = std::make_unique<CUILatLonBitmap>(currentMap->northWest, currentMap->southEast);
    // A picture that fails to load or is empty drops the selection. The nested selectMap ends at
    // the null check above, and the remembered name stays that of the failed map.
    if (bitmap->load(currentMap->imageFile.text()) && !bitmap->isEmpty()) {
        canvas_.resizeImage(bitmap->width, bitmap->height);
        canvas_.setViewBox(currentMap->northWest, currentMap->southEast);
        omap_.add(bitmap.release());
        return;
    }
    selectMap(nullptr, false);
}

// Takes off one world width or height at most and leaves negative values as they are.
void CUIPlannerMaps::wrapIntoWorld(std::int32_t& x, std::int32_t& y) const {
    const SUIRect& world = canvas_.getWorldRect();
    if (x >= world.right) x -= world.width();
    if (y >= world.bottom) y -= world.height();
}

void CUIPlannerMaps::scrollToCentre(std::int32_t x, std::int32_t y) {
    std::int32_t w = 0, h = 0;
    canvas_.visibleSize(w, h);
    canvas_.scrollTo(x - w / 2, y - h / 2, false);
}

void CUIPlannerMaps::setWorldMode(bool on, bool redraw) {
    // Without a map there is no picture to go back to, so world mode is forced.
    if (!currentMap) on = true;
    std::int32_t x = 0, y = 0;
    canvas_.scrollPosition(x, y);
    // The place at the top left corner is kept across the change and scrolled back to at the end.
    const SPosition corner = canvas_.pixelToPosition(x, y);
    if (!on) {
        if (const auto* bitmap = dynamic_cast<const GUIBitmap*>(omap_.memberAt(0)))
            canvas_.resizeImage(bitmap->width, bitmap->height);
        canvas_.setViewBox(currentMap->northWest, currentMap->southEast);
    } else if (!worldMode) {
        const SUIRect& picture = canvas_.getWorldRect();
        const SUILatLon view = canvas_.viewBox();
        // Pixels per arcsecond are taken before the canvas changes, so the world keeps the same
        // zoom: 1000 pixels over 10 degrees makes a world 36000 pixels wide.
        const double lonScale = picture.width() / canvas_.longitudeSpan();
        const double latScale = picture.height() / (view.position1.latitude - view.position2.latitude);
        std::int32_t w = 0, h = 0;
        canvas_.visibleSize(w, h);
        canvas_.resizeImage(2 * w, 2 * h);
        canvas_.setWorldRect({0, 0, static_cast<std::int32_t>(648000.0 * latScale),
                              static_cast<std::int32_t>(kMapWorldArcsec * lonScale)});
        SPosition northWest, southEast;
        northWest.latitude = 324000.0;
        // Both longitudes are 180 degrees; equal edges stand for the full circle.
        northWest.longitude = 648000.0;
        southEast.latitude = -324000.0;
        southEast.longitude = 648000.0;
        canvas_.setViewBox(northWest, southEast);
    }
    worldMode = on ? 1 : 0;
    canvas_.positionToPixel(corner, x, y);
    wrapIntoWorld(x, y);
    canvas_.scrollTo(x, y, false);
    if (redraw) redrawRequest();
}

void CUIPlannerMaps::centreOn(const SPosition& position) {
    if (!worldMode) {
        // If neither the current map nor the ones reached through its parents cover the place, the
        // result is null and the selection is cleared.
        SPlanningMap* found = findMapAt(currentMap, position, 0, true);
        if (found != currentMap) selectMap(found, false);
    }
    std::int32_t x = 0, y = 0, left = 0, top = 0, w = 0, h = 0;
    canvas_.positionToPixel(position, x, y);
    wrapIntoWorld(x, y);
    canvas_.scrollPosition(left, top);
    canvas_.visibleSize(w, h);
    // Scrolls only when the place is out of sight, so a visible one does not make the view jump.
    if (x < left || x >= left + w || y < top || y >= top + h) scrollToCentre(x, y);
    redrawRequest();
}

void CUIPlannerMaps::zoomAt(std::int32_t x, std::int32_t y, bool zoomOut, bool factor4, bool navigateMaps) {
    // Taken before the view changes, since the same pixel means another place afterwards.
    const SPosition position = canvas_.pixelToPosition(x, y);
    if (worldMode || !navigateMaps) {
        const std::int32_t k = factor4 ? 4 : 2;
        SUIRect world = canvas_.getWorldRect();
        for (std::int32_t* v : {&world.top, &world.left, &world.bottom, &world.right}) *v = zoomOut ? *v / k : *v * k;
        std::int32_t w = 0, h = 0;
        canvas_.visibleSize(w, h);
        // The world is not let shrink below the visible area: 800 pixels zoomed out by 4 would be
        // 200, so in a 640 pixel view it becomes 640.
        if (world.width() < w || world.height() < h) world = {world.top, world.left, world.top + h, world.left + w};
        canvas_.setWorldRect(world);
    } else if (zoomOut) {
        if (!currentMap || !currentMap->parent) return;
        selectMap(currentMap->parent, false);
    } else {
        CUIGraphicObject* hit = maps_.hitTestMembers(canvas_, x, y);
        if (!hit) {
            const char* text = translateText(
                "No detail maps cover the requested area.\r\rTo zoom-in further, please turn off the map mode overlay.");
            if (hooks.alert)
                hooks.alert(text);
            else
                new (std::nothrow) CAlert(text, 0, false);
            return;
        }
        const auto* box = dynamic_cast<const CUILatLonBox*>(hit);
        if (!box) return;
        // The same choice of list as in buildMapBoxLayer, so the corners of the box that was hit
        // lead back to its map. Of two maps with equal corners the first is taken.
        SPlanningMapList* list = currentMap ? currentMap->children : &planningMapList();
        if (list) {
            SPlanningMapIter walker(list);
            while (SPlanningMap* map = walker.getItem(true)) {
                if (map->northWest.equals(box->position1) && map->southEast.equals(box->position2)) {
                    selectMap(map, false);
                    break;
                }
            }
        }
    }
    std::int32_t px = 0, py = 0;
    canvas_.positionToPixel(position, px, py);
    wrapIntoWorld(px, py);
    scrollToCentre(px, py);
    if (hooks.buildGridLayer) hooks.buildGridLayer();
    canvas_.repaint(true);
}
