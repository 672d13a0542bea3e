// The NRST page, the menu behind the NRST button: a click on a kind opens that kind's page on
// the waypoint nearest the aircraft, or shows "No Nrst" for a while when there is none. The CTR
// page shows an air route traffic control centre; there is no source of centres, so it holds a
// placeholder.
#pragma once

#include <cstdint>

#include "core/navdb/freq.h"
#include "support/stringsb.h"
#include "ui/gps/gpspage.h"

struct SPosition;

class CGPSPageNRST : public CGPSPage {
public:
    CGPSPageNRST();
    ~CGPSPageNRST() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void update(float seconds) override;
    std::int32_t pageType() const override { return 18; }
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    // Opens the page of the kind clicked on its nearest waypoint.
    void goNearest(SMouseNotice& mouse);

    CGPSBlinkField airportChoice;
    CGPSBlinkField vorChoice;
    CGPSBlinkField ndbChoice;
    // Laid out and handled, but never children of the page, so never shown or clicked.
    CGPSBlinkField userChoice;
    CGPSBlinkField centerChoice;
    // Since the last search that found nothing; the box shows while below the show time.
    float failureTime = 5.0f;
    float failureShowTime = 5.0f;
};

class CGPSPageCTR : public CGPSPage {
public:
    CGPSPageCTR();
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    std::int32_t pageType() const override { return 22; }
    void draw() override;
    // The position is not used: there are no centres to look it up in.
    void fillCenterPage(const SPosition& position);

    StringSB centerName;
    CFreq centerFrequencies[5];
};
