// The joystick control: the input device through which every joystick element reaches the
// game. Analogue axes fill the slots of three fixed axis sets (aircraft, helicopter, ground
// vehicle), which the vehicles read every frame; buttons send key IDs while pressed. The
// mappings are the game's block of the controller settings file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/input/axisaccess.h"
#include "core/input/controls.h"
#include "wincore/joystick.h"
#include "support/dslist.h"

// An axis set record: the values, the element mapped to each axis and whether the axis runs
// from -1 to +1 (else 0 to 1).
template <int N>
struct TAxisRecord {
    float values[N];
    Joystick::SElement* elements[N];
    std::uint8_t bipolar[N];
};

struct SAircraftAxes : TAxisRecord<18> {};
struct SHelicopterAxes : TAxisRecord<6> {};
struct SGroundAxes : TAxisRecord<3> {};

// A set with no elements, every value absent and its default bipolar axes.
template <class Set>
Set TMakeDefault();

template <int N, class Set>
class TAxisAccess : public SAxisAccess {
public:
    TAxisAccess() : set(TMakeDefault<Set>()) {}

    int count() const override { return N; }
    Joystick::SElement* element(int index) const override { return inRange(index) ? set.elements[index] : nullptr; }
    void setElement(int index, Joystick::SElement* e) override {
        if (inRange(index)) set.elements[index] = e;
    }
    void clearElements() override {
        for (auto& e : set.elements) e = nullptr;
    }
    float* values() override { return set.values; }
    bool isBipolar(int index) const override { return inRange(index) && set.bipolar[index]; }

    Set set;

private:
    static bool inRange(int index) { return index >= 0 && index < N; }
};

using CAircraftAxisAccess = TAxisAccess<18, SAircraftAxes>;
using CHelicopterAxisAccess = TAxisAccess<6, SHelicopterAxes>;
using CGroundAxisAccess = TAxisAccess<3, SGroundAxes>;

extern CAircraftAxisAccess aircraftAxes;
extern CHelicopterAxisAccess helicopterAxes;
extern CGroundAxisAccess groundAxes;

// "XAxis" for 0 ... "Prop4Axis" for 17; null outside.
const char* aircraftAxisName(int index);
// The index of the name (exact), or -1.
int aircraftAxisIndex(const char* name);

struct SButtonMap {
    std::uint32_t id;
    Joystick::SElement* element;
};

class CJoystickControl : public CControl {
public:
    // The list does not own its records; the control deletes them.
    class SButtonMapList : public DSTypedList<SButtonMap> {
    public:
        SButtonMapList() : DSTypedList(true) {}
    };

    CJoystickControl();
    ~CJoystickControl() override;

    int isKeyDown(const CZylKey* key) override;
    int isCommandDown(std::uint32_t id) override;
    void releaseCommand(std::uint32_t id) override;
    bool hasAxis(int index, SAxisAccess& set) override;
    float getAxis(int index, SAxisAccess& set) override;
    void update() override;
    int getButtonCount() override;
    int getButtonState(int index) override;
    StringSB getButtonName(std::uint32_t id) override;
    void poll() override;
    void load() override;
    virtual bool isAvailable();
    virtual void makeDefaultAxes();
    virtual void makeDefaultButtons();
    virtual void writeGameBlock(std::FILE* file);
    virtual void readGameBlock(std::FILE* file);

    // Used by the setup windows; each change is saved.
    void assignAxis(int index, SAxisAccess& set, Joystick::SElement* element);
    void assignButton(std::uint32_t id, Joystick::SElement* element);
    void assignButton(const char* id, Joystick::SElement* element);
    // The built-in button maps again, saved.
    void restoreDefaultButtons();

    SButtonMapList buttonMaps;

private:
    SButtonMap* firstMap(std::uint32_t id) const;
    void deleteMaps();
};

extern CJoystickControl* currentJoystickControl;

// The game's block, written and read through the current joystick control.
class CJoystickSettings : public Joystick::CGameSettings {
public:
    void write(std::FILE* file) override;
    void read(std::FILE* file) override;
};
extern CJoystickSettings joystickSettings;
