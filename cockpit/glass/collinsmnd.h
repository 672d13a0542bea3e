// The multifunction navigation display: a compass rose with four formats, the HSI on NAV 1
// or NAV 2 (the localizer with its glide slope when the receiver holds an ILS), bearing
// pointers on the NAV and ADF receivers, and a page of DME distances. Its gauge's knobs step
// the autopilot panel's heading bug and the display's own selected course, or toggle the
// receivers the pointers and the DME page follow.
#pragma once

#include <cstdint>

#include "cockpit/glass/rosedisplay.h"
#include "support/stringsb.h"

class CRadio;

class CCollinsMND : public CHawkerCompassRoseDisplay, public ICollinsMND {
public:
    static const SClassInfo classRecord;

    enum EFormat : std::int32_t { kHsiNav1 = 0, kHsiNav2 = 1, kBearings = 2, kDmeData = 3 };
    enum EHsiSource : std::int32_t { kVor1 = 0, kVor2 = 1, kLocalizer = 2 };
    // Receivers of the RMI sources.
    enum EReceiver : std::int32_t { kNav1 = 0, kNav2 = 1, kAdf1 = 2, kAdf2 = 3 };

    CCollinsMND();
    CCollinsMND(const CCollinsMND& other) : CCollinsMND() { *this = other; }
    CCollinsMND& operator=(const CCollinsMND& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CDependent* clone() const override;
    // 'ap__', 'gyro', 'obs_' are the display's own links; the rest goes to the glass display.
    int handleTag(const char* tagText, CStream& stream) override;
    void connect() override;
    void updateTimers() override;
    void draw() override;

    // ---- the gauge's controls ----
    void nextFormat() override;
    void previousFormat() override;
    int headingUp(int step) override { return stepHeading(step); }
    int headingDown(int step) override { return stepHeading(-step); }
    int courseUp(int step) override { return stepCourse(step); }
    int courseDown(int step) override { return stepCourse(-step); }

    // The gauge's course is the display's own.
    int getCourse() override { return selectedCourse; }
    void setCourse(int degrees) override { selectedCourse = degrees; }

    // The receiver of an RMI source (NAV 1, NAV 2, ADF 1, ADF 2); none for another number.
    CRadio* receiver(int source) const;

    float headingBugAngle = 0.0f;  // radians, the bug less the heading
    std::int32_t headingBugShown = 0;
    std::int32_t headingValue = 0;  // degrees, the panel's heading bug
    std::int32_t format = kDmeData;
    std::int32_t pointer2Source = kNav1;
    std::int32_t pointer1Source = kNav2;
    std::int32_t hsiSource = kVor1;
    std::int32_t selectedCourse = 0;  // degrees 0..359
    std::int32_t dmeLeftSource = 0;   // 0 NAV 1, 1 ADF 1
    std::int32_t dmeRightSource = 0;  // 0 NAV 2, 1 ADF 2
    float distance[2] = {};           // feet; the left (pointer 2) side first
    std::int32_t hasDme[2] = {};
    StringSB identifier[2];
    std::int32_t deviationValid = 0;
    std::int32_t toFlag = 0;
    float glideSlopeDeviation = 0.0f;
    std::int32_t glideSlopeScaleShown = 0;
    std::int32_t glideSlopePointerShown = 0;

private:
    int stepHeading(int step);
    int stepCourse(int step);
    void updateHsi();
    // One side's station: bearing, distance, DME and identifier; the pointer's visibility.
    void updateStation(int side, CRadio* radio, SRosePointer* pointer);
    void drawHsiShared();
    void drawHsiPage();
    void drawRmiPage();
    void drawDmePage();
    void drawLegends() const;
    void drawHeadingBug() const;
    void drawGlideSlope() const;

    CRadio* nav_[2] = {};
    CRadio* adf_[2] = {};
};
