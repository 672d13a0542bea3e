// The DIRECT TO page, the message page and the duplicate-identifier page.
#pragma once

#include "core/math/position.h"
#include "core/navdb/database.h"
#include "support/dslist.h"
#include "ui/gps/gpsmessages.h"
#include "ui/gps/gpspage.h"

// Takes an identifier, finds it among airports, VORs and NDBs (in that order) and hands it to
// that kind's page for confirmation, or goes direct at once when called from that page with
// its waypoint.
class CGPSPageDIRECTTO : public CGPSPage {
public:
    ~CGPSPageDIRECTTO() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void update(float seconds) override;
    // Takes the waypoint the receiver was last offered; none clears the identifier.
    void refresh() override;
    std::int32_t pageType() const override { return 19; }
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    void presetDirectTo(const char* identifier, const SPosition& position);
    void clearDirectTo();
    // kind 6 airports, 7 VORs, 8 NDBs.
    void showDuplicates(const char* identifier, std::int32_t kind);

    CGPSAlphaNumSpaceField identifierField;
    SPosition presetPosition;
    std::int32_t edited = 0;
    float failureShowTime = 4.0f;
    float failureTime = 4.0f;

private:
    void enterIdentifier();
};

class CGPSPageMSG : public CGPSPage {
public:
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    std::int32_t pageType() const override { return 21; }
    void draw() override;

    CGPSMessageList messages;
    std::int32_t selectedMessage = -1;
};

struct CGPSDUPData {
    StringSB identifier;
    // The first 5 characters of the record's name.
    StringSB shortName;
};

class CGPSDUPDataList : public DSTypedList<CGPSDUPData> {
public:
    using DSTypedList::DSTypedList;
};

class CGPSDUPDataIter : public DSTypedIter<CGPSDUPData> {
public:
    using DSTypedIter::DSTypedIter;
};

// Lists the waypoints of one kind that share an identifier; a click on a line opens it.
class CGPSPageDUP : public CGPSPage {
public:
    ~CGPSPageDUP() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void update(float seconds) override;
    // It stands in for the page it was called from.
    std::int32_t pageType() const override { return returnPageType; }
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    // kind 6 airports, 7 VORs, 8 NDBs.
    void fillDuplicates(const char* identifier, std::int32_t kind);
    // Opens the n-th entry (from 0) on its kind's page.
    void chooseDuplicate(int n);

    SAirportRecordArray airportResults;
    SNavaidRecordArray navaidResults;
    CGPSBlinkField lineFields[3];
    std::int32_t firstShownEntry = 0;
    std::int32_t entryCount = 0;
    CGPSDUPDataList entries;
    StringSB searchedIdentifier;
    // 0 airport, 1 VOR, 2 NDB.
    std::int32_t kind = 0;
    float boxTime = 5.0f;
    float boxShowTime = 5.0f;

private:
    // The position of the n-th result (from 0) with the searched identifier.
    bool duplicatePosition(int n, SPosition& position) const;
};
