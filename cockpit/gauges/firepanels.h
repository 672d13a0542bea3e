// 'rhfp' CDuvudoFirePanel: the twin's engine fire panel over two fire systems: extinguisher
// switches that spring back to the centre, bell cut-out buttons, the engine fire lights and
// the two annunciators, all click areas over the panel picture.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"

class CFireSystem;

class CDuvudoFirePanel : public CGauge {
public:
    static const SClassInfo classRecord;
    enum EArea : int { kExt1, kExt2, kBell1, kBell2, kFire1, kFire2, kAnn1, kAnn2, kAreaCount };
    static constexpr std::int32_t kSwitchDown = 0, kSwitchCentre = 1, kSwitchUp = 2;

    CDuvudoFirePanel();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CFireSystem* fireSystem1 = nullptr;
    CFireSystem* fireSystem2 = nullptr;
    EventMessage fireMessage1, fireMessage2;  // 'fir1', 'fir2'
    CClickArea areas[kAreaCount] = {CClickArea("ext1"), CClickArea("ext2"), CClickArea("bel1"), CClickArea("bel2"),
                                    CClickArea("fir1"), CClickArea("fir2"), CClickArea("ann1"), CClickArea("ann2")};
};
