// The pages the receiver shows as it starts: power-on, self-test, initialisation, database and
// fuel on board. Each moves on by itself when its time runs out, or at once on enter, by sending
// the receiver the event that shows the next page.
#pragma once

#include "support/stringsb.h"
#include "ui/gps/gpscdifield.h"
#include "ui/gps/gpspage.h"

class CAirport;

class CGPSPagePowerOn : public CGPSPage {
public:
    std::int32_t pageType() const override { return 1; }
    void handleEvent(std::int32_t code) override;
    void draw() override;

    float duration = 17.0f;
    std::int32_t done = 0;
    std::uint8_t pingPending = 0;

private:
    void drawBand(int column) const;
    void drawLetters(float t) const;
    void drawEmblem(int parts) const;
};

class CGPSPageSelfTest : public CGPSPage {
public:
    ~CGPSPageSelfTest() override;
    std::int32_t pageType() const override { return 2; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void draw() override;

    float noticeTime = 5.0f;
    float testTime = 2.0f;

private:
    // Draws the still test display; never shown as a field of its own.
    CGPSCDIField deviation_;
};

class CGPSPageInitialization : public CGPSPage {
public:
    ~CGPSPageInitialization() override;
    std::int32_t pageType() const override { return 3; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void draw() override;
    // The nearest airport when the page was bound; the page holds one reference.
    const CAirport* referenceAirport() const { return reference_; }

    StringSB firstWaypoint;

private:
    void takeReference(CAirport* airport);
    CAirport* reference_ = nullptr;
};

class CGPSPageDatabase : public CGPSPage {
public:
    std::int32_t pageType() const override { return 4; }
    void handleEvent(std::int32_t code) override;
    void draw() override;
};

class CGPSPageFuelOnBoard : public CGPSPage {
public:
    ~CGPSPageFuelOnBoard() override;
    std::int32_t pageType() const override { return 5; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void draw() override;

    CGPSLiquidUnitsField fuelUnitsField;
};
