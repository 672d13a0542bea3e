#include "app/radioseams.h"

#include "core/radio/radio.h"
#include "engine/bitfont.h"
#include "ui/atc/atcmanager.h"
#include "ui/toolkit/uifonts.h"

namespace {

// Radio messages scroll by in the button font; with the fonts gone a text takes no width.
class CProgramRadioLink final : public CATCRadioLink {
public:
    int textLineWidth(const char* line) override { return uiFontButn ? uiFontButn->textWidth(line) : 0; }
};

CProgramRadioLink programRadioLink;
CRadioATCLink* previousRadioLink = nullptr;

}  // namespace

void installRadioSeams() { previousRadioLink = setRadioATCLink(&programRadioLink); }

void removeRadioSeams() {
    setRadioATCLink(previousRadioLink);
    previousRadioLink = nullptr;
}
