// The window that frames the 3D view, as the situation reaches it. The main window
// (ui/windows/mainwindow.*) fills the interface; the program installs its maker, and without
// one the situation has no main window and the view covers the whole screen.
#pragma once
#include <cstdint>

class CManagedWindow;

class CMainWindowLink {
public:
    virtual ~CMainWindowLink() = default;

    // The floating window itself, for the pointer's hit tests and drags.
    virtual CManagedWindow* managedWindow() = 0;
    // Once a step: the 3D viewport becomes the window's rectangle, unless the view is from an
    // interior camera; with `clearChanged` the changed flag is read and cleared.
    virtual void updateViewport(bool clearChanged) = 0;
    // The window is not at (0, 0) or not exactly the screen's size.
    virtual bool isPartial() const = 0;
    // Set by every move, resize or maximise; the next viewport update recomputes the view.
    virtual bool isChanged() const = 0;
    virtual void markChanged() = 0;
    // The screen's size changed: full screen again when maximised, else held inside it.
    virtual void screenSizeChanged() = 0;
    // The frame around the view, in the 2D pass, when it is the situation's current main window.
    virtual void drawFrame() = 0;
};

// The situation builds its main window through the screen's world, which asks the situation's
// world (`CSituationWorld::makeMainWindow`).
CMainWindowLink* makeMainWindow();

// The main window's rectangle, kept across flights (and in the settings' "Windows" section);
// -1 until a rectangle was stored.
extern std::int32_t mainWinXPos, mainWinYPos, mainWinXSize, mainWinYSize;
