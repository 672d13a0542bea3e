// A screen of the receiver: one page is current at a time; the receiver passes it the knob and
// button events, updates every page each frame and switches between them by event. The base
// numbers and pages the sub-pages and draws what most pages share: the status column on the
// left, the divider, the page-group mark and the small message boxes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "support/stringsb.h"
#include "ui/gps/gpsfield.h"
#include "ui/gps/gpsnumberfields.h"

struct SPosition;

// The receiver events the pages send and receive.
enum : std::int32_t {
    kGPSEventKnobRight = 0,
    kGPSEventKnobLeft = 1,
    kGPSEventMessage = 2,
    kGPSEventDirectTo = 6,
    kGPSEventClear = 7,
    kGPSEventEnter = 8,
    kGPSEventCursor = 9,
    kGPSEventShowAPT = 15,
    kGPSEventShowVOR = 16,
    kGPSEventShowNDB = 17,
    kGPSEventShowUSR = 19,
    kGPSEventShowNAV = 21,
    kGPSEventShowCTR = 26,
    kGPSEventShowDUP = 27,
    kGPSEventPageShown = 30,
    kGPSEventPageChanged = 31,
};

// The distance text for a distance already in the receiver's units, written bounded into out.
void formatGPSDistance(double distance, const char* unitName, char* out, std::size_t size);

class CGPSPage : public CGPSComponentBase {
public:
    // The page size on the large display.
    static constexpr int kPageWidth = 322;
    static constexpr int kPageHeight = 78;
    // A page group that draws no mark.
    static constexpr std::int32_t kNoGroup = 18;

    CGPSPage();
    ~CGPSPage() override;

    void setOwner(CKLN89GPSRadio* receiver) override;
    virtual void handleEvent(std::int32_t code);
    // Called every frame on every page, current or not.
    virtual void update(float seconds);
    // The page's shown waypoint was replaced from outside.
    virtual void refresh() {}
    virtual std::int32_t pageType() const = 0;
    virtual void previousSubPage();
    virtual void nextSubPage();
    // After every page step, so the subclass lays its fields out again.
    virtual void subPageChanged() {}
    virtual void returnToPreviousPage();

    // Clears the page to black; subclasses draw their content after it.
    void draw() override;
    // A single left click on the page number pages back, a right click forward.
    void mouseNotice(SMouseNotice& mouse) override;

    void setName(const char* text) override;
    void showSubPageNumber();
    // Rows 0 to 3 of columns 0 to 5: distance and identifier of the active waypoint, "Leg",
    // and the page name with its number (pageNumberShown 0 or more) or "*CRSR*". A null
    // pageName stops after the waypoint.
    void drawLeftColumn(const char* pageName, int pageNumberShown, int showIdentifier);
    // The great-circle distance in the receiver's units as text, bounded by size.
    void formatDistance(const SPosition& from, const SPosition& to, char* out, std::size_t size) const;
    double distanceInUnits(const SPosition& from, const SPosition& to) const;
    void drawDivider();
    // What a paged page draws around its content: the divider, the left column with the
    // sub-page number and the group mark.
    void drawPagedFrame();
    // Groups 0 to 10; any other draws nothing.
    void drawGroupMark(int group);
    void shadeMessageBox();
    void drawDupIdent();
    void drawNoActWpt();
    void drawNoSuchWpt();
    void drawNoNrst();

    // The receiver event that shows the page of a return type; -1 for types without one.
    static std::int32_t returnEvent(std::int32_t type);

    std::int32_t takesCursor = 1;
    std::int32_t firstSubPage = 0;
    // -1 turns paging off.
    std::int32_t currentSubPage = 0;
    std::int32_t subPageCount = 0;
    StringSB name;
    std::int32_t returnPageType = 0;
    std::int32_t pageGroup = kNoGroup;
    CGPSStateField pageNumberField;

protected:
    // Sends a receiver event.
    void sendEvent(std::int32_t code) const;
    // Draws a text at a cell in the current colour.
    void drawText(int row, int column, const char* text) const;
    // The dot step of the drawing operations: 2 on the large display, 1 on the small.
    int dotStep() const;
    int screenHeight() const;
};
