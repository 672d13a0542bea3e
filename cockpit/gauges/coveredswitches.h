// Switches under a hinged guard: the guard is lifted before the switch moves and closes again
// only at one chosen position. The switch's position is a subsystem value read and written
// through the gauge's message.
//   'cswi' CCoveredSwitchGauge: a switch of up to 8 states; frame 0 the closed guard, frame
//          i + 1 state i with the guard open
//   'cbtn' CCoveredLightButtonGauge: a push button under the guard, optionally momentary, lit
//          from a second subsystem value
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CMouseCursor;

class CCoveredSwitchGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMaxStates = 8;

    CCoveredSwitchGauge() = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    // Always false: the switch takes no drag or release.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The first state whose value the last reply equals; 0 when none does.
    int currentState() const;
    bool inLowerHalf(std::int32_t py) const { return py > y + height / 2; }

    // ---- data, in order ----
    CPackedBitmapSet switchArt;
    StringSB switchArtName;
    // Listed with the art but never played.
    StringSB downSound;
    StringSB upSound;
    StringSB upCursorName;
    CMouseCursor* upCursor = nullptr;
    StringSB downCursorName;
    CMouseCursor* downCursor = nullptr;
    std::int32_t coverClosed = 1;
    std::int32_t coverPosition = 0;
    std::int32_t stateCount = 2;
    std::int32_t stateValues[kMaxStates] = {0, 1};
    StringSB stateNames[kMaxStates];
    std::int32_t order = 1;

protected:
    // 'getd' with the connection as group, the value cleared first.
    void askState();
    // Sets state index c's value and dispatches 'setd'.
    void sendState(int c);
    // Frame 0 with the guard closed, else the current state's, of the set given.
    void drawSwitchFrame(const CPackedBitmapSet& art);
    // The cursor as the mouse cursor; 0 without one.
    int showCursor(CMouseCursor* chosen);
};

class CCoveredLightButtonGauge : public CCoveredSwitchGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kMomentary = 1u;

    CCoveredLightButtonGauge() = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    EventMessage lightMessage{this};
    CPackedBitmapSet litArt;
    StringSB litArtName;
    std::uint32_t buttonFlags = 0;
};
