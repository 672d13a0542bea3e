// Turn and slip shown by picking one frame of a shared frame set: the turn coordinator's
// small airplane banks with the turn rate (1 a standard-rate turn to the right, shown up to
// ±2) over an inclinometer ball (-1 to +1); the slip indicator is the ball alone.
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

// A frame set shared through the bitmap manager, and where it lies on the gauge.
struct STurnFrames {
    CPackedBitmapSet* frames = nullptr;
    StringSB name;
    std::int32_t count = 0;
    std::int32_t x = 0, y = 0;

    void load();
};

// The ball frame of n frames for a position b of -1..1: +1 shows frame 0, -1 the last.
std::int32_t slipBallFrame(std::int32_t n, double b);

// 'turn'.
class CTurnCoordinatorGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CTurnCoordinatorGauge() = default;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    void drawNeedles() override;

    // ---- its own operations ----
    // Standard rates ('pcon') and the ball position ('bcon'); 0 for an answer that is not real.
    virtual double turnRate();
    virtual double ballPosition();

    // The airplane frame for a turn rate already held to -2..2.
    std::int32_t airplaneFrame(float rate) const;

    std::int32_t spare[2] = {};
    STurnFrames airplane;         // 'plan', 'poff'
    std::int32_t leftFrame = 0;   // 'Ltrn': the frame at a standard-rate turn to the left
    std::int32_t rightFrame = 0;  // 'Rtrn': to the right
    STurnFrames ball;             // 'ball', 'boff'
    char turnTag[5] = {};         // 'pcon'
    char ballTag[5] = {};         // 'bcon'

private:
    double askTurnValue(const char (&tag)[5]);
};

// 'slip': the ball shows the gauge's value.
class CSlipIndicatorGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CSlipIndicatorGauge() = default;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    void drawNeedles() override;

    STurnFrames ball;  // 'ball', 'boff'
};
