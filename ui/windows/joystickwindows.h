// The joystick windows of the Options menu. The axis assignment window binds a moved joystick
// axis to the control axis picked in its list (airplane, helicopter or ground vehicle set);
// the controller test window shows one device's axes and buttons live, reverses axes and
// writes the diagnostics file. Each holds the joystick elements while open, so the
// simulation keeps seeing the values from before, and each closes the other when it opens.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui/windows/welcome.h"

namespace Joystick {
struct SElement;
}
class CSlider;
class CLabel;
class CPBGCheckBox;
class CTableList;
struct SAxisAccess;

// "axes.win" ('axes').
class CUISetupAxes : public CZylWindow, public CUITimer {
public:
    CUISetupAxes();
    ~CUISetupAxes() override;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;
    void refreshList();

    // One for the whole run: the airplane set lists every engine's axes.
    static bool allAxes;

    int axisSet = 0;  // 0 airplane, 1 helicopter, 2 ground vehicle
    int selectedAxis = -1;
    CUITimer rescanTimer;

private:
    struct SAxisName {
        int axis;
        const char* name;
    };
    const SAxisName* currentTable() const;
    SAxisAccess& currentMap() const;
    void rememberAxes();
    // The first joystick axis moved by an eighth of its range since the last look; the axes
    // before it and it remember their values.
    Joystick::SElement* findMovedAxis();

    std::unordered_map<const Joystick::SElement*, std::int32_t> remembered_;
    bool refreshing_ = false;
};

// "testcontrols.win" ('test'). Opened through openTestControlsWindow.
class CUITestControls : public CZylWindow {
public:
    struct SAxisMap {
        CSlider* slider;
        CLabel* label;
        CPBGCheckBox* swap;
        Joystick::SElement* element;
    };
    struct SButtonMap {
        int row;
        int shown;  // -1 until the first idle pass
        Joystick::SElement* element;
    };

    CUITestControls();
    ~CUITestControls() override;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;

    void fillDeviceMenu();
    void buildAxisRows();
    void buildButtonRows();
    void fitToAxes();

    // Whether the window holds the elements while open; for the whole run, set at first.
    static bool lockFlag;

    int deviceIndex = 0;
    std::vector<SAxisMap> axisRows;
    std::vector<SButtonMap> buttonRows;

private:
    void clearAxisRows();
    bool holding_ = false;
};

// The controller test window; without a device only the alert that says so, and no window.
CUITestControls* openTestControlsWindow();
