// The ACT page (the active plan's waypoints) and the NAV pages (the leg, position and map).
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPageACT : public CGPSPage {
public:
    std::int32_t pageType() const override { return 11; }
};

class CGPSPageNAV : public CGPSPage {
public:
    std::int32_t pageType() const override { return 12; }
};
