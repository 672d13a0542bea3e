// The primary flight display: attitude sphere with pitch ladder, bank scale and command bars,
// an airspeed tape with a rolling-digit window, V-speed and speed-target bugs, localizer and
// glide-slope scales, the autopilot's mode annunciators and the marker, decision-height,
// radio-altitude, Mach or acceleration readouts. Its sources are linked by description
// (two altimeters, a fast/slow meter, two autopilot panels, the navigation display) and by
// the vehicle's radios; the display's unit number picks the side it follows.
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/glass/glassdisplay.h"
#include "engine/drawsurface.h"

class CAudioPanelRadio;
class CAutoDirectionFinder;
class CFastSlowMeter;
class CRadio;

// One row of the sphere's picture that stays while its size does: the rim's runs on either
// side (none when from > to) and the columns inside them (none when lo > hi).
struct SPfdSphereRow {
    int rimLeftFrom, rimLeftTo, lo, hi, rimRightFrom, rimRightTo;
};

// A filled polygon and its outline whose points stay from frame to frame: the runs of both,
// made for these points and pixels.
struct SPfdShapeRuns {
    std::vector<std::int32_t> points;
    std::uint32_t fill = 0, outline = 0;
    std::vector<SSurfaceRun> runs;
};

// What the sphere's fill works out each frame, kept between frames so a frame allocates
// nothing once the display's size has settled.
struct SPfdSphereScratch {
    std::vector<int> chord, widest, crossing;
    // The radius, reach and area the half-chords and rows were made for: they stay while the
    // size does.
    float chordRadius = -1.0f;
    int chordReach = -1;
    int rowsWidth = -1, rowsHeight = -1;
    std::vector<SPfdSphereRow> rows;  // from the first row the sphere covers
    std::vector<SSurfaceRun> runs;  // the picture's runs, row by row
};

class CCollinsPFD : public CGlassDisplay, public virtual ICollinsPFD {
public:
    static const SClassInfo classRecord;

    enum ELink : int { kAltimeter1, kAltimeter2, kFastSlow, kNavDisplay, kAutopilot1, kAutopilot2, kLinkCount };
    static constexpr int kDigitWidth = 8;
    static constexpr int kDigitHeight = 14;
    static constexpr int kDigitFrames = 10;
    static constexpr float kEditSeconds = 10.0f;

    CCollinsPFD();
    explicit CCollinsPFD(std::uint32_t classTag);
    ~CCollinsPFD() override;
    CCollinsPFD(const CCollinsPFD& other) : CCollinsPFD(other.classTag()) { *this = other; }
    CCollinsPFD& operator=(const CCollinsPFD& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    int handleTag(const char* tagText, CStream& stream) override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    CDependent* clone() const override;

    // ---- glass slots ----
    void activate() override;
    void draw() override;
    void updateTimers() override;
    virtual void reset();
    virtual void drawAttitude();
    virtual void drawBankScale();
    virtual void drawBankTick(float angle, int length);
    virtual void drawBankTriangle(float angle, int size);

    // ---- what the V-speed, EFIS and autopilot panels call ----
    void decisionHeightUp() override;
    void decisionHeightDown() override;
    std::int32_t decisionHeight() override { return decisionHeight_; }
    int selectedVSpeed() const { return selectedVSpeed_; }
    void selectNextVSpeed();
    void setVSpeedShown(int shown);
    int vSpeedShown() const;
    void setVSpeedValue(float knots);
    float vSpeedValue() const;
    void setSpeedTargetShown(int shown) { speedTargetShown_ = shown; }
    int speedTargetShown() const { return speedTargetShown_; }
    void syncSpeedTarget();
    void setSpeedTarget(float knots);
    float speedTarget() const { return speedTarget_; }

    int vSpeedIndex() override { return selectedVSpeed(); }
    void nextVSpeed() override { selectNextVSpeed(); }
    int isVSpeedOn() override { return vSpeedShown(); }
    void setVSpeedOn(int on) override { setVSpeedShown(on); }
    float vSpeed() override { return vSpeedValue(); }
    void setVSpeed(float knots) override { setVSpeedValue(knots); }
    int speedMarkerOn() override { return speedTargetShown(); }
    void setSpeedMarkerOn(int on) override { setSpeedTargetShown(on); }
    float speedMarker() override { return speedTarget(); }
    void setSpeedMarker(float knots) override { setSpeedTarget(knots); }
    void initSpeedMarker() override { syncSpeedTarget(); }

    // ---- state the picture shows ----
    static const char* lateralModeText(int code);
    static const char* verticalModeText(int code);
    int lateralArmed() const { return lateralArmed_; }
    int lateralActive() const { return lateralActive_; }
    int verticalArmed() const { return verticalArmed_; }
    int verticalActive() const { return verticalActive_; }
    int autopilotSide() const { return autopilotSide_; }
    int autopilotEngaged() const { return autopilotEngaged_; }
    int markerLit() const { return markerLit_; }
    int markerKind() const { return markerKind_; }
    int lateralShown() const { return lateralShown_; }
    float lateralDeviation() const { return lateralDeviation_; }
    int glideslopeShown() const { return glideslopeShown_; }
    float glideslopeDeviation() const { return glideslopeDeviation_; }
    int navaidKind() const { return navaidKind_; }
    int flightDirectorShown() const { return flightDirectorShown_; }
    float fastSlowValue() const { return fastSlowValue_; }
    float editTimer() const { return editTimer_; }
    int halfSecondToggle() const { return halfSecondToggle_; }
    float sphereRadius() const { return sphereRadius_; }
    int sphereCentreX() const { return sphereX_; }
    int sphereCentreY() const { return sphereY_; }
    int tapeWidth() const { return tapeWidth_; }

    // ---- the side this display follows ----
    CRadio* selectedNavRadio() const { return navSelected_; }
    CAutopilotPanel* selectedAutopilot() const { return apSelected_; }
    ICollinsND* navigationDisplay() const { return navDisplay_; }
    const EventMessage* linkMessage(int which) const { return links_[which]; }

    // The digit font's 8 x 14 pixels of one digit, row by row.
    const std::uint8_t* digitPixels(int digit) const;

protected:
    void updateModes(CAutopilotPanel& panel);
    void updateNavigation(CRadio& radio);
    void restartEditTimer() { editTimer_ = kEditSeconds; }
    // Radio altitude in feet: the followed altimeter's, else the owner's height above ground.
    float radioAltitude() const;

    // Picture parts.
    void computeGeometry();
    void drawHorizonRuns(const CDrawSurface& area, bool inverted, float roll, float offset) const;
    void drawHorizonColumnsByRows(const CDrawSurface& area, bool groundAbove, int x1, int y1, int dx, int dy) const;
    // The owner's attitude: the roll's sines and cosines and the horizon's pitch offset (by the
    // present pitch unit) set, the roll in radians; true when the picture is upside down.
    bool takeAttitude(float& roll);
    void drawPitchLadder();
    // One rung of a ladder square, its middle `distance` from the centre across the horizon.
    void drawLadderRung(const CDrawSurface& ladder, float centre, float distance, float halfWidth, int label) const;
    // The bank pointer (its apex 1 pixel inside the sphere's radius, its base `pointerDepth`
    // inside it and `pointerHalfBase` to each side), the ticks and the three triangles.
    void drawBankScaleParts(float pointerDepth, float pointerHalfBase, int triangleSize);
    // The bank scale's triangle of side s at an angle, on the sphere's radius + 1.
    void drawBankTriangleOfSide(float angle, int s) const;
    void drawAircraftSymbol(int cx, int cy) const;
    void drawLocalizerScale() const;
    void drawGlideslopeScale() const;
    void drawFlightDirector() const;
    void drawTapeBugs(const CDrawSurface& tape, int tapeHeight) const;
    void drawSpeedScale(int tapeHeight) const;
    void drawSpeedReadout(int tapeHeight) const;
    void drawDigitGlyph(const CDrawSurface& target, int digit, int x, int y) const;
    void drawAnnunciators() const;
    // The armed and active modes, the autopilot and yaw damper, and Mach or acceleration.
    void drawModeAnnunciators(float radioFeet) const;
    void drawMarkerAndAltitudeAlert() const;
    void drawFastSlowIndicator() const;
    void setGlassColor(int r, int g, int b) const;
    // The polygon filled in one colour, then its outline in another, left current.
    void drawOutlinedShape(const CDrawSurface& s, SPfdShapeRuns& shape, int count, const std::int32_t* points,
                           const int (&fill)[3], const int (&outline)[3]) const;
    float tapeY(float knots, int tapeHeight) const;

    std::int32_t angleOfAttackShown_ = 0;
    float fastSlowValue_ = 0.0f;
    std::int32_t decisionHeightAlert_ = 0;
    std::int32_t markerLit_ = 0;
    std::int32_t markerKind_ = 1;
    std::int32_t altitudeAlert_ = 0;
    float bankScaleGeometry_ = 0.8660254f;
    float rollCos_ = 0.0f, rollSin_ = 0.0f, rollCos90_ = 0.0f, rollSin90_ = 0.0f;
    std::int32_t sphereX_ = 0, sphereY_ = 0;
    float sphereRadius_ = 0.0f;
    CDrawSurface attitudeArea_;
    float pitchOffset_ = 0.0f;
    float pitchUnit_ = 0.0f;
    std::int32_t verticalArmed_ = 0, verticalActive_ = 0;
    std::int32_t lateralArmed_ = 0, lateralActive_ = 0;
    std::int32_t flightDirectorShown_ = 1;
    float fdPitch_ = 0.0f;
    float fdRoll_ = 0.0f;
    std::int32_t autopilotSide_ = 0;
    std::int32_t autopilotEngaged_ = 0;
    std::int32_t selectedVSpeed_ = -1;
    std::int32_t vSpeedShown_[4] = {1, 1, 1, 1};
    float vSpeedValue_[4] = {};
    float editTimer_ = 0.0f;
    std::int32_t speedTargetShown_ = 1;
    float speedTarget_ = 0.0f;
    std::int32_t yawDamper_ = 0;
    CDrawSurface speedTape_;
    std::int32_t tapeTop_ = 0, tapeWidth_ = 0, scaleWidth_ = 0;
    std::int32_t glideslopeShown_ = 0;
    float glideslopeDeviation_ = 0.0f;
    std::int32_t lateralShown_ = 0;
    std::int32_t navaidKind_ = 1;
    float lateralDeviation_ = 0.0f;
    std::int32_t decisionHeight_ = 200;
    std::vector<std::uint8_t> digitFont_;  // empty until activated
    // Each digit's lit pixels as runs from its top-left corner, made from the digit font
    // once it is there (it does not change after); digit d's are [start[d], start[d + 1]).
    mutable std::vector<SSurfaceRun> digitRuns_;
    mutable std::int32_t digitRunStart_[kDigitFrames + 1] = {};
    mutable SPfdSphereScratch sphereScratch_;
    mutable SPfdShapeRuns wingRuns_, readoutRuns_;
    float halfSecondClock_ = 0.0f;
    std::int32_t halfSecondToggle_ = 0;

    EventMessage* links_[kLinkCount] = {};  // owned
    CEventHandler* altimeters_[2] = {};
    CFastSlowMeter* fastSlow_ = nullptr;
    ICollinsND* navDisplay_ = nullptr;
    CAutopilotPanel* autopilots_[2] = {};
    CRadio* navRadios_[2] = {};
    CAudioPanelRadio* audioPanels_[2] = {};
    CAutoDirectionFinder* adfs_[2] = {};
    CRadio* navSelected_ = nullptr;
    CAutopilotPanel* apSelected_ = nullptr;
    CAudioPanelRadio* audioSelected_ = nullptr;
    CAutoDirectionFinder* adfSelected_ = nullptr;
    CEventHandler* altSelected_ = nullptr;
};
