// 'pefs' CPilatusEFISPanel: the display control panel of the Pilatus glass cockpit. Presses
// change the navigation display's format and its course and bearing sources; holds set the
// decision height, both displays' brightness, the selected course and the heading bug, with a
// step that grows while held.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/glassdisplays.h"

class CPilatusEFISPanel : public CGauge {
public:
    static const SClassInfo classRecord;
    enum EArea : int { kDh, kBrt, kCrs, kHdg, kHsi, kArc, kNav, kRangeUp, kRangeDown, kNav1, kNav2, kOneTwo, kAreaCount };
    static constexpr std::int32_t kLastSource = 4;

    CPilatusEFISPanel();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea areas[kAreaCount] = {CClickArea("dh__"), CClickArea("brt_"), CClickArea("crs_"), CClickArea("hdg_"),
                                    CClickArea("hsi_"), CClickArea("arc_"), CClickArea("nav_"), CClickArea("rgup"),
                                    CClickArea("rgdn"), CClickArea("nav1"), CClickArea("nav2"), CClickArea("1-2_")};
    CClickArea* pressedArea = nullptr;
    std::int32_t repeatTimer = 0;  // 1/65536 s
    std::int32_t heldTime = 0;     // 1/65536 s
    std::int32_t step = 1;         // degrees
    EventMessage pfdMessage, navMessage;  // 'pfdm', 'navm'
    IPilatusPFD* pfd = nullptr;
    ICollinsND* nd = nullptr;

private:
    void stepPressed(std::int32_t buttons);
};
