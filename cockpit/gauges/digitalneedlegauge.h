// A needle gauge of an electronic instrument: the needle shows only while the instrument has
// power (an optional power message, else the state of the subsystem answering the value), and
// away from daylight a backlit face and needle may stand in for the day ones.
#pragma once

#include <cstdint>

#include "cockpit/gauges/needlegauge.h"
#include "core/object/eventmsg.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CDigitalNeedleGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CDigitalNeedleGauge();
    // As assignment below.
    CDigitalNeedleGauge(const CDigitalNeedleGauge& other);
    // The needle gauge's copy, then the night face (loaded again), the power message (now sent
    // by the copy) and the night needle made unique.
    CDigitalNeedleGauge& operator=(const CDigitalNeedleGauge& other);

    ~CDigitalNeedleGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    CGauge* clone() const override;
    void drawNeedles() override;
    void findArtFiles(StringList& list) override;
    void findSharedFiles(StringList& list) override;

    // Whether the instrument has power now (the power test of a draw).
    bool hasPower();

    CNeedle* nightNeedle = nullptr;  // the needle manager's, or owned when a private copy
    CPackedBitmap nightBackground;
    StringSB nightBackgroundName;
    std::int32_t nightBackgroundX = 0, nightBackgroundY = 0;
    EventMessage powerMessage;
    bool powerGiven = false;  // 'powr' was read

private:
    void copyNight(const CDigitalNeedleGauge& other);
    bool ownsNightNeedle = false;
};
