// The scenery editor's three small windows opened from its Window menu: the location window,
// whose fields the editor writes every frame, and the tile and subtile info windows.
#pragma once

#include "ui/toolkit/uiobject.h"

class CSELocationWindow : public CZylWindow {
public:
    CSELocationWindow();
    ~CSELocationWindow() override;
};

class CSETileInfoWindow : public CZylWindow {
public:
    CSETileInfoWindow();
    ~CSETileInfoWindow() override;
};

class CSESubtileInfoWindow : public CZylWindow {
public:
    CSESubtileInfoWindow();
    ~CSESubtileInfoWindow() override;
};

// The open one of each, cleared when it closes.
extern CSELocationWindow* gSELocationWindow;
extern CSETileInfoWindow* gSETileInfoWindow;
extern CSESubtileInfoWindow* gSESubtileInfoWindow;
