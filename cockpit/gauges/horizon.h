// Artificial horizons built from layered pictures: a ball of pre-rotated frames (one per
// step of bank) shifted on the face by the pitch, a bank scale turning with it, fixed layers
// over them and an OFF flag when the attitude source fails. Rotated frames may carry edge
// lists (".aai") that smooth their outlines.
#pragma once

#include <cstdint>
#include <memory>

#include "cockpit/framework/bitmapfile.h"
#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/object/eventmsg.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CAttitudeIndicator;
class CAttitudeIndicatorBase;
class CAutopilotPanel;

// A frame set shared through the bitmap manager, where it lies on the gauge, and the edge
// lists of its frames (owned; none without a matching ".aai" file).
struct SHorizonLayer {
    CPackedBitmapSet* frames = nullptr;
    StringSB name;
    std::int32_t x = 0, y = 0;
    std::unique_ptr<SEdgeList[]> edges;
    std::int32_t edgeCount = 0;

    // Takes the set of the name and, when "art\<name>.aai" holds exactly `lists` lists, its
    // edges (lists < 0: the set's frame count).
    void load(std::int32_t lists);
    void freeEdges();
    std::int32_t frameCount() const { return frames ? frames->count : 0; }
    // The name and place of another; the frames and edges come with the next load.
    void placeAs(const SHorizonLayer& other) {
        name = other.name;
        x = other.x;
        y = other.y;
    }
    // Frame k (when the set has it) at (sx, sy) clipped to the rectangle, its edges over it.
    void drawClipped(std::int32_t k, std::int32_t sx, std::int32_t sy, std::int32_t left, std::int32_t top,
                     std::int32_t right, std::int32_t bottom) const;
    // Frame k's source from (0, 0) to (right, bottom) at (sx, sy), its edges over it.
    void drawRegion(std::int32_t k, std::int32_t sx, std::int32_t sy, std::int32_t right, std::int32_t bottom) const;
    // Frame k whole at (sx, sy), its edges over it.
    void drawWhole(std::int32_t k, std::int32_t sx, std::int32_t sy) const;
};

// A single picture of the gauge with its name and offset.
struct SHorizonImage {
    CPackedBitmap bitmap;
    StringSB name;
    std::int32_t x = 0, y = 0;

    void load();
    bool loaded() const { return !bitmap.isEmpty(); }
    void placeAs(const SHorizonImage& other) {
        name = other.name;
        x = other.x;
        y = other.y;
    }
};

// The bank in whole degrees, 0..359: trunc(wrap360(bank + 360)).
std::int32_t horizonBankDegrees(float bank);
// The ball frame of a set of n frames for whole degrees a.
std::int32_t horizonFrame(std::int32_t frames, std::int32_t a);
// The ball's shift by pitch and bank, each truncated and held to ±largest.
void horizonBallOffset(float pitch, float bank, float pixelsPerDegree, std::int32_t largest, std::int32_t& dx,
                       std::int32_t& dy);

// What both horizons share: the ball and the bank scale, the symbol and the flag, the ball's
// scale and limit, the attitude messages and the attitude source.
struct SHorizonFace {
    // 'foot', 'horz', 'irim', 'flag', 'pixd', 'moff', 'pich' and 'roll'; 0 for another tag.
    int readFaceTag(CGauge& gauge, std::uint32_t tag, CStream& stream);
    // The ball and scale sets with their edges, the symbol and the flag.
    void loadFace();
    void placeFaceAs(const SHorizonFace& other, CEventHandler* receiver);
    // The source is kept as each kind of attitude indicator it is (none when neither).
    void keepSource(CEventHandler* responder);
    // The ball for the attitude inside the gauge's rectangle at (x0, y0); the bank's whole
    // degrees, which pick the scale's frame too.
    std::int32_t drawBall(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, float pitch,
                          float bank) const;
    void drawScale(std::int32_t a, std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h) const;
    void tintFace(float level);

    SHorizonLayer ball;
    SHorizonLayer scale;
    SHorizonImage symbol;
    SHorizonImage flag;  // its place stays (0, 0)
    // Unset in a description, both leave the ball where it is.
    float pixelsPerDegree = 0.0f;
    std::int32_t largestOffset = 0;
    EventMessage pitchMessage;
    EventMessage bankMessage;
    CAttitudeIndicatorBase* attitudeBase = nullptr;
    CAttitudeIndicator* attitude = nullptr;
};

// 'hori': reads the attitude straight from the attitude indicator subsystem that answers its
// pitch message (or its own message, with a 'conn' group); a knob moves the symbol.
class CHorizonGauge : public CBitmapGauge, public SHorizonFace {
public:
    static const SClassInfo classRecord;

    CHorizonGauge();
    ~CHorizonGauge() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    void drawNeedles() override;
    void drawOverlay() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- its own operations ----
    virtual void freeEdgeLists();
    virtual float getPitch() const;
    virtual float getBank() const;

    std::int32_t symbolOffset = 0;  // 'hoff'; -6..6 by the knob
    SHorizonImage outerRim;
    SHorizonImage front;
    CClickArea knob;
    CClickArea* capturedKnob = nullptr;
    std::int32_t heldTime = 0;  // 1/65536 s

    static constexpr std::int32_t kKnobStepTime = 0x4000;  // 0.25 s
    static constexpr std::int32_t kSymbolTravel = 6;
};

// 'fdhz': the attitude by event message, the flight director's command bars from the
// autopilot panel that answers the gauge's own message.
class CFDHorizonGauge : public CBitmapGauge, public SHorizonFace {
public:
    static const SClassInfo classRecord;

    CFDHorizonGauge();
    ~CFDHorizonGauge() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    void drawNeedles() override;

    // ---- its own operations ----
    virtual void freeEdgeLists();
    virtual bool isAttitudeValid() const;

    SHorizonLayer bars;  // 61 frames: bank commands of -30 to +30 degrees
    CAutopilotPanel* flightDirector = nullptr;

    static constexpr std::int32_t kBarsHalfRange = 30;
};
