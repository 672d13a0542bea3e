// The flight planner's maps: the ".fpm" descriptions of a world map and detail maps (an
// image and the latitude/longitude box it covers), collected once per run into one list by
// title, nested by containment, and the map view of the planner's canvas: the current map's
// image and the outlines of the maps inside it, zooming between maps, the world view and
// centring on a position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/math/position.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CInStream;
class CUIGOSet;
class CUILatLonCanvas;
class CUIGraphicObject;
struct SPlanningMap;

class SPlanningMapList : public DSTypedList<SPlanningMap> {
public:
    // Holds the maps without owning them.
    SPlanningMapList() : DSTypedList(true) {}
};
class SPlanningMapIter : public DSTypedIter<SPlanningMap> {
public:
    using DSTypedIter::DSTypedIter;
};

struct SPlanningMap {
    ~SPlanningMap() { delete children; }

    StringSB imageFile;
    StringSB fileName;  // lower-cased
    StringSB title;
    std::uint8_t loaded = 0;
    SPosition northWest;  // north latitude, west longitude
    SPosition southEast;
    std::uint32_t reserved = 0;
    SPlanningMap* parent = nullptr;          // the map the user zoomed in from
    SPlanningMapList* children = nullptr;    // made when first needed; does not own
};

// Orders maps by title, letter case counting.
class CUIMapFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

// Every map description of the run, by title.
SPlanningMapList& planningMapList();

// The file name of the map shown last; empty at first.
const char* rememberedMapName();
// A name that does not fit the 512 bytes is not kept (the buffer is emptied): cut short it
// would name another map.
void rememberMapName(const char* name);
inline constexpr std::size_t kRememberedMapNameSize = 512;

// 1: b lies inside a; -1: they overlap; 0: apart, or b covers a.
int compareMapBoxes(const SPlanningMap& a, const SPlanningMap& b);
void insertMapIntoTree(SPlanningMapList& list, SPlanningMap* map);
// Reads one description and inserts it into the run's list; units 2 or more drop it.
void readMapFile(CInStream& stream, const char* fileName);
// Fills the run's list from the "map" folder and the pods when it is empty.
void loadMapList();
void buildMapTree();

// The planner's map view over its canvas and its two layers ('maps', the outlines, and
// 'omap', the image), both owning their members.
class CUIPlannerMaps {
public:
    struct SHooks {
        std::function<void()> requestRedraw;     // a full redraw of the planner's map
        std::function<void()> buildGridLayer;
        std::function<void(const char*)> alert;  // default: an alert window
    };

    CUIPlannerMaps(CUILatLonCanvas& canvas, CUIGOSet& mapBoxLayer, CUIGOSet& mapImageLayer);

    void selectMap(SPlanningMap* map, bool redraw);
    // No map current; every description goes with its children list.
    void freeMapList();
    SPlanningMap* findMapAt(SPlanningMap* map, const SPosition& position, int depth, bool searchUp);
    void buildMapBoxLayer();
    void buildMapImageLayer();
    void setWorldMode(bool on, bool redraw);
    void centreOn(const SPosition& position);
    // point in canvas pixels.
    void zoomAt(std::int32_t x, std::int32_t y, bool zoomOut, bool factor4, bool navigateMaps);

    SPlanningMap* currentMap = nullptr;
    std::uint8_t worldMode = 0;
    SHooks hooks;

private:
    void redrawRequest();
    void wrapIntoWorld(std::int32_t& x, std::int32_t& y) const;
    void scrollToCentre(std::int32_t x, std::int32_t y);

    CUILatLonCanvas& canvas_;
    CUIGOSet& maps_;
    CUIGOSet& omap_;
};
