#include "ui/gps/gpspage.h"

#include <cstdio>

#include "ui/gps/kln89gps.h"

void formatGPSDistance(double, const char* unitName, char* out, std::size_t size) {
    if (size) std::snprintf(out, size, "--.-%s", unitName ? unitName : "");
}

CGPSPage::CGPSPage() : name("XXX") {}
CGPSPage::~CGPSPage() = default;

void CGPSPage::setOwner(CKLN89GPSRadio* receiver) {
    CGPSComponentBase::setOwner(receiver);
    returnPageType = 0;
}

void CGPSPage::handleEvent(std::int32_t code) {
    if (code == 0) nextSubPage();
    if (code == 1) previousSubPage();
}

void CGPSPage::update(float) {}
void CGPSPage::previousSubPage() {}
void CGPSPage::nextSubPage() {}
void CGPSPage::returnToPreviousPage() {}
void CGPSPage::draw() {}
void CGPSPage::mouseNotice(SMouseNotice&) {}
void CGPSPage::setName(const char* text) { name = text; }
void CGPSPage::showSubPageNumber() {}
void CGPSPage::drawLeftColumn(const char*, int, int) {}
void CGPSPage::formatDistance(const SPosition&, const SPosition&, char* out, std::size_t size) const {
    if (size) out[0] = 0;
}
double CGPSPage::distanceInUnits(const SPosition&, const SPosition&) const { return 0.0; }
void CGPSPage::drawDivider() {}
void CGPSPage::drawGroupMark(int) {}
void CGPSPage::shadeMessageBox() {}
void CGPSPage::drawDupIdent() {}
void CGPSPage::drawNoActWpt() {}
void CGPSPage::drawNoNrst() {}
void CGPSPage::drawNoSuchWpt() {}
std::int32_t CGPSPage::returnEvent(std::int32_t) { return -1; }
void CGPSPage::sendEvent(std::int32_t) const {}
void CGPSPage::drawText(int, int, const char*) const {}
int CGPSPage::dotStep() const { return 1; }
int CGPSPage::screenHeight() const { return kPageHeight; }
