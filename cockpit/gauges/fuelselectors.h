// Fuel selector valves, each driving two tank switches of the fuel system (1 feeds, 0 shut).
//   'shfs' CZylhawkFuelSelector: LEFT, BOTH, RIGHT; a jump from one side to the other shows
//          BOTH for one frame, as the real valve passes through it
//   'njfs' CJoFuelSelector: OUTBOARD, OFF, INBOARD
//   'mfss' CRoverazFuelSelectSlider: a three-position slider, off, left, right
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"

class CZylhawkFuelSelector : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    // A valve's three positions as the panel file names them: the areas' names and panel tags
    // in drawing order (first side, middle, second side), the tags of the two messages and the
    // value the middle position gives both tanks.
    struct SValve {
        const char* areaNames[3];
        const char* areaTags[3];
        const char* messageTags[2];
        std::int32_t middle;
    };

    CZylhawkFuelSelector();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The picture for the two tank values after the position last drawn (-1 for none); moves
    // the last position.
    virtual std::int32_t nextFrame(std::int32_t first, std::int32_t second);

    // ---- data, in order ----
    CPackedBitmapSet selectorFrames;
    StringSB selectorFramesName;
    CClickArea areas[3];  // first side, middle, second side
    EventMessage firstTankMessage;
    EventMessage secondTankMessage;
    std::int32_t lastPosition = 1;

protected:
    explicit CZylhawkFuelSelector(const SValve& valve);

private:
    SValve valve_;
};

class CJoFuelSelector : public CZylhawkFuelSelector {
public:
    static const SClassInfo classRecord;
    CJoFuelSelector();
    const SClassInfo* classInfo() const override { return &classRecord; }
    std::int32_t nextFrame(std::int32_t outboard, std::int32_t inboard) override;
};

class CRoverazFuelSelectSlider : public CGauge {
public:
    static const SClassInfo classRecord;

    CRoverazFuelSelectSlider();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    StringSB sliderName;
    CPackedBitmapSet slider;
    EventMessage leftMessage;
    EventMessage rightMessage;
    std::int32_t position = 0;
};
