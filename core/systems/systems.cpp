/*
 * Holds one vehicle's subsystems together with a checklist runner and a failure runner, and steps
 * them all. Reading fills the subsystem list, connectAll then wires the subsystems and derives the
 * battery position and the two fast lists, and only after that do update, forcePass and subStep
 * have complete data to work on. Messages set requests (a delayed checklist, a delayed failure, an
 * engine to watch) that a later update acts on. Engine procedures run through procedureState_: 0
 * idle, 1 stop wanted, 2 starting, 3 stopping.
 */
#include "core/systems/systems.h"

#include <cstring>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/sim/simobject.h"
#include "core/subsystems/announce.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/vehiclelink.h"
#include "core/systems/checklist.h"
#include "core/systems/failures.h"
#include "support/clone.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "support/translate.h"

// Copied into the runner's instant flag each time a checklist is started from it, so a change
// takes effect with the next procedure.
int QuickStarts = 0;

namespace {

// Serves both as the message group this container answers and as its class signature.
constexpr std::uint32_t kElec = makeTag("elec");
constexpr std::uint32_t kRefresh = makeTag("refr");
constexpr std::uint32_t kChange = makeTag("chan");

// "type,number": the type before the first comma and the number after it; without a comma,
// or with the comma first, the whole text is the type and the number 0.
void splitTypeAndNumber(const char* text, StringSB& type, double& number) {
    type.assignText(text);
    number = 0.0;
    const char* comma = std::strchr(text, ',');
    if (!comma || comma == text) return;
    // For "Fire,2.5" the comma is at index 4, so the type becomes "Fire" and the number 2.5.
    type.erase(static_cast<std::int32_t>(comma - text), -1);
    number = StringSB(comma + 1).toDouble();
}

// A message of another data type, or one without a string, reads as empty text, so callers need no
// null check. The cast relies on the data type test before it.
const char* messageText(const EventMessage& message) {
    if (message.dataType != msgtype::string || !message.value.pointer()) return "";
    return static_cast<const StringSB*>(message.value.pointer())->text();
}

// Reads a checklist or failure runner: into a new one when `fresh`, else into the one there
// is; with none the object is skipped.
template <class Runner>
void readRunner(Runner*& runner, CSystems* receiver, CStream& stream, bool fresh) {
    // The runner is a reference to the container's own member, so the replacement is stored there
    // directly and the old object must be deleted first.
    if (fresh) {
        delete runner;
        runner = new Runner(receiver);
    }
    if (runner)
        runner->readFrom(stream, 1);
    else
        stream.skipObject();
}

}  // namespace

CSystems::CSystems(std::uint32_t tag) : tag_(tag) {}

// The log is closed last, because subsystems and runners can reach it through logFile() for as
// long as they exist.
CSystems::~CSystems() {
    deleteSubsystems();
    delete checklists_;
    delete failures_;
    if (logFile_) std::fclose(logFile_);
}

// The two fast lists only borrow pointers from subsystems_, so they are emptied before the objects
// they point to are deleted.
void CSystems::deleteSubsystems() {
    forcePassList_.clear();
    subStepList_.clear();
    for (CSubsystem* subsystem : subsystems_) delete subsystem;
    subsystems_.clear();
}

CSystems& CSystems::operator=(const CSystems& other) {
    // Without this test a self-assignment would delete the subsystems it is about to clone.
    if (&other == this) return *this;
    vehicle_ = other.vehicle_;
    batteryIndex_ = other.batteryIndex_;
    watchedEngine_ = other.watchedEngine_;
    procedureState_ = other.procedureState_;
    pendingChecklist_ = other.pendingChecklist_;
    pendingChecklistDelay_ = other.pendingChecklistDelay_;
    pendingFailure_ = other.pendingFailure_;
    pendingFailureDelay_ = other.pendingFailureDelay_;
    fileName_ = other.fileName_;
    // This also empties the force pass and substep lists, which are not copied. connectAll must
    // run on the copy before forcePass and subStep do anything there.
    deleteSubsystems();
    for (const CSubsystem* subsystem : other.subsystems_) {
        CSubsystem* copy = subsystem->clone();
        if (!copy) continue;
        // A clone must point to this container and not to the one it was copied from. The runners
        // get the same treatment through setReceiver below.
        copy->setContainer(this);
        subsystems_.push_back(copy);
    }
    delete checklists_;
    checklists_ = other.checklists_ ? other.checklists_->clone() : nullptr;
    if (checklists_) checklists_->setReceiver(this);
    delete failures_;
    failures_ = other.failures_ ? other.failures_->clone() : nullptr;
    if (failures_) failures_->setReceiver(this);
    return *this;
}

CSystems* CSystems::clone() const { return cloneOf(*this); }

// Reaches only the subsystems present now. Those read or created later get their owner in
// connectAll.
void CSystems::setVehicle(CSimulatedObject* vehicle) {
    vehicle_ = vehicle;
    for (CSubsystem* subsystem : subsystems_) {
        subsystem->setOwner(vehicle);
        subsystem->setContainer(this);
    }
    if (checklists_) checklists_->setReceiver(this);
    if (failures_) failures_->setReceiver(this);
}

CSystems* CSystems::readForVehicle(CSystems* existing, CSimulatedObject* vehicle, std::uint32_t tag, CStream& stream) {
    // Any stream other than a vehicle description only restores state. With no container to take
    // it, the object is skipped so that the stream stands at what follows.
    if (makeTag(stream.getTag()) != makeTag("sveh")) {
        if (existing)
            existing->readFrom(stream, 1);
        else
            stream.skipObject();
        return existing;
    }
    if (existing) {
        // The vehicle must drop its pointer before the container is deleted, or it would pass
        // messages to a dead object.
        if (vehicle) vehicle->removeReceiver(existing);
        delete existing;
    }
    auto* systems = new CSystems(tag);
    systems->setVehicle(vehicle);
    systems->readFrom(stream, 1);
    // Added only after the read, so the vehicle's messages do not reach a container that is still
    // being filled.
    if (vehicle) vehicle->addReceiver(systems);
    return systems;
}

// Looked up on each call and never stored. The result is null without a vehicle, so callers test
// it.
CEngineManagerLink* CSystems::engineManager() const {
    return vehicle_ ? vehicleLink().engineManager(vehicle_) : nullptr;
}

// ---- description and saved situations ----

int CSystems::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"): {
            StringSB name;
            stream.readString(name);
            // Set before the file is read, so a `file` tag inside that file replaces it and the
            // name met last is the one kept.
            fileName_ = name;
            readFile(name);
            return kHandled;
        }
        case makeTag("subs"):
            readEntry(stream);
            return kHandled;
        case makeTag("chck"):
            // A vehicle description builds a new runner, while another caller, such as a saved
            // situation, reads into the runner already there.
            readRunner(checklists_, this, stream, stream.callerIs("sveh"));
            return kHandled;
        case makeTag("fals"):
            readRunner(failures_, this, stream, stream.callerIs("sveh"));
            return kHandled;
        case makeTag("dbug"):
            // Opened once; a repeated tag keeps the open log, since opening it again with "w"
            // would empty it.
            if (!logFile_) logFile_ = openFileInFolder("", "subsystem.log", "w");
            return kHandled;
        case makeTag("tell"):
            // Takes effect at the end of connectAll, which writes the announcement file when this
            // is set.
            announce_ = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CSystems::readFile(const StringSB& name) {
    // A description that names itself, directly or through others, would be read for ever.
    for (const StringSB& open : filesBeingRead_) {
        // If a names b and b names a, the list holds a and b when a comes up again, and that
        // second read is refused. Naming one file twice in a row is allowed, because its entry is
        // removed after each read.
        if (open.compare(name, false) == 0) {
            if (logFile_) std::fprintf(logFile_, "\nDescription file includes itself (%s)\n", name.text());
            return;
        }
    }
    if (!isProgramDataName(name.text())) return;
    CPodFileStream file("world", name.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    filesBeingRead_.push_back(name);
    // Reads into this same container, so the tags in the file add to what the outer description
    // has already set up.
    readFrom(file, 1);
    filesBeingRead_.pop_back();
}

// An entry's line holds a type tag and a unique id. In a vehicle description it creates a
// subsystem; in a saved situation it finds the existing one by id and restores its state.
void CSystems::readEntry(CStream& stream) {
    StringSB line;
    stream.readString(line);
    StringSB word;
    StringSB uniqueId;
    parseStringList(line, word, uniqueId);
    // Zero filled, so a word shorter than four characters gives a tag padded with zeros, and
    // characters after the fourth are ignored.
    char tagText[5] = {};
    for (int i = 0; i < 4 && i < word.length(); ++i) tagText[i] = word.charAt(i);
    const std::uint32_t tag = makeTag(tagText[0], tagText[1], tagText[2], tagText[3]);
    const std::uint32_t caller = makeTag(stream.getTag());
    if (caller == makeTag("sveh")) {
        CSubsystem* subsystem = CreateSubsystem(tag, 0);
        if (!subsystem) return;
        subsystem->setTypeTag(tag);
        subsystem->setContainer(this);
        subsystems_.push_back(subsystem);
        // The id is set before the body is read, so it is already in place while the subsystem
        // reads its own tags.
        subsystem->setUniqueId(uniqueId);
        subsystem->readFrom(stream, 1);
        return;
    }
    if (caller != makeTag("levl")) return;
    for (CSubsystem* subsystem : subsystems_) {
        // Ids are made sure of before comparing, as writeBody does before saving, so that a
        // subsystem described without one can still be matched.
        subsystem->makeUniqueId();
        if (subsystem->uniqueId() != uniqueId) continue;
        char signature[5];
        subsystem->classSignature(signature);
        // The id alone is not enough: the state is read only if the class signature agrees too.
        // Otherwise the user is told and the object is skipped, which leaves the stream ready for
        // the next entry.
        if (makeTag(signature) == tag) {
            subsystem->readFrom(stream, 1);
            return;
        }
        char id[5];
        subsystem->getUnitIdText(id);
        StringSB text(translateText("Unable to match Subsystem ("));
        text.appendText(id);
        text.appendText(translateText(")\nSaved Game may be invalid."));
        text.appendText(translateText("\nDuplicate Unique Id."));
        showAlert(text.text());
        stream.skipObject();
        return;
    }
    StringSB text(translateText("Unable to find Subsystem ("));
    text.append(word);
    text.appendText(translateText(")\nSaved Game may be invalid."));
    showAlert(text.text());
    stream.skipObject();
}

// Writes the form readEntry expects from a saved situation: the tag, a line with signature, space
// and unique id, then the subsystem's own state. A change to the line must be made in both
// methods.
void CSystems::writeBody(CStream& stream) {
    for (CSubsystem* subsystem : subsystems_) {
        stream.writeTag("subs", "-- Subsystem Entry --");
        subsystem->makeUniqueId();
        char signature[5];
        subsystem->classSignature(signature);
        StringSB line(signature);
        line.appendChar(' ');
        line.append(subsystem->uniqueId());
        stream.writeString(line);
        subsystem->writeTo(stream, nullptr, nullptr);
    }
}

void CSystems::listFiles(StringList& files) {
    if (!fileName_.isEmpty()) {
        // The prefix is the folder that readFile opens descriptions from.
        StringSB* name = new StringSB("world\\");
        name->append(fileName_);
        files.append(name);
    }
    if (checklists_) checklists_->listFiles(files);
    for (CSubsystem* subsystem : subsystems_) subsystem->collectSoundFiles(files);
}

void CSystems::listRequestA(std::intptr_t argument) {
    for (CSubsystem* subsystem : subsystems_) subsystem->emptyHookA(argument);
}

void CSystems::listRequestB(std::intptr_t argument) {
    for (CSubsystem* subsystem : subsystems_) subsystem->emptyHookB(argument);
}

// ---- connection and updates ----

void CSystems::connectAll() {
    // The work is split into separate passes: every subsystem has its owner, container and
    // messages set before the first connect call, so connect may look for subsystems later in the
    // list.
    for (CSubsystem* subsystem : subsystems_) {
        subsystem->setOwner(vehicle_);
        subsystem->setContainer(this);
        if (vehicle_) subsystem->addReceiver(vehicle_);
        subsystem->prepareMessages();
        subsystem->setupAnnouncers();
    }
    for (CSubsystem* subsystem : subsystems_) subsystem->connect();
    // Counted from 1, and the last battery found wins: with batteries at indexes 0 and 4 the
    // result is 5. Without a battery it stays 1, the first subsystem.
    batteryIndex_ = 1;
    for (std::size_t i = 0; i < subsystems_.size(); ++i)
        if (dynamic_cast<CBattery*>(subsystems_[i])) batteryIndex_ = static_cast<std::int32_t>(i + 1);
    for (CSubsystem* subsystem : subsystems_) subsystem->updateActivity();
    // Rebuilt from nothing, so connecting again leaves no duplicates. The flags are sampled here;
    // a flag that changes later does not move a subsystem between lists until the next connectAll.
    forcePassList_.clear();
    subStepList_.clear();
    for (CSubsystem* subsystem : subsystems_) {
        if (subsystem->forcePassFlag()) forcePassList_.push_back(subsystem);
        if (subsystem->subStepFlag()) subStepList_.push_back(subsystem);
    }
    if (announce_) writeAnnouncements();
}

void CSystems::writeAnnouncements() {
    std::FILE* file = openFileInFolder("", "announce.svh", "w");
    if (!file) return;
    {
        // The inner block ends the stream's life before the file under it is closed.
        CFileStream stream(file, "sveh", 1, CStream::kTextMode);
        for (CSubsystem* subsystem : subsystems_)
            if (auto* announcement = dynamic_cast<CAnnouncement*>(subsystem)) announcement->writeAnnouncers(stream);
    }
    std::fclose(file);
}

void CSystems::subStep() {
    for (CSubsystem* subsystem : subStepList_) subsystem->subStep();
}

void CSystems::forcePass() {
    if (forcePassList_.empty()) return;
    const float dt = static_cast<float>(vehicleLink().timeStep(vehicle_));
    for (CSubsystem* subsystem : forcePassList_) {
        // A step of 0 means the subsystem is not due in this pass.
        const float step = subsystem->periodStep(dt);
        if (step != 0.0f) subsystem->updateForcePass(step);
    }
}

void CSystems::update() {
    const float dt = static_cast<float>(vehicleLink().timeStep(vehicle_));
    // In any other mode only the polling at the end runs: requests stay pending and their delays
    // do not count down.
    if (vehicle_ && vehicle_->mode() == 0) {
        if (powerUpdate_) {
            // All voltages go to zero first, so a subsystem that the battery's evaluation no
            // longer reaches is left without power instead of keeping its old value.
            for (CSubsystem* subsystem : subsystems_) subsystem->setVoltage(0.0f);
            if (batteryIndex_ >= 1 && static_cast<std::size_t>(batteryIndex_) <= subsystems_.size())
                subsystems_[batteryIndex_ - 1]->evaluatePower();
            powerUpdate_ = 0;
        }
        if (substituteStart_) {
            substituteEngineStart();
            // Steps the checklist just started before the engines are started together. The
            // regular step below follows in the same update, so the runner is stepped twice this
            // time.
            if (checklists_) checklists_->step(dt);
            if (CEngineManagerLink* engines = engineManager()) engines->startAllAtOnce();
            substituteStart_ = 0;
        }
        if (checklists_) checklists_->step(dt);
        if (failures_) failures_->step(dt);
        if (!pendingChecklist_.isEmpty()) {
            // With a delay of 0.05 and steps of 0.02 the remainder goes 0.03, 0.01, -0.01, so the
            // checklist starts in the third update. A delay of 0 starts it in the next update that
            // gets here.
            pendingChecklistDelay_ -= dt;
            if (pendingChecklistDelay_ <= 0.0f) {
                pendingChecklistDelay_ = 0.0f;
                if (checklists_) {
                    checklists_->instant = QuickStarts;
                    checklists_->runByType(pendingChecklist_.text());
                }
                // An empty type marks that nothing is pending. The request is dropped even when
                // there is no runner to take it.
                pendingChecklist_.clear();
            }
        }
        if (!pendingFailure_.isEmpty()) {
            pendingFailureDelay_ -= dt;
            if (pendingFailureDelay_ <= 0.0f) {
                pendingFailureDelay_ = 0.0f;
                if (failures_) failures_->runByType(pendingFailure_.text());
                pendingFailure_.clear();
            }
        }
        // Both checks come before the test for state 1, so a start found to have failed here can
        // go straight into engineStop in the same update.
        checkPostEngineStart();
        checkPostEngineStop();
        if (procedureState_ == 1)
            engineStop();
        else if (watchedEngine_ == 0 && (procedureState_ == 2 || procedureState_ == 3) &&
                 (!checklists_ || !checklists_->isRunning()))
            procedureState_ = 1;
    }
    for (CSubsystem* subsystem : subsystems_) {
        float step = dt;
        // Subsystems in the force pass or with substeps are polled with the full step every time.
        // The others are polled only when their own period is due, with the step periodStep
        // returns.
        if (!subsystem->forcePassFlag() && !subsystem->subStepFlag()) {
            step = subsystem->periodStep(dt);
            if (step == 0.0f) continue;
        }
        subsystem->poll(step);
    }
}

// ---- procedures ----

void CSystems::runProcedure(const char* type, std::int32_t instant, bool keepQueue) {
    checklists_->instant = instant;
    if (!keepQueue) checklists_->clearQueue();
    checklists_->runByType(type);
}

void CSystems::substituteEngineStart() {
    if (checklists_) runProcedure("SubstituteEngineStart", substituteStart_);
}

void CSystems::engineStart() {
    CEngineManagerLink* engines = engineManager();
    // From idle with an engine already running, no start is made. The state becomes 1, which the
    // next update answers with engineStop.
    if (procedureState_ == 0 && engines && !engines->noEngineRunning()) {
        procedureState_ = 1;
        return;
    }
    if (!checklists_ || procedureState_ != 0) return;
    runProcedure("EngineStart", QuickStarts);
    procedureState_ = 2;
}

void CSystems::engineStop() {
    CEngineManagerLink* engines = engineManager();
    if (procedureState_ == 0 && engines && !engines->allEnginesRunning()) procedureState_ = 1;
    // A start (2) or a stop (3) under way is not interrupted; the stop procedure begins only from
    // 0 or 1.
    if (!checklists_ || (procedureState_ != 0 && procedureState_ != 1)) return;
    // Forgets an engine watched during the start, so that it is not taken for one being stopped.
    // An `mEng` message names the next one.
    watchedEngine_ = 0;
    runProcedure("EngineStop", QuickStarts);
    procedureState_ = 3;
}

namespace {

// "PostEngine", the engine number and "Start" or "Stop", joined.
StringSB postEngineType(std::int32_t engine, const char* what) {
    char text[48];
    // Engine 2 and "Start" give "PostEngine2Start". The longest number has 11 characters, so the
    // text needs at most 27 with its terminator and fits the buffer.
    std::snprintf(text, sizeof text, "PostEngine%d%s", static_cast<int>(engine), what);
    return StringSB(text);
}

}  // namespace

void CSystems::checkPostEngineStart() {
    // A positive watchedEngine_ is one engine's number, a negative value means all engines and 0
    // none. With none watched the state is not touched here.
    if (watchedEngine_ == 0 || procedureState_ != 2 || !checklists_) return;
    CEngineManagerLink* engines = engineManager();
    if (!engines) {
        watchedEngine_ = 0;
        return;
    }
    if (watchedEngine_ > 0) {
        const CEngineLink* engine = engines->getEngine(watchedEngine_);
        if (engine && engine->isRunning()) {
            // The queue is kept, since the start checklist that asked for the watch may still have
            // steps waiting. Clearing watchedEngine_ afterwards makes this follow-up run once per
            // watch.
            runProcedure(postEngineType(watchedEngine_, "Start").text(), QuickStarts, true);
            watchedEngine_ = 0;
        } else if (!engine || !engine->isMotoring()) {
            procedureState_ = 1;  // the start failed
        }
    } else if (engines->allEnginesRunning()) {
        watchedEngine_ = 0;
        runProcedure("PostEngineStart", QuickStarts, true);
    }
    // With two engines, the follow-up for engine 1 leaves the state at 2; once engine 2 is watched
    // and runs as well, the state returns to 0.
    if (engines->allEnginesRunning()) procedureState_ = 0;
}

void CSystems::checkPostEngineStop() {
    if (procedureState_ != 3 || !checklists_) return;
    CEngineManagerLink* engines = engineManager();
    if (!engines) {
        watchedEngine_ = 0;
        return;
    }
    if (watchedEngine_ < 0) {
        if (engines->allEnginesStopped()) {
            watchedEngine_ = 0;
            runProcedure("PostEngineStop", QuickStarts, true);
        }
    } else if (watchedEngine_ > 0) {
        const CEngineLink* engine = engines->getEngine(watchedEngine_);
        // An engine that does not exist counts as stopped, whereas in checkPostEngineStart it
        // counts as a failed start.
        if (!engine || engine->isStopped()) {
            runProcedure(postEngineType(watchedEngine_, "Stop").text(), QuickStarts, true);
            watchedEngine_ = 0;
        }
    }
    // Tested even when no engine is watched, so the stop also ends if the engines go down without
    // an `mEng` message.
    if (engines->noEngineRunning()) procedureState_ = 0;
}

// Kind 2, for example, runs "ConfigureLanding". These checklists always run with the instant flag
// at 1, whatever QuickStarts says. A kind outside 0 to 5 starts nothing, but the queue has been
// emptied by then.
void CSystems::configure(int kind) {
    if (!checklists_) return;
    checklists_->instant = 1;
    checklists_->clearQueue();
    static const char* const kConfigurations[] = {"ConfigureClean", "ConfigureTakeoff", "ConfigureLanding",
                                                  "ConfigureTaxi", "ConfigureRollout", "ConfigureSlowFlight"};
    if (kind < 0 || kind > 5) return;
    checklists_->runByType(kConfigurations[kind]);
}

void CSystems::replaceChecklists(CStream& stream) { readRunner(checklists_, this, stream, true); }

void CSystems::replaceFailures(CStream& stream) { readRunner(failures_, this, stream, true); }

void CSystems::notifyVehicleReady() {
    for (CSubsystem* subsystem : subsystems_) subsystem->onVehicleReady();
}

void CSystems::stopSounds() {
    for (CSubsystem* subsystem : subsystems_) subsystem->stopSound();
}

void CSystems::pauseSounds() {
    for (CSubsystem* subsystem : subsystems_) subsystem->pauseSound();
}

void CSystems::resumeSounds() {
    for (CSubsystem* subsystem : subsystems_) subsystem->resumeSound();
}

// Returns null for a tag that creates nothing. The container owns the new subsystem, which gets
// its owner, connections and place in the fast lists only with the next connectAll.
CSubsystem* CSystems::createSubsystem(std::uint32_t tag, int unit) {
    CSubsystem* subsystem = CreateSubsystem(tag, unit);
    if (!subsystem) return nullptr;
    subsystem->setTypeTag(tag);
    subsystem->setContainer(this);
    subsystems_.push_back(subsystem);
    return subsystem;
}

void CSystems::releaseSubsystems() {
    deleteSubsystems();
    delete failures_;
    // Cleared because the container lives on and its destructor deletes this pointer again. The
    // checklist runner is kept.
    failures_ = nullptr;
}

// The request goes to the first announcement subsystem that accepts it; later ones are not asked.
int CSystems::subscribeAnnouncement(CAnnouncer& request) {
    for (CSubsystem* subsystem : subsystems_)
        if (auto* announcement = dynamic_cast<CAnnouncement*>(subsystem))
            if (announcement->subscribe(request)) return 1;
    return 0;
}

// ---- messages ----

CEventHandler* CSystems::findResponder(std::uint32_t tag, std::int32_t hardware, std::int32_t unit) {
    EventMessage message(this);
    message.setAddressPart(kAddressHardware, hardware);
    message.setAddressPart(kAddressUnit, unit);
    message.send(kMessageGetData, tag, 0);
    // The second message is sent only if nobody answered the first. If that one finds no responder
    // either, the result is null.
    if (!message.responder) message.send(kRefresh, tag, 0);
    return message.responder;
}

// The container's own handling comes first, and the vehicle gets the message only if that did not
// return 1, the value for handled.
int CSystems::forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const int result = CEventHandler::forwardMessage(id, group, message);
    if (result == 1 || !vehicle_) return result;
    return vehicle_->forwardMessage(id, group, message);
}

int CSystems::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == makeTag("aCam")) {
        // Without a camera manager the message counts as handled and ends here. With one, a
        // message the vehicle does not handle goes on to the subsystems.
        if (!vehicle_ || !vehicleLink().hasCameraManager(vehicle_)) return 1;
        if (vehicle_->receiveMessage(id, group, message) == 1) return 1;
    } else if (id == kRefresh && message.group == kElec) {
        void* pointer = nullptr;
        bool known = true;
        switch (dataTag) {
            case makeTag("SYST"):
                pointer = this;
                break;
            case makeTag("VEHO"):
                pointer = vehicle_;
                break;
            case makeTag("ENGM"):
                pointer = engineManager();
                break;
            case makeTag("FSYS"):
            case makeTag("FUEL"):
            case makeTag("GEAR"):
            case makeTag("LITE"):
            case makeTag("PORT"):
            case makeTag("RADO"):
            case makeTag("SFX_"):
            case makeTag("SUSP"):
                // The data tag itself selects the vehicle part. The request is answered even if
                // the pointer is null, so the asker has to test it.
                pointer = vehicle_ ? vehicleLink().part(vehicle_, dataTag) : nullptr;
                break;
            default:
                known = false;
                break;
        }
        if (known) {
            message.setVoidPointer(this, pointer);
            return 1;
        }
    } else if (id == kMessageSetData && message.group == kElec) {
        bool known = true;
        switch (dataTag) {
            case makeTag("Fail"): {
                // Without a failure runner nothing starts, yet the message still counts as handled
                // and is not offered to the subsystems.
                if (!failures_) break;
                StringSB type;
                double number = 0.0;
                splitTypeAndNumber(messageText(message), type, number);
                // The number after the comma is the instant value here, not a delay, and loses its
                // fraction: "Fire,2.5" gives 2.
                failures_->setInstant(truncToInt32(number));
                failures_->reset();
                failures_->runByType(type.text());
                break;
            }
            case makeTag("Fait"):
            case makeTag("Wait"): {
                StringSB type;
                double delay = 0.0;
                // Each kind has one slot, so a new request replaces the waiting one and its delay.
                // An empty text therefore cancels it, since update ignores an empty type.
                splitTypeAndNumber(messageText(message), type, delay);
                if (dataTag == makeTag("Fait")) {
                    pendingFailure_ = type;
                    pendingFailureDelay_ = static_cast<float>(delay);
                } else {
                    pendingChecklist_ = type;
                    pendingChecklistDelay_ = static_cast<float>(delay);
                }
                break;
            }
            case makeTag("bEng"):
                engineStart();
                break;
            case makeTag("eEng"):
                engineStop();
                break;
            case makeTag("mEng"): {
                const std::int32_t engine = message.intValue();
                // An engine number of 0 is taken as engine 1, because 0 in watchedEngine_ means
                // that none is watched. Negative values pass through and stand for all engines.
                watchedEngine_ = engine == 0 ? 1 : engine;
                break;
            }
            case makeTag("proc"):
                // Runs a complete update within the message, including the polling of the
                // subsystems.
                update();
                break;
            default:
                known = false;
                break;
        }
        if (known) {
            message.setResponder(this);
            return 1;
        }
    }
    // Change messages stop at the container; passing them on would hand them to every subsystem.
    if (id == kChange) return 0;
    int result = 0;
    for (CSubsystem* subsystem : subsystems_) {
        // The subsystem named as the message's receiver is left out. The others are asked in list
        // order until one returns 1, so an earlier subsystem takes precedence.
        if (static_cast<CEventHandler*>(subsystem) == message.receiver) continue;
        result = subsystem->receiveMessage(id, group, message);
        if (result == 1) break;
    }
    return result;
}

void CSystems::className(StringSB& out) const { out.assignText("CSystems"); }

void CSystems::parentName(StringSB& out) const { out.assignText("CEventHandler"); }

void CSystems::addHelpLines(StringList& lines) const {
    lines.append(new StringSB("CSystems"));
    CEventHandler::addHelpLines(lines);
}

void CSystems::classSignature(char (&out)[5]) const { tagToString(kElec, out); }
