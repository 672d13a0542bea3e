// The raster map display windows embed: every map of "maps", the one that covers the user's
// aircraft drawn into a screen rectangle with the aircraft's icon, a measuring line, panning
// keys and clicks that open the detail window of the nearest airport or navaid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/object/eventhdl.h"
#include "engine/packedbitmap.h"
#include "ui/windows/mapfile.h"

class CControlManager;
class CWorldObject;

// One value each for every viewer of the program.
struct SMapViewerSettings {
    int autoCentre = 1;
    int autoSelect = 1;
    // Bit value 1: the user's vehicle when it is the current object; 2: when another is.
    int iconMode = 3;
    int zoom = 100;  // percent
    bool noticeShown = true;
    std::int32_t noticeTime = 196608;  // 3 s in 1/65,536 s
};
extern SMapViewerSettings mapViewerSettings;

// What a click at a map point opens: 0 nothing, 1 the airport, 2 the navaid. Distances in
// feet; negative for none.
int chooseMapClickTarget(double airportFeet, double navaidFeet);
// "2.0 NM" for 12,152 ft.
StringSB measureLabelText(double feet);

class CMapViewer : public CStreamableObject, public CEventHandler {
public:
    static constexpr const char* kIconSets[4] = {"mapicon.pbg", "mapiconx.pbg", "mapsmall.pbg", "mapsmalx.pbg"};

    CMapViewer();
    ~CMapViewer() override;
    CMapViewer(const CMapViewer&) = delete;
    CMapViewer& operator=(const CMapViewer&) = delete;

    // 0 when no map covers the position (nothing is drawn), else 1.
    virtual int draw(const SPosition& position);
    // Right and bottom are the last pixel.
    virtual void setViewRect(int viewLeft, int viewTop, int viewRight, int viewBottom);
    virtual void selectMapByName(const char* text);
    virtual void selectMapFor(const SPosition& position);
    // Points relative to the view's top-left corner.
    virtual void beginMeasure(int x, int y);
    virtual void updateMeasure(int x, int y);
    virtual void endMeasure();
    virtual void unused1() {}
    virtual void unused2() {}
    virtual void unused3() {}
    virtual void clickAt(int x, int y);
    virtual void setKeysActive(int flag);
    virtual void setAutoCentre(int flag) { mapViewerSettings.autoCentre = flag; }
    virtual int getAutoCentre() const { return mapViewerSettings.autoCentre; }
    virtual void getScroll(int& x, int& y) const {
        x = scrollX;
        y = scrollY;
    }
    virtual void setScroll(int x, int y);
    virtual void setAutoSelect(int flag) { mapViewerSettings.autoSelect = flag; }
    virtual int getAutoSelect() const { return mapViewerSettings.autoSelect; }
    virtual void setIconMode(int bits) { mapViewerSettings.iconMode = bits; }
    virtual int getIconMode() const { return mapViewerSettings.iconMode; }
    virtual void setZoom(int percent);
    virtual int getZoom() const { return mapViewerSettings.zoom; }
    virtual bool hasMap() const { return currentMap != nullptr; }
    virtual void listMapNames(std::vector<std::string>& names, int type) const;
    virtual void listMapsAt(const SPosition& position, std::vector<std::string>& names, int type) const;
    virtual const char* getMapName() const { return currentMap ? currentMap->mapName.text() : nullptr; }
    virtual void panUp();
    virtual void panDown();
    virtual void panLeft();
    virtual void panRight();

    // The vehicle's icon from the set at its place on the view.
    void drawVehicleIcon(const CWorldObject* vehicle, const CPackedBitmapSet& set);
    // The map pixel of the position less the view origin.
    void viewOffset(const SPosition& position, int& dx, int& dy) const;
    // The map pixel at the view's top-left corner: the scroll offset shifted into the map.
    void viewOrigin(int& x, int& y) const;
    // The text of the measuring line's label.
    StringSB measureLabel() const;

    int left = 0, top = 0, right = 0, bottom = 0;
    bool measuring = false;
    int measureStartX = 0, measureStartY = 0, measureEndX = 0, measureEndY = 0;
    int scrollX = 0, scrollY = 0;
    CMapFile* currentMap = nullptr;
    CMapFileList maps;
    CPackedBitmapSet icons[4];
    CControlManager* keys = nullptr;
    bool keysActive = false;

private:
    void makeCurrent(CMapFile* map);
    void shiftIntoMap(int& x, int& y) const;
    void drawNotice();
    void drawMeasure(int ox, int oy);
    void drawAircraft();
    // Moves the scroll by the frame's step; the key and the axis (0 x, 1 y) and the sign.
    void pan(std::uint32_t key, int axis, int sign);
};
