// The raster map window "rastrmap.win": its map control 'map_' draws its own map viewer
// around the user vehicle every frame; a click opens the nearest airport or navaid, a
// drag measures, and the viewer's panning keys work while the window has the focus.
#pragma once

#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/uiobject.h"

class CMapViewer;

// The map control of a template, 'map_' (default id '?map'). With Shift the pointer pans the
// chart (a press remembers the point and the scroll, a drag scrolls by the way gone); with Ctrl
// a double click follows the aircraft again; otherwise a drag measures and a double click
// opens the nearest airport or navaid.
class CZylMap : public CComponent, public CZylUIObject {
public:
    // The viewer is made once the tags are read, and goes with the control.
    CZylMap(CStream& stream, CContainer* parent);
    ~CZylMap() override;
    CZylMap(const CZylMap&) = delete;
    CZylMap& operator=(const CZylMap&) = delete;
    std::uint32_t typeTag() const override { return makeTag("map_"); }
    // The viewer around the user vehicle, or "NO", "MAP", "AVAILABLE" on black.
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    CMapViewer* viewer() const { return viewer_; }

    // The viewer's scroll offsets and the local point at a Shift press.
    std::int32_t scrollX = 0, scrollY = 0;
    std::int32_t pressX = 0, pressY = 0;

private:
    CMapViewer* viewer_ = nullptr;
    void (*destroyViewer_)(CMapViewer*) = nullptr;  // of the maker that made it
};

class CSelectMapWindow;

// The map window's menus: 'view' lists the maps that cover the user vehicle (each tagged by
// its index, "0000" up), 'opti' the viewer's shared options and zoom, each checked as set.
class CMapWindow : public CZylWindow {
public:
    // More maps at one place would not fit the four-character item tags.
    static constexpr int kMaxListedMaps = 10000;

    CMapWindow();
    // The viewer's keys go with the window; the open select window goes with it.
    ~CMapWindow() override;
    void activateControls() override;
    void deactivateControls() override;
    // 'slct' of the menus: an option, a map, or the select window.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    void rebuildMenus();

    // The map control's viewer; none when the template has no map control.
    CMapViewer* viewer() const { return map ? map->viewer() : nullptr; }

    CZylMap* map = nullptr;  // null when the template has none
    CSelectMapWindow* selectWindow = nullptr;

private:
    void chooseOption(std::uint32_t tag);
    void chooseFromView(std::uint32_t tag);
};

// "slctmap.win": every map, or those of one chart type, by name; OK makes the selected one
// the owner's current map.
class CSelectMapWindow : public CZylWindow {
public:
    // The chart type of a 'type' item's tag; -1 for a tag that is none of them.
    static int chartTypeOfTag(std::uint32_t tag);

    explicit CSelectMapWindow(CMapWindow* owner);
    ~CSelectMapWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    void fillList();

    CMapWindow* owner;
    int mapType = 0;  // 0: all maps
};

// The four characters of a view menu item's tag for the map at that index ("%04d").
std::uint32_t mapItemTag(int index);

struct SMapViewerMaker;
// How map controls make and free their viewers (tests lend their own); null puts back the
// plain viewer, which lists the maps in the "maps" folder.
void setMapControlViewerMaker(const SMapViewerMaker* maker);

// The situation's 'mwin' command: closes the open map window, or opens one (another each time
// with alwaysNew).
void toggleMapWindow(bool alwaysNew);
// The situation's map viewer maker and the map control's template class; removal undoes both.
void installMapWindows();
void removeMapWindows();
