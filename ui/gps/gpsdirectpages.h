// The DIRECT TO page, the message page and the duplicate-identifier page.
#pragma once

#include "ui/gps/gpspage.h"

class CGPSPageDIRECTTO : public CGPSPage {
public:
    std::int32_t pageType() const override { return 19; }
};

class CGPSPageMSG : public CGPSPage {
public:
    std::int32_t pageType() const override { return 21; }
};

class CGPSPageDUP : public CGPSPage {
public:
    // It stands in for the page it was called from.
    std::int32_t pageType() const override { return returnPageType; }
};
