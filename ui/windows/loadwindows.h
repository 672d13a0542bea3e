// The user vehicle's load windows: where its centre of gravity lies, what its tanks hold and
// what its stations carry. Each reads the vehicle afresh, so a window outlives a change of
// aircraft; the fuel window is rebuilt for the new one, the weight window relists it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/toolkit/uiobject.h"
#include "ui/windows/welcome.h"

class CLabel;
class CSlider;
class CVehicle;

// "cg.win" ('cgin'): the fore-and-aft ('fraf', 'falb') and left-and-right ('lfrt', 'lrlb')
// centre of gravity as sliders and percentages, refreshed every 30 s and at once on opening.
class CUICGIndicator : public CZylWindow, public CUITimer {
public:
    CUICGIndicator();

    void refresh();
    void idle() override;
};

// "weight.win" ('phat'): the stations ('stan') with the selected one's load on 'wegt', and the
// empty, fuel, station, total and maximum weights.
class CUIWeight : public CZylWindow, public CUITimer {
public:
    CUIWeight();

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;

    void fillStations();
    void stationSelected();
    void weightChanged();
    void refreshTotals();

    // The vehicle the list was made for (0: none); another user vehicle relists.
    std::uint32_t vehicleSerial = 0;
    std::uint8_t hadVehicle = 0;
};

// "fuel.win" ('fuel'): a slider and two labels a tank below the layout, the total ('stot',
// 'totl'), the tank selector ('stuf'), the details size ('detl') and the CG window ('shcg').
class CUIFuel : public CZylWindow, public CUITimer {
public:
    // Tank controls in tank order; they delete their items unless told not to own them.
    template <class T>
    class COwnedList {
    public:
        COwnedList() = default;
        COwnedList(const COwnedList&) = delete;
        COwnedList& operator=(const COwnedList&) = delete;
        ~COwnedList() {
            if (owns)
                for (T* item : items) delete item;
        }
        std::vector<T*> items;
        bool owns = true;
    };
    class CSliderList : public COwnedList<CSlider> {};
    class CLabelList : public COwnedList<CLabel> {};

    // Whether fuel windows open at their expanded size; kept for the program run.
    static bool detailsShown;

    CUIFuel();
    ~CUIFuel() override;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // A changed user vehicle deletes this window for a new one.
    void idle() override;
    void refresh();

    int busy = 0;
    int templateWidth = 0, templateHeight = 0;
    int expandedWidth = 0, expandedHeight = 0;
    std::uint32_t vehicleSerial = 0;
    std::uint8_t hadVehicle = 0;
    CSlider* totalSlider = nullptr;
    CLabel* totalLabel = nullptr;
    CSliderList tankSliders;
    CLabelList tankLabels;  // the value labels; the name labels are plain children

private:
    void buildTankControls(CVehicle* vehicle);
    void showSelectedTank();
};

// The user vehicle the windows show; none when the situation's user object is no vehicle.
CVehicle* loadWindowVehicle();
// Runs the main menu bar's CG indicator command.
void openCGIndicatorFromMenu();
