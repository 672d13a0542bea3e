// The raster map window "rastrmap.win": its map control 'map_' draws the situation's map
// viewer around the user vehicle every frame; a click opens the nearest airport or navaid, a
// drag measures, and the viewer's panning keys work while the window has the focus.
#pragma once

#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/uiobject.h"

class CMapViewer;

// The map control of a template, 'zmap'.
class CZylMap : public CComponent, public CZylUIObject {
public:
    CZylMap(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("zmap"); }
    // The viewer around the user vehicle, or "NO", "MAP", "AVAILABLE" on black.
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    // The situation's viewer while one lives.
    CMapViewer* viewer() const;

private:
    bool dragged_ = false;
};

class CUIMapWindow : public CZylWindow {
public:
    CUIMapWindow();
    // The viewer's keys go with the window.
    ~CUIMapWindow() override;
    void activateControls() override;
    void deactivateControls() override;

    CZylMap* map = nullptr;  // null when the template has none
};

// The situation's 'mwin' command: closes the open map window, or opens one (another each time
// with alwaysNew).
void toggleMapWindow(bool alwaysNew);
// The situation's map viewer maker and the map control's template class; removal undoes both.
void installMapWindows();
void removeMapWindows();
