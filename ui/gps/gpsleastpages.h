// The pages this receiver holds with their titles only: they draw an empty page and leave every event to the page base.
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPageUSR : public CGPSPage {
public:
    std::int32_t pageType() const override { return 10; }
};

class CGPSPageCAL : public CGPSPage {
public:
    std::int32_t pageType() const override { return 14; }
};

class CGPSPageSET : public CGPSPage {
public:
    std::int32_t pageType() const override { return 15; }
};

class CGPSPageOTH : public CGPSPage {
public:
    std::int32_t pageType() const override { return 16; }
};

class CGPSPageALT : public CGPSPage {
public:
    std::int32_t pageType() const override { return 17; }
};

class CGPSPageNRST : public CGPSPage {
public:
    std::int32_t pageType() const override { return 18; }
};

class CGPSPageCTR : public CGPSPage {
public:
    std::int32_t pageType() const override { return 22; }
};
