// The flight plan page.
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPageFPL : public CGPSPage {
public:
    std::int32_t pageType() const override { return 13; }
};
