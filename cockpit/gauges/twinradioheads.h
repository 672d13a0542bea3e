// LED radio heads drawn from a panel bitmap, click areas and the digit font: every digit is
// read from the radio each frame and every knob and key acts on the radio at once. While the
// cockpit gives a head its keys, a selected digit steps with the value keys and typed digits
// retune the radio; the entry ends 5 s after the last key.
//   'xpdr' CGenericTransponderGauge: a transponder (CTransponder), two code rows
//   'adf_' CGenericADFRadioGauge: an ADF receiver (CAutoDirectionFinder), active and standby
// The radio is looked up by its class tag and unit ('radi') every fetch and never owned.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/navdb/freq.h"

class CAutoDirectionFinder;
class CBitFont;
class CRadio;
class CTransponder;

class CLedRadioHead : public CBitmapGauge {
public:
    static constexpr int kMaxDigits = 10;
    static constexpr int kMaxAreas = 16;
    // Digit highlight states.
    static constexpr std::uint8_t kPlain = 0;
    static constexpr std::uint8_t kHovered = 1;  // the pointer was over it: one drawn frame
    static constexpr std::uint8_t kSelected = 2;  // the keys act on it
    static constexpr std::int32_t kEntryTime = 0x50000;  // 5 s, 1/65536 s
    static constexpr std::int32_t kTuneRepeat = 8192;    // 0.125 s

    CLedRadioHead(const CLedRadioHead&) = delete;
    CLedRadioHead& operator=(const CLedRadioHead&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    void fetchValue() override;
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void findArtFiles(StringList& list) override;
    void stopHold() override;

    // ---- own operations ----
    virtual void doubleClick(CClickArea*) {}
    virtual void checkDoubleClick(CClickArea* area);
    virtual void incrementSelectedDigit() = 0;
    virtual void decrementSelectedDigit() = 0;
    // The selection one digit on along the first row, round to its first.
    virtual void advanceSelectedDigit();
    virtual void enterTypedDigit() = 0;
    // Digit 1 to the head's count.
    virtual void setDigitHighlight(int digit, std::uint8_t state);

    // The radio when it is there and of the head's class.
    virtual CRadio* radio() const = 0;
    CClickArea* areaNamed(const char* name);
    CBitFont* digitFont() const;

    // ---- data, in order ----
    char radioTag[5] = {};
    std::int32_t radioUnit = 0;
    CClickArea areas[kMaxAreas];
    CClickArea* pressedArea = nullptr;
    std::int32_t repeatTime = 0;  // 1/65536 s
    CClickArea* lastPressedArea = nullptr;
    std::uint32_t lastPressTime = 0;  // ms
    std::uint8_t digitHighlight[kMaxDigits] = {};
    CFreq entryValue;
    std::int32_t entryPosition = 3;
    bool largeDigits = false;
    bool dimStandby = false;

protected:
    // names: every area's tag; the first digitCount are the digits, row by row. buttons: the
    // areas help and cursors look at, in order. offsetCount: the areas that take the gauge's
    // place as offset. advanceKey: the key that moves the selection.
    CLedRadioHead(const char* const* names, int areaCount, int digitCount, const char* const* buttons,
                  int buttonCount, int offsetCount, std::uint32_t advanceKey);

    // The ids given to typed digits: -1 for another key.
    static int typedDigit();
    // Counts the entry time down; at its end every highlight goes out and the keys are given up.
    void ageEntry();
    void clearHovered();
    // The typed-entry start common to both heads.
    void beginEntry();
    // A glyph at the area's corner (the gauge's place plus drawing offset added); its advance.
    int drawGlyph(const CClickArea& where, int code, int dx = 0) const;
    bool hasRect(const CClickArea& area) const { return area.left != area.right || area.top != area.bottom; }
    std::int32_t originX() const;
    std::int32_t originY() const;

    int areaCount_;
    int digitCount_;
    CClickArea* buttons_[5] = {};
    int buttonCount_;
    int offsetCount_;
    std::uint32_t advanceKey_;
};

class CGenericTransponderGauge : public CLedRadioHead {
public:
    static const SClassInfo classRecord;
    enum EArea : int { kVfr = 8, kIdent, kTest, kMode, kTune, kReply, kAltitude, kStandby, kAreaCount };

    CGenericTransponderGauge();

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void drawNeedles() override;
    void startHold() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    void incrementSelectedDigit() override;
    void decrementSelectedDigit() override;
    void enterTypedDigit() override;

    CRadio* radio() const override;
    // The mode knob's frame for a mode and a frame count.
    static int modeFrame(std::int32_t mode, int frames);

    CTransponder* transponder = nullptr;  // the vehicle's

private:
    void drawRow(int row, bool selectedRow);
    void stepSelected(bool up);
};

class CGenericADFRadioGauge : public CLedRadioHead {
public:
    static const SClassInfo classRecord;
    enum EArea : int { kMode = 10, kTune, kTransfer, kTest, kStore, kAreaCount };
    static constexpr std::int32_t kDigitRepeat = 20480;  // 0.3125 s

    CGenericADFRadioGauge();

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void drawNeedles() override;
    void startHold() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    void incrementSelectedDigit() override;
    void decrementSelectedDigit() override;
    void enterTypedDigit() override;

    CRadio* radio() const override;

    CAutoDirectionFinder* adf = nullptr;  // the vehicle's

private:
    // 3 when the ADF's frequency text begins with a digit, else 2.
    std::int32_t firstEntryPosition() const;
    void drawRow(int row);
    // Digit 1 to 5 of a row (0 active, 1 standby).
    void stepDigit(int row, int digit, bool up);
    // The selected digit of each row up or down one.
    void stepSelected(bool up);
};
