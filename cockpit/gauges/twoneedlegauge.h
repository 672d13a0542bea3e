// Dials that show two or three values at once (a dual tachometer, a clock's hands, twin N1
// needles): a bitmap gauge holding complete needle gauges as members. Each member reads its own
// description, asks its own subsystem and draws its own needle inside the common dial; the
// dial hands every framework call on to them and gathers their help lines.
#pragma once

#include <cstdint>

#include "cockpit/gauges/needlegauge.h"
#include "support/stringsb.h"

// The help line of one member: its value in the user's unit with that unit's name, or its
// format alone without a unit; empty with neither.
StringSB needleMemberHelpLine(const CNeedleGauge& member);

class CTwoNeedleGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CTwoNeedleGauge();
    // The bitmap part and the members copied; the copied members follow the new dial.
    CTwoNeedleGauge(const CTwoNeedleGauge& other);
    CTwoNeedleGauge& operator=(const CTwoNeedleGauge&) = delete;
    ~CTwoNeedleGauge() override = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawModel() override;
    void showHelp(std::int32_t x, std::int32_t y) override;
    void update() override;
    void fetchValue() override;
    void connect(CVehicle* newVehicle, CCockpit* newPanel) override;
    void findArtFiles(StringList& list) override;
    void findExtraFiles(StringList& list) override;
    void findSharedFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void setDrawOffset(std::int32_t dx, std::int32_t dy) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    // Last member first, so needle 1 lies on top.
    void drawNeedles() override;

    // Needle 1 first.
    int memberCount() const { return memberCount_; }
    CNeedleGauge& member(int index) { return *members_[index]; }
    const CNeedleGauge& member(int index) const { return *members_[index]; }

    CNeedleGauge needle1;
    CNeedleGauge needle2;

protected:
    // A subclass holding a third member names it here (from its constructor).
    void addMember(CNeedleGauge& member);
    // Makes every member take this dial as its parent and its rectangle.
    void attachMembers();

private:
    CNeedleGauge* members_[3] = {&needle1, &needle2, nullptr};
    int memberCount_ = 2;
};

class CThreeNeedleGauge : public CTwoNeedleGauge {
public:
    static const SClassInfo classRecord;

    CThreeNeedleGauge();
    CThreeNeedleGauge(const CThreeNeedleGauge& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override;

    CNeedleGauge needle3;
};
