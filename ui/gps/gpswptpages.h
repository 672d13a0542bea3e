// The VOR, NDB and intersection pages.
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPageVOR : public CGPSPage {
public:
    std::int32_t pageType() const override { return 7; }
};

class CGPSPageNDB : public CGPSPage {
public:
    std::int32_t pageType() const override { return 8; }
};

class CGPSPageINT : public CGPSPage {
public:
    std::int32_t pageType() const override { return 9; }
};
