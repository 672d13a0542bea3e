// The radio text window "radiotext.win": the text of the transmission a radio hears, scrolling
// across the top of the screen, one window per radio, stacked below the menu bar.
#pragma once
#include <cstdint>

#include "core/navdb/freq.h"
#include "support/tag.h"
#include "ui/toolkit/uiobject.h"

class CHorizMarquee;
class CRadio;
class CRadioTransmission;

inline constexpr std::uint32_t kRadioTextWindowId = makeTag("rtxt");
// Pixels a second the text moves.
inline constexpr double kRadioTextSpeed = 70.0;

class CRadioWindow : public CZylWindow {
public:
    // Only a radio makes one, for the frequency it hears.
    CRadioWindow(const CFreq& frequency, CRadio* owner);
    // The owning radio forgets its window.
    ~CRadioWindow() override;
    CRadioWindow(const CRadioWindow&) = delete;
    CRadioWindow& operator=(const CRadioWindow&) = delete;

    virtual void showTransmission(const CRadioTransmission& message);
    virtual void clearText();
    // At the left edge, the index-th window height below the menu bar.
    virtual void stackAt(int index);
    virtual void getFrequency(CFreq& out) const { out = freq; }

    // 'actn' from 'clos' closes the window after the frame.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The window goes once its text has scrolled out.
    void idle() override;
    // Deleted at the next pass of the deferred tasks; asked twice, once.
    void closeLater();

    CFreq freq;
    CRadio* radio = nullptr;
    CHorizMarquee* marquee = nullptr;

private:
    class CCloseTask;
    CCloseTask* closeTask_ = nullptr;
};

// The same for a width in pixels: trunc(width x 1.15f) / 70.
double radioTextDurationOfWidth(int pixels);

// The radios' text windows are these; removal puts the silent default back.
void installRadioTextWindows();
void removeRadioTextWindows();
