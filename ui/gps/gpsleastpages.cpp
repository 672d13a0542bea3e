/*
 * Stores a page's fixed numbering and title at construction, and applies the title once the page
 * is bound to its receiver.
 */
#include "ui/gps/gpsleastpages.h"

CGPSTitledPage::CGPSTitledPage(std::int32_t type, const char* title, std::int32_t first, std::int32_t count,
                               std::int32_t group)
    : type_(type), title_(title) {
    firstSubPage = first;
    currentSubPage = first;
    subPageCount = count;
    pageGroup = group;
}

void CGPSTitledPage::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    setName(title_);
}
