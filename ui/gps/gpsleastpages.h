// The pages this receiver holds with their titles only: they draw an empty page and leave every event to the page base.
#pragma once

#include "ui/gps/gpspage.h"

// A page known by its type, title, sub-page numbering and group.
class CGPSTitledPage : public CGPSPage {
public:
    CGPSTitledPage(std::int32_t type, const char* title, std::int32_t first, std::int32_t count, std::int32_t group);
    void setOwner(CKLN89GPSRadio* receiver) override;
    std::int32_t pageType() const override { return type_; }

private:
    std::int32_t type_;
    const char* title_;
};

class CGPSPageCAL : public CGPSTitledPage {
public:
    CGPSPageCAL() : CGPSTitledPage(14, "CAL", 1, 8, 8) {}
};
