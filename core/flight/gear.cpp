/*
 * Moves landing gear on three levels: a manager owns legs, a leg owns moving pieces, and a piece
 * poses one named part of the vehicle's model. One timer in the manager counts up to extend and
 * down to retract; update() hands it to the legs, which settle their state by their own time
 * window, and a moving leg passes it on to its pieces, which interpolate within theirs.
 * Descriptions and levels go through the same tag code, told apart by the stream's tag. After
 * loading or copying, prepare() must run before the first update, since it binds the model and
 * sets the starting pose.
 */
#include "core/flight/gear.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/flight/aeropart.h"
#include "core/models/modelmanager.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

constexpr double kPi = 3.1415926535898;
// Slot 0 is a filler so that the axis numbers 1 to 3 index the words directly, in the order
// component() uses.
constexpr const char* kGearAxisWords[4] = {"", "LATERAL", "VERTICAL", "LONGITUDINAL"};
constexpr double kAutoGearHeight = 200.0;  // ft

// Returns a reference so that update() can change the chosen angle in place. Any axis other than 1
// or 2 means z, which agrees with writeBody() naming such an axis by word 3.
double& component(SVector& v, int axis) { return axis == 1 ? v.x : (axis == 2 ? v.y : v.z); }

}  // namespace

// ---- a moving piece ----

CMovePart& CMovePart::operator=(const CMovePart& other) {
    if (this == &other) return *this;
    // The model is not taken over, since a copy may serve another vehicle; the copy poses nothing
    // until setModelManager() binds it.
    model = nullptr;
    name = other.name;
    axis = other.axis;
    beginTime = other.beginTime;
    endTime = other.endTime;
    beginAngles = other.beginAngles;
    endAngles = other.endAngles;
    beginPosition = other.beginPosition;
    endPosition = other.endPosition;
    hasAngles = other.hasAngles;
    hasPositions = other.hasPositions;
    hideWhenRetracted = other.hideWhenRetracted;
    direction = other.direction;
    return *this;
}

CMovePart* CMovePart::clone() const { return cloneOf(*this); }

int CMovePart::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("axis"): {
            StringSB word;
            stream.readString(word);
            // A word that matches none of the three leaves the axis as it was.
            for (int i = 1; i <= 3; ++i)
                if (std::strcmp(word.text(), kGearAxisWords[i]) == 0) axis = i;
            return kHandled;
        }
        case makeTag("tim0"):
            stream.readFloat(beginTime);
            return kHandled;
        case makeTag("tim1"):
            stream.readFloat(endTime);
            return kHandled;
        case makeTag("ang0"):
            stream.readVector(beginAngles);
            // Either angle tag turns rotation on, so a piece given just one of them moves between
            // that angle and the default of the other. Positions work the same way.
            hasAngles = 1;
            return kHandled;
        case makeTag("ang1"):
            stream.readVector(endAngles);
            hasAngles = 1;
            return kHandled;
        case makeTag("pos0"):
            stream.readVector(beginPosition);
            hasPositions = 1;
            return kHandled;
        case makeTag("pos1"):
            stream.readVector(endPosition);
            hasPositions = 1;
            return kHandled;
        case makeTag("hide"):
            hideWhenRetracted = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CMovePart::writeBody(CStream& stream) {
    if (name.length() != 0) {
        stream.writeTag("name", "-- Part Name --");
        stream.writeString(name);
    }
    stream.writeTag("axis", "-- Rotation Axis --");
    stream.writeLine(kGearAxisWords[axis >= 1 && axis <= 3 ? axis : 3]);
    stream.writeTag("tim0", "-- Begin Time --");
    stream.writeFloat(beginTime);
    stream.writeTag("tim1", "-- End Time --");
    stream.writeFloat(endTime);
    if (hasAngles) {
        stream.writeTag("ang0", "-- Begin Angle (deg) --");
        stream.writeVector(beginAngles);
        stream.writeTag("ang1", "-- End Angle (deg) --");
        stream.writeVector(endAngles);
    }
    if (hasPositions) {
        stream.writeTag("pos0", "-- Begin Position (ft) --");
        stream.writeVector(beginPosition);
        stream.writeTag("pos1", "-- End Position (ft) --");
        stream.writeVector(endPosition);
    }
    if (hideWhenRetracted) stream.writeTag("hide", "-- Hide this part --");
}

// A manager without access to articulated parts gives null here; the piece then still runs through
// its window but poses nothing.
void CMovePart::setModelManager(CModelManager* manager) { model = dynamic_cast<CArticulatedPartAccess*>(manager); }

// Poses the piece for timer value t. With a window of 2 to 4 s and angles of 0 to 90 degrees, t =
// 3 gives f = 0.5 and 45 degrees. An extending piece waits until t reaches its begin time, a
// retracting one until t has come down to its end time.
void CMovePart::update(float t) {
    if (direction == 0 || (direction > 0 && t < beginTime) || (direction < 0 && t > endTime)) return;
    // A step seldom lands exactly on the window's edge. Clamping turns 4.1 into 4 for a window
    // ending at 4, so f comes out as exactly 1 and the stop test below can compare for equality.
    t = t < beginTime ? beginTime : (t > endTime ? endTime : t);
    // A window of no length moves at once.
    const float span = endTime - beginTime;
    const float f = span != 0.0f ? (t - beginTime) / span : (direction > 0 ? 1.0f : 0.0f);
    // Reaching the far end stops the piece, yet the final pose is still set below; later calls
    // return at once until setDirection() starts it again.
    if ((direction > 0 && f == 1.0f) || (direction < 0 && f == 0.0f)) direction = 0;
    if (!model) return;
    if (hasAngles) {
        // Only the component on the chosen axis is interpolated; the other two stay at their begin
        // angles, whatever the end angles say.
        SVector angles = beginAngles;
        double& a = component(angles, axis);
        a = a + f * (component(endAngles, axis) - a);
        model->setPartOrientation(name.text(), angles * (kPi / 180.0));
    }
    if (hasPositions) model->setPartPosition(name.text(), beginPosition + (endPosition - beginPosition) * f);
}

void CMovePart::showHide(bool retracted) {
    // A piece without the hide mark gets false here and so stays visible in both states.
    if (model) model->setPartHidden(name.text(), retracted && hideWhenRetracted);
}

// The pose is read back from the model, not from the description, so it shows what update() really
// set; angles return from radians to degrees.
void CMovePart::writePose(CStream& stream) {
    if (!model) return;
    SVector angles, position;
    model->partOrientation(name.text(), angles);
    model->partPosition(name.text(), position);
    stream.writeLine("//////////");
    stream.writeLine("Part Name");
    stream.writeLine(name.text());
    stream.writeLine("Angle (deg)");
    stream.writeVector(angles * (180.0 / kPi));
    stream.writeLine("Position (ft)");
    stream.writeVector(position);
}

// ---- a leg ----

CGear::~CGear() {
    for (CMovePart* part : parts) delete part;
}

CGear& CGear::operator=(const CGear& other) {
    if (this == &other) return *this;
    state = other.state;
    handle = other.handle;
    changed = other.changed;
    position = other.position;
    beginTime = other.beginTime;
    endTime = other.endTime;
    // The leg owns its pieces, so the old ones go and the new ones are clones. Without the
    // self-assignment test above, this would delete the very pieces about to be copied.
    for (CMovePart* part : parts) delete part;
    parts.clear();
    for (const CMovePart* part : other.parts) parts.push_back(part->clone());
    return *this;
}

CGear* CGear::clone() const { return cloneOf(*this); }

int CGear::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("tim0"):
            stream.readFloat(beginTime);
            return kHandled;
        case makeTag("tim1"):
            stream.readFloat(endTime);
            return kHandled;
        case makeTag("stat"):
            stream.readInt(state);
            return kHandled;
        case makeTag("part"): {
            auto* part = new CMovePart;
            // The piece joins the leg before it is read, so the leg already owns it if the
            // description breaks off.
            addPart(part);
            part->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// A level stores just the leg's state, because the rest comes from the vehicle's description;
// under any other tag than these two nothing is written.
void CGear::writeBody(CStream& stream) {
    const std::uint32_t caller = makeTag(stream.getTag());
    if (caller == makeTag("levl")) {
        stream.writeTag("stat", "-- gear state --");
        stream.writeInt(state);
        return;
    }
    if (caller != makeTag("sveh")) return;
    // The leg's window is written too, so a written description keeps it.
    stream.writeTag("tim0", "-- Begin Time --");
    stream.writeFloat(beginTime);
    stream.writeTag("tim1", "-- End Time --");
    stream.writeFloat(endTime);
    for (CMovePart* part : parts) {
        stream.writeTag("part", "-- Moving Part --");
        part->writeTo(stream, nullptr, nullptr);
    }
}

void CGear::setDirection(int d) {
    for (CMovePart* part : parts) part->setDirection(d);
}

void CGear::showHide(bool retracted) {
    for (CMovePart* part : parts) part->showHide(retracted);
}

void CGear::setModelManager(CModelManager* manager) {
    for (CMovePart* part : parts) part->setModelManager(manager);
}

void CGear::writePoses(CStream& stream) {
    for (CMovePart* part : parts) part->writePose(stream);
}

void CGear::extend() {
    setDirection(1);
    state = kExtending;
    setChanged();
}

void CGear::retract() {
    setDirection(-1);
    state = kRetracting;
    setChanged();
}

// A leg in motion is in neither of these states and ignores the command.
void CGear::toggle() {
    if (state == kExtended)
        retract();
    else if (state == kRetracted)
        extend();
}

void CGear::setHandle(int down) {
    // The handle is remembered as 2 for down and 1 for up even when the leg is moving and does not
    // act on it.
    handle = down ? 2 : 1;
    if (state == kRetracted && down)
        extend();
    else if (state == kExtended && !down)
        retract();
}

// Only the state changes here; the pieces keep their pose until begin() and update() run, which
// start() does.
void CGear::setRetractedAtOnce() {
    state = kRetracted;
    setChanged();
}

// Turns a resting state back into the matching movement, so that the next update() can drive the
// pieces all the way to that end. The state may come from a file, hence the stop on an unknown
// value.
void CGear::begin() {
    switch (state) {
        case kRetracted:
        case kRetracting:
            state = kRetracting;
            setDirection(-1);
            break;
        case kExtended:
        case kExtending:
            state = kExtending;
            setDirection(1);
            break;
        default:
            gtfo("%s", "Illegal gear starting state");
    }
}

// The state is settled before the pieces move, and they still get this last call. After it the leg
// returns early, so a piece's window must lie within the leg's: if the leg ends at 5 s and a piece
// at 6 s, the piece stays short of its end.
void CGear::update(float t) {
    if (state == kRetracted || state == kExtended) return;
    if (state == kRetracting && t <= beginTime) {
        position = 0.0f;
        state = kRetracted;
        setChanged();
    } else if (state == kExtending && t >= endTime) {
        position = 1.0f;
        state = kExtended;
        setChanged();
    }
    for (CMovePart* part : parts) part->update(t);
}

// ---- the manager ----

CGearManager::~CGearManager() {
    for (CGear* gear : gears) delete gear;
}

CGearManager& CGearManager::operator=(const CGearManager& other) {
    if (this == &other) return *this;
    changed = other.changed;
    timer = other.timer;
    totalTime = other.totalTime;
    direction = other.direction;
    tellPoses = other.tellPoses;
    maxExtendedSpeed = other.maxExtendedSpeed;
    maxExtendingSpeed = other.maxExtendingSpeed;
    maxRetractingSpeed = other.maxRetractingSpeed;
    fileName = other.fileName;
    for (CGear* gear : gears) delete gear;
    gears.clear();
    for (const CGear* gear : other.gears) {
        CGear* copy = gear->clone();
        // The copied legs belong to this manager's vehicle, not to the source's.
        copy->setVehicle(vehicle);
        gears.push_back(copy);
    }
    return *this;
}

CVehiclePart* CGearManager::clone() const { return cloneOf(*this); }

void CGearManager::setVehicle(CVehicle* v) {
    vehicle = v;
    for (CGear* gear : gears) gear->setVehicle(v);
}

int CGearManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"):
            readIncludedFile(*this, stream, fileName, fileDepth_);
            return kHandled;
        case makeTag("gSpd"):
            stream.readInt(maxExtendedSpeed);
            stream.readInt(maxExtendingSpeed);
            stream.readInt(maxRetractingSpeed);
            return kHandled;
        case makeTag("tell"):
            tellPoses = 1;
            return kHandled;
        case makeTag("time"):
            stream.readFloat(totalTime);
            return kHandled;
        case makeTag("gear"): {
            const std::uint32_t caller = makeTag(stream.getTag());
            if (caller == makeTag("sveh")) {
                stream.skipLine();  // the code line
                auto* gear = new CGear;
                addGear(gear);
                gear->setVehicle(vehicle);
                gear->readFrom(stream, 1);
            } else if (caller == makeTag("levl")) {
                // Here the description has already made the legs, and the level only overlays them
                // by number, so their order must be the same as when the level was written.
                stream.skipLine();  // the code line
                std::int32_t index = 0;
                stream.readInt(index);
                // An index naming no leg passes its object over.
                if (CGear* gear = leg(index)) {
                    gear->setVehicle(vehicle);
                    gear->readFrom(stream, 1);
                } else {
                    stream.skipObject();
                }
            }
            return kHandled;
        }
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

void CGearManager::writeBody(CStream& stream) {
    const std::uint32_t caller = makeTag(stream.getTag());
    if (caller != makeTag("levl") && caller != makeTag("sveh")) return;
    // A written description keeps its deploy time too, or its copy would deploy at once.
    if (totalTime > 0.0f) {
        stream.writeTag("time", "-- Total Gear Deploy Time (sec) --");
        stream.writeFloat(totalTime);
    }
    if (caller == makeTag("levl")) {
        for (std::size_t i = 0; i < gears.size(); ++i) {
            stream.writeTag("gear", "-- a landing gear piece --");
            stream.writeCode("gear");
            // Legs are numbered from 1 in the file.
            stream.writeInt(static_cast<std::int32_t>(i + 1));
            gears[i]->writeTo(stream, nullptr, nullptr);
        }
        return;
    }
    // The speed limits are written too, so a written description keeps them.
    if (maxExtendedSpeed || maxExtendingSpeed || maxRetractingSpeed) {
        stream.writeTag("gSpd", "-- Gear speed limits: extended, extending, retracting (kts) --");
        stream.writeInt(maxExtendedSpeed);
        stream.writeInt(maxExtendingSpeed);
        stream.writeInt(maxRetractingSpeed);
    }
    for (CGear* gear : gears) {
        stream.writeTag("gear", "-- a landing gear piece --");
        stream.writeCode("gear");
        gear->writeTo(stream, nullptr, nullptr);
    }
}

void CGearManager::listFiles(StringList& list) {
    if (fileName.length() == 0) return;
    auto* path = new StringSB("world\\");
    path->append(fileName);
    list.append(path);
}

// The order matters: the models are bound first, then an airborne start may mark the legs
// retracted, and start() poses the result. Were start() to run unbound, the pieces would finish
// their movement without posing anything.
void CGearManager::prepare() {
    if (vehicle) {
        for (CGear* gear : gears) gear->setModelManager(vehicle->activeModelManager());
        if (vehicle->gearUpStart()) retractAtOnce();
    }
    start();
}

void CGearManager::extendAll() {
    changed = 1;
    direction = 1;
    resetTimer();
    for (CGear* gear : gears) gear->extend();
}

void CGearManager::retractAll() {
    changed = 1;
    direction = -1;
    resetTimer();
    for (CGear* gear : gears) gear->retract();
}

// The timer's direction flips even if some legs are moving and ignore the toggle; update() deals
// with a leg left unfinished when the timer passes an end.
void CGearManager::toggleAll() {
    changed = 1;
    direction = -direction;
    resetTimer();
    for (CGear* gear : gears) gear->toggle();
}

void CGearManager::retractAtOnce() {
    direction = -1;
    for (CGear* gear : gears) gear->setRetractedAtOnce();
}

void CGearManager::start() {
    for (CGear* gear : gears) {
        gear->begin();
        // An extending leg is given the full time and a retracting one 0, so each jumps to its end
        // in one call. This needs totalTime to be no less than the leg's end time, or the leg
        // stays in motion.
        gear->update(gear->state == CGear::kExtending ? totalTime : 0.0f);
    }
    if (tellPoses) writePoseFile();
}

double CGearManager::vehicleHeight() const { return vehicle ? vehicle->heightAboveGround() : 0.0; }

void CGearManager::update() {
    // The direction's sign makes the timer run up or down; without a vehicle the step is 0 and it
    // stands still.
    timer += static_cast<float>((vehicle ? vehicle->subStep() : 0.0) * direction);
    bool ended = false;
    if (timer < 0.0f) {
        timer = 0.0f;
        ended = true;
    } else if (timer > totalTime) {
        timer = totalTime;
        ended = true;
    }
    for (CGear* gear : gears) {
        gear->update(timer);
        // Visibility is touched only on a change of state: pieces appear as soon as extension
        // begins and are hidden only when retraction is complete.
        if (gear->isChanged()) gear->showHide(gear->state == CGear::kRetracted);
        gear->clearChanged();
    }
    // The timer can go no further, so a leg still moving would never finish. All legs are then
    // sent the same way: up above 200 ft, down at or below it or without a vehicle.
    if (anyMoving() && ended) {
        if (vehicleHeight() > kAutoGearHeight)
            retractAll();
        else
            extendAll();
    }
}

// The first leg's state stands for all. A limit below 1 is switched off, and the speed must exceed
// the limit: with 250, a speed of 250 passes and 251 posts the event.
void CGearManager::checkSpeedLimits() {
    if (!vehicle || gears.empty()) return;
    // Dividing by 1.689 turns ft/s into knots, and the cast drops the fraction: 424 ft/s is
    // 251.04, compared as 251.
    const auto knots = static_cast<std::int32_t>(vehicle->calibratedAirspeed(vehicle->airspeed()) * (1.0 / 1.689));
    const int s = gears.front()->state;
    const char* format = nullptr;
    std::int32_t limit = 0;
    if (maxRetractingSpeed >= 1 && s == CGear::kRetracting && maxRetractingSpeed < knots) {
        format = "Exceeded Maximum Gear Retracting Airspeed (%d)";
        limit = maxRetractingSpeed;
    } else if (maxExtendingSpeed >= 1 && s == CGear::kExtending && maxExtendingSpeed < knots) {
        format = "Exceeded Maximum Gear Extending Airspeed (%d)";
        limit = maxExtendingSpeed;
    } else if (maxExtendedSpeed >= 1 && s == CGear::kExtended && maxExtendedSpeed < knots) {
        format = "Exceeded Maximum Gear Extended Airspeed (%d)";
        limit = maxExtendedSpeed;
    }
    if (!format) return;
    char text[128];
    std::snprintf(text, sizeof text, format, limit);
    postFlightEvent(translateText(text), 3, vehicle, makeTag("gSpd"), 5);
}

// Reading clears the flag, so only the first caller after a change sees it.
int CGearManager::takeChanged() {
    const int was = changed;
    changed = 0;
    return was;
}

// With no legs this is true, and so is allRetracted().
int CGearManager::allExtended() const {
    for (const CGear* gear : gears)
        if (gear->state != CGear::kExtended) return 0;
    return 1;
}

int CGearManager::allRetracted() const {
    for (const CGear* gear : gears)
        if (gear->state != CGear::kRetracted) return 0;
    return 1;
}

int CGearManager::anyMoving() const {
    for (const CGear* gear : gears)
        if (gear->state == CGear::kRetracting || gear->state == CGear::kExtending) return 1;
    return 0;
}

// Unlike allRetracted(), this is false without legs. The legs' flags last only until the next
// update(), which clears them, so ask before it.
int CGearManager::allChangedAndRetracted() const {
    if (gears.empty()) return 0;
    for (const CGear* gear : gears)
        if (!gear->changed || gear->state != CGear::kRetracted) return 0;
    return 1;
}

int CGearManager::anyChangedNotRetracted() const {
    for (const CGear* gear : gears)
        if (gear->changed && gear->state != CGear::kRetracted) return 1;
    return 0;
}

// The manager counts as changed even when the index names no leg or the leg does not respond.
void CGearManager::setHandle(int index, int down) {
    changed = 1;
    if (CGear* gear = leg(index)) gear->setHandle(down);
}

// An index that names no leg gives 0.
int CGearManager::gearState(int index) const {
    const CGear* gear = leg(index);
    return gear ? gear->state : 0;
}

void CGearManager::writePoseFile() {
    if (!tellPoses || gears.empty()) return;
    CFileStream file("world", "GearPart.txt", "w", "sveh", 1, CStream::kTextMode);
    if (!file.isOpen()) return;
    for (CGear* gear : gears) gear->writePoses(file);
}

void CGearManager::showHideAll(bool retracted) {
    for (CGear* gear : gears) gear->showHide(retracted);
}
