// The altimeters: the three-pointer dial ('alti') and the drum dial ('altr'). Both show the
// gauge value as feet on member needles (the drum dial adds rolling digit drums cut from three
// strips) and turn the barometric setting, asked of its own subsystem through a second
// message, with a knob: left down, right up, one step of 0.01 per 1/16 s held.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/needlegauge.h"
#include "core/object/eventmsg.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CMouseCursor;

// Frame time the knob must be held past before it steps (1/16 s in 1/65,536 s).
inline constexpr std::int32_t kKollsmanKnobInterval = 4096;

// The knob's press, shared by both dials: the held time grows by the frame step and, once it
// passes the interval, starts again from 0 and the setting steps by 0.01 (left button down,
// right up) when the setting's subsystem has answered. The time is kept between presses.
void turnKollsmanKnob(CClickArea& knob, EventMessage& setting, std::int32_t& heldTime, std::int32_t buttons);

// What both dials share: the hundreds needle, the setting's window and knob, the setting
// message and the knob's held time; the tags both read, the knob's press, the cursor over it
// and the help.
class CKollsmanAltimeter : public CBitmapGauge {
public:
    CKollsmanAltimeter& operator=(const CKollsmanAltimeter&) = delete;

    // 'ndl1', 'kmsg', 'knob', 'koll' and 'psiz'; the bitmap gauge's tags after them.
    int handleTag(const char* tagText, CStream& stream) override;
    // Over the knob its help and the setting; elsewhere the altitude, with the setting first
    // over the window.
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    bool canPopOut() const override { return true; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- its own operations, in order ----
    // Fetches the altitude and hands each needle its share.
    virtual void updateNeedles() = 0;
    // The barometric setting in a framed box beside the gauge.
    virtual void drawKollsmanBox() = 0;

    std::int32_t spareWidth = 0, spareHeight = 0;  // 'psiz': kept, never drawn from
    CNeedleGauge hundreds;                         // the altitude modulo 1,000 ft
    CClickArea window;                             // 'koll': where the setting shows
    CClickArea knob{"knob"};
    EventMessage settingMessage;  // its real value is the barometric setting
    std::int32_t knobTime = 0;    // 1/65,536 s held, kept between presses

protected:
    CKollsmanAltimeter();
    // The settings, the needle, the areas and the setting message, which the copy sends; the
    // knob's held time starts again.
    CKollsmanAltimeter(const CKollsmanAltimeter& other);
};

class CAltimeterGauge : public CKollsmanAltimeter {
public:
    static const SClassInfo classRecord;

    CAltimeterGauge() = default;
    // Every setting, needle, area and position; the setting message is sent by the copy.
    CAltimeterGauge(const CAltimeterGauge& other);

    ~CAltimeterGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void connect(CVehicle* newVehicle, CCockpit* newPanel) override;
    void findArtFiles(StringList& list) override;
    void findExtraFiles(StringList& list) override;
    void findSharedFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void setDrawOffset(std::int32_t dx, std::int32_t dy) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    void drawNeedles() override;
    void updateNeedles() override;
    void drawKollsmanBox() override;

    CNeedleGauge thousands;               // the altitude modulo 10,000 ft
    CNeedleGauge tenThousands;            // the altitude / 10,000
    CMouseCursor* rightCursor = nullptr;  // the cursor manager's
    StringSB rightCursorName;
    CMouseCursor* leftCursor = nullptr;
    StringSB leftCursorName;
    std::int32_t boxX = 0, boxY = 0;  // 'kpxy'

private:
    // The three needles, drawn in this order: the hundreds lie on top.
    CNeedleGauge* members_[3] = {&tenThousands, &thousands, &hundreds};
};

class CRollingAltimeterGauge : public CKollsmanAltimeter {
public:
    static const SClassInfo classRecord;

    CRollingAltimeterGauge() = default;
    // Every setting, the needle, areas, strip names and positions; the copy loads its strips.
    CRollingAltimeterGauge(const CRollingAltimeterGauge& other);

    ~CRollingAltimeterGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void connect(CVehicle* newVehicle, CCockpit* newPanel) override;
    void findArtFiles(StringList& list) override;
    void findExtraFiles(StringList& list) override;
    void findSharedFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void setDrawOffset(std::int32_t dx, std::int32_t dy) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    void drawNeedles() override;
    void updateNeedles() override;
    void drawKollsmanBox() override;

    static constexpr int kDrumCount = 5;
    // Where each drum's window starts in its strip, in pixels for digit cells of cellHeight
    // pixels (1 gives digit cells), left to right: the ten-thousands, thousands and hundreds
    // drums, then the two tens drums. The drums show |altitude|, at most 99,999 ft; the
    // ten-thousands and thousands drums roll on with the feet below the hundred only while
    // every drum between them and the hundreds stands at its 9.
    static void drumOffsets(double altitude, double cellHeight, double (&offsets)[kDrumCount]);

    CPackedBitmap zeroStrip;  // 'zdig': the two right-hand drums
    StringSB zeroStripName;
    CPackedBitmap digitStrip;  // 'ndig': the thousands and hundreds drums
    StringSB digitStripName;
    CPackedBitmap tenThousandsStrip;  // 'tdig': the left-hand drum
    StringSB tenThousandsStripName;
    std::int32_t drumX[kDrumCount] = {};           // 'digx', from the gauge position
    std::int32_t drumY = 0;                        // 'digy'
    std::int32_t stripWidth = 0, digitHeight = 0;  // 'dsiz'

private:
    void loadStrips();
};
