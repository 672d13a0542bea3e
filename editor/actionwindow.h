// The scenery editor's control panel: buttons that move and turn the marker, place beacons and
// windsocks, delete and inspect the selection and drive the camera, and menus that open the
// editor's other windows, save the scenery and leave the editor.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CComponent;
class CZylButton;

class CSEActionWindow : public CZylWindow {
public:
    CSEActionWindow();
    ~CSEActionWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // Once a frame: the selection decides which edit buttons work.
    void refresh();

    CZylButton* propButton = nullptr;
    CZylButton* rotateLeftButton = nullptr;
    CZylButton* rotateRightButton = nullptr;
    CZylButton* trashButton = nullptr;
    CZylButton* slewButtons[4] = {};  // up (forward), down (backward), left, right

private:
    void handleButton(std::uint32_t id);
    void handleMenu(std::uint32_t menu, std::uint32_t item);
};

extern CSEActionWindow* gSEActionWindow;
// Set while one of the slew buttons moves the marker.
extern std::int32_t gButtonSlewing;

// The windows of the action window's menus: the open one comes to the front, else a new one.
void openSceneryLocationWindow();
void openSceneryTileInfoWindow();
void openScenerySubtileInfoWindow();

// Fills the editor's window seam with these windows; remove puts the silent default back.
void installSceneryEditorWindows();
void removeSceneryEditorWindows();
