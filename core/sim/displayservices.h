// What the loading screen and the display changes reach above the simulation: the interface
// fonts and air traffic control. The program installs its services; the default has no
// loading font and does nothing else.
#pragma once

class CBitFont;

class CDisplayServices {
public:
    virtual ~CDisplayServices() = default;

    // The font of the loading screen's news lines and the remapping notice; null for none.
    virtual CBitFont* loadingFont() { return nullptr; }
    // The built-in interface fonts are loaded again for the colour mode.
    virtual void reloadInterfaceFonts() {}
    // The ATC manager resets its sites and subscriptions.
    virtual void resetAtcSites() {}
};

// The situation world's (`CSituationWorld::displayServices`), else the silent ones.
CDisplayServices& displayServices();

// The news lines' web address (translated like any text of the program).
inline constexpr const char* kNewsAddress = "zylvane.example.org/news";
