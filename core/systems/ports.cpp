/*
 * Works out the pressures that a vehicle's pitot and static ports sense, and how ice closes them.
 * The manager holds the ports in a list counted from 1, reads them from a description or a saved
 * situation and passes the air data and the icing level on to them. Each port turns the air flow
 * at its own place into a pressure and moves its ice blockage towards open or closed. A port that
 * is disabled or blocked keeps its last pressure, and the manager leaves it out when it looks for
 * the highest pressure of a group.
 */
#include "core/systems/ports.h"

#include <cmath>
#include <cstring>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/sim/flightevents.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

// When not zero, every ice update clears the blockage again.
int ignorePitotIce = 0;
// Only the value 2 lets a port post its icing messages.
int enableIcingMessage = 2;

namespace {

// 0.05 inHg in psf: what the static offset adds.
constexpr double kStaticOffsetPsf = 70.7213579 * 0.05;
// A blockage from here on stops the port.
constexpr double kBlockedFraction = 0.95;

}  // namespace

// ---- a port ----

int CPort::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // The type also sets a facing, so a face tag has to come after it: a type read later would
        // replace that facing. An unknown type leaves facing and warning text alone, and such a
        // port senses nothing.
        case makeTag("type"): {
            StringSB text;
            stream.readString(text);
            if (std::strcmp(text.text(), "STATIC") == 0) {
                type_ = kStatic;
                facing_ = SVector(0.0, 1.0, 0.0);
                warningText_ = "Warning: Static Port ice accumulation ";
            } else if (std::strcmp(text.text(), "PITOT") == 0) {
                type_ = kPitot;
                facing_ = SVector(0.0, 0.0, 1.0);
                warningText_ = "Warning: Pitot Port ice accumulation ";
            } else {
                type_ = kUnknown;
            }
            return kHandled;
        }
        case makeTag("face"): {
            StringSB text;
            stream.readString(text);
            if (std::strcmp(text.text(), "LEFT") == 0)
                facing_ = SVector(-1.0, 0.0, 0.0);
            else if (std::strcmp(text.text(), "RIGHT") == 0)
                facing_ = SVector(1.0, 0.0, 0.0);
            else
                facing_ = SVector(0.0, 1.0, 0.0);  // BOTTOM, and whatever else a file says
            return kHandled;
        }
        case makeTag("bPos"):
            stream.readVector(position_);
            return kHandled;
        case makeTag("heat"):
            stream.readInt(heater_);
            return kHandled;
        // A value of 1.7 becomes 1 and -0.2 becomes 0; NaN fails the comparison and also becomes
        // 0.
        case makeTag("iced"):
            stream.readDouble(iceBlockage_);
            // A fraction: anything else from a file (NaN included) would make the percentage
            // steps meaningless.
            iceBlockage_ = iceBlockage_ >= 0.0 ? std::fmin(iceBlockage_, 1.0) : 0.0;
            return kHandled;
        // The seconds a port takes to go from open to fully blocked.
        case makeTag("iceT"):
            stream.readFloat(iceTime_);
            return kHandled;
        case makeTag("stat"):
            stream.readInt(enabled_);
            return kHandled;
        case makeTag("grup"):
        case makeTag("gNum"):
            stream.readInt(group_);
            return kHandled;
        // Restoring the last pressure lets a port that was saved while blocked go on holding it.
        case makeTag("prsr"):
            stream.readFloat(sensedPressure_);
            return kHandled;
        case makeTag("inie"):
            staticOffset_ = 1;
            neverIces_ = 1;
            return kHandled;
        case makeTag("wont"):
            neverIces_ = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CPort::writeBody(CStream& stream) {
    // A saved situation leaves the type out, so its port data makes sense only when read onto a
    // port that already has one.
    if (stream.callerIs("sveh")) {
        stream.writeTag("type", "-- Port Type (STATIC|PITOT) --");
        stream.writeString(type_ == kPitot ? "PITOT" : type_ == kStatic ? "STATIC" : "UNKNOWN");
    }
    stream.writeTag("stat", "-- Port Enabled? (Yes=1|No=0) --");
    stream.writeInt(enabled_);
    stream.writeTag("heat", "-- Heater State (On=1|Off=0) --");
    stream.writeInt(heater_);
    // Written as the fraction from 0 to 1 that handleTag reads back.
    stream.writeTag("iced", "-- % Ice Blockage --");
    stream.writeDouble(iceBlockage_);
    stream.writeTag("prsr", "-- Sensed Pressure (psf) --");
    stream.writeFloat(sensedPressure_);
}

bool CPort::isWorking() const { return enabled_ != 0 && (neverIces_ != 0 || iceBlockage_ < kBlockedFraction); }

void CPort::updatePressure(double pressure, double density, double speedOfSound, const SVector& velocity,
                           const SVector& rotation) {
    // Returning early leaves the sensed pressure as it was, which is how a blocked port gets stuck
    // at its last reading.
    if (!isWorking() || (type_ != kPitot && type_ != kStatic)) return;
    // Turning moves a port that sits away from the centre, so the rotation adds to the flow there.
    const SVector flow = velocity + crossProduct(rotation, position_);
    const auto vn = static_cast<float>(flow.dot(facing_));
    double sensed = pressure;
    // Only flow into the opening adds pressure; from the side or from behind the port reads the
    // plain outside pressure.
    if (vn > 0.0f) {
        // Half the Mach number of the inflow, used to correct for compression: at Mach 1 the
        // dynamic pressure is multiplied by the root of 1.25, about 1.118. The speed of sound must
        // not be 0.
        const double ratio = 0.5 * vn / speedOfSound;
        sensed += 0.5 * density * vn * vn * std::sqrt(1.0 + ratio * ratio);
    }
    if (type_ == kStatic && staticOffset_) sensed += kStaticOffsetPsf;
    sensedPressure_ = static_cast<float>(sensed);
}

void CPort::updateIce(double step) {
    // Ice grows only while there is icing, the heater is off and the port can ice at all.
    // Otherwise the blockage goes back to 0.
    const double target = heater_ == 0 && icing_ != 0 && neverIces_ == 0 ? 1.0 : 0.0;
    // An ice time of 600 s closes the port in ten minutes, and the heater clears it ten times as
    // fast, in one. A time of zero or less gives a rate of 0 instead of a division by zero.
    double rate = iceTime_ > 0.0f ? 1.0 / iceTime_ : 0.0;
    if (heater_) rate *= 10.0;
    rateLimitPlainDouble(target, rate, &iceBlockage_, step);
    // Done before the percentage is taken, so that a drop to 0 is reported too.
    if (ignorePitotIce) iceBlockage_ = 0.0;
    // Cuts down to whole tens: a blockage of 0.37 gives 30.
    icePercent_ = static_cast<std::int32_t>(iceBlockage_ * 10.0) * 10;
    // One message for each step of ten, up or down. While messages are off the reported value
    // stays as it is, so turning them on reports the current step if it differs.
    if (enableIcingMessage != 2 || icePercent_ == reportedPercent_) return;
    reportedPercent_ = icePercent_;
    StringSB message(warningText_);
    message.appendInt(icePercent_);
    message.appendText("%");
    postFlightEvent(translateText(message.text()), 0x20002, nullptr, makeTag("Pice"), 5);
}

// ---- the manager ----

void CPortManager::readStarting() {
    // Only the outermost read starts the count again. Reads nested in an included file go on
    // counting, so their ports match the next ones in the list.
    if (fileDepth_ == 0) savedPortsRead_ = 0;
}

int CPortManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("port"): {
            // A saved situation carries the running state of the ports the description made:
            // it goes onto them in order rather than onto new ports of no kind.
            CPort* port = nullptr;
            // The count goes up before it is used because the list starts at 1. Saved ports beyond
            // those in the list become new ones.
            if (stream.callerIs("levl") && savedPortsRead_ < static_cast<std::int32_t>(ports_.count()))
                port = ports_.at(static_cast<std::uint32_t>(++savedPortsRead_));
            if (!port) {
                port = new CPort;
                addPort(port);
            }
            port->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("file"):
            // A name leaving the program folder, or files naming each other, read nothing more.
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        // The value is not used here, but it has to be read so that the stream stands at the next
        // tag.
        case makeTag("iceT"): {
            float unused = 0.0f;
            stream.readFloat(unused);
            return kHandled;
        }
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

// The order matters: a saved situation is matched to the ports by position alone.
void CPortManager::writeBody(CStream& stream) {
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) {
        stream.writeTag("port", "-- Port Data --");
        ports_.at(i)->writeTo(stream, nullptr, nullptr);
    }
}

CPortManager* CPortManager::clone() const {
    auto* copy = new CPortManager;
    copy->icing_ = icing_;
    copy->fileName_ = fileName_;
    // The ports are cloned, not shared, so ice and heaters in the copy do not affect this manager.
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) copy->addPort(ports_.at(i)->clone());
    return copy;
}

void CPortManager::listFiles(StringList& files) {
    // A manager whose ports did not come from an included file has nothing to list.
    if (fileName_.length() == 0) return;
    auto* name = new StringSB("world\\");
    name->append(fileName_);
    files.append(name);
}

void CPortManager::addPort(CPort* port) {
    if (port) ports_.append(port);
}

void CPortManager::prepare() {
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) ports_.at(i)->prepare();
}

void CPortManager::updateIce(double step) {
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) ports_.at(i)->updateIce(step);
}

// Replaces the ice time each port read from its own description.
void CPortManager::setIceTime(float seconds) {
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) ports_.at(i)->setIceTime(seconds);
}

void CPortManager::updatePressure(double pressure, double density, double speedOfSound, const SVector& velocity,
                                  const SVector& rotation) {
    for (std::uint32_t i = 1; i <= ports_.count(); ++i)
        ports_.at(i)->updatePressure(pressure, density, speedOfSound, velocity, rotation);
}

void CPortManager::setIcingCondition(std::int32_t level) {
    // Leaves before the random draw. Without this, repeated calls with the same level would draw
    // again and again until the static ports iced as well.
    if (level == icing_) return;
    // A rise reaches the static ports one time in ten.
    bool staticsToo = false;
    // The draw is cut to a whole number, and only 5 counts, so values from 0.5 up to 0.6 hit.
    if (level > icing_) staticsToo = static_cast<int>(randomUnit() * 10.0f) == 5;
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) {
        CPort* port = ports_.at(i);
        // Level 0 reaches every port, so static ports are freed even if a later change passed them
        // by. A fall to a level above 0 leaves them at their old one.
        if (level == 0 || staticsToo || !port->isStatic()) port->setIcing(level);
    }
    // Stored last, because the test for a rise needs the old level.
    icing_ = level;
}

// Ports are numbered from 1; a number outside the list gives nullptr, which the functions below
// turn into 0.
CPort* CPortManager::port(std::int32_t n) const {
    return n >= 1 && static_cast<std::uint32_t>(n) <= ports_.count() ? ports_.at(static_cast<std::uint32_t>(n))
                                                                     : nullptr;
}

std::int32_t CPortManager::setHeater(std::int32_t n, std::int32_t on) {
    CPort* p = port(n);
    return p ? p->setHeater(on) : 0;
}

std::int32_t CPortManager::getHeater(std::int32_t n) const {
    const CPort* p = port(n);
    return p ? p->getHeater() : 0;
}

std::int32_t CPortManager::setEnabled(std::int32_t n, std::int32_t on) {
    CPort* p = port(n);
    return p ? p->setEnabled(on) : 0;
}

std::int32_t CPortManager::isEnabled(std::int32_t n) const {
    const CPort* p = port(n);
    return p ? p->isEnabled() : 0;
}

float CPortManager::highestPressure(std::int32_t type, std::int32_t group) const {
    float highest = 0.0f;
    // Lets the first working port count whatever its pressure is. With no working port the result
    // is 0, and hasWorking tells that apart from a real reading.
    bool found = false;
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) {
        const CPort* p = ports_.at(i);
        if (p->getType() != type || p->group() != group || !p->isWorking()) continue;
        if (!found || p->sensedPressure() > highest) highest = p->sensedPressure();
        found = true;
    }
    return highest;
}

bool CPortManager::hasWorking(std::int32_t type, std::int32_t group) const {
    for (std::uint32_t i = 1; i <= ports_.count(); ++i) {
        const CPort* p = ports_.at(i);
        if (p->getType() == type && p->group() == group && p->isWorking()) return true;
    }
    return false;
}

float CPortManager::getPitotPressure(std::int32_t group) const { return highestPressure(CPort::kPitot, group); }

float CPortManager::getStaticPressure(std::int32_t group) const { return highestPressure(CPort::kStatic, group); }

// Here having a port means having a working one: a group whose static ports are all blocked or
// disabled gives 0.
std::int32_t CPortManager::hasStaticPort(std::int32_t group) const { return hasWorking(CPort::kStatic, group) ? 1 : 0; }

std::int32_t CPortManager::hasPitotPort(std::int32_t group) const { return hasWorking(CPort::kPitot, group) ? 1 : 0; }
