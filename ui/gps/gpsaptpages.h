// The airport pages.
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPageAPT : public CGPSPage {
public:
    std::int32_t pageType() const override { return 6; }
};
