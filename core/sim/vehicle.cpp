/*
 * Runs a vehicle from reading through simulation, cockpit and sound to saving. Most of the work
 * lies in parts held in slots that may be empty: tags and part files fill the slots, Prepare
 * readies the parts, the step hooks drive them, and nearly every use tests for null first. The
 * base CSimulatedObject does the motion, and the overrides here add the parts' forces, masses,
 * wind and ground contact around it. A part that takes messages is also registered as a receiver,
 * so a filled slot is emptied through dropPart. The sound set is tied to the systems and must be
 * unbound or deleted before they go.
 */
#include "core/math/minmax.h"
#include "core/sim/vehicle.h"

#include <cmath>
#include <cstring>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/base/tagmembers.h"
#include "core/math/angles.h"
#include "core/math/simutil.h"
#include "core/math/viewpoint.h"
#include "core/models/camera.h"
#include "core/models/interiorcamera.h"
#include "core/models/modelmanager.h"
#include "core/object/eventmsg.h"
#include "core/object/msgreader.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/damage.h"
#include "core/sim/datablockstore.h"
#include "core/sim/flightevents.h"
#include "core/sim/modelshadow.h"
#include "core/sim/puffs.h"
#include "core/sim/recorder.h"
#include "core/sim/situation.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/vehiclelights.h"
#include "core/sim/vehicleparts.h"
#include "core/weather/objweather.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"
#include "core/sim/vehicleworld.h"

// Shared by all vehicles, since loading one description can lead into another file. It counts how
// deep loadPartFile is inside the files 8 and 10, and is back where it started when each of them
// returns.
int CVehicle::partDepth_ = 0;
int CVehicle::PartLoad::depth_ = 0;

namespace {

constexpr double kVehicleDegreesPerRadian = 57.29577951308232;

// A text without an argument is passed through "%s", so a percent sign in it is printed and not
// taken for a format.
void vehicleFatal(int line, const char* format, const char* argument = nullptr) {
    if (argument)
        GTFO_AT("vehobj", line, format, argument);
    else
        GTFO_AT("vehobj", line, "%s", format);
}

// The key callback gets only a CEventHandler, so the cast finds out whether it is a vehicle. A
// target of another kind is left alone, and the answer is 1 either way.
int onKeyBrake(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* vehicle = dynamic_cast<CVehicle*>(target)) vehicle->keyBrake();
    return 1;
}

}  // namespace

// A type is taken only when it has exactly four characters, the length of a tag; null or another
// length leaves the type as the base set it. The gestalt bits are added to those the base has set.
CVehicle::CVehicle(const char* type) {
    if (type && std::strlen(type) == 4) setType(type);
    gestalt_ |= gestalt::placed | gestalt::vehicle;
}

// The sound set goes before the parts because it holds links into the systems. With soundSet_
// already null, dropPart has nothing to unbind when it reaches them.
CVehicle::~CVehicle() {
    delete dataBlocks_;
    dataBlocks_ = nullptr;
    delete recorder_;
    delete recorderPacket_;
    recorder_ = nullptr;
    recorderPacket_ = nullptr;
    delete soundSet_;
    soundSet_ = nullptr;
    deleteParts();
    delete flightPlan_;
    delete aiPilot_;
    flightPlan_ = aiPilot_ = nullptr;
    // The description belongs to the situation's list, where handleTag found it, so the pointer is
    // cleared and not deleted.
    vehicleInfo_ = nullptr;
    for (EventMessage** m : {&altitudeMessage_, &verticalSpeedMessage_, &magneticHeadingMessage_, &engineSpeedMessage_,
                             &speedMessage_, &cargoDoorMessage_}) {
        delete *m;
        *m = nullptr;
    }
}

// Frees the parts but not the flight plan and the AI pilot, which the destructor deletes itself.
// The light manager is no CVehiclePart and has no receiver to remove, so it is deleted directly.
void CVehicle::deleteParts() {
    dropPart(cockpitManager_);
    dropPart(suspensionManager_);
    dropPart(wheelManager_);
    dropPart(fuelManager_);
    dropPart(fuelSystem_);
    dropPart(engineManager_);
    dropPart(systems_);
    dropPart(gearManager_);
    delete lightManager_;
    lightManager_ = nullptr;
    dropPart(variableLoadManager_);
    dropPart(portManager_);
    dropPart(radioManager_);
    dropPart(slopeWind_);
}

// Empties a slot. The part's handler is taken off the receivers before the part is deleted, or the
// vehicle could send a message to freed memory. An empty slot is left as it is, so callers need no
// test. The slot comes by reference, which lets the address comparison tell the systems from the
// other parts.
void CVehicle::dropPart(CVehiclePart*& slot) {
    if (!slot) return;
    // The set holds the subsystems that answered its messages: it lets them go first.
    if (&slot == &systems_ && soundSet_) soundSet_->unbind();
    if (CEventHandler* handler = slot->eventHandler()) removeReceiver(handler);
    delete slot;
    slot = nullptr;
}

void CVehicle::applyOptions() {}

void CVehicle::classSignature(char (&out)[5]) const { std::memcpy(out, type_, sizeof out); }

// Finds the one who answers a message. The special cases come first and each returns, so only what
// none of them takes reaches the systems. A radio request without a radio manager gives 0 and is
// not offered to the systems instead.
int CVehicle::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // The systems ask the vehicle about camera requests themselves: those never go back to them.
    // The camera actions of the other cameras are taken here, so that nothing else acts on them.
    if (id == makeTag("aCam")) {
        // A checklist item shows its panel: DATATAG names the panel, UNIT the gauge.
        if (group == makeTag("cock")) return showCockpitView(message);
        switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
            case makeTag("demo"):
            case makeTag("ecam"):
            case makeTag("edit"):
            case makeTag("flyb"):
            case makeTag("icam"):
            case makeTag("obsv"):
            case makeTag("spot"):
                return 1;
            default:
                return 0;
        }
    }
    // The sound set is the vehicle's own: the systems do not know it.
    if (id == makeTag("refr") && message.group == makeTag("elec") &&
        static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) == makeTag("SFX_")) {
        // The vehicle keeps the set and lends out the pointer. It is null when the vehicle has no
        // sounds, and the request counts as answered all the same.
        message.setVoidPointer(this, soundSet_);
        return 1;
    }
    // Radio requests go to the radio manager alone.
    if (group == makeTag("radi")) {
        CEventHandler* radios = radioManager_ ? radioManager_->eventHandler() : nullptr;
        return radios ? radios->receiveMessage(id, group, message) : 0;
    }
    if (!systems_) return 0;
    CEventHandler* subsystems = systems_->eventHandler();
    return subsystems ? subsystems->receiveMessage(id, group, message) : 0;
}

// ---- reading ----

void CVehicle::setFlightPlanPart(CVehiclePart* part) {
    // The vehicle takes over the part and deletes the old one. Handing in the plan it already has
    // must do nothing, since the delete below would free the very part being set. Null removes the
    // plan.
    if (part == flightPlan_) return;
    delete flightPlan_;
    flightPlan_ = part;
    if (part) part->setVehicle(this);
}

// Fills a slot with a new part read from the stream. The old part goes first, so the slot ends up
// empty when the tag yields no part or the part does not want to be kept. An unknown object is
// skipped to leave the stream at the next tag. The part knows its vehicle before it reads, but the
// slot and the receivers get it only after the read.
void CVehicle::buildPart(CVehiclePart*& slot, std::uint32_t tag, CStream& stream) {
    dropPart(slot);
    CVehiclePart* part = makeVehiclePart(tag, *this);
    if (!part) {
        stream.skipObject();
        return;
    }
    part->setVehicle(this);
    part->readFrom(stream, 1);
    if (!part->isKept()) {
        delete part;
        return;
    }
    slot = part;
    if (CEventHandler* handler = part->eventHandler()) addReceiver(handler);
}

// The stream's tag decides between building and updating. Under "sveh", a vehicle's own
// description, a new part replaces the old. Under another tag, such as "levl" for a saved flight,
// the record is read into the part already there; with an empty slot there is nothing to update
// and the object is skipped. So the description has to be read before the saved state.
void CVehicle::readPart(CVehiclePart*& slot, std::uint32_t tag, CStream& stream) {
    if (makeTag(stream.getTag()) == makeTag("sveh")) {
        buildPart(slot, tag, stream);
        return;
    }
    if (!slot) {
        stream.skipObject();
        return;
    }
    slot->readFrom(stream, 1);
    if (!slot->isKept()) dropPart(slot);
}

// The new message is owned before it reads, so a read ended by a fatal report leaks nothing.
void CVehicle::readMessage(EventMessage*& slot, CStream& stream) {
    delete slot;
    slot = new EventMessage;
    EventMessageReader reader(*slot);
    reader.readFrom(stream, 1);
}

// The tag "nlod" fills the night slot; "dlod" and "mmgr" share the day slot, so the later of the
// two replaces the earlier. Only "mmgr" makes an articulated manager, the others a keyframe one.
void CVehicle::readModelManager(std::uint32_t tag, CStream& stream) {
    CModelManager*& slot = tag == makeTag("nlod") ? nightManager_ : dayManager_;
    // activeManager_ may point to the manager about to be deleted, so it is cleared first and
    // never left dangling.
    if (activeManager_ == slot) activeManager_ = nullptr;
    delete slot;
    if (tag == makeTag("mmgr"))
        slot = new CArticModelManager;
    else
        slot = new CKeyframeModelManager;
    slot->readFrom(stream, 1);
    afterManagerRead(tag != makeTag("nlod"));
}

void CVehicle::readImage(SUIImagesList& list, CStream& stream) {
    auto* image = new SUIImages;
    stream.readString(image->file);
    stream.readInt(image->x);
    stream.readInt(image->y);
    list.append(image);
}

// Tries the tables first, then the switch, and leaves what remains to the base. A branch that
// answers kHandled must have read or skipped the data of its tag, or the next tag would be looked
// for in the middle of it. Flags such as "gerU" and the tag "engE" have no data: being present is
// their whole meaning. To add a simple member, extend a table; the switch is for tags that need
// steps of their own.
int CVehicle::handleTag(const char* tagText, CStream& stream) {
    static constexpr STagMember<CVehicle, double> kDoubles[] = {{"maxM", &CVehicle::maxMass_}};
    static constexpr STagMember<CVehicle, std::int32_t> kInts[] = {{"REPR", &CVehicle::repairCount_}};
    static constexpr STagMember<CVehicle, StringSB> kStrings[] = {{"acid", &CVehicle::aircraftId_},
                                                                  {"make", &CVehicle::make_},
                                                                  {"mini", &CVehicle::miniPanelFile_},
                                                                  {"path", &CVehicle::pathFile_}};
    static constexpr STagMember<CVehicle, std::int32_t> kFlags[] = {{"gerU", &CVehicle::gearUp_}};
    static constexpr STagMember<CVehicle, CVehiclePart*> kParts[] = {
        {"ckmg", &CVehicle::cockpitManager_},    {"engm", &CVehicle::engineManager_},
        {"fSys", &CVehicle::fuelSystem_},        {"fman", &CVehicle::fuelManager_},
        {"psys", &CVehicle::portManager_},       {"rdmn", &CVehicle::radioManager_},
        {"sspm", &CVehicle::suspensionManager_}, {"vLdm", &CVehicle::variableLoadManager_},
        {"whem", &CVehicle::wheelManager_}};
    static constexpr STagMember<CVehicle, EventMessage*> kMessages[] = {
        {"mAlt", &CVehicle::altitudeMessage_},        {"mCgo", &CVehicle::cargoDoorMessage_},
        {"mMag", &CVehicle::magneticHeadingMessage_}, {"mRpm", &CVehicle::engineSpeedMessage_},
        {"mSpd", &CVehicle::speedMessage_},           {"mVsi", &CVehicle::verticalSpeedMessage_}};
    static constexpr STagMember<CVehicle, SUIImagesList> kImages[] = {{"uful", &CVehicle::fuelImages_},
                                                                      {"uwgt", &CVehicle::weightImages_}};
    const std::uint32_t tag = makeTag(tagText);
    if (readTagMember(stream, tag, *this, kDoubles) || readTagMember(stream, tag, *this, kInts) ||
        readTagMember(stream, tag, *this, kStrings) || setTagFlag(tag, *this, kFlags))
        return kHandled;
    if (CVehiclePart** member = tagMember(*this, tag, kParts)) {
        readPart(*member, tag, stream);
        return kHandled;
    }
    if (EventMessage** member = tagMember(*this, tag, kMessages)) {
        readMessage(*member, stream);
        return kHandled;
    }
    if (SUIImagesList* member = tagMember(*this, tag, kImages)) {
        readImage(*member, stream);
        return kHandled;
    }
    switch (tag) {
        case makeTag("HOBS"):
        case makeTag("TAKT"): {
            // The hour meters come with the history, after the systems that hold them.
            double value = 0.0;
            stream.readDouble(value);
            if (tag == makeTag("HOBS"))
                setHobbs(value);
            else
                setTach(value);
            return kHandled;
        }
        case makeTag("_NFO"): {
            StringSB name;
            stream.readString(name);
            // The name has been read by now, so the stream stands at the next tag even when there
            // is no situation to look it up in.
            if (!situation || !situation->vehicleInfos) return kHandled;
            CVehicleInfoIter walker(situation->vehicleInfos);
            while (CVehicleInfo* info = walker.getItem(true)) {
                if (!info->sameFileAs(name.text())) continue;
                // The link is set even for a nested mention of the description; only the loading
                // is left out then.
                vehicleInfo_ = info;
                // A description whose own files name it again would load for ever.
                if (PartLoad::depth() == 0) {
                    PartLoad load;
                    info->load();
                    info->loadParts(this);
                }
                break;
            }
            return kHandled;
        }
        case makeTag("dlod"):
        case makeTag("mmgr"):
        case makeTag("nlod"):
            readModelManager(makeTag(tagText), stream);
            return kHandled;
        // The systems cannot go through readPart because a code stands between the tag and the
        // object. It is read first in every case to keep the stream in step, but only a newly
        // built part takes it as its identifier. Systems that are already there keep theirs and
        // just read their state.
        case makeTag("elec"): {
            const std::uint32_t code = stream.readCode();
            if (makeTag(stream.getTag()) == makeTag("sveh")) {
                dropPart(systems_);
                CVehiclePart* part = makeVehiclePart(makeTag("elec"), *this);
                if (!part) {
                    stream.skipObject();
                    return kHandled;
                }
                part->setIdentifier(code);
                part->setVehicle(this);
                part->readFrom(stream, 1);
                systems_ = part;
                if (CEventHandler* handler = part->eventHandler()) addReceiver(handler);
            } else if (systems_) {
                systems_->readFrom(stream, 1);
            } else {
                stream.skipObject();
            }
            return kHandled;
        }
        case makeTag("engE"):
            // Systems that are read after this tag still learn of it, because Prepare passes
            // enginesRunning_ on once more.
            setEnginesRunning(1);
            return kHandled;
        // The tag holds only a file name; the plan itself is read from that file. The old plan
        // stays until the new one has been read, so a file that does not open leaves it in place.
        case makeTag("fplf"): {
            StringSB name;
            stream.readString(name);
            CVehiclePart* plan = makeVehiclePart(makeTag("fplf"), *this);
            if (!plan) return kHandled;
            CPodFileStream file("", name.text(), "rb", "none", CStream::kTextMode);
            if (!file.isOpen()) {
                delete plan;
                vehicleFatal(__LINE__, "Can't open flight plan file %s", name.text());
                return kHandled;
            }
            plan->readFrom(file, 1);
            delete flightPlan_;
            flightPlan_ = plan;
            return kHandled;
        }
        case makeTag("germ"): {
            // Gear records count only in a vehicle description or a saved flight. In any other
            // stream the object is skipped, even when the vehicle has a gear manager.
            const std::uint32_t caller = makeTag(stream.getTag());
            if (caller == makeTag("sveh") || caller == makeTag("levl"))
                readPart(gearManager_, makeTag("germ"), stream);
            else
                stream.skipObject();
            return kHandled;
        }
        // A second light manager from a tag is reported as fatal, whereas part file 6 simply
        // replaces the one there is.
        case makeTag("ltmn"):
            if (lightManager_) {
                vehicleFatal(__LINE__, "Already have vehicle light manager for this plane");
                stream.skipObject();
                return kHandled;
            }
            lightManager_ = new CVehicleLightManager;
            lightManager_->readFrom(stream, 1);
            lightManager_->setVehicle(this);
            return kHandled;
        // The pilot is always built anew, as is the plan below, even from a saved flight. They do
        // not go through readPart, which would skip a saved record while the slot is empty.
        case makeTag("pilt"):
            buildPart(aiPilot_, makeTag("pilt"), stream);
            return kHandled;
        case makeTag("plan"):
            buildPart(flightPlan_, makeTag("plan"), stream);
            return kHandled;
        // Only notes the code and the file name. The set is made in readFinished, when the rest of
        // the vehicle has been read.
        case makeTag("sfxd"): {
            tagToString(stream.readCode(), soundSetCode_);
            stream.readString(soundSetFile_);
            return kHandled;
        }
        default:
            return CSimulatedObject::handleTag(tagText, stream);
    }
}

// The name of the sound set may come from the tag "sfxd" or from part file 15, so the set is made
// only at the end of the read. An existing set is kept, which lets a later read of saved state
// pass without making a second one.
void CVehicle::readFinished() {
    CSimulatedObject::readFinished();
    if (!soundSetFile_.isEmpty() && !soundSet_)
        soundSet_ = vehicleWorld().makeSoundSet(*this, makeTag(soundSetCode_), soundSetFile_.text());
}


void CVehicle::updateSounds() {
    if (soundSet_) soundSet_->update();
}

void CVehicle::playVehicleEffect(std::uint32_t tag) {
    if (soundSet_) soundSet_->playVehicleEffect(tag);
}

void CVehicle::stopVehicleEffect(std::uint32_t tag) {
    if (soundSet_) soundSet_->stopEffect(tag);
}

void CVehicle::announceView() {
    CSimulatedObject::announceView();
    if (soundSet_) soundSet_->viewChanged(isCameraInside());
}

void CVehicle::spawnSmokePuff(const SPosition& at, int surfaceClass) {
    spawnSurfacePuff(at, surfaceClass, -1.0f, flyingDayPhase());
}

namespace {
// A four-character effect name as its tag; 0 for any other length.
std::uint32_t effectTagOf(const char* name) {
    return name && std::strlen(name) == 4 ? makeTag(name) : 0;
}
}  // namespace

void playVehicleEffectNamed(const void* vehicle, const char* name, int) {
    const std::uint32_t tag = effectTagOf(name);
    // A void pointer carries no type, so the cast checks nothing. It must have been made from a
    // CVehicle pointer; one made from a pointer to a base class may hold a different address. A
    // null vehicle or a name without a tag does nothing.
    if (vehicle && tag) static_cast<CVehicle*>(const_cast<void*>(vehicle))->playVehicleEffect(tag);
}

void stopVehicleEffectNamed(const void* vehicle, const char* name) {
    const std::uint32_t tag = effectTagOf(name);
    if (vehicle && tag) static_cast<CVehicle*>(const_cast<void*>(vehicle))->stopVehicleEffect(tag);
}

// Checklists are kept by the systems, so those must be there first. Without them nothing is read
// from the stream, and the same holds for the failure sets below.
void CVehicle::loadChecklists(CStream& stream) {
    if (systems_) systems_->readChecklists(stream);
}

void CVehicle::loadFailureSets(CStream& stream) {
    if (systems_) systems_->readFailureSets(stream);
}

// Loads one of the numbered files of a vehicle description into the part its index stands for. The
// answer is 0 for an index outside 1 to kPartCount, a null name or a file that does not open.
// Otherwise it is 1, also for the indexes 1, 3, 26 and 27, which load nothing here, so a 1 does
// not prove that a part was made.
int CVehicle::loadPartFile(int index, const char* fileName) {
    if (index < 1 || index > CVehicleInfo::kPartCount || !fileName) return 0;
    // The stream is opened with "sveh", the tag at which readPart and the "elec" branch build new
    // parts. The vehicle tags in the files 8 and 10 depend on it.
    CPodFileStream file("world", fileName, "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return 0;
    switch (index) {
        case 2:
            buildPart(engineManager_, makeTag("engm"), file);
            break;
        case 4: {
            // The systems are known by the vehicle's own type.
            dropPart(systems_);
            if (CVehiclePart* part = makeVehiclePart(makeTag("elec"), *this)) {
                part->setIdentifier(typeTag());
                part->setVehicle(this);
                part->readFrom(file, 1);
                systems_ = part;
                if (CEventHandler* handler = part->eventHandler()) addReceiver(handler);
            }
            break;
        }
        // The new manager reads the whole file before the old one is deleted. A file without a
        // camera leaves the vehicle with no manager at all; Prepare then makes one if there is a
        // situation.
        case 5: {
            auto* cameras = new CCameraManager;
            cameras->readFrom(file, 1);
            delete cameraManager_;
            cameraManager_ = nullptr;
            if (cameras->cameraCount() == 0) {
                delete cameras;
            } else {
                cameraManager_ = cameras;
                gestalt_ |= gestalt::hasCameras;
            }
            break;
        }
        case 6:
            delete lightManager_;
            lightManager_ = new CVehicleLightManager;
            lightManager_->readFrom(file, 1);
            lightManager_->setVehicle(this);
            break;
        case 7:
            buildPart(fuelSystem_, makeTag("fSys"), file);
            break;
        case 8:
        case 10:
            // These files hold vehicle tags, which may name the description again.
            if (partDepth_ < kMaxPartDepth) {
                // The counter goes up around the read, so files that lead back to each other stop
                // at kMaxPartDepth. Beyond that the file is left unread and the index still
                // answers 1.
                ++partDepth_;
                readFrom(file, 0);
                --partDepth_;
            }
            break;
        case 9:
            loadControlMixers(file);
            break;
        case 11:
            buildPart(portManager_, makeTag("psys"), file);
            break;
        case 12:
            buildPart(radioManager_, makeTag("rdmn"), file);
            break;
        case 13:
            buildPart(gearManager_, makeTag("germ"), file);
            break;
        case 14:
            loadRotor(file);
            break;
        case 15:
            tagToString(file.readCode(), soundSetCode_);
            file.readString(soundSetFile_);
            break;
        case 16:
            loadAeroSurfaces(file);
            break;
        case 17:
            buildPart(suspensionManager_, makeTag("sspm"), file);
            break;
        case 18:
            buildPart(variableLoadManager_, makeTag("vLdm"), file);
            break;
        case 19:
            loadWings(file, 2);
            break;
        case 20:
            loadWings(file, 1);
            break;
        case 21:
            buildPart(wheelManager_, makeTag("whem"), file);
            break;
        case 22:
            loadChecklists(file);
            break;
        case 23:
            loadFailureSets(file);
            break;
        case 24:
            loadFlightControls(file);
            break;
        case 25:
            buildPart(slopeWind_, makeTag("_SWD"), file);
            break;
        default:  // 1, 3, 26, 27
            break;
    }
    return 1;
}

// ---- writing ----

void CVehicle::writeBody(CStream& stream) {
    // The stream's tag decides how much is written. A saved flight ("levl") gets the description's
    // name and the state of the parts, the history ("hist") gets the engines and wheels, and any
    // other stream gets only what the base writes.
    const std::uint32_t caller = makeTag(stream.getTag());
    if (caller == makeTag("levl")) {
        if (vehicleInfo_) {
            // The description comes before the part records on purpose. On reading back it builds
            // the parts, and readPart then updates them; a record that came first would meet an
            // empty slot and be skipped.
            stream.writeTag("_NFO", "-- Vehicle Info File --");
            stream.writeString(vehicleInfo_->getPartName(1));
        } else if (staticFile_.length() == 0) {
            vehicleFatal(__LINE__, "An NFO or SVH file must exist");
        }
        // Traffic is known by the id its situation gave it: a saved flight keeps it.
        if (aiPilotOn_ && !aircraftId_.isEmpty()) {
            stream.writeTag("acid", "-- aircraft id --");
            stream.writeString(aircraftId_);
        }
    }
    CSimulatedObject::writeBody(stream);
    // Nothing is written for an empty slot, not even the tag, because a tag without an object
    // after it would put the reader out of step.
    auto writePart = [&stream](CVehiclePart* part, const char* tag, const char* comment) {
        if (!part) return;
        stream.writeTag(tag, comment);
        part->writeTo(stream, nullptr, nullptr);
    };
    if (caller == makeTag("hist")) {
        writePart(engineManager_, "engm", "---- Engine Manager ----");
        writePart(wheelManager_, "whem", "---- Wheel Manager ----");
    }
    if (caller != makeTag("levl")) return;
    writePart(fuelManager_, "fman", "---- Fuel Manager ----");
    writePart(fuelSystem_, "fSys", "---- Fuel System ----");
    writePart(engineManager_, "engm", "---- Engine Manager ----");
    if (systems_) {
        stream.writeTag("elec", "---- Systems ----");
        // The code goes between the tag and the object, where the "elec" branch of handleTag
        // expects it.
        char code[5];
        tagToString(systems_->identifier(), code);
        stream.writeCode(code);
        systems_->writeTo(stream, nullptr, nullptr);
    }
    writePart(radioManager_, "rdmn", "---- radio manager ----");
    writePart(variableLoadManager_, "vLdm", "---- Variable Load manager ----");
    writePart(portManager_, "psys", "---- Pitot -Static System ----");
    writePart(gearManager_, "germ", "---- Landing Gear Manager ----");
    writePart(wheelManager_, "whem", "---- Wheel Manager ----");
    writePart(flightPlan_, "plan", "---- Flight Plan ----");
    writePart(aiPilot_, "pilt", "---- AI Pilot ----");
}

// ---- copies ----

CVehicle& CVehicle::operator=(const CVehicle& other) {
    // An assignment to itself has to stop here: further down the parts are dropped before they are
    // cloned, which would destroy the source.
    if (&other == this) return *this;
    copySimulatedFrom(other);
    std::memcpy(soundSetCode_, other.soundSetCode_, sizeof soundSetCode_);
    soundSetFile_ = other.soundSetFile_;
    // The old set reads the parts about to be dropped; the new one is made over the copies.
    delete soundSet_;
    soundSet_ = nullptr;
    cockpitToggleRequest_ = other.cockpitToggleRequest_;
    panelToggleRequest_ = other.panelToggleRequest_;
    magneticVariation_ = other.magneticVariation_;
    enginesRunning_ = other.enginesRunning_;
    gearUp_ = other.gearUp_;
    maxMass_ = other.maxMass_;
    icingReport_ = other.icingReport_;
    magneticVariationCountdown_ = other.magneticVariationCountdown_;
    make_ = other.make_;
    aircraftId_ = other.aircraftId_;
    shortCallSign_ = other.shortCallSign_;
    lastOnGround_ = other.lastOnGround_;
    lastAirborne_ = other.lastAirborne_;
    // Each vehicle owns its parts, so a slot gets a clone and never the other vehicle's pointer.
    // An empty source, or a clone that comes back null, leaves the slot empty. setVehicle ties the
    // clone to this vehicle, and its handler is registered here just as buildPart does it.
    auto copyPart = [this](CVehiclePart*& slot, const CVehiclePart* source) {
        dropPart(slot);
        if (!source) return;
        slot = source->clone();
        if (!slot) return;
        slot->setVehicle(this);
        if (CEventHandler* handler = slot->eventHandler()) addReceiver(handler);
    };
    copyPart(cockpitManager_, other.cockpitManager_);
    copyPart(suspensionManager_, other.suspensionManager_);
    copyPart(wheelManager_, other.wheelManager_);
    copyPart(fuelManager_, other.fuelManager_);
    copyPart(fuelSystem_, other.fuelSystem_);
    copyPart(engineManager_, other.engineManager_);
    copyPart(gearManager_, other.gearManager_);
    delete lightManager_;
    lightManager_ = other.lightManager_ ? other.lightManager_->clone() : nullptr;
    if (lightManager_) lightManager_->setVehicle(this);
    copyPart(systems_, other.systems_);
    copyPart(radioManager_, other.radioManager_);
    copyPart(variableLoadManager_, other.variableLoadManager_);
    copyPart(portManager_, other.portManager_);
    copyPart(slopeWind_, other.slopeWind_);
    // The messages are copied in full, since both vehicles delete their own in the destructor.
    for (auto [slot, source] : {std::pair{&altitudeMessage_, other.altitudeMessage_},
                                {&verticalSpeedMessage_, other.verticalSpeedMessage_},
                                {&magneticHeadingMessage_, other.magneticHeadingMessage_},
                                {&engineSpeedMessage_, other.engineSpeedMessage_},
                                {&speedMessage_, other.speedMessage_},
                                {&cargoDoorMessage_, other.cargoDoorMessage_}}) {
        delete *slot;
        *slot = source ? new EventMessage(*source) : nullptr;
    }
    repairCount_ = other.repairCount_;
    if (other.soundSet_)
        soundSet_ = vehicleWorld().makeSoundSet(*this, makeTag(soundSetCode_), soundSetFile_.text());
    // The new set links to the copied systems.
    if (soundSet_) soundSet_->bind(isCameraInside());
    return *this;
}

CWorldObject* CVehicle::clone() {
    // The copy is a plain CVehicle of the same type, filled by the assignment above, and belongs
    // to the caller. A derived class needs its own clone to keep its class.
    auto* copy = new CVehicle(type_);
    *copy = *this;
    return copy;
}

void CVehicle::copyStateFrom(CVehicle& other) {
    // The repair must come before the position is set: it lifts the vehicle or puts it on the
    // ground, and would otherwise spoil the altitude just copied.
    if (isDamaged()) repair();
    setPosition(other.position());
    setOrientation(other.getAngularPosition());
    setForwardSpeed(other.airspeed());
    refreshFromOrientation();
    // Running engines are passed on, stopped ones are not. The engines must all be running in the
    // other vehicle, and both vehicles need an engine manager.
    if (engineManager_ && other.engineManager_ && other.engineManager_->allEnginesRunning()) setEnginesRunning(1);
}

// ---- life ----

void CVehicle::Prepare() {
    // Gives a vehicle in a situation a camera manager even when none was read; the sound set is
    // bound further down only if there is one. Without a situation the slot may stay empty.
    if (situation && (!cameraManager_ || (cameraManager_->cameraCount() == 1 && cameraManager_->firstUsableCamera() &&
                                          cameraManager_->firstUsableCamera()->tag() == makeTag("cock")))) {
        if (!cameraManager_) cameraManager_ = new CCameraManager;
        if (cameraManager_->cameraCount() != 0) gestalt_ |= gestalt::hasCameras;
    }
    // The flag may have been read before the systems existed. Setting it to its own value passes
    // it on to them now.
    setEnginesRunning(enginesRunning_);
    CSimulatedObject::Prepare();
    refreshFromOrientation();
    for (CVehiclePart* part : {radioManager_, systems_, fuelManager_, fuelSystem_, engineManager_, cockpitManager_})
        if (part) part->prepare();
    // The cockpit cameras drive the cockpit manager when it takes their calls.
    if (cameraManager_) cameraManager_->setCockpitManager(dynamic_cast<CCockpitView*>(cockpitManager_));
    if (lightManager_) {
        lightManager_->setVehicle(this);
        lightManager_->prepare();
    }
    // The wheels are tied to the model in use first, because they are prepared in the loop below.
    if (wheelManager_) wheelManager_->bindModel(activeModelManager());
    for (CVehiclePart* part :
         {suspensionManager_, gearManager_, variableLoadManager_, portManager_, wheelManager_, slopeWind_})
        if (part) part->prepare();
    if (portManager_) {
        // Starts the ports without icing and with the current air, so they have pressures before
        // the first weather update.
        portManager_->setIcingCondition(0);
        feedPortAirData();
    }
    // The systems are ready: the set links to them and hears the camera.
    if (soundSet_ && cameraManager_) soundSet_->bind(isCameraInside());
    // The user's flight is recorded for the instant replay; another vehicle may replay a file.
    if ((gestalt_ & gestalt::user) && !recorder_)
        makeBlackBoxRecorder(blackBoxBufferSize)->startRecording();
    else if (!pathFile_.isEmpty())
        setPathFile(pathFile_.text());
    // The history holds the state of engines and wheels, which updates parts that exist; it is
    // read when those have been prepared, so preparing them cannot overwrite it.
    readHistory();
    // Last: the pilot's airports, sites and radio are to be found now.
    if (aiPilot_) aiPilot_->prepare();
}

void CVehicle::stopSounds() {
    if (soundSet_) soundSet_->silence();
    if (wheelManager_) wheelManager_->stopSounds();
    if (systems_) systems_->stopSounds();
}

void CVehicle::resumeSounds() {
    if (soundSet_) soundSet_->resume();
    if (wheelManager_) wheelManager_->resumeSounds();
    if (systems_) systems_->resumeSounds();
}

void CVehicle::markState2() {
    CSimulatedObject::markState2();
    refreshFromOrientation();
    updateMagneticVariation();
}

void CVehicle::afterPrepare() {
    CSimulatedObject::afterPrepare();
    if (cockpitManager_) cockpitManager_->afterPrepare();
    writeHistory();
}

// The order differs by direction. On leaving, the sounds stop and the history is written before
// the base switches objects. On entering, the sounds start only after the base has run, and only
// if this vehicle really became the current object.
std::uint32_t CVehicle::makeCurrent(int becomeCurrent, int withCamera) {
    for (CVehiclePart* part : {cockpitManager_, engineManager_, radioManager_})
        if (part) part->activate(becomeCurrent != 0);
    if (!becomeCurrent && soundSet_) soundSet_->silence();
    if (!becomeCurrent) writeHistory();
    const std::uint32_t result = CSimulatedObject::makeCurrent(becomeCurrent, withCamera);
    if (becomeCurrent && soundSet_ && gCurrentObject == this) soundSet_->activate();
    return result;
}

void CVehicle::bindKeys() {
    CSimulatedObject::bindKeys();
    if (usesKeys()) bindVehicleKeys(onKeyBrake);
}

void CVehicle::releaseKeys() {
    CSimulatedObject::releaseKeys();
    releaseVehicleKeys();
}

// ---- the cockpit ----

bool CVehicle::inCockpitView() const {
    // The user's vehicle: the current object, or the one the slew object carries.
    const CWorldObject* user = situation ? situation->getUserVehicle() : gCurrentObject;
    return cameraManager_ && cameraManager_->currentCameraTag() == makeTag("cock") && user == this;
}

// The one test the drawing and pointer methods need. It gives null when the cockpit view is not
// on, when there is no cockpit manager, and when the manager is not a CVehicleCockpit; those
// methods then answer 0.
CVehicleCockpit* CVehicle::cockpitInView() const {
    return inCockpitView() ? dynamic_cast<CVehicleCockpit*>(cockpitManager_) : nullptr;
}

// Does more than choose a manager: waiting cockpit requests are served and the visible cockpit is
// updated. The cockpit is looked up after the requests, so it is judged by the view they leave
// behind.
CModelManager* CVehicle::selectModelManager() {
    CModelManager* manager = CSimulatedObject::selectModelManager();
    serveCockpitRequests();
    if (CVehicleCockpit* cockpit = cockpitInView()) cockpit->update();
    return manager;
}

// The texture has to be rendered for the current angles first, since both draw calls after it show
// the shadow it holds.
void CVehicle::drawGroundShadow(CModelManager* manager, const SPosition& position, const SVector& angles) {
    updateShadowTexture(manager, angles);
    drawTerrainShadow(manager, position);
    drawShadowOnObjects(manager);
}

void CVehicle::updateShadowTexture(CModelManager* manager, const SVector& angles) {
    renderShadowTexture(manager, angles, SViewPoint::modelOrigin);
}

void CVehicle::drawDetail() {
    CSimulatedObject::drawDetail();
    if (lightManager_) lightManager_->draw();
}

int CVehicle::drawCockpit() {
    CVehicleCockpit* cockpit = cockpitInView();
    if (!cockpit) return 0;
    cockpit->drawCockpit(1);  // the 2D pass: the panel and its gauges
    return 1;
}

int CVehicle::pointerDownFrom(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler*) {
    CVehicleCockpit* cockpit = cockpitInView();
    CEventHandler* capture = nullptr;
    return cockpit ? cockpit->mouseDown(x, y, buttons, capture) : 0;
}

int CVehicle::pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    CVehicleCockpit* cockpit = cockpitInView();
    if (!cockpit) return 0;
    if (cockpit->mouseHeld(x, y, buttons)) return 1;
    // The handler's own answer; not the base's route back into a press, which would press a
    // switch again every frame the button stays down.
    return CSimulatedObject::pointerDownFrom(x, y, buttons, this);
}

int CVehicle::pointerOver(std::int32_t x, std::int32_t y) {
    CVehicleCockpit* cockpit = cockpitInView();
    return cockpit ? cockpit->mouseMove(x, y) : 0;
}

int CVehicle::pointerUp(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    CVehicleCockpit* cockpit = cockpitInView();
    return cockpit ? cockpit->mouseUp(x, y, buttons) : 0;
}

// The command is reported even when the vehicle has no brake to move. With both managers present
// only the wheels toggle theirs; the suspension stands in when there are no wheels.
void CVehicle::keyBrake() {
    reportKeyCommand(makeTag("abrk"));
    if (wheelManager_)
        wheelManager_->toggleParkingBrake();
    else if (suspensionManager_)
        suspensionManager_->toggleParkingBrake();
}

void CVehicle::stopSlew(int flag) {
    CSimulatedObject::stopSlew(flag);
    if (flag) updateMagneticVariation();
}

void CVehicle::reduceToAnimated() {
    // Only airplanes have a lighter traffic form; the air vehicle adds its own step. The form
    // keeps no cockpit, fuel or subsystems, so a copy made from it prepares without the wings
    // its stall warning would look for.
    if (!reducesToAnimated()) return;
    CSimulatedObject::reduceToAnimated();
    dropPart(cockpitManager_);
    dropPart(fuelManager_);
    dropPart(fuelSystem_);
    // The systems themselves stay, without their subsystems, because the new radio below is
    // attached to them.
    if (systems_) systems_->dropSubsystems();
    dropPart(variableLoadManager_);
    dropPart(portManager_);
    dropPart(radioManager_);
    weightImages_ = SUIImagesList();
    fuelImages_ = SUIImagesList();
    delete recorder_;
    recorder_ = nullptr;
    if (systems_) {
        // The full radio was dropped above and a fresh one takes its place, as traffic still has
        // to talk to ATC in postStepHook. Without systems the vehicle is left without a radio.
        radioManager_ = makeVehiclePart(makeTag("rdmn"), *this);
        if (radioManager_) systems_->addCommRadio(*radioManager_);
    }
}

// Collects the files the vehicle needs, each with its folder in front: a sound set file "a.txt" is
// listed as "world\a.txt". Empty names are left out, so that no bare folder gets into the list.
void CVehicle::listFiles(StringList& list) {
    CSimulatedObject::listFiles(list);
    if (soundSetFile_.length() != 0) {
        auto* name = new StringSB("world\\");
        name->append(soundSetFile_);
        list.append(name);
    }
    // The sounds the set names follow its description.
    if (soundSet_) soundSet_->listFiles(list);
    if (miniPanelFile_.length() != 0) {
        auto* name = new StringSB("data\\");
        name->append(miniPanelFile_);
        list.append(name);
    }
    for (CVehiclePart* part :
         {cockpitManager_, engineManager_, systems_, fuelManager_, suspensionManager_, variableLoadManager_,
          portManager_, gearManager_, radioManager_, fuelSystem_, wheelManager_})
        if (part) part->listFiles(list);
    if (vehicleInfo_) {
        vehicleInfo_->listFiles(list);
    } else {
        // A vehicle without a description still has its static file. It becomes part 1 of a
        // temporary description, whose listing then does the same work as a real one.
        CVehicleInfo temporary;
        temporary.setPartFileName(staticFile_.text(), 1);
        temporary.listFiles(list);
    }
}

// ---- queries ----

void CVehicle::releaseAIPilot() {
    delete aiPilot_;
    aiPilot_ = nullptr;
    // The flag goes with the pilot: writeBody takes a vehicle with aiPilotOn_ for traffic and
    // saves its aircraft id.
    aiPilotOn_ = 0;
}

void CVehicle::setAIPilotPart(CVehiclePart* part) {
    // The vehicle takes over the new pilot. Setting the one it already has must not reach the
    // delete, and aiPilotOn_ is left for the caller to set.
    if (part == aiPilot_) return;
    delete aiPilot_;
    aiPilot_ = part;
}

void CVehicle::setGroundHold(int flag) {
    if (suspensionManager_) suspensionManager_->setGroundHold(flag);
}

void CVehicle::partCommand(CDebugTextTarget& target, const char* tagText, int index) {
    // A null text or one shorter than four characters becomes 0, matches no case and so prints the
    // general lines.
    const std::uint32_t tag = tagText && std::strlen(tagText) >= 4 ? makeTag(tagText) : 0;
    switch (tag) {
        case makeTag("engm"):
            if (engineManager_) engineManager_->debugMemberText(target, index);
            return;
        case makeTag("susm"):
            if (suspensionManager_) suspensionManager_->debugMemberText(target, index);
            return;
        case makeTag("whem"):
            if (wheelManager_) wheelManager_->debugMemberText(target, index);
            return;
        case makeTag("pilt"):
            if (aiPilot_) aiPilot_->debugDump(target);
            return;
        case makeTag("atcm"):
        case makeTag("bdsf"):
        case makeTag("prtm"):
            return;
        default:
            generalDebugLines(target);
    }
}

void CVehicle::generalDebugLines(CDebugTextTarget& target) {
    // Speeds are held in feet per second: 168.9 divided by 1.689 prints as 100.0 knots. The
    // indicated speed is left out of the line when it is not above 0.
    constexpr double kFpsPerKnot = 1.689;
    const double knots = airspeed() / kFpsPerKnot;
    const double indicated = indicatedSpeed(false);
    if (indicated > 0.0)
        debugPrintf(target, "KAS: %6.1ft %6.1fi", knots, indicated);
    else
        debugPrintf(target, "KAS: %6.1ft", knots);
    debugPrintf(target, "msl: %6.1f", getAltitude());
    debugPrintf(target, "agl: %6.1f", altitudeAboveGround());
    // The first of the two lines is the real climb rate, turned from feet per second into feet per
    // minute (10 becomes 600). The second is what the instrument shows.
    debugPrintf(target, "vsi: %6.1f", velocityWorld().y * 60.0);
    debugPrintf(target, "vsi: %6.1f", indicatedVerticalSpeed(false));
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    getAngularPositionParts(pitch, heading, bank);
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    debugPrintf(target, "roll: %6.1f", bank * kDegrees);
    debugPrintf(target, "pitch: %6.1f", pitch * kDegrees);
    debugPrintf(target, "yaw: %6.1f %6.1f", heading * kDegrees, trueHeading());
    debugPrintf(target, "rollRate: %6.1f", angularVelocity().z * kDegrees);
    debugPrintf(target, "pitchRate: %6.1f", angularVelocity().x * kDegrees);
    debugPrintf(target, "yawRate: %6.1f", angularVelocity().y * kDegrees);
    debugPrintf(target, "wt: %f", totalWeight());
    debugPrintf(target, "Wind: %.1f (%.1f)", windSpeed() / kFpsPerKnot, windDirection());
    debugPrintf(target, "Fx: %f", forceTotal().x);
    debugPrintf(target, "Fy: %f", forceTotal().y);
    debugPrintf(target, "Fz: %f", forceTotal().z);
    debugPrintf(target, "Mx: %f", momentTotal().x);
    debugPrintf(target, "My: %f", momentTotal().y);
    debugPrintf(target, "Mz: %f", momentTotal().z);
    const SVector cg = getCG();
    debugPrintf(target, "CG: %.2f %.2f %.2f", cg.x, cg.y, cg.z);
    // Without local weather 15 degrees Celsius is assumed, which prints as 59 F.
    const double celsius = localWeather() ? localWeather()->temperatureC() : 15.0;
    debugPrintf(target, "TAT: %fF", celsius * 9.0 / 5.0 + 32.0);
}

int CVehicle::engineState(int n) const {
    if (!engineManager_) return 1;
    // A positive n asks for one engine. Zero or less asks for a summary: 1 when every engine is in
    // state 1, otherwise 5, so states of 1, 1 and 3 give 5. No engine manager, or one with no
    // engines, also gives 1.
    if (n > 0) return engineManager_->engineState(n);
    for (int i = 1; i <= engineManager_->engineCount(); ++i)
        if (engineManager_->engineState(i) != 1) return 5;
    return 1;
}

int CVehicle::allEnginesRunning() const { return engineManager_ ? engineManager_->allEnginesRunning() : 0; }

int CVehicle::setEnginesRunning(int flag) {
    enginesRunning_ = flag;
    // Only a start is passed on to the systems. A 0 is merely remembered in enginesRunning_.
    if (flag && systems_) systems_->setEnginesRunning(flag);
    return flag;
}

bool CVehicle::isDamaged() const {
    return frozen_ != 0 || (engineManager_ && engineManager_->isDamaged()) ||
           (wheelManager_ && wheelManager_->isDamaged());
}

bool CVehicle::propellerDamage(double& out) const {
    return engineManager_ ? engineManager_->damageFraction(makeTag("prop"), out) : noReport(out);
}

bool CVehicle::engineDamage(double& out) const {
    return engineManager_ ? engineManager_->damageFraction(makeTag("engn"), out) : noReport(out);
}

bool CVehicle::wheelDamage(double& out) const {
    return wheelManager_ ? wheelManager_->damageFraction(makeTag("whel"), out) : noReport(out);
}

// Averages only the components that give a figure, so a missing rotor does not make the vehicle
// look healthier. With 0.2 for the propeller, 0.6 for the engines and no other report the result
// is 0.4. If nothing reports, it is 0.
double CVehicle::overallDamage() const {
    double sum = 0.0;
    int count = 0;
    double value = 0.0;
    if (rotorDamage(value)) sum += value, ++count;
    if (propellerDamage(value)) sum += value, ++count;
    if (engineDamage(value)) sum += value, ++count;
    if (wingDamage(value)) sum += value, ++count;
    if (wheelDamage(value)) sum += value, ++count;
    if (airframeDamage(value)) sum += value, ++count;
    return count ? sum / count : 0.0;
}

bool CVehicle::toggleFlags(std::uint32_t mask) {
    // The answer is true only if all bits of the mask were clear before. Each bit flips on its
    // own: flags 01 with mask 11 become 10, and the answer is false.
    const bool wereClear = (vehicleFlags_ & mask) == 0;
    vehicleFlags_ ^= mask;
    return wereClear;
}

void CVehicle::clearFlags(std::uint32_t mask) {
    // Clears the mask only when all its bits are set. Flags 01 with mask 11 stay 01; subtracting
    // there would borrow from other bits.
    if ((vehicleFlags_ & mask) == mask) vehicleFlags_ -= mask;
}

bool CVehicle::getMiniPanelFile(StringSB& out) const {
    out = miniPanelFile_;
    return miniPanelFile_.length() != 0;
}

bool CVehicle::isNearEye() const {
    if (!situation) return false;
    const SVector offset = subtractPosition(position_, situation->getListenerPosition());
    // Height is left out, so a vehicle far above the listener can still be near. Comparing squares
    // saves the root: 20,000 along both axes gives 800 million, below the limit of about 923
    // million, and counts as near.
    return offset.x * offset.x + offset.z * offset.z <= 30380.0 * 30380.0;
}

// ---- the simulation step ----

void CVehicle::simulate() {
    // A recorder that is not recording replays: the vehicle takes its pose from it.
    if (recorder_ && !recorder_->isRecording()) {
        // The frame step counts 65,536 to the second, so 1,092 becomes 16 ms. The product is made
        // in 64 bits because in 32 it would overflow for steps of about 33 seconds and more.
        const auto ms = static_cast<std::int32_t>(static_cast<std::int64_t>(frameStep) * 1000 / 65536);
        if (std::unique_ptr<CBlackBoxEntry> packet = recorder_->advance(ms);
            packet && packet->hasTag(recorderPacket().tag())) {
            // No entry, or one whose tag differs from this vehicle's own packet, leaves the
            // vehicle where it is. Either way the physics is not run while replaying.
            applyRecorderPacket(*packet);
            syncAfterMove();
        }
        return;
    }
    CSimulatedObject::simulate();
    // Counts simulated time down from 60 and looks the variation up again when it runs out,
    // because it changes only slowly with the position.
    magneticVariationCountdown_ -= static_cast<float>(subStep_);
    if (magneticVariationCountdown_ < 0.0f) {
        magneticVariationCountdown_ = 60.0f;
        updateMagneticVariation();
    }
}

void CVehicle::afterSimulate() {
    // A replay must not log takeoffs and landings a second time or record itself, so nothing below
    // runs for it.
    if (isReplaying()) return;
    CSimulatedObject::afterSimulate();
    updateFlightProgress();
    if (recorder_ && recorder_->isRecording()) recorder_->record(recorderPacket());
}

void CVehicle::computeForces() {
    static constexpr const char* kNaNTexts[3] = {"Lateral Velocity is NaN", "Vertical Velocity is NaN",
                                                 "Longitudinal Velocity is NaN"};
    const SVector& rate = rates_.positionRate;
    const double components[3] = {rate.x, rate.y, rate.z};
    // Runs from the longitudinal component down to the lateral one and stops at the first that is
    // NaN, so one pass posts at most one event.
    for (int i = 2; i >= 0; --i) {
        if (!std::isnan(components[i])) continue;
        postFlightEvent(translateText(kNaNTexts[i]), 2, nullptr, makeTag("_nan"), 5);
        break;
    }
    addExtraForces();
    // The parts step one after the other, and a part that reads another one sees this sub-step's
    // values only from those ahead of it. Changing the order changes such results.
    if (engineManager_) engineManager_->step(static_cast<float>(subStep_));
    if (fuelManager_) fuelManager_->step(subStep_);
    if (systems_) systems_->step(subStep_);
    if (gearManager_) gearManager_->step(subStep_);
    if (portManager_) portManager_->step(subStep_);
}

void CVehicle::contactForces() {
    // With a wheel manager the wheels touch the ground; without one the collision surfaces
    // compute the contact with the suspension.
    if (wheelManager_) {
        // The wheels work on copies, and the result says what to take over: bit 1 the force and
        // moment, bit 2 the velocity. So 3 takes all of it and 0 means the contact is dealt with
        // and nothing changes. A negative result means the wheels did not handle it, and the base
        // computes the contact.
        SVector force = forceTotal_, moment = momentTotal_, velocity = velocityWorld_;
        const int result = wheelManager_->groundContact(subStep_, force, moment, velocity);
        if (result >= 0) {
            if (result & 1) {
                forceTotal_ = force;
                momentTotal_ = moment;
            }
            if (result & 2) setVelocityWorld(velocity);
            return;
        }
        CSimulatedObject::contactForces();
        return;
    }
    applyContactForces();
}

void CVehicle::objectCollisionHook() {}

void CVehicle::refreshCollisionSurfaces() {
    CSimulatedObject::refreshCollisionSurfaces();
    CSuspensionContacts* struts = suspensionManager_ ? suspensionManager_->suspensionContacts() : nullptr;
    // The base has just renewed the surfaces, so the struts must be tied to them again. Without
    // struts or surfaces there is nothing to tie.
    if (struts && boundingSurfaces_) struts->bindToSurfaces(*boundingSurfaces_);
}

void CVehicle::applyContactForces() {
    CSuspensionContacts* struts = suspensionManager_ ? suspensionManager_->suspensionContacts() : nullptr;
    if (boundingSurfaces_) boundingSurfaces_->computeContacts(struts);
}

void CVehicle::massPass() {
    CSimulatedObject::massPass();
    double mass = 0.0;
    SVector moment, inertia;
    bool reported = false;
    // Only one of the two may report the fuel, or it would be weighed twice. The fuel system comes
    // first when the vehicle has one.
    CVehiclePart* fuel = fuelSystem_ ? fuelSystem_ : fuelManager_;
    SVector fuelMoment;
    if (fuel && fuel->massReport(mass, moment, inertia)) {
        totalMass_ += mass;
        fuelMoment = moment;
        reported = true;
    }
    if (variableLoadManager_ && variableLoadManager_->massReport(mass, moment, inertia)) {
        totalMass_ += mass;
        fuelMoment = fuelMoment + moment;
        reported = true;
    }
    totalWeight_ = totalMass_ * kGravity;
    if (reported && totalMass_ > 0.0) {
        // The moments are divided by the whole mass, so the mass from the base counts as lying at
        // the origin. A total mass of 100 and a moment of 20 along x give an offset of 0.2. A
        // moment of 5 gives 0.05, which is under 0.1 and set to 0, so a trifling imbalance does
        // not pull the vehicle to one side.
        cgOffset_ = SVector(fuelMoment.x / totalMass_, fuelMoment.y / totalMass_, fuelMoment.z / totalMass_);
        if (std::fabs(cgOffset_.x) < 0.1) cgOffset_.x = 0.0;
    }
}

void CVehicle::preStepHook() {
    CSimulatedObject::preStepHook();
    if (!aiPilot_) return;
    aiPilot_->step(subStep_);
    // A pilot that has ended, either way, leaves the vehicle at once.
    if (!aiPilot_->isKept()) releaseAIPilot();
}

void CVehicle::subStepHook() {
    CSimulatedObject::subStepHook();
    if (systems_) systems_->subStep();
}

void CVehicle::postStepHook() {
    CSimulatedObject::postStepHook();
    // The light manager is no CVehiclePart and cannot join the lists, so it stands between the two
    // loops. That keeps the order fixed: systems and gear, lights, then suspension, wheels and
    // fuel system.
    for (CVehiclePart* part : {systems_, gearManager_})
        if (part) part->postStep(subStep_);
    if (lightManager_) lightManager_->postStep(subStep_);
    for (CVehiclePart* part : {suspensionManager_, wheelManager_, fuelSystem_})
        if (part) part->postStep(subStep_);
    if (flightPlan_) flightPlan_->postStep(subStep_);  // sequences the plan's waypoints
    if (radioManager_) radioManager_->postStep(subStep_);  // the exchange with ATC
}

void CVehicle::updateWeather() {
    // Cleared before the weather is worked out, so that no report from the last update lives on.
    // The slope wind joins after the base has set the wind.
    icingReport_ = nullptr;
    CSimulatedObject::updateWeather();
    addSlopeWind();
    if (!portManager_) return;
    feedPortAirData();
    portManager_->setIcingCondition(getIcingReport(nullptr));
}

// The terrain's air motion joins the wind the frame flies in.
void CVehicle::addSlopeWind() {
    // A frozen vehicle does not move with the air, so the terrain is not asked. When slopeWind
    // gives no answer, the wind stays as the base left it.
    if (!slopeWind_ || frozen_) return;
    SSlopeWindInput input;
    input.timeStep = static_cast<float>(subStep_);
    input.wind = windTerm_;
    input.elevation = static_cast<float>(groundHeight_);
    input.groundNormal = groundNormal_;
    input.groundType = groundType_;
    input.heightAboveGround = static_cast<float>(cgPosition_.altitude - groundHeight_);
    SVector extra;
    if (!slopeWind_->slopeWind(input, extra)) return;
    const SVector before = windTerm_;
    windTerm_ = windTerm_ + extra;
    // The base step has just turned this very wind into the body's axes when it had weather.
    if (localWeather_ && std::memcmp(&windTerm_, &before, sizeof before) == 0) return;
    // The wind is held in world axes. The transposed rotation is its inverse and turns the wind
    // into the axes of the body.
    windBody_ = orientation_.transformTransposed(windTerm_);
}

void CVehicle::feedPortAirData() {
    // The pressures need real weather and the physics mode. Otherwise the ports get no new values
    // and keep the last ones.
    if (!portManager_ || !isPhysicsMode() || !localWeather_) return;
    portManager_->updatePressure(localWeather_->pressure(), localWeather_->density(), localWeather_->speedOfSound(),
                                 airVelocityBody_, angularVelocity_);
}

void CVehicle::postFrameHook() {
    if (position_.altitude <= kMaxAltitude) return;
    // The vehicle is held at the ceiling and not just warned. Its centre of gravity is stored
    // separately, so it has to be worked out again after the altitude changes.
    position_.altitude = kMaxAltitude;
    updateCGPosition();
    postFlightEvent(translateText("Exceeded Maximum allowable altitude"), 3, this, makeTag("mAlt"), 5);
}

int CVehicle::groundContactState() const {
    // The wheels speak for the contact when there are any, then the suspension, then the collision
    // surfaces. With none of them the state is 0.
    if (const CVehiclePart* wheels = wheelManager_ ? wheelManager_ : suspensionManager_) return wheels->groundState();
    return boundingSurfaces_ ? boundingSurfaces_->getContactState() : 0;
}

// The height of the model's bottom in its own axes, negative when the model reaches below its
// origin.
double CVehicle::lowestModelPoint() const {
    SVector low, high;
    if (CModelManager* manager = activeModelManager()) manager->getBoundingBox(low, high);
    return low.y;
}

void CVehicle::postSimulateAnimated() {
    CSimulatedObject::postSimulateAnimated();
    // The base keeps only the centre of gravity out of the ground; a vehicle standing on its
    // gear keeps the bottom of its model there, as the integrated ones do, or it sinks to its
    // middle with its shadow cut through it.
    if (!wheelManager_) return;
    // With the ground at 500 and the bottom of the model at -6 the floor is 506. A vehicle at 503
    // rises by 3, and its centre of gravity by the same amount, so the two keep their distance.
    // Downward speed is then removed, or it would sink again in the next step; a climb is left
    // alone.
    const double floor = groundHeight_ - lowestModelPoint();
    if (!(position_.altitude < floor)) return;
    const double rise = floor - position_.altitude;
    position_.altitude += rise;
    cgPosition_.altitude += rise;
    if (velocityWorld_.y < 0.0) velocityWorld_.y = 0.0;
    if (airVelocityWorld_.y < 0.0) airVelocityWorld_.y = 0.0;
}

// The way to tell depends on how the vehicle moves. On wheels in animated mode the bottom of the
// model is compared with the ground: at 506 over ground at 500 with a bottom at -6 the gap is 0
// and it stands, while at 506.02 the gap is over 0.01 and it does not. With physics the wheels
// report their contacts. Whatever is not covered, including a vehicle whose groundContact_ is off,
// is left to the base.
bool CVehicle::isOnGround() const {
    if (groundContact_) {
        if (isAnimatedMode()) {
            // Moved without integration, wheels count no contacts: such a vehicle stands on the
            // ground its animated step keeps it above; struts alone still report.
            if (suspensionManager_ && !wheelManager_) return suspensionManager_->groundState() != 0;
            // One on its gear stands with the bottom of its model on the ground.
            if (wheelManager_) return !(position_.altitude - groundHeight_ + lowestModelPoint() > 0.01);
        } else if (wheelManager_) {
            return wheelManager_->groundState() != 0;
        }
    }
    return CSimulatedObject::isOnGround();
}

void CVehicle::freeze() {
    if (isAnimatedMode()) return;
    CSimulatedObject::freeze();
    if (engineManager_) engineManager_->crash();
    // The user's wreck: every part reads worn out until the crash is over.
    if (testGestalt(gestalt::user)) CDamageData::crashState = 1;
}

// Undoes freeze. The crash state is shared by all vehicles, so only the user's may clear it;
// another vehicle coming back to life must not end the user's crash.
void CVehicle::unfreeze() {
    CSimulatedObject::unfreeze();
    if (testGestalt(gestalt::user)) CDamageData::crashState = 0;
}

// Only ever raises the vehicle. If its lowest point is 5 below the origin it needs a height of 5:
// at 3 it goes up by 2, at 8 it stays in the air. The wheels give the needed height when they can,
// otherwise the lowest point does.
void CVehicle::placeOnGround() {
    double lowest = 0.0;
    double required = 0.0;
    if (wheelManager_ && wheelManager_->lowestPointHeight(lowest))
        required = lowest;
    else
        required = -getLowestPoint();
    const double height = position_.altitude - groundHeight_;
    if (height < required) {
        position_.altitude += required - height;
        updateCGPosition();
    }
}

// Sets the altitude exactly, so unlike placeOnGround it also brings a vehicle down. It needs
// wheels that know their lowest point and does nothing without them.
void CVehicle::settleOnGround() {
    double lowest = 0.0;
    if (!wheelManager_ || !wheelManager_->lowestPointHeight(lowest)) return;
    position_.altitude = groundHeight_ + lowest;
    updateCGPosition();
}

void CVehicle::liftForRepair() {
    const double height = position_.altitude - groundHeight_;
    // Goes 2,000 up from the present height, but to no more than 10,000 above the ground: 500
    // becomes 2,500, 9,000 becomes 10,000, and a vehicle at 12,000 comes down to 10,000. A slow
    // one then gets a minimum speed, so it does not start its fall from a standstill.
    position_.altitude = groundHeight_ + std::fmin(height + 2000.0, 10000.0);
    updateCGPosition();
    if (airspeed_ < 84.45) setForwardSpeed(84.45);
}

void CVehicle::repair() {
    // The clamp keeps rounding from pushing the value past 1, where acos gives NaN.
    const double slope = std::acos(std::fmax(-1.0, std::fmin(1.0, groundNormal_.y))) * kVehicleDegreesPerRadian;
    // Decides whether a wreck may stay where it is. Ground the wheels do not accept calls for a
    // lift, and so does a slope: a normal with y of 0.95 leans about 18 degrees, so the vehicle
    // goes up. At y above 0.99, about 8 degrees, the ground counts as flat enough.
    const bool mustLift =
        (wheelManager_ && !wheelManager_->acceptsGroundType(groundType_)) || (groundNormal_.y <= 0.99 && slope < 85.0);
    // A vehicle that is not frozen is always lifted, and the repair is not counted. A frozen one
    // is counted and revived before it is moved. Engines and wheels are repaired in both cases.
    if (!frozen_) {
        liftForRepair();
    } else {
        ++repairCount_;
        revive();
        if (mustLift)
            liftForRepair();
        else
            placeOnGround();
    }
    if (engineManager_) engineManager_->repair();
    if (wheelManager_) wheelManager_->repair();
}

void CVehicle::updateMagneticVariation() { magneticVariation_ = cgPosition_.magneticVariation(); }

double CVehicle::trueHeading() const { return angularPosition_.y * kVehicleDegreesPerRadian; }
// The variation is taken from the true heading and added on the way back. A true heading of 5 with
// a variation of 10 gives -5, wrapped to 355; from 355 the sum is 365, wrapped to 5.
double CVehicle::magneticHeading() const { return wrap360(trueHeading() - magneticVariation_); }
double CVehicle::trueToMagnetic(double degrees) const { return wrap360(degrees - magneticVariation_); }
double CVehicle::magneticToTrue(double degrees) const { return wrap360(degrees + magneticVariation_); }

// Thinner air needs more true speed for the same reading, so the speed is divided by the root of
// the density ratio and then corrected for its Mach number. At 500 with a ratio of 0.25 and a
// speed of sound of 1,000, v is 1,000, m is 1 and the result about 1,118. Without weather or in
// animated mode the speed comes back unchanged.
double CVehicle::trueAirspeed(double calibrated) const {
    if (isAnimatedMode() || !localWeather_) return calibrated;
    const double r = std::sqrt(maxOf(0.0, localWeather_->air().densityRatio()));
    const double a = localWeather_->speedOfSound();
    const double v = r > 0.0 ? calibrated / r : calibrated;
    const double m = a > 0.0 ? v / a : 0.0;
    return v * std::sqrt(1.0 + (m / 2.0) * (m / 2.0));
}

// The way back from true speed, with the Mach number taken from the true speed itself. At 1,000
// with a density ratio of 0.25 and a speed of sound of 1,000 the root is 1.118 and the result
// about 447.
double CVehicle::calibratedAirspeed(double trueSpeed) const {
    if (isAnimatedMode() || !localWeather_) return trueSpeed;
    const double r = std::sqrt(maxOf(0.0, localWeather_->air().densityRatio()));
    const double a = localWeather_->speedOfSound();
    const double m = a > 0.0 ? trueSpeed / a : 0.0;
    const double root = std::sqrt(1.0 + (m / 2.0) * (m / 2.0));
    return root > 0.0 ? r * trueSpeed / root : r * trueSpeed;
}

double CVehicle::headwindComponent(double headingDegrees) const {
    if (!(windSpeed_ > 0.0)) return 0.0;
    const double h = headingDegrees / kVehicleDegreesPerRadian;
    // Projects the wind onto the heading and turns the sign, so a wind against the vehicle is
    // positive and a tailwind negative. For heading 0 and a wind of -20 along z the result is 20.
    return -(windTerm_.x * std::sin(h) + windTerm_.z * std::cos(h));
}

double CVehicle::minimumTurnRadius() const {
    CVehiclePart* steering = wheelManager_ ? wheelManager_ : suspensionManager_;
    if (!isPhysicsMode() || !steering) return 30.0;
    const double grip = steering->steeringGrip() * kGravity;
    const double v = airVelocityBody_.z;
    // The radius is the speed squared over the sideways acceleration the tires can hold, so twice
    // the speed needs four times the radius. Without grip, as without physics or steering, the
    // fixed 30 is used and nothing is divided by zero.
    return grip > 0.0 ? v * v / grip : 30.0;
}

double CVehicle::largestDimension() {
    SVector low, high;
    getBoundingBox(low, high);
    const SVector size = high - low;
    return std::fmax(std::fabs(size.x), std::fmax(std::fabs(size.y), std::fabs(size.z)));
}

double CVehicle::maximumWeight() const {
    // The mass given in the description comes first. Without one the wheels' figure is used, and 0
    // means that no limit is known.
    if (maxMass_ > 0.0) return maxMass_ * kGravity;
    return wheelManager_ ? wheelManager_->massValue() * kGravity : 0.0;
}

void CVehicle::updateFlightProgress() {
    const double height = position_.altitude - groundHeight_;
    // At exactly 100 above the ground both flags are 0. Each event is logged when its own flag
    // turns from 0 to 1: heights of 90, 100 and 110 log a takeoff at 110, and the way back logs
    // the landing when the height falls below 100, before the wheels touch.
    const std::int32_t airborne = height > 100.0 ? 1 : 0;
    const std::int32_t onGround = height < 100.0 ? 1 : 0;
    // A log-only record without text: the airport's name goes into its 'Anam' item.
    auto logAirport = [this](std::uint32_t kind) {
        StringSB name;
        // With no airport to name, nothing is logged, but the flags below still change.
        if (!vehicleWorld().nearestAirportName(cgPosition_, name)) return;
        auto* event = new CEvent("", CEvent::kLog, this, kind, 0);
        event->addInfo(new CEventInfo(makeTag("Anam"), name.text()));
        addFlightEvent(event);
    };
    if (lastAirborne_ == 0 && airborne) logAirport(makeTag("Ltof"));
    lastAirborne_ = airborne;
    if (lastOnGround_ == 0 && onGround) logAirport(makeTag("Llnd"));
    lastOnGround_ = onGround;
}

CVehicle* userVehicle() {
    if (!situation) return nullptr;
    // Null without a situation, and also when the user's object is not a vehicle, so callers must
    // test the answer.
    return dynamic_cast<CVehicle*>(situation->getUserVehicle());
}

// ---- data blocks ----

std::int32_t CVehicle::openDataBlock(const char* name, const char* file, SDataItem** items) {
    // The store is made when the first block is opened, so a vehicle that uses none has none.
    if (!dataBlocks_) dataBlocks_ = dataBlockMaker().makeDataBlockStore(static_cast<CEventHandler*>(this));
    if (!dataBlocks_) {
        // The caller's pointer is set on this path too, so it never keeps an old value. It may be
        // null itself when the caller wants only the count.
        if (items) *items = nullptr;
        return 0;
    }
    SDataItem* array = nullptr;
    const std::int32_t count = dataBlocks_->openBlock(name, file, &array);
    if (items) *items = array;
    return count;
}

// Without a store no block can have been opened, so this and the calls below answer 0 and do not
// make one.
std::int32_t CVehicle::closeDataBlock(const char* name) { return dataBlocks_ ? dataBlocks_->close(name) : 0; }

std::int32_t CVehicle::dataBlockSize(const char* name) { return dataBlocks_ ? dataBlocks_->count(name) : 0; }

std::int32_t CVehicle::refreshDataBlock(const char* name) { return dataBlocks_ ? dataBlocks_->refresh(name) : 0; }

std::int32_t CVehicle::readDataBlock(const char* name, SDataItem* items) {
    return dataBlocks_ ? dataBlocks_->read(name, items) : 0;
}

std::int32_t CVehicle::writeDataBlock(const char* name, const SDataItem* items) {
    return dataBlocks_ ? dataBlocks_->write(name, items) : 0;
}

std::int32_t CVehicle::writeDataBlockAll(const char* name) { return dataBlocks_ ? dataBlocks_->writeAll(name) : 0; }

std::int32_t CVehicle::readDataItem(const char* name, std::uint32_t tagText, std::int32_t flag, SDataItem* item) {
    return dataBlocks_ ? dataBlocks_->readItem(name, tagText, flag, item) : 0;
}

std::int32_t CVehicle::writeDataItem(const char* name, const SDataItem* item) {
    return dataBlocks_ ? dataBlocks_->writeItem(name, item) : 0;
}

std::int32_t CVehicle::writeDataItemByTag(const char* name, std::uint32_t tagText, std::int32_t flag,
                                          std::int32_t value) {
    return dataBlocks_ ? dataBlocks_->writeItemByTag(name, tagText, flag, value) : 0;
}
