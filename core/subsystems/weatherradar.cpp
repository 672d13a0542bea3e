#include "core/subsystems/weatherradar.h"

#include <algorithm>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CWeatherRadar::classRecord("CWeatherRadar", makeTag("wrdr"), &newObjectAs<CSubsystem, CWeatherRadar>,
                                            &CDependent::classRecord, 0);

namespace {

constexpr std::int32_t kRadarRanges[] = {20, 40, 80, 160, 240};

}  // namespace

CWeatherRadar::CWeatherRadar() : CDependent(makeTag("wrdr")) { hardware_ = hardware::OTHER; }

int CWeatherRadar::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("mode")) {
        stream.readInt(mode);
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

void CWeatherRadar::restartSweep() {
    wxAlert = navOverlay = profileView = groundMap = 0;
    range = 40;
    warmUp = 0.0;
}

void CWeatherRadar::poll(float& elapsed) {
    CDependent::poll(elapsed);
    if (!isActive()) {
        restartSweep();
        return;
    }
    if (width > 0 && height > 0) warmUp += elapsed;
}

CWeatherRadar* CWeatherRadar::clone() const {
    auto* copy = new CWeatherRadar;
    static_cast<CDependent&>(*copy) = *this;
    return copy;
}

int CWeatherRadar::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Addressed exactly: a HARDWARE word of 0 is no wildcard here.
    if (message.group == unitId_ && message.addressPart(kAddressHardware) == hardware_ &&
        message.matchAddressPart(kAddressUnit, unitNumber_)) {
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData) {
            switch (dataTag) {
                case makeTag("mode"):
                    message.replyInt(this, mode);
                    return 1;
                case makeTag("rnge"):
                    message.replyInt(this, mode == kTest ? testRange : range);
                    return 1;
                case makeTag("gain"):
                    message.replyInt(this, gain);
                    return 1;
                case makeTag("tilt"):
                    message.replyDouble(this, tilt);
                    return 1;
                default:
                    break;
            }
        } else if (id == kMessageSetData) {
            switch (dataTag) {
                case makeTag("mode"):
                    mode = message.intValue();
                    return 1;
                case makeTag("rnge"):
                    range = message.intValue();
                    return 1;
                case makeTag("gain"):
                    gain = message.intValue();
                    return 1;
                case makeTag("tilt"):
                    tilt = message.intValue();
                    return 1;
                default:
                    break;
            }
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

void CWeatherRadar::setScreenSize(std::int32_t newWidth, std::int32_t newHeight) {
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
}

void CWeatherRadar::brightnessUp() { brightness = std::clamp(brightness + 8, 25, 255); }

void CWeatherRadar::brightnessDown() { brightness = std::max(brightness - 8, 25); }

void CWeatherRadar::tiltUp() {
    if (!profileView) tilt = std::min(tilt + 1.0, tiltSpan / 2.0);
}

void CWeatherRadar::tiltDown() {
    if (!profileView) tilt = std::max(tilt - 1.0, -tiltSpan / 2.0);
}

void CWeatherRadar::modeUp() {
    switch (mode) {
        case kOff:
            restartSweep();
            mode = kStandby;
            break;
        case kStandby:
        case kTest:
        case kWeather:
            ++mode;
            break;
        default:
            break;
    }
}

void CWeatherRadar::modeDown() {
    switch (mode) {
        case kStandby:
        case kTest:
            --mode;
            break;
        case kWeather:
            profileView = 0;
            mode = kTest;
            break;
        case kWeatherAlt:
            mode = kWeather;
            break;
        default:
            break;
    }
}

void CWeatherRadar::toggleWeather() {
    if (isWarmedUp()) wxAlert = wxAlert ? 0 : 1;
}

void CWeatherRadar::toggleMap() {
    if (isWarmedUp()) groundMap = groundMap ? 0 : 1;
}

void CWeatherRadar::toggleNav() {
    if (isWarmedUp()) navOverlay = navOverlay ? 0 : 1;
}

void CWeatherRadar::toggleVerticalProfile() {
    if (!isWarmedUp() || (mode != kWeather && mode != kWeatherAlt)) return;
    profileView = profileView ? 0 : 1;
    if (profileView)
        savedTilt = tilt;
    else
        tilt = savedTilt;
}

void CWeatherRadar::rangeUp() {
    if (!isWarmedUp() || mode == kTest) return;
    for (std::int32_t r : kRadarRanges)
        if (r > range) {
            range = r;
            return;
        }
}

void CWeatherRadar::rangeDown() {
    if (!isWarmedUp() || mode == kTest) return;
    for (int i = static_cast<int>(std::size(kRadarRanges)) - 1; i >= 0; --i)
        if (kRadarRanges[i] < range) {
            range = kRadarRanges[i];
            return;
        }
}

void CWeatherRadar::trackPlus() {
    if (isWarmedUp() && mode == kWeather && !profileView) cursor = std::max(cursor - 1.0, -azimuthSpan / 2.0);
}

void CWeatherRadar::trackMinus() {
    if (isWarmedUp() && mode == kWeather && !profileView) cursor = std::min(cursor + 1.0, azimuthSpan / 2.0);
}
