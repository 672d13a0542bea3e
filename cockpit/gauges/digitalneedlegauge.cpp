/*
 * Draws a needle gauge that goes blank without power and changes its face and needle outside full
 * daylight. Tags fill in the names and the power message, the end of reading loads the night face,
 * each fetch asks for power, and each draw tests it before putting anything on screen. Both kinds
 * of copy share one helper, which settles who deletes the night needle.
 */
#include "cockpit/gauges/digitalneedlegauge.h"

#include <cmath>

#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/subsystems/dependent.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CDigitalNeedleGauge::classRecord("CDigitalNeedleGauge", makeTag("dned"),
                                                  &newObject<CDigitalNeedleGauge>, &CNeedleGauge::classRecord, 0);

namespace {

// Only full daylight is day; dawn, dusk and night all light the backlit face.
bool isDaylightForDigitalNeedle() { return !situation || situation->getDayPhase() == 1; }

}  // namespace

CDigitalNeedleGauge::CDigitalNeedleGauge() {
    powerMessage.receiver = this;
    powerMessage.setIntValue(0);
}

// The base constructor cannot reach this class's overrides, so the night face is loaded here, once
// copyNight has brought its name.
CDigitalNeedleGauge::CDigitalNeedleGauge(const CDigitalNeedleGauge& other) : CNeedleGauge(other) {
    powerMessage.receiver = this;
    copyNight(other);
    if (!nightBackgroundName.isEmpty()) nightBackground.loadPBM(nightBackgroundName.text());
}

CDigitalNeedleGauge& CDigitalNeedleGauge::operator=(const CDigitalNeedleGauge& other) {
    // Copying onto itself would delete an owned night needle and then read it.
    if (this == &other) return *this;
    // The night face's name first: the needle gauge's copy ends with a reload that loads it.
    copyNight(other);
    CNeedleGauge::operator=(other);
    return *this;
}

void CDigitalNeedleGauge::copyNight(const CDigitalNeedleGauge& other) {
    nightBackgroundName = other.nightBackgroundName;
    nightBackgroundX = other.nightBackgroundX;
    nightBackgroundY = other.nightBackgroundY;
    powerMessage = other.powerMessage;
    powerMessage.receiver = this;
    powerGiven = other.powerGiven;
    if (ownsNightNeedle) delete nightNeedle;
    nightNeedle = other.nightNeedle ? other.nightNeedle->makeUnique() : nullptr;
    // makeUnique may hand back the same needle, which then stays with its present owner; only a
    // different one is deleted here.
    ownsNightNeedle = nightNeedle && nightNeedle != other.nightNeedle;
}

CDigitalNeedleGauge::~CDigitalNeedleGauge() {
    if (ownsNightNeedle) delete nightNeedle;
}

int CDigitalNeedleGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("nbak"):
            stream.readString(nightBackgroundName);
            stream.readInt(nightBackgroundX);
            stream.readInt(nightBackgroundY);
            return kHandled;
        case makeTag("nndl"):
            if (ownsNightNeedle) delete nightNeedle;
            // Cleared because a needle from readNeedle is not this gauge's to delete.
            ownsNightNeedle = false;
            nightNeedle = readNeedle(stream);
            return kHandled;
        case makeTag("powr"):
            readMessage(&stream, &powerMessage);
            powerGiven = true;
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CDigitalNeedleGauge::readFinished() {
    CNeedleGauge::readFinished();
    // Freed first, so that a reading with no face name leaves no earlier face behind.
    nightBackground.freePackedBitmap();
    if (!nightBackgroundName.isEmpty()) nightBackground.loadPBM(nightBackgroundName.text());
}

void CDigitalNeedleGauge::fetchValue() {
    CGauge::fetchValue();
    if (powerGiven) powerMessage.request(kMessageGetData);
}

// Sends the power message again, so the answer is current. If nobody has answered it, the value's
// answerer decides: a CDependent by its active state, while any other handler counts as powered
// and no answerer means no power.
bool CDigitalNeedleGauge::hasPower() {
    if (powerMessage.responder) {
        powerMessage.sendDirectStored();
        return powerMessage.intValue() != 0;
    }
    if (!message.responder) return false;
    if (const auto* subsystem = dynamic_cast<const CDependent*>(message.responder)) return subsystem->isActive() != 0;
    return true;
}

void CDigitalNeedleGauge::drawNeedles() {
    if (!hasPower() || !hasNeedleArt()) return;
    fetchNeedleValue();
    std::int32_t px = 0, py = 0;
    const bool pivotPlaced = needlePivot(px, py);
    // The fraction is dropped toward zero: 37.9 becomes 37 and -37.9 becomes -37.
    const double angle = std::trunc(valueToAngle(value));
    CNeedle* shown = needle;
    if (!isDaylightForDigitalNeedle()) {
        std::int32_t fx = 0, fy = 0;
        // Summed in 64 bits, so large offsets cannot overflow before the point is worked out.
        if (!nightBackground.isEmpty() && gaugeScreenPoint(std::int64_t{x} + drawOffsetX + nightBackgroundX,
                                                           std::int64_t{y} + drawOffsetY + nightBackgroundY, fx, fy))
            nightBackground.drawRegion(fx, fy, 0, 0, nightBackground.width - 1, nightBackground.height - 1);
        // Face and needle are replaced independently: without a night needle the day one is drawn
        // over the night face.
        if (nightNeedle) shown = nightNeedle;
    }
    shown->setBrightness(getBrightness());
    if (pivotPlaced) shown->draw(px, py, angle);
}

CGauge* CDigitalNeedleGauge::clone() const { return cloneOf(*this); }

void CDigitalNeedleGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    if (nightNeedle) nightNeedle->findArtFiles(list);
    if (!nightBackgroundName.isEmpty()) findArtFile(nightBackgroundName.text(), list);
}

void CDigitalNeedleGauge::findSharedFiles(StringList& list) {
    CNeedleGauge::findSharedFiles(list);
    if (nightNeedle) nightNeedle->findSharedFiles(list);
}
