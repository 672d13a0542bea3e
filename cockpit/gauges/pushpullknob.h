// Knobs and sliders: gauges of continuous controls that send a real value to their subsystem.
//   'tknb' CTurnKnobGauge: a rotary knob turned while a button is held (left down, right up)
//   'knob' CPushPullKnobGauge: set from the pointer's height between two lines, or from a table
//          of height bands; it can move up to four linked controls with it
//   'mixt' CMixtureKnobGauge: locked while the automatic mixture is on
//   'prim' CPrimerKnobGauge: each left click primes once
//   'flap' CFlapsSwitchGauge: its help shows the airplane's flap angle
//   'vsld' CVerticalSliderGauge: one knob image moved over the panel by the value
// The push-pull knob is also the base of other knobs (landing gear, reversible throttle).
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

// Up to four controls moved together with a knob or slider, each by a message of its own.
struct SLinkedControls {
    static constexpr int kMaxLinks = 4;
    std::int32_t count = 0;  // 'lnk1' to 'lnk4' tags read
    EventMessage messages[kMaxLinks];
    std::uint32_t readMask = 0;  // bit i: link i + 1 was read

    // 'lnkN' for N of 1 to 4: the message description read into link N; false for other tags.
    bool readTag(CGauge& owner, const char* tagText, CStream& stream);
    // The value to every link read that has a responder.
    void send(double v);
    // 'getd' on every link read, through the owner's link, so that each finds its responder.
    void findResponders();
};

class CTurnKnobGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    // The held time past which a held button steps the knob (1/8 s in 1/65,536 s).
    static constexpr std::int32_t kStepInterval = 0x2000;

    CTurnKnobGauge() = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The frame of a value on a knob of n frames (n above 0).
    static int frameOfValue(double v, int n);

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;
    std::int32_t heldTime = 0;  // 1/65,536 s
    double increment = 0.1;     // 'incr', 'rght'
    double decrement = -0.1;    // 'decr', 'left'
};

class CPushPullKnobGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kPoll = 1u;  // 'poll', kept for subclasses

    // A band of the knob's travel: pixels low to high (from the top line) give the value; the
    // label is a format for the value in percent.
    struct SBand {
        std::int32_t low = 0, high = 0;
        float value = 0.0f;
        StringSB label;
    };

    CPushPullKnobGauge() = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void update() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The value of a click at panel height py; false when it falls in no band of the table.
    bool valueAt(std::int32_t py, float& out) const;
    // The first band whose value is the knob's; null when none is.
    const SBand* bandOfValue() const;
    // The frame of the knob's value, before it is held to the set: its band's index (the band
    // count for none), or its share of the frames without a table.
    std::int64_t knobFrame() const;
    // The knob's percentage line: a band's label, or `format` without a table.
    StringSB percentLine(const char* format) const;

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;
    std::vector<SBand> bands;  // 'valu'
    float knobValue = 0.0f;
    float lowValue = 0.0f;   // 'lowv'
    float highValue = 1.0f;  // 'high'
    SLinkedControls links;
    std::uint32_t knobFlags = 0;
    std::int32_t topLine = -1;     // 'ytop'; a panel height once read
    std::int32_t bottomLine = -1;  // 'ybtm'; a panel height once read
};

class CMixtureKnobGauge : public CPushPullKnobGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
};

class CPrimerKnobGauge : public CPushPullKnobGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
};

class CFlapsSwitchGauge : public CPushPullKnobGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
};

class CVerticalSliderGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kPoll = 1u;  // 'poll', not consulted

    CVerticalSliderGauge() = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void update() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmap knobImage;
    std::int32_t offsetX = 0;       // 'xoff'
    std::int32_t offsetY = 0;       // 'yoff'
    std::int32_t knobPosition = 0;  // pixels below the top
    std::int32_t travel = 0;        // 'rang', pixels
    float lowValue = 0.0f;          // 'lowv'
    float highValue = 1.0f;         // 'high'
    float sliderValue = 0.0f;
    std::int32_t direction = 1;  // 'drct'
    SLinkedControls links;
    std::uint32_t sliderFlags = 0;

private:
    void placeKnob();
};
