// The vector map window ("vector.win", 'vect'): the moving map of the navaids over its whole
// client area around the user vehicle, with a menu of display options, zoom and rose buttons
// shown while the window has the focus, and double clicks that open the details of what lies
// under the mouse. Options start from the [VectorWindow] settings; only the first open window
// writes its changes back (and the zoom, which is never saved).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "cockpit/glass/navaidmap.h"
#include "ui/toolkit/uiobject.h"

class CMouseCursor;
class CVehicle;
class EventMessage;

// The settings read at start and written at exit ("%d"); the zoom percent is kept in memory
// only (25 at program start).
extern int vectorWindowShowZoomButtons;
extern int vectorWindowShowRoseButtons;
extern int vectorWindowDrawAirport;
extern int vectorWindowDrawVOR;
extern int vectorWindowDrawNDB;
extern int vectorWindowDrawAirportName;
extern int vectorWindowDrawAirportIdentifier;
extern int vectorWindowDawVORName;
extern int vectorWindowDrawVORIdentifier;
extern int vectorWindowDrawVORFrequency;
extern int vectorWindowDrawNDBName;
extern int vectorWindowDrawNDBIdentifier;
extern int vectorWindowDrawLabels;
extern int vectorWindowDrawCompassPlate;
extern int vectorWindowDrawCursorInformation;
extern int vectorWindowDrawCursorDistance;
extern int vectorWindowDrawCursorBearingTo;
extern int vectorWindowDrawCursorRadialFrom;
extern int vectorWindowDrawTime;
extern int vectorWindowDrawDate;
extern int vectorWindowDrawSpeed;
extern int vectorWindowDrawAltitude;
extern int vectorWindowDrawViewDistance;
extern int vectorWindowDrawLatLon;
extern int vectorWindowGraphicsMode;
extern int vectorWindowBackgroundMode;
extern int vectorWindowDistanceMeasurementMode;
extern int vectorWindowCompassPlateFadeState;
extern int vectorWindowZoomPercent;

class CVectorWindow : public CZylWindow {
public:
    static constexpr int kOptionCount = 28;
    // The option that counts 0..4 and its place in the list.
    static constexpr int kMeasurementOption = 26;
    // The flag word every map of the window has: hover, own position, traffic.
    static constexpr std::uint32_t kBaseFlags = 0x90001;

    // One option: its menu item, the global value behind it and its bit in the map's flag
    // word (0: kept and saved, but nothing draws it).
    struct SOption {
        std::uint32_t menuTag;
        int* global;
        std::uint32_t mapBit;
    };
    static const std::array<SOption, kOptionCount> kOptions;

    // The owner may be none: the window then shows its frame only.
    explicit CVectorWindow(CVehicle* owner);
    ~CVectorWindow() override;
    CVectorWindow(const CVectorWindow&) = delete;
    CVectorWindow& operator=(const CVectorWindow&) = delete;

    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The plug-ins' zoom (0..1).
    void setZoomFraction(float fraction);

    // Every option and the zoom percent from the globals, with the menu's check marks.
    void loadOptions();
    // The map's flag word, the buttons' groups and the transparent background from the options.
    void applyOptions();

    int optionValue(int index) const { return options_[index]; }
    int zoomPercent() const { return zoomPercent_; }
    CVehicle* owner() const { return owner_; }
    CNavaidVectorSurface& map() { return map_; }

private:
    void initialise();
    // The zoom percent from the map, into the globals for the first window of its kind.
    void takeZoomFromMap();
    bool isFirstOfItsKind() const;
    void showButtonGroups(bool zoomShown, bool roseShown);
    void sendValueRequests();

    CNavaidVectorSurface map_;
    std::array<int, kOptionCount> options_{};
    int zoomPercent_ = -1;  // out of range: the global value at start
    CVehicle* owner_;
    std::unique_ptr<EventMessage> speedRequests_[2];
    int panX_ = 0, panY_ = 0, dragX_ = 0, dragY_ = 0;
    CMouseCursor* fingerCursor_ = nullptr;
    CMouseCursor* handCursor_ = nullptr;
};

// The situation's 'vwin' command: closes the open vector window, or opens one for the
// situation's current vehicle (another each time with `alwaysNew`).
void toggleVectorWindow(bool alwaysNew);
// The open vector window ('vect') of the desktop, inside containers too; null without one.
CVectorWindow* openVectorWindow();
