// The main menu bar of a flight. A menu item and a key are the same command: the bar binds
// its handlers to key IDs through a control manager of its own, and choosing an item hands the
// item's key ID to the control event manager, which runs whatever binding that ID has.
#pragma once
#include <cstdint>

#include "core/object/eventhdl.h"
#include "support/safeptr.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"

class CControlManager;

// Also the target of its key bindings (as every UI object is).
class CUIMenu : public CZylMenuBar, public CEventNotice {
public:
    // On the desktop, which tells it the choices of its menus.
    CUIMenu();
    ~CUIMenu() override;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The Multiplayer items follow the server connection every frame.
    void idle() override;
    void enableMultiplayerItems();

    // Hidden whatever the flag while the OS menus are asked for.
    void show(int flag);
    bool isShown() const { return isVisible(); }

    // The quit question and the bar's toggle; the window commands go through showWindowOnce.
    virtual CComponent* quitCommand();
    virtual CComponent* menuCommand();
    virtual CComponent* welcome();

    CControlManager* controls = nullptr;
    SafePtr<COKCancel> quitDialog;  // null once it is gone, whoever deleted it
};

// The menu bar most recently built; null once it is destroyed.
extern CUIMenu* currentMenuBar;

// The simulator's windows, made by class and tag. Until a window class joins its creator is
// null and the command opens nothing.
using WindowCreator = CComponent* (*)();
WindowCreator setWindowCreator(const char* className, WindowCreator creator);
// A window that closes leaves the list the commands search.
void forgetWindow(CComponent* window);
// Brings the open window of the class and tag forward, else creates one; null when none can be.
CComponent* showWindowOnce(const char* className, std::uint32_t tag);
