#include "ui/gps/gpspage.h"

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
