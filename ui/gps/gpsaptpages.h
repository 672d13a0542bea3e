// The airport page: the user picks an airport by typing its identifier or its name, and the
// sub-pages show its name, position, time zone, fuel and approaches, runways, frequencies and
// the user's own remarks, which are saved with the situation.
#pragma once
#include <cstdint>
#include <memory>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/navdb/freq.h"
#include "support/stringsb.h"
#include "ui/gps/gpsremarks.h"
#include "ui/gps/gpssearchpage.h"

class CAirport;

class CGPSPageAPT : public CGPSSearchPage, public CStreamableObject {
public:
    static constexpr int kRunwayRecords = 5;
    static constexpr int kRemarkFields = CRemarkData::kLineCount;
    // Paging goes on from the last frequency screen to the remarks.
    static constexpr std::int32_t kRemarksSubPage = 6;

    struct SRunwayData {
        StringSB lighting;
        StringSB surface;
        float length = 0.0f;  // feet
        StringSB ends;        // "%-3s/%-3s"
    };
    struct SFrequencyData {
        StringSB text;
        CFreq frequency;
    };
    // What the user typed before a search: the identifier, the name, or neither.
    enum ETyped : int { kTypedIdentifier = 0, kTypedName = 1, kTypedNothing = 2 };

    CGPSPageAPT();
    ~CGPSPageAPT() override;

    std::int32_t pageType() const override { return 6; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void subPageChanged() override;
    void nextSubPage() override;
    void previousSubPage() override;
    void refresh() override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    // The remark list: 'bk89' when written into a situation.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void showWaypoint(const char* identifier, const SPosition& position, std::int32_t nearest);
    void showWaypoint(const CAirport& airport, std::int32_t nearest);
    // The shown airport, or none.
    const CAirport* shown() const { return airport; }

    // Searches the airports and shows the chosen one (none: the "-" filled page).
    void searchIdentifier(const char* identifier, const SPosition* position) override;
    void searchName(const char* text) override;
    // A copy of the record becomes the shown airport; none shows the empty page.
    void showAirport(const CAirport* record, int typed);
    // Sub-page 1's field elevation in the receiver's altitude units, to the nearest 10.
    void elevationText(char* out, std::size_t size) const;
    // The remark fields into the list under the shown identifier; blank fields store nothing.
    void storeRemarks();
    void showRemarks();

    StringSB searchIdentifierText;
    SPosition storedPosition;
    StringSB stateName, use, fuel, approach;
    SRunwayData runways[kRunwayRecords];
    CGPSAlphaNumSpaceHyphenField remarkFields[kRemarkFields];
    std::int32_t runwayCount = 0;
    std::int32_t runwayScroll = 0;
    std::unique_ptr<SFrequencyData[]> frequencies;
    std::int32_t frequencyCount = 0;
    std::int32_t frequencyScroll = 0;
    std::int32_t lastSubPage = 1;
    CAirport* airport = nullptr;  // owned
    SAirportRecordArray results;
    CRemarkDataList remarkList;

private:
    // mode 0 after an identifier search, 1 after a name search.
    void chooseAirport(const SPosition* position, int mode);
    // The index-th result with the searched identifier; none past the last.
    const unsigned char* matchAt(std::int32_t index) const;
    void showRecord(const unsigned char* record, int typed);
    void clearResults();
    void prepareTexts();
    void prepareRunways();
    void prepareFrequencies();
    bool isActiveWaypoint() const;
    void drawSubPage(int page);
    // "%5d%s  %s %s" of a runway.
    void formatRunway(const SRunwayData& runway, char* out, std::size_t size) const;
};

// Surface and lighting texts of the airport database's bits.
const char* runwaySurfaceText(std::uint32_t surfaceBits);
const char* airportLightingText(std::uint32_t lightingBits);
// The identifiers of an airport's two-way comm record kinds ("TWR" ...), none for the others.
const char* frequencyTypeText(std::uint32_t typeBits);
// "UTC-08(-07DT)" from a longitude in arc-seconds east.
void formatUTCOffsets(double longitude, char* out, std::size_t size);
