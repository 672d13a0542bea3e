// The VOR, NDB and intersection pages. The VOR and NDB pages show one navaid of the database,
// picked by typing its identifier or name; navaids sharing an identifier are stepped through
// with the match number. The intersection page only says there are none.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/navdb/navaid.h"
#include "ui/gps/gpssearchpage.h"

// What the VOR and NDB pages share; each supplies its searches and texts.
class CGPSNavaidPage : public CGPSSearchPage {
public:
    // What `lastIdentifier` holds, its end included.
    static constexpr int kIdentifierSize = 8;

    CGPSNavaidPage(const char* pageName, std::int32_t group);
    ~CGPSNavaidPage() override;

    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void refresh() override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    void searchIdentifier(const char* identifier, const SPosition* reference) override;
    void searchName(const char* text) override;
    void showWaypoint(const char* identifier, const SPosition& position, std::int32_t nearest);
    void showWaypoint(const CNavaid& navaid, std::int32_t nearest);
    // 1 when a navaid lay near the aircraft.
    int showNearest();
    void goDirectToShown();
    void setPickForNav(std::int32_t flag);
    const CNavaid* shown() const { return shownNavaid; }

    SNavaidRecordArray results;
    CNavaid* shownNavaid = nullptr;
    char lastIdentifier[kIdentifierSize] = {};
    SPosition lastPosition;
    std::int32_t pickForNav = 0;

protected:
    // Into `results`.
    virtual int findByIdentifier(const char* identifier, const SPosition* position) = 0;
    virtual int findByName(const char* text) = 0;
    virtual int countByIdentifier(const char* identifier) = 0;
    virtual CNavaid* nearestNavaid() = 0;
    virtual const char* defaultIdentifier() const = 0;
    virtual const char* copyFailure() const = 0;
public:
    // Row 0 of sub-page 1: the shown navaid's frequency, or dashes; the column it starts in.
    virtual int frequencyText(char* out, std::size_t size) const = 0;

protected:
    virtual bool showsVariation() const = 0;

    // mode 0 after an identifier search, 1 after a name search.
    void chooseMatch(const SPosition* reference, int mode);
    // A record of `results`, or none.
    void showNavaid(const unsigned char* record, int mode);
    void clearResults();
    // The selected-th result with the searched identifier; none past the last.
    const unsigned char* matchAt(std::int32_t selection) const;
    void drawSubPage1();
    void drawSubPage2();

private:
    const char* pageName_;
};

class CGPSPageVOR : public CGPSNavaidPage {
public:
    CGPSPageVOR();
    std::int32_t pageType() const override { return 7; }
    void setOwner(CKLN89GPSRadio* receiver) override;

    int frequencyText(char* out, std::size_t size) const override;

protected:
    int findByIdentifier(const char* identifier, const SPosition* position) override;
    int findByName(const char* text) override;
    int countByIdentifier(const char* identifier) override;
    CNavaid* nearestNavaid() override;
    const char* defaultIdentifier() const override { return "SFO"; }
    const char* copyFailure() const override { return "Error setting GPS active VOR."; }
    bool showsVariation() const override { return true; }
};

class CGPSPageNDB : public CGPSNavaidPage {
public:
    CGPSPageNDB();
    std::int32_t pageType() const override { return 8; }
    void setOwner(CKLN89GPSRadio* receiver) override;

    int frequencyText(char* out, std::size_t size) const override;

protected:
    int findByIdentifier(const char* identifier, const SPosition* position) override;
    int findByName(const char* text) override;
    int countByIdentifier(const char* identifier) override;
    CNavaid* nearestNavaid() override;
    const char* defaultIdentifier() const override { return "SF"; }
    const char* copyFailure() const override { return "ERROR: Error setting GPS active NDB."; }
    bool showsVariation() const override { return false; }
};

class CGPSPageINT : public CGPSPage {
public:
    CGPSPageINT();
    std::int32_t pageType() const override { return 9; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void draw() override;
};

// "Mag Var  W 12^": the variation truncated toward zero to whole degrees, W below zero.
void formatMagneticVariation(double degrees, char* out, std::size_t size);
