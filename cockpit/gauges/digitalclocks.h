// Panel clocks that show the texts of a digital clock subsystem and pass its buttons on. They
// compute nothing: every text, mode and state is asked of the subsystem each frame under a
// data tag, and every press is sent to it.
//   'cdcg' CZylhawkDigitalClockGauge: outside air temperature above, the time below with four
//          mode labels (UT, LT, FT, ET) and four buttons
//   'bdcg' CBasicDigitalClockGauge: the same clock, its time left-aligned, tick marks for labels
//   'mdcg' CRoverazDigitalClockGauge: five buttons and a voice recorder that records from the
//          sound input and plays the recording when the subsystem raises its alert
#pragma once

#include <cstdint>
#include <memory>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"

class CBitFont;

struct SClockRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CZylhawkDigitalClockGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    // SELECT held this long starts the display test (3 s in 1/65,536 s).
    static constexpr std::int32_t kTestHold = 0x30000;

    CZylhawkDigitalClockGauge();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The display font: the 9-pixel digits, or the 13-pixel ones after 'ft13'.
    CBitFont* valueFont() const;

    // ---- data, in order ----
    SClockRect upperRect;  // panel coordinates once read
    SClockRect lowerRect;
    CClickArea upperArea{"uppr"};
    CClickArea selectArea{"sele"};
    CClickArea controlArea{"cont"};
    CClickArea bothArea{"both"};
    CClickArea* heldArea = nullptr;
    std::int32_t heldTime = 0;  // 1/65,536 s
    bool largeFont = false;     // 'ft13'
    bool showColon = true;      // cleared by 'noco'
    std::int32_t colonGap = 0;  // the widest digit of the 9-pixel font unless 'cgap'
    std::int32_t textColour[3] = {0, 0, 0};

protected:
    // The areas in the order they are tested.
    CClickArea* areaAt(std::int32_t px, std::int32_t py);
};

class CBasicDigitalClockGauge : public CZylhawkDigitalClockGauge {
public:
    static const SClassInfo classRecord;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawNeedles() override;

    // ---- data, in order ----
    // Offsets of the UT, LT, FT and ET ticks from the gauge's left edge; without 'tick' and
    // the 'tk..' tags every figure is 0 and no tick is drawn.
    std::int32_t tickX[4] = {};
    std::int32_t tickY = 0;
    std::int32_t tickLength = 0;
};

class CRoverazDigitalClockGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kRecordingBytes = 98304;
    // The recording never reaches the buffer's last byte.
    static constexpr std::int32_t kLongestRecording = kRecordingBytes - 1;
    static constexpr std::int32_t kRecordingRate = 11025;
    static constexpr const char* kRecordingName = "mali-rec.wav";

    CRoverazDigitalClockGauge();
    ~CRoverazDigitalClockGauge() override;
    CRoverazDigitalClockGauge(const CRoverazDigitalClockGauge&) = delete;
    CRoverazDigitalClockGauge& operator=(const CRoverazDigitalClockGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // Plays the recording, when there is one, under its sound name.
    void playRecording();
    // Appends what the sound input captured since the last call, cut at the longest recording.
    void collectRecording();

    // ---- data, in order ----
    SClockRect lowerRect;  // relative to the gauge
    CClickArea modeArea{"mode"};
    CClickArea powerArea{"powr"};
    CClickArea playArea{"play"};
    CClickArea recordArea{"rec_"};
    CClickArea setArea{"set_"};
    CClickArea* heldArea = nullptr;
    std::int32_t heldTime = 0;
    std::int32_t alertSeen = 0;  // the last alert answer
    std::unique_ptr<std::uint8_t[]> recording;
    std::int32_t recordedLength = 0;

private:
    CClickArea* areaAt(std::int32_t px, std::int32_t py);
};
