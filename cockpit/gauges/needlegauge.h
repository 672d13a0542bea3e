// The dial instrument: a bitmap gauge with one needle turning with the gauge's value. The value
// comes by event message, is limited to the value range and turned into an angle (through the
// gauge's table, or linearly from a start angle and a scale, the scale derived from the value
// and angle ranges when both are given); the needle is drawn at the gauge's centre. Needles are
// shared by id through the needle manager.
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "support/stringsb.h"

class CModelManager;
class CNeedle;

// 'sang' left out of the description.
inline constexpr double kStartAngleUnset = -999.0;

class CNeedleGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kPivotAtCorner = 1u;  // 'noac'

    CNeedleGauge() = default;
    // As assignment below.
    CNeedleGauge(const CNeedleGauge& other);
    // The bitmap gauge's copy, then the dial's description; the model is cloned and the needle
    // made unique (the same one when it is shared).
    CNeedleGauge& operator=(const CNeedleGauge& other);

    ~CNeedleGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawModel() override;
    void findArtFiles(StringList& list) override;
    void findSharedFiles(StringList& list) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    void drawNeedles() override;

    // ---- its own operations, in order ----
    virtual void freeModel();
    // Asks the connection for the value ('getd', as a real); nothing with connection "NONE".
    virtual void fetchNeedleValue();
    // Keeps the previous value; both are limited to the range unless a table maps them.
    virtual void setValue(double v);
    virtual double valueToAngle(double v) const;
    virtual bool hasNeedleArt() const;

    // The needle of a 'nedl' id, made and read from the stream when the manager has none,
    // else shared (the description in the stream then skipped). Serves 'nndl' too.
    static CNeedle* readNeedle(CStream& stream);
    // The pivot in screen coordinates; false when it lies beyond any screen.
    bool needlePivot(std::int32_t& px, std::int32_t& py) const;

    std::int32_t radius = 0;
    double startAngle = kStartAngleUnset;
    double degreesPerUnit = 1.0;
    double angleHigh = 360.0;
    double angleLow = 0.0;
    std::int32_t needleOffsetX = 0, needleOffsetY = 0;
    std::uint32_t needleFlags = 0;
    StringSB modelName;
    CModelManager* model = nullptr;  // owned
    CNeedle* needle = nullptr;       // the needle manager's, or owned when a private copy

private:
    void copyDial(const CNeedleGauge& other);
    bool ownsNeedle = false;  // a private copy made for a pop-out
};
