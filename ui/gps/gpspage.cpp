/*
 * Turns knob events and page-number clicks into sub-page steps and draws the frame shared by paged
 * screens. A step changes currentSubPage, lets the subclass lay out its fields, rewrites the
 * number and then reports the change to the receiver. Drawing reads the receiver's state on each
 * call and decides there whether the page-number field, a child of the page, is visible.
 * Subclasses must bind the page with setOwner before drawing, since the shared drawing does
 * nothing without a receiver.
 */
#include "ui/gps/gpspage.h"

#include <cstdio>
#include <iterator>

#include "core/math/position.h"
#include "core/sim/vehicle.h"
#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {
// The left end of each group's mark on the large and the small display.
constexpr int kPageGroupMarkX[2][11] = {
    {13, 41, 69, 97, 123, 151, 179, 205, 231, 259, 287},
    {10, 22, 34, 47, 58, 71, 83, 95, 107, 121, 131},
};
// Must match the entries in each row of kPageGroupMarkX, because drawGroupMark checks its index
// against this count alone.
constexpr int kPageGroupCount = 11;
constexpr int kPageGroupMarkDots = 8;
constexpr int kPageLeftColumns = 6;
constexpr int kPageSmallHeight = 39;
// By page type: the receiver event that shows the page again; -1 for none (the start-up
// pages and DIRECT TO). Type 20 stands for the DUP page.
constexpr std::int32_t kPageReturnEvents[] = {-1, -1, -1, -1, -1, -1, 15, 16, 17, 18, 19, 20,
                                              21, 22, 23, 24, 25, 4,  5,  -1, 27, 2,  26};

// Without a vehicle this gives a default position, so the distance is still computed, just not
// from an aircraft.
SPosition pageAircraftPosition(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicleOf();
    return vehicle ? vehicle->cgPosition() : SPosition{};
}
}  // namespace

// Below 100 one decimal is shown, up to 9999 whole units with the fraction cut off, and above that
// dashes: 7.25 keeps a decimal, 250.7 becomes " 250". The branch is picked before rounding, so
// 99.96 prints as "100.0", one character wider than the rest.
void formatGPSDistance(double distance, const char* unitName, char* out, std::size_t size) {
    if (!out || size == 0) return;
    if (!unitName) unitName = "";
    if (distance < 100.0)
        std::snprintf(out, size, "%4.1f%s", distance, unitName);
    else if (distance > 9999.0)
        std::snprintf(out, size, "--.-%s", unitName);
    else
        std::snprintf(out, size, "%4d%s", static_cast<int>(distance), unitName);
}

CGPSPage::CGPSPage() : name("XXX") {}

// The number field is a member and is destroyed before the base class destructor runs, so it is
// unlinked here while it still exists.
CGPSPage::~CGPSPage() { removeChild(&pageNumberField); }

// Binding resets the name and the sub-page, so a subclass sets its name after this call, and
// firstSubPage before it if the page is to open there.
void CGPSPage::setOwner(CKLN89GPSRadio* receiver) {
    CGPSComponentBase::setOwner(receiver);
    currentSubPage = firstSubPage;
    returnPageType = 0;
    name = "XXX";
    setSize(kPageWidth, kPageHeight);
    setPosition(0, 0);
    pageNumberField.setOwner(receiver);
    pageNumberField.setLength(2);
    pageNumberField.setCell(3, 3);
    pageNumberField.setVisible(false);
    // Binding may happen more than once; the parent check keeps the field from being added twice.
    if (pageNumberField.getParent() != this) addChild(&pageNumberField);
}

void CGPSPage::handleEvent(std::int32_t code) {
    if (code != kGPSEventKnobRight && code != kGPSEventKnobLeft) return;
    // The cursor is switched off even on a page with paging turned off, because this comes before
    // the -1 check.
    if (owner) owner->cursorOn = 0;
    if (currentSubPage == -1) return;
    if (code == kGPSEventKnobRight)
        nextSubPage();
    else
        previousSubPage();
}

void CGPSPage::update(float) {}

void CGPSPage::nextSubPage() {
    // With firstSubPage 1 and four sub-pages, stepping on from 4 gives 5, which wraps to 1.
    if (++currentSubPage >= firstSubPage + subPageCount) currentSubPage = firstSubPage;
    subPageChanged();
    showSubPageNumber();
    sendEvent(kGPSEventPageChanged);
}

void CGPSPage::previousSubPage() {
    if (--currentSubPage < firstSubPage) currentSubPage = firstSubPage + subPageCount - 1;
    subPageChanged();
    showSubPageNumber();
    sendEvent(kGPSEventPageChanged);
}

std::int32_t CGPSPage::returnEvent(std::int32_t type) {
    if (type < 0 || type >= static_cast<std::int32_t>(std::size(kPageReturnEvents))) return -1;
    return kPageReturnEvents[type];
}

void CGPSPage::returnToPreviousPage() {
    // Binding sets the return type to 0, which has no event, so nothing is sent until a return
    // type has been stored.
    const std::int32_t event = returnEvent(returnPageType);
    if (event >= 0) sendEvent(event);
}

void CGPSPage::draw() {
    CDrawSurface::setBlack();
    int width = 0, height = 0;
    getSize(width, height);
    fillRect(0, 0, width - 1, height - 1);
}

void CGPSPage::mouseNotice(SMouseNotice& mouse) {
    CGPSComponentBase::mouseNotice(mouse);
    if (!mouse.isFor(&pageNumberField) || currentSubPage == -1) return;
    if (mouse.isLeftClick())
        previousSubPage();
    else if (mouse.isRightClick())
        nextSubPage();
}

void CGPSPage::setName(const char* text) { name = text ? text : ""; }

void CGPSPage::showSubPageNumber() {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", static_cast<int>(currentSubPage));
    pageNumberField.setFieldText(number);
}

// The active waypoint's distance and identifier go on rows 0 and 1, the leg label or page name
// below. While the receiver is acquiring, the message box takes rows 2 and 3, so the number is
// hidden and the page name is left out. With guidance but no active leg, rows 0 and 1 get no text.
void CGPSPage::drawLeftColumn(const char* pageName, int pageNumberShown, int showIdentifier) {
    if (!owner) return;
    showSubPageNumber();
    const bool noPosition = owner->acquiring();
    if (noPosition) {
        drawNoActWpt();
        pageNumberField.setVisible(false);
    } else {
        setBrightColour();
        drawText(2, 3, "Leg");
    }
    // Set again here because both branches above leave another colour behind: the message box ends
    // in black, the leg label in the bright colour.
    setDimColour(*owner);
    const char* unit = distanceUnitText(*owner);
    if (owner->navigationMode == CKLN89GPSRadio::kNoGuidance) {
        char text[16];
        std::snprintf(text, sizeof text, "--.-%s", unit);
        drawText(0, 0, text);
        if (showIdentifier) drawText(1, 0, "------");
    } else if (owner->activeLeg()) {
        char distance[16];
        formatDistance(pageAircraftPosition(*owner), owner->activeWaypoint.position, distance, sizeof distance);
        // A long waypoint name stops at the column's six cells, short of the divider.
        char identifier[7];
        std::snprintf(identifier, sizeof identifier, "%.*s", static_cast<int>(sizeof identifier - 1),
                      owner->activeWaypoint.name.text());
        if (showIdentifier) drawText(1, 0, identifier);
        // The flag is raised only around the distance; the identifier is drawn before it and the
        // page name after it is cleared, so their digits keep the normal form.
        gpsTextFlags |= kGPSTextAltDigits;
        drawText(0, 0, distance);
        gpsTextFlags &= static_cast<std::uint8_t>(~kGPSTextAltDigits);
    }
    if (!pageName || noPosition) return;
    if (owner->cursorOn) {
        // The cursor text fills all six columns, including the cells of the number, so the number
        // has to go.
        pageNumberField.setVisible(false);
        if (takesCursor) drawText(3, 0, "*CRSR*");
        return;
    }
    drawText(3, 0, pageName);
    if (pageNumberShown >= 0) pageNumberField.setVisible(true);
}

double CGPSPage::distanceInUnits(const SPosition& from, const SPosition& to) const {
    return owner ? greatCircleDistance(from, to) * distanceFactor(*owner) : 0.0;
}

void CGPSPage::formatDistance(const SPosition& from, const SPosition& to, char* out, std::size_t size) const {
    formatGPSDistance(distanceInUnits(from, to), owner ? distanceUnitText(*owner) : "", out, size);
}

void CGPSPage::drawPagedFrame() {
    drawDivider();
    drawLeftColumn(name.text(), currentSubPage, 1);
    drawGroupMark(pageGroup);
}

void CGPSPage::drawDivider() {
    if (!owner) return;
    setDimColour(*owner);
    const int cell = gpsCellWidth(*owner);
    const int x = kPageLeftColumns * cell + cell / 2;
    // On the large display the dots run from y 2 to 76 in steps of 2, ended by the page height. On
    // the small one the dot count ends the line, at 39 - 3 - 1 = 35 dots.
    const int step = dotStep();
    const int dots = screenHeight() - 3 * step - 1;
    int width = 0, height = 0;
    getSize(width, height);
    for (int i = 0, y = step; i < dots && y < height; ++i, y += step) plot(x, y);
}

void CGPSPage::drawGroupMark(int group) {
    if (!owner || group < 0 || group >= kPageGroupCount) return;
    setDimColour(*owner);
    const int step = dotStep();
    const int left = kPageGroupMarkX[gpsLargeDisplay(*owner) ? 0 : 1][group];
    const int top = screenHeight() - 2 * step;
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < kPageGroupMarkDots; ++i) plot(left + i * step, top + line * step);
}

// Dots the area of rows 2 and 3 over the left column and leaves the colour black. The message
// methods rely on both: they shade first, then draw their words in black on top.
void CGPSPage::shadeMessageBox() {
    if (!owner) return;
    setDimColour(*owner);
    const int step = dotStep();
    const int right = columnToX(kPageLeftColumns);
    const int bottom = rowToY(4);
    for (int y = rowToY(2) + 1; y < bottom; y += step)
        for (int x = 1; x < right; x += step) plot(x, y);
    CDrawSurface::setBlack();
}

void CGPSPage::drawDupIdent() {
    shadeMessageBox();
    drawText(2, 1, "Dup");
    drawText(3, 0, "Ident");
}

void CGPSPage::drawNoActWpt() {
    shadeMessageBox();
    drawText(2, 0, "No Act");
    drawText(3, 1, "Wpt");
}

void CGPSPage::drawNoSuchWpt() {
    shadeMessageBox();
    drawText(2, 0, "NoSuch");
    drawText(3, 0, "Wpt");
}

void CGPSPage::drawNoNrst() {
    shadeMessageBox();
    drawText(2, 2, "No");
    drawText(3, 1, "Nrst");
}

void CGPSPage::sendEvent(std::int32_t code) const {
    if (owner) owner->command(code);
}

void CGPSPage::drawText(int row, int column, const char* text) const {
    if (text) gpsDigitTextDraw(*this, row, column, text);
}

// A page without a receiver is treated as being on the large display, here and in screenHeight, so
// the two always agree.
int CGPSPage::dotStep() const { return owner && !gpsLargeDisplay(*owner) ? 1 : 2; }

int CGPSPage::screenHeight() const { return owner && !gpsLargeDisplay(*owner) ? kPageSmallHeight : kPageHeight; }
