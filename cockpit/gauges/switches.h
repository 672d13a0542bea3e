// Switch gauges: a cockpit switch shown as one frame of a packed bitmap set per position. A
// click moves the switch; the switch sends the new position's value to its subsystem and
// follows the subsystem's value back to choose the frame.
//   'swit' CSimpleSwitchGauge: integer states, moved by clicking one half, optionally spring-loaded
//   'fswi' CSimpleFloatSwitchGauge: the same with floating-point states
//   'tswi' CTurnSwitchGauge: a rotary selector of up to 32 positions, left and right buttons
//   'dswi' CDualSwitchGauge: an n-way switch driving two on/off values, one at each end
// CSimpleSwitchGauge is also the base of other switches (battery, pair, locator), which use
// its fields and operations as they stand.
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CMouseCursor;

// Starts a gauge's click sound at its vehicle in the cockpit category, unless the name is
// empty or a sound of that name already plays.
void playGaugeSound(const StringSB& soundName, CVehicle* vehicle);

// Frame `index` of the set at (x, y), its source from the corner to (right, bottom); an index
// the set does not hold draws nothing.
void drawGaugeFrame(const CPackedBitmapSet& frames, int index, int x, int y, int right, int bottom);

class CSimpleSwitchGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMaxStates = 8;
    // Flag bits.
    static constexpr std::uint32_t kSpringFromLast = 1u;   // 'mmnt'
    static constexpr std::uint32_t kSpringFromFirst = 2u;  // 'mntO'
    static constexpr std::uint32_t kSentItself = 4u;       // a click or release sent a value since the last draw

    CSimpleSwitchGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override { return followSubsystem(nullptr); }
    void drawNeedles() override;
    // Holding the button never repeats a click.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // Follows the subsystem's value in the message given, or in the gauge's own message asked
    // again: the sound of the direction it moved, then the position whose state it equals.
    int followSubsystem(EventMessage* given);
    // The position of the first state of that value; the position shown when none has it.
    int positionOfValue(std::int32_t v) const;
    bool hasState(int index) const { return index >= 0 && index < stateCount; }

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;
    CMouseCursor* upCursor = nullptr;
    StringSB upCursorName;
    CMouseCursor* downCursor = nullptr;
    StringSB downCursorName;
    StringSB risingSound;
    StringSB fallingSound;
    std::int32_t stateCount = 2;
    std::int32_t stateValues[kMaxStates] = {0, 1};
    StringSB stateTexts[kMaxStates];
    std::int32_t orientation = 1;  // 1 upper and lower halves, 2 left and right
    std::int32_t order = 1;        // 1: the upper (left) half moves towards the last position
    std::int32_t position = 0;
    std::uint32_t switchFlags = 0;
};

class CSimpleFloatSwitchGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMaxStates = 8;
    static constexpr std::uint32_t kSpringFromLast = 1u;  // 'mmnt'
    static constexpr std::uint32_t kSentItself = 2u;

    CSimpleFloatSwitchGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override { return followSubsystem(nullptr); }
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    int followSubsystem(EventMessage* given);
    // States compare exactly, each widened to double.
    int positionOfValue(double v) const;
    bool hasState(int index) const { return index >= 0 && index < stateCount; }

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;
    CMouseCursor* upCursor = nullptr;
    StringSB upCursorName;
    CMouseCursor* downCursor = nullptr;
    StringSB downCursorName;
    StringSB risingSound;
    StringSB fallingSound;
    std::int32_t stateCount = 2;
    float stateValues[kMaxStates] = {0.0f, 1.0f};
    StringSB stateTexts[kMaxStates];
    std::int32_t orientation = 1;
    std::int32_t order = 1;
    std::int32_t position = 0;
    std::uint32_t switchFlags = 0;
};

class CTurnSwitchGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMaxStates = 32;

    CTurnSwitchGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    // Left button one position down, right button one up; a drag repeats it.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;
    StringSB leftSound;
    StringSB rightSound;
    std::int32_t stateCount = 2;
    std::int32_t stateValues[kMaxStates] = {0, 1};
    StringSB stateTexts[kMaxStates];
    std::int32_t position = 0;

private:
    int positionOfValue(std::int32_t v) const;
};

class CDualSwitchGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMaxTexts = 8;
    static constexpr std::uint32_t kSpringLoaded = 1u;  // 'mmnt'

    CDualSwitchGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    // Every movement with the button held sends the held half's message again.
    int mouseDragEntry(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;
    CMouseCursor* upCursor = nullptr;
    StringSB upCursorName;
    CMouseCursor* downCursor = nullptr;
    StringSB downCursorName;
    EventMessage messageA;  // on at position 0
    EventMessage messageB;  // on at the last position
    StringSB soundA;
    StringSB soundB;
    StringSB positionTexts[kMaxTexts];
    std::int32_t positionCount = 3;  // 'nums'
    std::int32_t orientation = 1;
    std::int32_t position = 1;
    std::int32_t defaultPosition = 0;  // 'dflt'
    std::uint32_t switchFlags = 0;

private:
    // Sends v when the message has a responder and does not hold v's on/off state already.
    static void setOnOff(EventMessage& message, std::int32_t v);
};
