// The ACT page (the database page of the active waypoint) and the NAV page: course deviation,
// present position, times and the moving map. The NAV page's frame update also keeps the
// receiver's active leg in step with the aircraft's flight plan, shown or not.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/surface.h"
#include "ui/gps/gpscdifield.h"
#include "ui/gps/gpspage.h"

class CGPSPageACT : public CGPSPage {
public:
    CGPSPageACT();
    ~CGPSPageACT() override;
    std::int32_t pageType() const override { return 11; }
    void handleEvent(std::int32_t code) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    // Shows the receiver's active waypoint by its kind: airports, VORs and NDBs on their pages.
    void refresh() override;

    // Each replaces the embedded page by a fresh one showing the waypoint.
    void showAirport(const char* identifier, const SPosition& position);
    void showVOR(const char* identifier, const SPosition& position);
    void showNDB(const char* identifier, const SPosition& position);
    void clear();
    // The active waypoint is a navaid the database pages cannot show.
    void clearNoData();

    std::unique_ptr<CGPSPage> waypointPage;
    std::int32_t noData = 0;

private:
    void embed(std::unique_ptr<CGPSPage> page);
};

class CGPSPageNAV : public CGPSPage {
public:
    static constexpr int kRangeCount = 21;
    static constexpr int kInitialRange = 12;
    enum EOrientation : std::int32_t { kNorthUp = 0, kDesiredTrackUp = 1, kTrackUp = 2, kShowDesiredTrack = 3 };

    CGPSPageNAV();
    ~CGPSPageNAV() override;
    std::int32_t pageType() const override { return 12; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void update(float seconds) override;
    void subPageChanged() override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    // The nearest VOR to the aircraft becomes the position sub-page's reference.
    void chooseNearestReference();
    void setReference(const char* identifier, const SPosition& position);
    // Puts the stored reference identifier back into its field.
    void restoreReferenceText();
    void showFirstSubPage();

    // Map range of a range choice, nm; and as the range field shows it in the receiver's units.
    static int rangeNm(int choice);
    int shownRange(int choice) const;
    // The lines the pages draw, each bounded by size.
    void groundSpeedText(char* out, std::size_t size) const;
    void clockText(char* out, std::size_t size) const;
    void departureText(char* out, std::size_t size) const;
    void arrivalText(char* out, std::size_t size) const;
    void flightTimeText(char* out, std::size_t size) const;
    void dataFieldText(char* out, std::size_t size);
    void orientationText(char* out, std::size_t size) const;
    // Draws the map into the bitmap (made at the first update).
    void drawMapBitmap();

    CGPSCDIField cdiField;
    CGPSToFromField toFromField1;
    CGPSStateField presentPositionField;
    CGPSAlphaNumField referenceField;
    CGPSToFromField toFromField2;
    CGPSTimeZoneField timeZoneField;
    CGPSStateField dataField;
    CGPSStateField rangeField;
    CGPSStateField menuField;
    CGPSStateField vorSwitch;
    CGPSStateField aptSwitch;
    CGPSStateField orientationField;
    CSurface mapBitmap;
    std::int32_t mapMade = 0;
    SPosition referencePosition;
    char referenceText[CGPSPageField::kTextSize] = {};
    std::int32_t referenceEdited = 0;
    float referenceTimer = 0.0f;
    // The orientation field was clicked since the last mouse notice.
    std::int32_t orientationClicked = 0;

private:
    std::array<CGPSPageField*, 12> fields();
    void hideFields();
    void followPlan();
    void makeMapBitmap();
    void drawCourse();
    void drawPosition();
    void drawTimes();
    void drawMap();
    // Puts each state field's text after its state.
    void syncFieldTexts();
    bool referenceMayHaveChanged() const;

    // Where and over what the last nearest-VOR search ran.
    std::int32_t searched_ = 0;
    const void* searchedIn_ = nullptr;
    std::uint32_t searchedCount_ = 0;
    SPosition searchedFrom_;
};
