// The engine-hours counter drawn as a mechanical odometer: four whole-hour digits from a
// shared set of digit pictures, then a tenths wheel that scrolls a tall strip of digits with
// the fraction of the hour. The pictures are shared through the packed bitmap store, so every
// meter naming the same files shows the brightness last set on any of them.
#pragma once

#include "cockpit/framework/gauge.h"
#include "support/stringsb.h"

class CPackedBitmap;
class CPackedBitmapSet;

class CHobbsMeterGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;

    CPackedBitmapSet* digitFrames = nullptr;  // the store's: frame n shows digit n
    StringSB digitFramesName;
    CPackedBitmap* tenthsStrip = nullptr;  // the store's: eleven cells, 0 to 9 and 0 again
    StringSB tenthsStripName;
};
