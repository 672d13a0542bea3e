// What the screen's pieces reach of the situation above them: the window manager a destroyed
// window leaves, and the maker of the main window. The situation fills it while one lives;
// the silent one forgets nothing and makes no main window.
#pragma once

class CMainWindowLink;
class CManagedWindow;

class CScreenWorld {
public:
    virtual ~CScreenWorld() = default;

    // A floating window or popup menu is being destroyed: the window manager drops it from
    // every list that names it.
    virtual void windowDestroyed(CManagedWindow* window) { (void)window; }
    // The situation's main window; null makes none.
    virtual CMainWindowLink* makeMainWindow() { return nullptr; }
};

// Returns the previous world; null puts the silent one back.
CScreenWorld* setScreenWorld(CScreenWorld* world);
CScreenWorld& screenWorld();
