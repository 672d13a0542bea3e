// Lit buttons and knobs of one job each.
//   'mcwb' CMasterCautionButton: a push button lit by one subsystem value; a press sets another.
//   'kafe' CKAFireExtinguishButton: an engine fire button with FIRE, OK and D lights from its
//          fire system; a press fires the engine's bottle.
//   'llgr' CLitLandingGearKnobGauge: a push-pull gear knob whose picture lights while the gear
//          travels.
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/pushpullknob.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CFireSystem;
class CGearControl;

class CMasterCautionButton : public CGauge {
public:
    static const SClassInfo classRecord;

    CMasterCautionButton();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    // Frame n for the light value n, lit while it is not 0; a value past the set shows its
    // nearest frame.
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CPackedBitmapSet buttonSet;
    StringSB buttonSetName;  // 'bmap'
    StringSB soundName;      // 'sfx_'
    EventMessage switchMessage;  // 'swch'
    EventMessage lightMessage;   // 'lmsg'
};

class CKAFireExtinguishButton : public CGauge {
public:
    static const SClassInfo classRecord;
    enum ELight : int { kFire, kOk, kDischarged, kLightCount };

    struct SLight {
        CPackedBitmapSet frames;  // frame 1 is the lit picture
        StringSB name;
        std::int32_t x = 0, y = 0;
    };

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    SLight lights[kLightCount];  // 'fire', 'ok__', 'd___'
    StringSB soundName;          // 'sfx_'
    CFireSystem* fireSystem = nullptr;

private:
    void drawLight(ELight light) const;
};

class CLitLandingGearKnobGauge : public CPushPullKnobGauge {
public:
    static const SClassInfo classRecord;

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    // The knob's frame, two further while the gear travels, in place of the three passes.
    void drawLayer(int layer) override;

    CGearControl* gearControl = nullptr;
};
