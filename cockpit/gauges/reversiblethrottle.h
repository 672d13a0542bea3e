// 'revt' CReversibleThrottleKnob: a throttle lever that doubles as the thrust reverser lever.
// While the engine's reverser is stowed or stowing it is a push-pull knob; while it deploys
// or stands deployed it shows the reverser picture and a drag along a second range sets the
// value, low at the range's top.
#pragma once

#include <cstdint>

#include "cockpit/gauges/pushpullknob.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CThrustReverseControl;

class CReversibleThrottleKnob : public CPushPullKnobGauge {
public:
    static const SClassInfo classRecord;

    CReversibleThrottleKnob() = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // Deploying or deployed.
    bool reverserActive() const;

    // ---- data, in order ----
    StringSB reverserArtName;
    CPackedBitmapSet reverserArt;
    EventMessage reverserMessage{this};
    CThrustReverseControl* reverser = nullptr;  // the reverser message's responder, not owned
    std::int32_t reverserTop = -1;              // 'rtop'; a panel height once read
    std::int32_t reverserBottom = -1;           // 'rbtm'; a panel height once read
};
