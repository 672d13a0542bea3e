// Switches of the emergency locator transmitter. The locator answers its switch position
// (0 reset, 1 auto, 2 on) under the data tag '_sw_' and its warning light under '_lt_', both
// through the gauge's one message.
//   'elt_' CTwoStateELTSwitch: a two-frame simple switch showing the light, set by half-clicks
//   'selt' CZylhawkELTSwitch: the trainer's three-position switch, lit and unlit art, a
//          spring-loaded reset position
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/switches.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CMouseCursor;

class CTwoStateELTSwitch : public CSimpleSwitchGauge {
public:
    static const SClassInfo classRecord;

    CTwoStateELTSwitch();

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    int pollValue(int ignored) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
};

class CZylhawkELTSwitch : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CZylhawkELTSwitch() = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    // The switch position: the sound of the way it moved.
    int pollValue(int ignored) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    // Reset springs back to auto.
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPackedBitmapSet unlitArt;
    StringSB unlitArtName;
    CPackedBitmapSet litArt;
    StringSB litArtName;
    StringSB downSound;
    StringSB upSound;
    std::int32_t rememberedPosition = 1;
    StringSB upCursorName;
    CMouseCursor* upCursor = nullptr;
    StringSB downCursorName;
    CMouseCursor* downCursor = nullptr;
};
