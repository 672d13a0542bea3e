// A screen of the receiver: one page is current at a time; the receiver passes it the knob and
// button events, updates every page each frame and switches between them by event.
#pragma once
#include <cstdint>

#include "support/stringsb.h"
#include "ui/gps/gpsfield.h"
#include "ui/gps/gpsnumberfields.h"

class CGPSPage : public CGPSComponentBase {
public:
    CGPSPage();
    ~CGPSPage() override;

    void setOwner(CKLN89GPSRadio* receiver) override;
    virtual void handleEvent(std::int32_t code);
    virtual void update(float seconds);
    virtual void refresh() {}
    virtual std::int32_t pageType() const = 0;
    virtual void previousSubPage();
    virtual void nextSubPage();
    virtual void subPageChanged() {}
    virtual void returnToPreviousPage();

    void draw() override;

    std::int32_t takesCursor = 1;
    std::int32_t firstSubPage = 0;
    std::int32_t currentSubPage = 0;
    std::int32_t subPageCount = 0;
    StringSB name;
    std::int32_t returnPageType = 0;
    std::int32_t pageGroup = 18;
};
