// The pages the receiver shows as it starts: power-on, self-test, initialisation, database and fuel on board.
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPagePowerOn : public CGPSPage {
public:
    std::int32_t pageType() const override { return 1; }
};

class CGPSPageSelfTest : public CGPSPage {
public:
    std::int32_t pageType() const override { return 2; }
};

class CGPSPageInitialization : public CGPSPage {
public:
    std::int32_t pageType() const override { return 3; }
};

class CGPSPageDatabase : public CGPSPage {
public:
    std::int32_t pageType() const override { return 4; }
};

class CGPSPageFuelOnBoard : public CGPSPage {
public:
    std::int32_t pageType() const override { return 5; }
};
