/*
 * Runs an engine fire panel as a set of click areas over two fire systems. The areas and the two
 * messages come from the panel file, readFinished places the areas and centres the switches, and
 * fetchValue asks for the systems, either of which may be missing. Drawing reads the systems'
 * current state, while the switch frames are held in the areas themselves: mouseDown throws a
 * switch and mouseUp centres it again.
 */
#include "cockpit/gauges/firepanels.h"

#include <algorithm>

#include "cockpit/gauges/areagauge.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/subsystems/enginebound.h"
#include "support/tag.h"

const SClassInfo CDuvudoFirePanel::classRecord("CDuvudoFirePanel", makeTag("rhfp"), &newObject<CDuvudoFirePanel>,
                                               &CGauge::classRecord, 0);

namespace {

// The panel-file tag of each area, in area order.
constexpr const char* kFirePanelAreaTags[CDuvudoFirePanel::kAreaCount] = {"ext1", "ext2", "bel1", "bel2",
                                                                 "ef1_", "ef2_", "ann1", "ann2"};

// The result is null when the panel gave no message, nothing answered, or the answer came from
// another class, so callers test it before use.
CFireSystem* askPanelFireSystem(EventMessage& message) {
    if (!message.specified) return nullptr;
    message.sendAction(kMessageGetData);
    return dynamic_cast<CFireSystem*>(message.responder);
}

// An annunciator's frame for a state value: the nearest one its set holds.
int fireAnnunciatorFrame(const CClickArea& area, std::int32_t state) {
    // State 9 on a 4-frame set gives frame 3, and a negative state gives 0. The inner max keeps
    // the upper bound from falling to -1 on an empty set, which std::clamp does not allow.
    return std::clamp(state, 0, std::max(area.frameCount() - 1, 0));
}

}  // namespace

CDuvudoFirePanel::CDuvudoFirePanel() : fireMessage1(this), fireMessage2(this) {}

int CDuvudoFirePanel::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kAreaCount; ++i) {
        if (tag != makeTag(kFirePanelAreaTags[i])) continue;
        areas[i].readFrom(stream, 1);
        return kHandled;
    }
    if (tag == makeTag("fir1") || tag == makeTag("fir2")) {
        EventMessage& into = tag == makeTag("fir1") ? fireMessage1 : fireMessage2;
        readMessage(&stream, &into);
        // Set after the read, so that whatever the read leaves there, the receiver is this panel.
        into.receiver = this;
        return kHandled;
    }
    return CGauge::handleTag(tagText, stream);
}

void CDuvudoFirePanel::readFinished() {
    CGauge::readFinished();
    for (CClickArea& area : areas) area.setOffset(x, y);
    areas[kExt1].setFrame(kSwitchCentre);
    areas[kExt2].setFrame(kSwitchCentre);
}

void CDuvudoFirePanel::fetchValue() {
    CGauge::fetchValue();
    if (fireMessage1.specified) fireSystem1 = askPanelFireSystem(fireMessage1);
    if (fireMessage2.specified) fireSystem2 = askPanelFireSystem(fireMessage2);
}

void CDuvudoFirePanel::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    for (const CClickArea& area : areas) area.findArtFiles(list);
}

int CDuvudoFirePanel::setCursor(std::int32_t px, std::int32_t py) {
    for (CClickArea& area : areas)
        if (area.contains(px, py)) return area.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CDuvudoFirePanel::setBrightness(float level) {
    CGauge::setBrightness(level);
    for (CClickArea& area : areas) area.setBrightness(level);
}

void CDuvudoFirePanel::showHelp(int px, int py) {
    // The annunciators are not in this list, so a point over them gets the gauge's general help.
    if (showAreaHelp(*this,
                     {&areas[kExt1], &areas[kExt2], &areas[kBell1], &areas[kBell2], &areas[kFire1], &areas[kFire2]},
                     px, py, helpText.text()))
        return;
    CGauge::showHelp(px, py);
}

void CDuvudoFirePanel::drawNeedles() {
    const std::int64_t bx = std::int64_t{x} + drawOffsetX, by = std::int64_t{y} + drawOffsetY;
    // Relies on the enum order: the switches and bell buttons are areas 0 to 3 and show their own
    // current frame, with or without a system.
    for (int i = kExt1; i <= kBell2; ++i) drawAreaFrame(areas[i], bx, by);
    if (fireSystem1) {
        // Frame 0 is the burning picture and 1 the dark one. Both engine lights follow the first
        // system, and without it they are not drawn at all.
        drawAreaFrame(areas[kFire1], bx, by, fireSystem1->isFireOnEngine(1) ? 0 : 1);
        drawAreaFrame(areas[kFire2], bx, by, fireSystem1->isFireOnEngine(2) ? 0 : 1);
        drawAreaFrame(areas[kAnn1], bx, by, fireAnnunciatorFrame(areas[kAnn1], fireSystem1->fireState()));
    }
    if (fireSystem2) drawAreaFrame(areas[kAnn2], bx, by, fireAnnunciatorFrame(areas[kAnn2], fireSystem2->fireState()));
}

int CDuvudoFirePanel::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    for (int i : {kExt1, kExt2}) {
        CClickArea& area = areas[i];
        if (!area.contains(px, py)) continue;
        const bool upper = area.containsUpperHalf(px, py) != 0;
        // The frame changes before the system is looked up, so a switch with no system still
        // moves.
        area.setFrame(upper ? kSwitchUp : kSwitchDown);
        // The half pressed picks the number passed on, 1 for upper and 2 for lower, while the
        // switch itself picks the system.
        if (CFireSystem* system = i == kExt1 ? fireSystem1 : fireSystem2) system->extinguish(upper ? 1 : 2);
        if (target) *target = this;
        return 1;
    }
    const auto silence = [](CFireSystem* system) {
        system->setQuiet(1);
        system->setFireBell(0);
    };
    // Both bells are tested without an early return, so a click where they overlap silences both
    // systems. The result stays 0, as a bell press needs no release.
    if (areas[kBell1].contains(px, py) && fireSystem1) silence(fireSystem1);
    if (areas[kBell2].contains(px, py) && fireSystem2) silence(fireSystem2);
    return 0;
}

int CDuvudoFirePanel::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The release point is ignored and both switches are centred, so letting go outside a switch
    // cannot leave it thrown.
    areas[kExt1].setFrame(kSwitchCentre);
    areas[kExt2].setFrame(kSwitchCentre);
    return 0;
}
