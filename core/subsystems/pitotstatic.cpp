/*
 * Models a vehicle's pressure instruments and the two switches that act on its pitot and static
 * ports. Tags from the stream set the group number, port list and limits, connect() then binds the
 * vehicle's port manager, and polls and get/set data messages do the work from there. Instruments
 * ask the port manager for pressures by group number, while the switches address single ports by
 * the numbers in their list, so the port manager is the state they share. Tags and messages that a
 * class does not handle go on to its base class, and the base part is loaded, saved and copied
 * through the same chain.
 */
#include "core/subsystems/pitotstatic.h"

#include <cmath>
#include <cstdio>

#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/portlink.h"
#include "core/subsystems/vehiclelink.h"
#include "core/weather/air.h"
#include "core/weather/objweather.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

// The null in the factory position means this record offers no way to create the base on its own;
// the concrete classes below pass newObjectAs there.
const SClassInfo CPitotStaticSubsystem::classRecord("CPitotStaticSubsystem", makeTag("psys"), nullptr,
                                                    &CDependent::classRecord, 0);
const SClassInfo CAirspeedIndicatorBase::classRecord("CAirspeedIndicatorBase", 0, nullptr,
                                                     &CPitotStaticSubsystem::classRecord, 0);
// The parent record is CPitotStaticSubsystem although the C++ base is CAltimeterBase, because
// CAltimeterBase has no class record of its own.
const SClassInfo CAltimeter::classRecord("CAltimeter", makeTag("ALTI"), &newObjectAs<CSubsystem, CAltimeter>,
                                         &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo CVerticalSpeedIndicator::classRecord("CVerticalSpeedIndicator", makeTag("VSI_"),
                                                      &newObjectAs<CSubsystem, CVerticalSpeedIndicator>,
                                                      &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo CAirspeedIndicator::classRecord("CAirspeedIndicator", makeTag("SPED"),
                                                 &newObjectAs<CSubsystem, CAirspeedIndicator>,
                                                 &CAirspeedIndicatorBase::classRecord, 0);
const SClassInfo CPitotHeatControl::classRecord("CPitotHeatControl", makeTag("phsw"),
                                                &newObjectAs<CSubsystem, CPitotHeatControl>,
                                                &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo CStaticSourceControl::classRecord("CStaticSourceControl", makeTag("sssw"),
                                                   &newObjectAs<CSubsystem, CStaticSourceControl>,
                                                   &CPitotStaticSubsystem::classRecord, 0);

namespace {

// More ports than any airframe carries; a larger count in a file is cut here.
constexpr std::int32_t kMaxPortNumbers = 256;

constexpr double kPsKnotsPerFps = 0.592066;
// Turns a Kollsman setting into the lb/ft^2 that pressureAltitude() is given: 29.92 inHg becomes
// about 2116.
constexpr double kPsPsfPerInHg = 70.7213579;
constexpr double kPsSeaLevelDensity = 0.002377;
constexpr double kPsSpeedOfSound = 1116.39;  // without an air record

std::uint32_t pitotDataTag(const EventMessage& message) {
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

// Yields null both for a null owner and for an owner that is not a vehicle, so callers need only
// one check.
CVehicle* pitotVehicle(CSimulatedObject* owner) { return dynamic_cast<CVehicle*>(owner); }

}  // namespace

// The copy constructors of the concrete classes default-construct and then assign, and clone()
// needs a copy too. A new field therefore has to be added to its class's operator= or copies will
// silently keep the default.
CPitotStaticSubsystem& CPitotStaticSubsystem::operator=(const CPitotStaticSubsystem& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    // Only the pointer is copied, so both objects refer to the same port manager until connect()
    // looks it up again for the current owner.
    portManager_ = other.portManager_;
    groupNumber_ = other.groupNumber_;
    portNumbers_ = other.portNumbers_;
    hasPortList_ = other.hasPortList_;
    return *this;
}

int CPitotStaticSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("gNum"):
            stream.readInt(groupNumber_);
            return kHandled;
        case makeTag("aray"): {
            std::int32_t count = 0;
            stream.readInt(count);
            // Each number takes at least two bytes of text (four binary): a count the rest of
            // the file cannot hold is cut before anything is kept.
            const std::uint32_t left = stream.getLength() > stream.tell() ? stream.getLength() - stream.tell() : 0;
            // Worked example: with 10 bytes left, a text stream can hold at most 5 numbers and a
            // binary one 2, so a count of 50 is cut to that before the loop starts.
            const auto fits = static_cast<std::int32_t>(left / (stream.isText() ? 2 : 4));
            if (count > fits) count = fits;
            if (count > kMaxPortNumbers) count = kMaxPortNumbers;
            // A later list replaces an earlier one instead of adding to it. A zero or negative
            // count leaves the list empty but still marks it as present.
            portNumbers_.clear();
            hasPortList_ = true;
            for (std::int32_t i = 0; i < count && !stream.atEnd(); ++i) {
                std::int32_t n = 0;
                stream.readInt(n);
                portNumbers_.push_back(n);
            }
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

// The group and the ports are written only when the caller is "sveh"; the altimeter settings
// further down go out under "levl" instead. Group 0 is the default and is left out.
void CPitotStaticSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (groupNumber_ > 0) {
        stream.writeTag("gNum", "-- Group Number --");
        stream.writeInt(groupNumber_);
    }
    // Tests the flag and not the size, so a list that was read as empty is written back with a
    // count of 0 and stays distinct from no list at all.
    if (hasPortList_) {
        stream.writeTag("aray", "-- Port Numbers --");
        stream.writeInt(static_cast<std::int32_t>(portNumbers_.size()));
        for (std::int32_t n : portNumbers_) stream.writeInt(n);
    }
}

void CPitotStaticSubsystem::connect() {
    CDependent::connect();
    // The owner is checked first because the lookup is made for it; without one the link becomes
    // null, and the same report follows as for a vehicle without ports.
    portManager_ = owner_ ? vehicleLink().portManager(owner_) : nullptr;
    if (!portManager_) GTFO("PitotStaticSubsystem: No Ports");
}

// A null link gives 0, the same value as a group without a working port. Zero is therefore not
// proof of a vacuum, and hasStaticSource() is the way to tell whether the reading means anything.
float CPitotStaticSubsystem::staticPressure() const {
    return portManager_ ? portManager_->getStaticPressure(groupNumber_) : 0.0f;
}

float CPitotStaticSubsystem::pitotPressure() const {
    return portManager_ ? portManager_->getPitotPressure(groupNumber_) : 0.0f;
}

std::int32_t CPitotStaticSubsystem::hasStaticSource() const {
    return portManager_ ? portManager_->hasStaticPort(groupNumber_) : 0;
}

// ---- altimeters ----

CAltimeterBase& CAltimeterBase::operator=(const CAltimeterBase& other) {
    if (&other == this) return *this;
    CPitotStaticSubsystem::operator=(other);
    kollsman_ = other.kollsman_;
    altitudeCorrection_ = other.altitudeCorrection_;
    kollsmanUnit_ = other.kollsmanUnit_;
    maxKollsman_ = other.maxKollsman_;
    minKollsman_ = other.minKollsman_;
    decisionHeightAnnouncer_ = other.decisionHeightAnnouncer_;
    decisionHeight_ = other.decisionHeight_;
    return *this;
}

int CAltimeterBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("Koll"):
            stream.readFloat(kollsman_);
            return kHandled;
        // The correction is restored from its own tag and not recomputed from the setting, which
        // is why a saved situation has to carry both.
        case makeTag("altK"):
            stream.readFloat(altitudeCorrection_);
            return kHandled;
        case makeTag("dh__"):
            stream.readFloat(decisionHeight_);
            return kHandled;
        case makeTag("hiKn"):
            stream.readFloat(maxKollsman_);
            return kHandled;
        case makeTag("loKn"):
            stream.readFloat(minKollsman_);
            return kHandled;
        // The two unit tags carry no value: their presence alone selects the unit, and the last
        // one read wins.
        case makeTag("inhg"):
            kollsmanUnit_ = 0;
            return kHandled;
        case makeTag("mbar"):
            kollsmanUnit_ = 1;
            return kHandled;
        default:
            return CPitotStaticSubsystem::handleTag(tagText, stream);
    }
}

// A saved situation carries the setting, its correction and the decision height.
void CAltimeterBase::writeBody(CStream& stream) {
    CPitotStaticSubsystem::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    // An exact float comparison is enough here, since an untouched setting still holds the very
    // constant it was initialised with.
    if (kollsman_ != kStandardKollsman) {
        stream.writeTag("Koll", "-- Kollsman Setting --");
        stream.writeFloat(kollsman_);
    }
    if (altitudeCorrection_ != 0.0f) {
        stream.writeTag("altK", "-- Altitude Correction --");
        stream.writeFloat(altitudeCorrection_);
    }
    if (decisionHeight_ != 0.0f) {
        stream.writeTag("dh__", "-- Decision Height --");
        stream.writeFloat(decisionHeight_);
    }
}

void CAltimeterBase::prepareMessages() {
    CPitotStaticSubsystem::prepareMessages();
    // The announcer reports the below-decision-height flag that poll() sets, under the same tag
    // that setDecisionHeight() uses for the height itself.
    decisionHeightAnnouncer_.setMessage(makeTag("dh__"), messageInfo_);
    listAnnouncer(&decisionHeightAnnouncer_);
}

// The setting is kept in inches of mercury whatever the display shows, so changing the unit never
// alters kollsman_. A unit other than 0 or 1 displays as 0.
float CAltimeterBase::kollsmanToDisplay(float inHg) const {
    if (kollsmanUnit_ == 0) return inHg;
    if (kollsmanUnit_ == 1) return static_cast<float>(inHg * HPA_PER_INHG);
    return 0.0f;
}

float CAltimeterBase::kollsmanFromDisplay(float value) const {
    if (kollsmanUnit_ == 0) return value;
    if (kollsmanUnit_ == 1) return static_cast<float>(value * INHG_PER_HPA);
    return 0.0f;
}

// Converts before clamping because the limits are in inches of mercury: in millibar mode 1013
// becomes about 29.91 and passes, while 800 becomes about 23.6 and is raised to the default lower
// limit of 25.01.
void CAltimeterBase::setKollsman(float value) {
    float inHg = kollsmanFromDisplay(value);
    if (inHg < minKollsman_)
        inHg = minKollsman_;
    else if (inHg > maxKollsman_)
        inHg = maxKollsman_;
    // The correction is computed from kollsman_, not from inHg, so the publishing call has to come
    // first. It is the pressure altitude of the setting itself: near 0 ft at 29.92, and negative
    // for a higher setting, which raises the indicated altitude once it is subtracted.
    if (publishFloatTagged(makeTag("baro"), kollsman_, inHg, hardware::GAUGE, unitNumber_))
        altitudeCorrection_ = static_cast<float>(pressureAltitude(static_cast<float>(kollsman_ * kPsPsfPerInHg)));
}

void CAltimeterBase::setDecisionHeight(float feet) {
    publishFloatTagged(makeTag("dh__"), decisionHeight_, feet, hardware::GAUGE, unitNumber_);
}

CAltimeter::CAltimeter() : CAltimeterBase(makeTag("ALTI")) { hardware_ = hardware::GAUGE; }

CAltimeter& CAltimeter::operator=(const CAltimeter& other) {
    if (&other == this) return *this;
    CAltimeterBase::operator=(other);
    lastPressureAltitude_ = other.lastPressureAltitude_;
    failed_ = other.failed_;
    return *this;
}

CAltimeter* CAltimeter::clone() const { return cloneOf(*this); }

// Refreshes the stored pressure altitude and then applies the correction. A failed altimeter, or
// one whose group has no static source, keeps the last stored altitude, but a new Kollsman setting
// still shifts the result.
float CAltimeter::getIndicatedAltitude() {
    if (!failed_) {
        // While slewing, or with no group assigned, the owner's actual altitude stands in for a
        // port reading, so an altimeter without a group number still works.
        if ((situation && situation->isSlewCurrent()) || groupNumber_ <= 0) {
            if (owner_) lastPressureAltitude_ = static_cast<float>(owner_->getAltitude());
        } else if (hasStaticSource()) {
            lastPressureAltitude_ = static_cast<float>(pressureAltitude(staticPressure()));
        }
    }
    return lastPressureAltitude_ - altitudeCorrection_;
}

// An inactive altimeter gives its off value, so poll() moves the indication towards that instead
// of the height above ground.
float CAltimeter::getRadioAltitude() {
    if (!isActive()) return getOffValue();
    return owner_ ? static_cast<float>(owner_->heightAboveGround()) : 0.0f;
}

void CAltimeter::poll(float& elapsed) {
    CAltimeterBase::poll(elapsed);
    // On failure the indication stays where it was, but the announcer below is still updated, so
    // changing the decision height can still flip its flag.
    if (!failed_) lagIndication(getRadioAltitude(), elapsed);
    // The comparison is strict: with a decision height of 200, an indication of 199 gives 1 and
    // exactly 200 gives 0.
    decisionHeightAnnouncer_.setValue(indication_ < decisionHeight_ ? 1 : 0);
}

// Answers get and set requests addressed to this unit. Tags without a case leave the switch and
// fall to the base class at the end, as do other messages.
int CAltimeter::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CAltimeterBase::receiveMessage(id, group, message);
    const std::uint32_t dataTag = pitotDataTag(message);
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("_msl"):
                message.replyDouble(this, owner_ ? owner_->getAltitude() : 0.0);
                return 1;
            // This is the barometric reading, computed on request; "rAlt" below returns the lagged
            // radio altitude that poll() maintains.
            case makeTag("alti"):
                message.replyFloat(this, getIndicatedAltitude());
                return 1;
            case makeTag("baro"):
                message.replyFloat(this, getKollsman());
                return 1;
            // The flag form of the decision height, 1 while the indication is below it; the tag
            // with underscores returns the height in feet.
            case makeTag("dh--"):
                message.replyInt(this, decisionHeight_ > indication_ ? 1 : 0);
                return 1;
            case makeTag("dh__"):
                message.replyFloat(this, decisionHeight_);
                return 1;
            case makeTag("fail"):
                message.replyInt(this, failed_);
                return 1;
            case makeTag("rAlt"):
                message.replyFloat(this, indication_);
                return 1;
            default:
                break;
        }
    } else {
        switch (dataTag) {
            case makeTag("baro"):
                setKollsman(static_cast<float>(message.realValue()));
                // Replies with the setting as stored, in the display unit, so the sender sees the
                // clamped value and not the one it asked for.
                message.replyFloat(this, getKollsman());
                return 1;
            case makeTag("dh__"):
                setDecisionHeight(static_cast<float>(message.realValue()));
                message.replyFloat(this, decisionHeight_);
                return 1;
            case makeTag("fail"):
                failed_ = message.intValue();
                message.replyInt(this, failed_);
                return 1;
            default:
                break;
        }
    }
    return CAltimeterBase::receiveMessage(id, group, message);
}

// ---- vertical speed indicator ----

CVerticalSpeedIndicator::CVerticalSpeedIndicator() : CPitotStaticSubsystem(makeTag("VSI_")) {
    hardware_ = hardware::GAUGE;
}

CVerticalSpeedIndicator& CVerticalSpeedIndicator::operator=(const CVerticalSpeedIndicator& other) {
    if (&other == this) return *this;
    CPitotStaticSubsystem::operator=(other);
    verticalSpeed_ = other.verticalSpeed_;
    return *this;
}

CVerticalSpeedIndicator* CVerticalSpeedIndicator::clone() const { return cloneOf(*this); }

// The dependent's poll is not run: the needle moves on the static pressure alone.
void CVerticalSpeedIndicator::poll(float& elapsed) {
    float target = getOffValue();
    // The static port only decides whether the needle is live; the rate comes from the owner's
    // vertical velocity, times 60 to go from seconds to minutes, so 10 ft/s aims for 600 ft/min.
    // Without a source or owner the target stays at the off value.
    if (hasStaticSource() && owner_) target = static_cast<float>(owner_->velocityWorld().y * 60.0);
    // What is stored, and later reported, is the lagged value and not the target, so the reading
    // approaches a new rate over several polls.
    verticalSpeed_ = lagIndication(target, elapsed);
}

int CVerticalSpeedIndicator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData && isAddressedBy(message) && pitotDataTag(message) == makeTag("vsi_")) {
        message.replyFloat(this, verticalSpeed_);
        return 1;
    }
    return CPitotStaticSubsystem::receiveMessage(id, group, message);
}

// ---- airspeed indicator ----

CAirspeedIndicator::CAirspeedIndicator() : CAirspeedIndicatorBase(makeTag("SPED")) { hardware_ = hardware::GAUGE; }

CAirspeedIndicator& CAirspeedIndicator::operator=(const CAirspeedIndicator& other) {
    if (&other == this) return *this;
    CAirspeedIndicatorBase::operator=(other);
    lastAirspeed_ = other.lastAirspeed_;
    maxMach_ = other.maxMach_;
    maxSpeed_ = other.maxSpeed_;
    failed_ = other.failed_;
    return *this;
}

CAirspeedIndicator* CAirspeedIndicator::clone() const { return cloneOf(*this); }

int CAirspeedIndicator::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("rMmo"):
            stream.readFloat(maxMach_);
            return kHandled;
        case makeTag("rVmo"):
            stream.readFloat(maxSpeed_);
            return kHandled;
        default:
            return CAirspeedIndicatorBase::handleTag(tagText, stream);
    }
}

void CAirspeedIndicator::writeBody(CStream& stream) {
    CAirspeedIndicatorBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (maxMach_ > 0.0f) {
        stream.writeTag("rMmo", "-- Reference Maximum Operating Mach --");
        stream.writeFloat(maxMach_);
    }
    if (maxSpeed_ > 0.0f) {
        stream.writeTag("rVmo", "-- Reference Maximum Operating Airspeed (ktas) --");
        stream.writeFloat(maxSpeed_);
    }
}

// Can be negative: with a working static port but no working pitot port it is 0 minus the static
// pressure. That is why the speed formulas take their root through safeSqrt.
float CAirspeedIndicator::getDynamicPressure() { return pitotPressure() - staticPressure(); }

// Uses the vehicle's own calibrated airspeed when useStandardDay is set and the owner is a
// vehicle, and otherwise the pressure difference at sea-level density. For example, 33.9 lb/ft^2
// gives sqrt(67.8 / 0.002377), about 169 ft/s, or 100 knots.
float CAirspeedIndicator::getIndicatedAirspeed() {
    // The held value is the last one sent in answer to a "kias" or "sped" request, or the initial
    // 0 if there was none; calling this method directly does not update it.
    if (failed_) return lastAirspeed_;
    if (useStandardDay) {
        if (const CVehicle* vehicle = pitotVehicle(owner_))
            return static_cast<float>(vehicle->calibratedAirspeed(vehicle->velocityBody().z) * kPsKnotsPerFps);
    }
    return static_cast<float>(safeSqrt(2.0 * getDynamicPressure() / kPsSeaLevelDensity) * kPsKnotsPerFps);
}

// The vehicle converts in ft/s: the indicated knots go there and back.
float CAirspeedIndicator::getTrueAirspeed() {
    const CVehicle* vehicle = pitotVehicle(owner_);
    if (!vehicle) return 0.0f;
    // Starts from the indicated speed, so the frozen reading of a failed indicator carries through
    // to the true airspeed.
    const double indicatedFps = getIndicatedAirspeed() / kPsKnotsPerFps;
    return static_cast<float>(vehicle->trueAirspeed(indicatedFps) * kPsKnotsPerFps);
}

float CAirspeedIndicator::getGroundSpeed() {
    if (!owner_) return 0.0f;
    // Adds the wind along the body's z axis to the velocity along that axis; the ports play no
    // part in it.
    return static_cast<float>((owner_->velocityBody().z + owner_->windBody().z) * kPsKnotsPerFps);
}

// The same formula as the indicated airspeed, but with the local air density in place of the
// sea-level constant. Thinner air gives a higher result for the same pressure difference, and
// without a weather record the result is 0.
float CAirspeedIndicator::getDensityAirspeed() {
    const CObjectWeatherData* air = owner_ ? owner_->localWeather() : nullptr;
    if (!air) return 0.0f;
    return static_cast<float>(safeSqrt(2.0 * getDynamicPressure() / air->density()) * kPsKnotsPerFps);
}

float CAirspeedIndicator::getMaxAllowableSpeed() {
    const CObjectWeatherData* air = owner_ ? owner_->localWeather() : nullptr;
    // Scaling by the root of the density ratio brings the Mach limit to an indicated-style speed,
    // so the limit falls as the air thins. Without air data no scaling is applied.
    const double a = air ? safeSqrt(air->air().densityRatio()) * air->speedOfSound() : kPsSpeedOfSound;
    const auto m = static_cast<float>(a * maxMach_ * kPsKnotsPerFps);
    // The lower of the two limits wins. Without air data, Mach 0.82 gives about 542 knots, so a
    // maxSpeed_ of 350 is returned. If either limit is left at 0, the result is 0.
    return m >= maxSpeed_ ? maxSpeed_ : m;
}

int CAirspeedIndicator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CAirspeedIndicatorBase::receiveMessage(id, group, message);
    const std::uint32_t dataTag = pitotDataTag(message);
    if (id == kMessageSetData) {
        // The failure flag is the only value that can be set here; the speeds are read-only and
        // such requests go to the base class.
        if (dataTag != makeTag("fail")) return CAirspeedIndicatorBase::receiveMessage(id, group, message);
        failed_ = message.intValue();
        message.replyInt(this, failed_);
        return 1;
    }
    switch (dataTag) {
        case makeTag("kias"):
        case makeTag("sped"):
            // Stored before replying, so that a failure set later freezes the needle at the speed
            // last reported.
            lastAirspeed_ = getIndicatedAirspeed();
            message.replyFloat(this, lastAirspeed_);
            return 1;
        case makeTag("ktas"):
            message.replyFloat(this, getTrueAirspeed());
            return 1;
        case makeTag("ktgs"):
            message.replyFloat(this, getGroundSpeed());
            return 1;
        case makeTag("kdas"):
            message.replyFloat(this, getDensityAirspeed());
            return 1;
        case makeTag("dvmo"):
            message.replyFloat(this, getMaxAllowableSpeed());
            return 1;
        case makeTag("fail"):
            message.replyInt(this, failed_);
            return 1;
        default:
            return CAirspeedIndicatorBase::receiveMessage(id, group, message);
    }
}

// ---- pitot heat and static source switches ----

CPitotHeatControl::CPitotHeatControl() : CPitotStaticSubsystem(makeTag("phsw")) {
    hardware_ = hardware::SWITCH;
    // The switch starts in the off position.
    state_ = 0;
    silentState_ = 0;
}

CPitotHeatControl& CPitotHeatControl::operator=(const CPitotHeatControl& other) {
    if (&other == this) return *this;
    CPitotStaticSubsystem::operator=(other);
    return *this;
}

CPitotHeatControl* CPitotHeatControl::clone() const { return cloneOf(*this); }

// The base call comes first, so that isActive() is read after the base has done its own update and
// the heaters get the resulting state.
void CPitotHeatControl::updateActivity() {
    CPitotStaticSubsystem::updateActivity();
    setPortHeat(isActive());
}

// Does nothing before connect() has found a port manager, and an empty list simply heats no port.
void CPitotHeatControl::setPortHeat(std::int32_t on) {
    if (!portManager_) return;
    for (std::int32_t port : portNumbers_) portManager_->setHeater(port, on);
}

std::int32_t CPitotHeatControl::isPortHeated() const {
    return portManager_ && !portNumbers_.empty() ? portManager_->getHeater(portNumbers_.front()) : 0;
}

// The data tag is not examined: an addressed get or set of whatever kind is about the switch
// position, and both reply with state_ as it stands afterwards.
int CPitotHeatControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CPitotStaticSubsystem::receiveMessage(id, group, message);
    if (id == kMessageSetData) setState(message.intValue());
    message.replyInt(this, state_);
    return 1;
}

CStaticSourceControl::CStaticSourceControl() : CPitotStaticSubsystem(makeTag("sssw")) {
    hardware_ = hardware::SWITCH;
    state_ = 0;
    silentState_ = 0;
}

// refused_ is left as it is here; connect() works it out from the copied port list.
CStaticSourceControl& CStaticSourceControl::operator=(const CStaticSourceControl& other) {
    if (&other == this) return *this;
    CPitotStaticSubsystem::operator=(other);
    return *this;
}

CStaticSourceControl* CStaticSourceControl::clone() const { return cloneOf(*this); }

void CStaticSourceControl::connect() {
    CPitotStaticSubsystem::connect();
    // The port list must have been read by now, as the decision is made here and not repeated when
    // messages arrive.
    refused_ = portNumbers_.empty();
    if (!refused_) return;
    if (std::FILE* log = getLogFile()) {
        // Room for a four-character id and its terminator.
        char id[5];
        getUnitIdText(id);
        std::fprintf(log, "\nStaticSourceControl: No Ports\nUnit Id: %s\n", id);
    }
}

// Applies one value to the whole list, so the listed ports cannot be switched separately through
// this control.
void CStaticSourceControl::setPortsOpen(std::int32_t on) {
    if (!portManager_) return;
    for (std::int32_t port : portNumbers_) portManager_->setEnabled(port, on);
}

std::int32_t CStaticSourceControl::arePortsOpen() const {
    return portManager_ && !portNumbers_.empty() ? portManager_->isEnabled(portNumbers_.front()) : 0;
}

int CStaticSourceControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CPitotStaticSubsystem::receiveMessage(id, group, message);
    // Returns 0 without a reply, and does not pass the message to the base class either.
    if (refused_) return 0;
    if (id == kMessageSetData) {
        // The position is read from the ports and not from state_, so publishInt works on a local
        // copy of the old value, which has to be fetched before the ports are changed.
        std::int32_t open = arePortsOpen();
        publishInt(open, message.intValue());
        setPortsOpen(message.intValue());
    }
    // Reads the first port again after a set, so the reply gives the state the port manager now
    // reports and not the value requested.
    message.replyInt(this, arePortsOpen());
    return 1;
}
