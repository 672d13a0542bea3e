// The option dialogs of the Options menu: realism, scenery, sound and start-up. Each shows
// process-wide settings when it opens and stores every control back only when it ends with
// OK ('butn'); any other ending (Cancel, the close box) changes nothing. A control missing
// from the template is skipped both ways.
#pragma once

#include <functional>

#include "ui/toolkit/dialogs.h"

// The integer setting of a key of the SIM section; null when there is none.
using RealismSettingLookup = std::function<int*(const char* key)>;

// "realism.win" ('real'): check boxes that stand for a value when ticked and another when
// clear (some boxes drive two settings), and two sliders.
class CUIRealism : public CDialog {
public:
    explicit CUIRealism(RealismSettingLookup lookup);
    ~CUIRealism() override;

private:
    RealismSettingLookup lookup_;
};

// "scenery.win" ('tree'): detail, shadows, water, night lights, traffic, visibility and the
// detail radii. The high-detail radius needs AGP textures.
class CUIScenery : public CDialog {
public:
    CUIScenery();
    ~CUIScenery() override;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

// "sounds.win" ('SndO'): the output device, volume, format, sample width, mute and the sound
// categories of the flight sound engine. The mute box follows a mute toggled elsewhere.
class CUISound : public CDialog {
public:
    CUISound();
    ~CUISound() override;

    void idle() override;

    bool shownMute = false;
};

// "startup.win" ('gogo'): what the program starts with.
class CStartupOptions : public CDialog {
public:
    explicit CStartupOptions(int* startupOptions);
    ~CStartupOptions() override;

private:
    int* startupOptions_;
};
