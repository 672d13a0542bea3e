// The debug display windows: small tool windows that show a block of live text about one part
// of the user vehicle (the vehicle, an engine, a wheel, a wing section, a rotor or a fuel
// subsystem, or their manager, the ATC lines, the AI pilot), rebuilt every frame. Each keeps
// its layout in a file of its own under "UI", so a window the user placed comes back there.
// `CDebugSim` is their control panel: it opens and closes them and the caging window.
#pragma once

#include <cstdint>
#include <string>

#include "ui/toolkit/uiobject.h"

class CVehicle;
class CWorldObject;
class CZylLabel;

// The kinds of part a display window shows; the five with members come first, in the order of
// the control panel's popups.
enum class EDebugPart { kEngine, kWheel, kWing, kRotor, kFuel, kVehicle, kController, kPilot };

// The members of a kind on the vehicle: their count (0 with no manager) and member n (null
// outside 1 to the count).
int debugPartCount(EDebugPart kind, const CVehicle* vehicle);
const void* debugPartMember(EDebugPart kind, const CVehicle* vehicle, int n);
// The window id of a part object: the same value for the object as long as the program runs,
// never one a four-character tag could have.
std::uint32_t debugWindowIdFor(const void* part);
// The manager window's id of a kind ('engm', 'whem', 'arbm', 'rotm', 'fSys'); 0 for the rest.
std::uint32_t debugManagerTag(EDebugPart kind);

// The family's shared body; the classes below differ only in their constants.
class CDebugDisplay : public CZylWindow {
public:
    ~CDebugDisplay() override;

    // Writes the window to its save file, with the label emptied first.
    virtual void saveLayout();
    // Reads the window from its save file, else from "DebugDisplay.win".
    virtual void loadLayout();

    void idle() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    EDebugPart kind() const { return kind_; }
    std::int32_t index() const { return index_; }
    const void* member() const { return member_; }
    CZylLabel* label() const { return label_; }
    // The save file's name in "UI".
    std::string saveFileName() const;
    // The text the window asks for, as idle builds it; empty without a vehicle.
    static void buildText(EDebugPart kind, CVehicle* vehicle, std::int32_t index, std::string& out);

protected:
    CDebugDisplay(EDebugPart kind, std::int32_t index);

private:
    void followUserObject();

    EDebugPart kind_;
    std::int32_t index_ = 0;
    const void* member_ = nullptr;
    CVehicle* vehicle_ = nullptr;
    CWorldObject* seenUser_ = nullptr;
    CZylLabel* label_ = nullptr;
    std::string text_;
};

// A kind shown in one window at a time: the class-wide pointer holds the first one open.
template <EDebugPart Kind>
class CSingleDebugDisplay : public CDebugDisplay {
public:
    ~CSingleDebugDisplay() override {
        if (open == this) open = nullptr;
    }
    static inline CSingleDebugDisplay* open = nullptr;

protected:
    CSingleDebugDisplay() : CDebugDisplay(Kind, 1) {
        if (!open) open = this;
    }
};

// "Airplane Data", "Helicopter Data" or "Vehicle Data".
class CDebugVehicle : public CSingleDebugDisplay<EDebugPart::kVehicle> {};

class CDebugEngine : public CDebugDisplay {
public:
    explicit CDebugEngine(std::int32_t index) : CDebugDisplay(EDebugPart::kEngine, index) {}
};

class CDebugWheel : public CDebugDisplay {
public:
    explicit CDebugWheel(std::int32_t index) : CDebugDisplay(EDebugPart::kWheel, index) {}
};

class CDebugWing : public CDebugDisplay {
public:
    explicit CDebugWing(std::int32_t index) : CDebugDisplay(EDebugPart::kWing, index) {}
};

class CDebugRotor : public CDebugDisplay {
public:
    explicit CDebugRotor(std::int32_t index) : CDebugDisplay(EDebugPart::kRotor, index) {}
};

class CDebugFuelSystem : public CDebugDisplay {
public:
    explicit CDebugFuelSystem(std::int32_t index) : CDebugDisplay(EDebugPart::kFuel, index) {}
};

// "Controller AI": the vehicle's ATC lines.
class CDebugController : public CSingleDebugDisplay<EDebugPart::kController> {};

// "Pilot AI": the AI pilot's goals.
class CDebugPilot : public CSingleDebugDisplay<EDebugPart::kPilot> {};

// The display window of a kind with members, for member `index` (0 the manager).
CDebugDisplay* makeDebugDisplay(EDebugPart kind, std::int32_t index);

// "SimDebug.win": popups of the engines, wheels, wing sections, rotors and fuel subsystems
// ('ngns', 'susp', 'wing', 'rtrs', 'fsys': all, the manager, one member, or close), of the
// pilot and controller windows ('atcs'), and the vehicle and caging buttons ('vehi', 'cage').
// Its layout and the five choices are kept in "UI\dbgSim.sav"; opening it again re-opens the
// windows chosen then.
class CDebugSim : public CZylWindow {
public:
    static constexpr int kKinds = 5;

    CDebugSim();
    ~CDebugSim() override;

    virtual void saveLayout();
    virtual void loadLayout();

    void idle() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The five selection tags; every other as the window's.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Fills a part popup: "None" (disabled) for no members, else "All", "Manager", "1" … "n"
    // and "Close", then chooses the stored selection as a user would.
    void fillSelectionPopup(CComponent* popup, int count, std::int32_t selection);

    void openEngineWindows() { openAll(EDebugPart::kEngine); }
    void closeEngineWindows() { closeAll(EDebugPart::kEngine); }
    void openWheelWindows() { openAll(EDebugPart::kWheel); }
    void closeWheelWindows() { closeAll(EDebugPart::kWheel); }
    void openWingWindows() { openAll(EDebugPart::kWing); }
    void closeWingWindows() { closeAll(EDebugPart::kWing); }
    void openRotorWindows() { openAll(EDebugPart::kRotor); }
    void closeRotorWindows() { closeAll(EDebugPart::kRotor); }
    void openFuelWindows() { openAll(EDebugPart::kFuel); }
    void closeFuelWindows() { closeAll(EDebugPart::kFuel); }

    // Engines, wheels, wing sections, rotors, fuel subsystems.
    std::int32_t selection[kKinds];

    static CDebugSim* open;

private:
    void followUserObject();
    void openAll(EDebugPart kind);
    void closeAll(EDebugPart kind);
    void openOne(EDebugPart kind, std::int32_t n);
    void openManager(EDebugPart kind);
    void partChosen(int kindIndex, std::int32_t item);
    void atcChosen(std::int32_t item);

    CVehicle* vehicle_ = nullptr;
    CWorldObject* seenUser_ = nullptr;
};

// The key command's window: nothing without "SimDebug.win"; the open one comes to the front,
// else a new one opens.
void openSimDebugWindow();
