// Push-in/pull-out controls of exactly two states, "out" and "in", each bound to a value the
// gauge writes to its subsystem and reads back:
//   'sios' CSimpleInOutStateSwitch: frame 0 out, frame 1 in; a sound for each transition
//   'lios' CLitInOutStateSwitch: a lamp inside that lights while a second value is not 0
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CSimpleInOutStateSwitch : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kMomentary = 1u;  // 'mmnt'

    CSimpleInOutStateSwitch() = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    // The state from the message given (the gauge's own, asked again, when 0 is given).
    int pollValue(int messageGiven) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The state an answer gives, with the sound of a transition.
    void followValue(const EventMessage& answer);
    // In to out or out to in: the value written (when connected), the state and its sound.
    void toggle();

    // ---- data, in order ----
    std::int32_t state = 0;  // 0 out, 1 in ('stat')
    CPackedBitmapSet stateFrames;
    StringSB stateFramesName;  // 'sbmp'
    std::int32_t inValue = 1;
    StringSB inHelp;  // 'onht'
    std::int32_t outValue = 0;
    StringSB outHelp;   // 'ofht'
    StringSB inSound;   // 'infx', 'onsf'
    StringSB outSound;  // 'ofsf', 'oufx'
    std::uint32_t switchFlags = 0;
};

class CLitInOutStateSwitch : public CSimpleInOutStateSwitch {
public:
    static const SClassInfo classRecord;

    CLitInOutStateSwitch();

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void drawNeedles() override;

    // The frame of a state on a set of `count` frames, the lamp lit or not; -1 for none.
    static int frameOf(std::int32_t state, bool lit, int count);

    EventMessage powerMessage;  // 'powr'
};
