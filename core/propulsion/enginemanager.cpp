/*
 * Holds a vehicle's engines in one owned list and passes commands, time steps, text input and
 * lever movements on to them. Engines are numbered from 1 by their place in that list, and the
 * numbers tie control sets, outside callers and saved entries to the same engine. Lever input
 * arrives by key or by axis and ends at the control links attached to each engine, so an engine
 * without a link for a lever ignores it. Control sets and their left, right and center grouping
 * are derived data: loading, preparing or copying marks them dirty, and the next control update
 * rebuilds them before use. Engines see the vehicle through an adapter that is replaced whenever
 * the vehicle changes.
 */
#include "core/propulsion/enginemanager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/base/framestep.h"
#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "core/object/alerthook.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/propulsion/fuelgov.h"
#include "core/propulsion/propeller.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "core/weather/objweather.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

constexpr int kAxisCount = 18;
// Indexed by lever group, like kGroupKind and the groups member, so the three orders must agree.
// Each group owns four axes in a row: 6 to 9, 10 to 13 and 14 to 17.
constexpr int kGroupFirstAxis[3] = {6, 10, 14};
constexpr CEngineControlLink::Kind kGroupKind[3] = {CEngineControlLink::kThrottle, CEngineControlLink::kMixture,
                                                    CEngineControlLink::kPropeller};
// A name's place in this table is its type number, which typeFromName and nameOfType rely on. The
// order therefore has to follow the type constants.
const char* const kTypeNames[4] = {"NONE", "LEFT", "RIGHT", "CENTER"};
// Holding a lever key steps it about eight times a second.
constexpr std::int32_t kKeyStepTicks = 8192;

// A null array, an index out of range and an axis marked absent all give false. Callers can thus
// pass a control set's axis unchecked, even the -1 of a set without one.
bool present(const float* axes, int index) {
    return axes && index >= 0 && index < kAxisCount && axes[index] != kAxisAbsent;
}

// Translates the text itself, so it suits fixed phrases; announceFocus builds its line from
// translated text and posts it directly.
void postMessage(const char* text) { postFlightEvent(translateText(text), 2, nullptr, 0, 5); }

// Receives the key's tag as the command, because bindKeys registers each key with its own tag.
// Returns 1 when the command was carried out, and 0 for an unknown tag or a target that is no
// engine manager.
int keyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t command) {
    auto* manager = dynamic_cast<CEngineManager*>(target);
    if (!manager) return 0;
    switch (static_cast<std::uint32_t>(command)) {
        case makeTag("ait2"):
        case makeTag("aith"):
        case makeTag("hith"):
            manager->throttleUp();
            break;
        case makeTag("adt2"):
        case makeTag("adth"):
        case makeTag("hdth"):
            manager->throttleDown();
            break;
        case makeTag("amat"):
            manager->throttleFull();
            break;
        case makeTag("amit"):
            manager->throttleIdle();
            break;
        case makeTag("aimx"):
            manager->mixtureUp();
            break;
        case makeTag("admx"):
            manager->mixtureDown();
            break;
        case makeTag("amfr"):
            manager->mixtureFull();
            break;
        case makeTag("amfl"):
            manager->mixtureCutOff();
            break;
        case makeTag("appi"):
            manager->propellerUp();
            break;
        case makeTag("appd"):
            manager->propellerDown();
            break;
        case makeTag("apph"):
            manager->propellerHigh();
            break;
        case makeTag("appl"):
            manager->propellerLow();
            break;
        case makeTag("aenf"):
            manager->selectNextEngine();
            break;
        case makeTag("aefp"):
            manager->selectPreviousEngine();
            break;
        case makeTag("acht"):
            manager->toggleCarbHeat();
            break;
        case makeTag("aprm"):
            manager->prime();
            break;
        case makeTag("arev"):
            manager->toggleThrustReversers();
            break;
        case makeTag("beta"):
            manager->toggleBetaRange();
            break;
        default:
            return 0;
    }
    return 1;
}

// Used for both binding and releasing, so a key added here is also let go again. It needs a
// matching case in keyCallback, or pressing it does nothing.
const char* const kBoundKeys[] = {"ait2", "aith", "hith", "adt2", "adth", "hdth", "amat",
                                  "amit", "aimx", "admx", "amfr", "amfl", "appi", "appd",
                                  "apph", "appl", "aenf", "acht", "aprm", "arev", "beta"};

// The vehicle as its engines see it: motion, height, ground contact and step. The air comes with the air
// vehicle; until then the engines take the standard day at sea level.
class CVehicleEngineEnvironment : public CEngineVehicle {
public:
    // Keeps a reference and owns nothing, so it must not be used after the vehicle is gone.
    // CEngineManager::setVehicle replaces it when the vehicle changes.
    explicit CVehicleEngineEnvironment(CVehicle& vehicle) : vehicle_(vehicle) {}
    const CAir* getAir() const override {
        const CObjectWeatherData* weather = vehicle_.localWeather();
        return weather ? &weather->air() : nullptr;
    }
    CModelManager* getModelManager() const override { return vehicle_.activeModelManager(); }
    SVector getOrientation() const override { return vehicle_.getAngularPosition(); }
    SVector bodyToWorld(const SVector& v) const override { return vehicle_.rotateByOrientation(v); }
    bool isAnimated() const override { return vehicle_.isAnimatedMode(); }
    double getStepTime() const override { return vehicle_.subStep(); }
    double getAltitude() const override { return vehicle_.position().altitude; }
    double getSpeed() const override { return vehicle_.airVelocityBody().length(); }
    double getForwardSpeed() const override { return vehicle_.airVelocityBody().z; }
    // Adds the rotation's share, angular velocity cross p, to the velocity of the body. Turning at
    // 1 rad/s about y, a point at x = 3 has 3 less forward speed than the body: v.z - 1 * 3.
    SVector getPointVelocity(const SVector& p) const override {
        const SVector& w = vehicle_.angularVelocity();
        const SVector& v = vehicle_.airVelocityBody();
        return {v.x + w.y * p.z - w.z * p.y, v.y + w.z * p.x - w.x * p.z, v.z + w.x * p.y - w.y * p.x};
    }
    int getGroundContact() const override { return vehicle_.groundContactState(); }
    double getHeightAboveGround() const override { return vehicle_.heightAboveGround(); }
    SPosition getPosition() const override { return vehicle_.position(); }
    SVector getWorldVelocity() const override { return vehicle_.velocityWorld(); }

private:
    CVehicle& vehicle_;
};

}  // namespace

// ---- control sets ----

int CEngineControlSet::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("axis"):
            stream.readString(word);
            axis = aircraftAxisIndex(word.text());
            return kHandled;
        case makeTag("type"):
            stream.readString(word);
            // An unknown word becomes -1, which matches none of the named types and which
            // writeBody leaves out.
            type = typeFromName(word.text());
            return kHandled;
        case makeTag("_set"): {
            std::int32_t count = 0;
            stream.readInt(count);
            engineCount = 0;
            for (std::int32_t i = 0; i < count; ++i) {
                // Stops a count larger than the text from looping on after the stream has ended.
                if (stream.atEnd()) break;
                std::int32_t n = 0;
                stream.readInt(n);
                // Numbers past kMaxEngines are still read but not kept, so the stream stands at
                // the next tag afterwards.
                if (engineCount < kMaxEngines) engineNumbers[engineCount++] = n;
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CEngineControlSet::writeBody(CStream& stream) {
    // Control sets belong to the description; saved states and histories get no body from them.
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    if (const char* name = aircraftAxisName(axis)) {
        stream.writeTag("axis", "-- Axis Name --");
        stream.writeString(StringSB(name));
    }
    if (type != NONE && nameOfType(type)) {
        stream.writeTag("type", "-- Channel Name --");
        stream.writeString(StringSB(nameOfType(type)));
    }
    if (engineCount > 0) {
        stream.writeTag("_set", "-- Engine Numbers --");
        stream.writeInt(engineCount);
        for (std::int32_t i = 0; i < engineCount; ++i) stream.writeInt(engineNumbers[i]);
    }
}

void CEngineControlSet::copyFrom(const CEngineControlSet& o) {
    axis = o.axis;
    type = o.type;
    std::memcpy(engineNumbers, o.engineNumbers, sizeof engineNumbers);
    engineCount = o.engineCount;
    value = o.value;
}

std::int32_t CEngineControlSet::typeFromName(const char* name) {
    for (std::int32_t i = 0; i < 4; ++i)
        if (name && std::strcmp(name, kTypeNames[i]) == 0) return i;
    return -1;
}

const char* CEngineControlSet::nameOfType(std::int32_t t) { return t >= 0 && t < 4 ? kTypeNames[t] : nullptr; }

// Returns false and changes nothing when the set is full. A number already present is added again,
// and remove() later drops both.
bool CEngineControlSet::add(std::int32_t n) {
    if (engineCount >= kMaxEngines) return false;
    engineNumbers[engineCount++] = n;
    return true;
}

// Closes the gaps in place and keeps the order: removing 2 from {1, 2, 3, 2} leaves {1, 3} and a
// count of 2. The write position never passes the read position, so no unread number is
// overwritten.
bool CEngineControlSet::remove(std::int32_t n) {
    bool removed = false;
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < engineCount; ++i) {
        if (engineNumbers[i] == n) {
            removed = true;
            continue;
        }
        engineNumbers[kept++] = engineNumbers[i];
    }
    engineCount = kept;
    return removed;
}

// ---- the manager ----

CEngineManager::CEngineManager(CVehicle* v) {
    controlManager = new CControlManager(0);
    controlManager->setTarget(this);
    setVehicle(v);
}

// Engines, control sets and the control manager are owned here; the vehicle is not.
CEngineManager::~CEngineManager() {
    delete controlManager;
    for (CEngine* engine : engines) delete engine;
    deleteControlSets();
}

void CEngineManager::deleteControlSets() {
    for (CEngineControlSet* set : controlSets) delete set;
    controlSets.clear();
    // The groups point at sets that have just been deleted, so they must be emptied together with
    // the list.
    for (SSetGroup& g : groups) g = SSetGroup{};
}

void CEngineManager::classSignature(char (&out)[5]) const { std::memcpy(out, "engm", 5); }

// Takes ownership of the engine and ignores null. It does not hand over the vehicle's environment;
// setEngineVehicle does that for the engines in the list when it runs.
void CEngineManager::addEngine(CEngine* engine) {
    if (engine) engines.push_back(engine);
}

// Numbers start at 1, so 1 means engines[0]. A number outside the list gives null, which lets the
// setters below ignore it without a check of their own.
CEngine* CEngineManager::getEngine(std::int32_t n) const {
    return isValidEngineNumber(n) ? engines[static_cast<std::size_t>(n - 1)] : nullptr;
}

void CEngineManager::debugMemberText(CDebugTextTarget& target, int index) {
    if (CEngine* engine = getEngine(index)) engine->printDebugInfo(target);
}

// ---- reading and writing ----

int CEngineManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("engn"):
            readEngineEntry(stream);
            return kHandled;
        case makeTag("cSet"): {
            // Held by the smart pointer during the read, so a read that ends in an exception frees
            // the half-read set.
            auto set = std::make_unique<CEngineControlSet>();
            set->readFrom(stream, 1);
            controlSets.push_back(set.release());
            return kHandled;
        }
        case makeTag("csfn"):
            // The name is kept as well as used: rebuildControlSets deletes the sets and loads this
            // file again.
            stream.readString(controlSetFileName);
            loadControlSetFile();
            return kHandled;
        case makeTag("file"):
            stream.readString(fileName);
            readFile(stream, fileName);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CEngineManager::readFile(CStream&, const StringSB& name) { readNamedFile(name); }

void CEngineManager::loadControlSetFile() {
    if (controlSetFileName.length() != 0) readNamedFile(controlSetFileName);
}

void CEngineManager::readNamedFile(const StringSB& name) {
    // A file that names itself, directly or through another, would be read for ever.
    for (const StringSB& open : filesBeingRead_)
        if (open.compare(name, false) == 0) return;
    if (!isProgramDataName(name.text())) return;
    // The file is opened as a description whatever kind of stream named it, so engine entries in
    // it create engines and are not matched against existing ones.
    CPodFileStream file("world", name.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    // Entered before the read, since a file tag inside comes back to this method and must find the
    // name. Taking it off afterwards allows the same file to be read again later, one read after
    // the other.
    filesBeingRead_.push_back(name);
    readFrom(file, 1);
    filesBeingRead_.pop_back();
}

// Reads one line of class tag and name, then the engine's object. A description creates a new
// engine from it, while a saved state or a history must find an existing engine with the same name
// and type. Entries that cannot be used have their object skipped, so reading goes on at the next
// tag.
void CEngineManager::readEngineEntry(CStream& stream) {
    StringSB line;
    stream.readString(line);
    // Words split at white space and commas: the class tag, then the name.
    std::vector<std::string> words;
    std::string word;
    // Runs of separators count as one and the name is joined again with single spaces: "abcd, Left
    // Outer" gives the tag "abcd" and the name "Left Outer".
    for (const char* p = line.text(); *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r' || *p == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *p;
        }
    }
    if (!word.empty()) words.push_back(word);
    if (words.empty()) {
        GTFO_AT("core\\simutil", 0, "Invalid format");
        stream.skipObject();
        return;
    }
    char tag[5] = {};
    // Copies at most four letters; the fifth byte stays zero from the initializer and ends the
    // string.
    std::strncpy(tag, words[0].c_str(), 4);
    std::string name;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (i > 1) name += ' ';
        name += words[i];
    }
    const std::uint32_t type = makeTag(stream.getTag());
    if (type == makeTag("sveh")) {
        CStreamableObject* object = gZylInstance ? gZylInstance->create(category::engn, makeTag(tag)) : nullptr;
        if (!object) {
            GTFO_AT("core\\simengn", 0, "Engine is not registered");
            stream.skipObject();
            return;
        }
        // Owns the object until it is in the list. If the checks or the read fail, it is deleted
        // here; release() comes last so that there is one owner at the end.
        std::unique_ptr<CStreamableObject> made(object);
        auto* engine = dynamic_cast<CEngine*>(object);
        // The object must be an engine and must report the tag that was asked for, otherwise a
        // saved entry written with its own tag would not match the description.
        if (!engine || std::strncmp(engine->getTypeTag(), tag, 4) != 0) {
            made.reset();
            GTFO_AT("core\\simengn", 0, "CreateEngine: wrong engine type returned");
            stream.skipObject();
            return;
        }
        engine->name = StringSB(name.c_str());
        engine->readFrom(stream, 1);
        engine->setVehicle(engineVehicle);
        engines.push_back(engine);
        made.release();
        return;
    }
    if (type == makeTag("hist") || type == makeTag("levl")) {
        CEngine* match = nullptr;
        for (std::size_t i = 0; i < engines.size(); ++i) {
            CEngine* engine = engines[i];
            // Gives unnamed engines the same default as prepare() does, so a state saved after
            // preparing still finds them: the third engine is called "00000003" in both places.
            // The search stops at the match, so later engines are left as they are.
            engine->number = static_cast<std::int32_t>(i + 1);
            if (engine->name.length() == 0) {
                char text[16];
                std::snprintf(text, sizeof text, "%08d", engine->number);
                engine->name = StringSB(text);
            }
            if (std::strcmp(engine->name.text(), name.c_str()) == 0) {
                match = engine;
                break;
            }
        }
        // A matching name is not enough: a state read into an engine of another type would meet
        // tags meant for a different class.
        if (match && std::strncmp(match->getTypeTag(), tag, 4) == 0) {
            match->readFrom(stream, 1);
            return;
        }
        showAlert("Unable to match engines\nSave Game Invalid");
        // The unmatched entry's object would otherwise end the manager's own read.
        stream.skipObject();
        return;
    }
}

// Writes what readEngineEntry takes in: the tag, a line with type and name, then the engine's own
// object. The stream's type decides what the engine puts into that object.
void CEngineManager::writeBody(CStream& stream) {
    for (CEngine* engine : engines) {
        stream.writeTag("engn", "---- Engine Entry ----");
        StringSB line(engine->getTypeTag());
        line.append(" ");
        line.append(engine->name);
        stream.writeString(line);
        engine->writeTo(stream, nullptr, nullptr);
    }
}

// ---- copies and lifecycle ----

void CEngineManager::copyFrom(const CEngineManager& o) {
    fileName = o.fileName;
    controlSetFileName = o.controlSetFileName;
    // The engines held so far are deleted before the copies arrive, so pointers to them that
    // callers kept are no longer valid.
    for (CEngine* engine : engines) delete engine;
    engines.clear();
    for (const CEngine* engine : o.engines)
        if (CEngine* copy = engine->clone()) engines.push_back(copy);
    // Focus is carried over by position, because the source's pointer refers to the source's
    // engine. With focusIndex 1, the copy focuses its own second engine; an index past the end of
    // the copied list means no focus.
    focusIndex = o.focusIndex < static_cast<int>(engines.size()) ? o.focusIndex : -1;
    focusedEngine = o.focusedEngine && focusIndex >= 0 ? engines[static_cast<std::size_t>(focusIndex)] : nullptr;
    deleteControlSets();
    for (const CEngineControlSet* set : o.controlSets) {
        auto* copy = new CEngineControlSet;
        copy->copyFrom(*set);
        controlSets.push_back(copy);
    }
    // Makes the next updateControls rebuild the sets and the group pointers for this manager.
    controlSetsDirty = 1;
}

// The copy starts without a vehicle, so setVehicle must be called before its engines have an
// environment.
CVehiclePart* CEngineManager::clone() const {
    auto* copy = new CEngineManager(nullptr);
    copy->copyFrom(*this);
    return copy;
}

void CEngineManager::setVehicle(CVehicle* v) {
    vehicle = v;
    // Destroys the old adapter while engines still hold its address, so the call on the next line
    // has to follow at once. A null vehicle leaves them with a null environment.
    vehicleEnvironment_.reset(v ? new CVehicleEngineEnvironment(*v) : nullptr);
    setEngineVehicle(vehicleEnvironment_.get());
}

void CEngineManager::setEngineVehicle(CEngineVehicle* environment) {
    engineVehicle = environment;
    for (CEngine* engine : engines) engine->setVehicle(environment);
}

void CEngineManager::prepare() {
    for (std::size_t i = 0; i < engines.size(); ++i) {
        CEngine* engine = engines[i];
        // Number and default name are settled before the engine prepares itself. Numbers follow
        // list order and are written again on each call.
        engine->number = static_cast<std::int32_t>(i + 1);
        if (engine->name.length() == 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%08d", engine->number);
            engine->name = StringSB(text);
        }
        engine->prepare();
    }
    // Automatic control sets depend on which engines are APUs and where they sit, so they are
    // worked out afresh after preparing.
    controlSetsDirty = 1;
}

void CEngineManager::activate(bool on) {
    if (on)
        bindKeys();
    else
        releaseKeys();
}

void CEngineManager::listFiles(StringList& files) {
    // Lists the control set file only if its name is accepted and it can be opened, with the world
    // folder in front of the name.
    if (controlSetFileName.length() != 0 && isProgramDataName(controlSetFileName.text())) {
        CPodFileStream file("world", controlSetFileName.text(), "rb", "sveh", CStream::kTextMode);
        if (file.isOpen()) {
            auto* name = new StringSB("world\\");
            name->append(controlSetFileName);
            files.append(name);
        }
    }
    for (CEngine* engine : engines) engine->listFiles(files);
}

bool CEngineManager::damageFraction(std::uint32_t tag, double& out) const {
    if (tag == makeTag("prop")) {
        out = getTotalPropellerDamage();
        return true;
    }
    if (tag == makeTag("engn")) {
        out = getTotalDamage();
        return true;
    }
    // An unknown tag still leaves a defined value in out, and the false result tells the caller
    // that it means nothing.
    out = 0.0;
    return false;
}

void CEngineManager::setEnginesRunning(int on) {
    if (on)
        quickStartAll();
    else
        shutDownAll();
}

// ---- queries ----

bool CEngineManager::allEnginesRunning() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && !e->isRunning()) return false;
    return true;
}

bool CEngineManager::allEnginesStopped() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && !e->isOff()) return false;
    return true;
}

// An engine that is merely being motored counts as running here, so this is stricter than finding
// no engine with isRunning().
bool CEngineManager::noEngineRunning() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && (e->isRunning() || e->isMotoring())) return false;
    return true;
}

double CEngineManager::sumReverseThrustLimit() const {
    double sum = 0.0;
    for (const CEngine* e : engines) sum += e->getReverseThrustLimit();
    return sum;
}

double CEngineManager::getEngineRpm(std::int32_t n) const {
    return isValidEngineNumber(n) ? getEngine(n)->getRpm() : 0.0;
}
double CEngineManager::getEngineThrust(std::int32_t n) const {
    return isValidEngineNumber(n) ? getEngine(n)->getThrust() : 0.0;
}
int CEngineManager::getEngineStatus(std::int32_t n) const {
    return isValidEngineNumber(n) ? getEngine(n)->getStatus() : 0;
}

// Reaches every engine that has a throttle link, whatever its control mode or the current focus,
// unlike the key and axis paths.
void CEngineManager::setAllThrottles(float value, bool direct) {
    for (CEngine* e : engines) {
        CEngineControlLink* c = e->controls[CEngineControlLink::kThrottle];
        if (!c) continue;
        if (direct)
            c->setThrottleDirect(value);
        else
            c->setValue(value);
    }
}

void CEngineManager::setIcingConditionsAll(int on) {
    for (CEngine* e : engines) e->setIcingConditions(on);
}

// Counts from 1: for k = 2 the first APU lowers k to 1 and the second to 0, which returns it.
// Other engines leave k alone because && stops before the decrement. Any k below 1 also gives the
// first APU.
CEngine* CEngineManager::getApu(int k) const {
    for (CEngine* e : engines)
        if (e->isApu() && --k < 1) return e;
    return nullptr;
}

int CEngineManager::countApus() const {
    int n = 0;
    for (const CEngine* e : engines) n += e->isApu() ? 1 : 0;
    return n;
}

void CEngineManager::setAllRunningAt(float fraction) {
    for (CEngine* e : engines) e->setRunningAt(fraction);
}

// APUs are included in the mean. The result is capped at 1 but has no lower bound, and an empty
// list gives 0 instead of dividing by zero.
double CEngineManager::getMeanRpmFraction() const {
    if (engines.empty()) return 0.0;
    double sum = 0.0;
    for (const CEngine* e : engines) sum += e->getRpmAboveIdleFraction();
    const double mean = sum / static_cast<double>(engines.size());
    return mean > 1.0 ? 1.0 : mean;
}

static float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

void CEngineManager::setEngineThrottle(std::int32_t n, float v) {
    if (CEngine* e = getEngine(n)) e->setThrottle(clamp01(v));
}
double CEngineManager::getEngineThrottle(std::int32_t n) const {
    return isValidEngineNumber(n) ? getEngine(n)->getThrottle() : 0.0;
}
void CEngineManager::setEngineMixture(std::int32_t n, float v) {
    if (CEngine* e = getEngine(n)) e->setMixture(clamp01(v));
}
void CEngineManager::setEngineBladeAngle(std::int32_t n, float v) {
    if (CEngine* e = getEngine(n)) e->setBladeAngle(clamp01(v));
}
void CEngineManager::attachEngineControl(std::int32_t n, CEngineControlLink* c) {
    if (CEngine* e = getEngine(n)) e->attachControl(c);
}
void CEngineManager::attachEngineFuelTap(std::int32_t n, CEngineFuelTap* tap) {
    if (CEngine* e = getEngine(n)) e->attachFuelTap(tap);
}

void CEngineManager::updateEngines(float dt) {
    for (CEngine* e : engines) {
        // Set before the skip, because postUpdateAll also runs engines that are not simulated and
        // they need the current step. For the others it must come before the model and damage
        // updates that use it.
        e->setTimeStep(dt);
        if (e->notSimulated) continue;
        e->updateModel();
        e->updateDamage();
    }
}

void CEngineManager::postUpdateAll() {
    for (CEngine* e : engines) e->postUpdate();
}
void CEngineManager::registerDrawAll(CEffectDisplayList& list) {
    for (CEngine* e : engines) e->registerDraw(list);
}
void CEngineManager::unlockAllThrottles() {
    for (CEngine* e : engines) e->unlockThrottle();
}
void CEngineManager::lockAllThrottles() {
    for (CEngine* e : engines) e->lockThrottle();
}
void CEngineManager::quickStartAll() {
    for (CEngine* e : engines) e->quickStart();
}

// An engine that is still stopping counts as stopped here, whereas anyCriticalNotOff reports it
// until it is off. The critical queries ignore APUs and return false on an empty list.
bool CEngineManager::anyCriticalNotStopped() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && e->critical && !e->isStopping() && !e->isOff()) return true;
    return false;
}
bool CEngineManager::anyCriticalNotRunning() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && e->critical && !e->isRunning()) return true;
    return false;
}
bool CEngineManager::anyCriticalRunning() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && e->critical && e->isRunning()) return true;
    return false;
}
bool CEngineManager::anyCriticalNotOff() const {
    for (const CEngine* e : engines)
        if (!e->isApu() && e->critical && !e->isOff()) return true;
    return false;
}

// The flag lets the first engine's throttle replace the starting 0.0, which would otherwise always
// be the least. With no engine but APUs, the answer is 1.0, as in getMaxThrottle.
double CEngineManager::getMinThrottle() const {
    bool any = false;
    double least = 0.0;
    for (const CEngine* e : engines) {
        if (e->isApu()) continue;
        const double t = e->getThrottle();
        if (!any || t < least) least = t;
        any = true;
    }
    return any ? least : 1.0;
}

double CEngineManager::getMaxThrottle() const {
    bool any = false;
    double most = 0.0;
    for (const CEngine* e : engines) {
        if (e->isApu()) continue;
        const double t = e->getThrottle();
        if (!any || t > most) most = t;
        any = true;
    }
    return any ? most : 1.0;
}

// Engines whose purpose is THRUST add force and moment, and those whose purpose is POWER add
// torque in totalTorque, so no engine is counted in both.
SVector CEngineManager::getForceSum() const {
    SVector sum;
    for (const CEngine* e : engines)
        if (e->purpose == CEngine::THRUST) sum = sum + e->getForce();
    return sum;
}

SVector CEngineManager::getMomentSum() const {
    SVector sum;
    for (const CEngine* e : engines)
        if (e->purpose == CEngine::THRUST) sum = sum + e->getMoment();
    return sum;
}

double CEngineManager::totalTorque() const {
    double sum = 0.0;
    for (const CEngine* e : engines)
        if (e->purpose == CEngine::POWER) sum += e->getTorque();
    return sum;
}

bool CEngineManager::anyDamaged() const {
    for (const CEngine* e : engines)
        if (e->isDamaged()) return true;
    return false;
}
void CEngineManager::repairAll() {
    for (CEngine* e : engines) e->repairDamage();
}
// A sum and not a mean: engines at 0.25 and 1.0 give 1.25.
double CEngineManager::getTotalDamage() const {
    double sum = 0.0;
    for (const CEngine* e : engines) sum += e->getDamage();
    return sum;
}
double CEngineManager::getTotalPropellerDamage() const {
    double sum = 0.0;
    for (const CEngine* e : engines)
        if (e->getPropeller()) sum += e->getPropellerDamage();
    return sum;
}
void CEngineManager::shutDownAll() {
    for (CEngine* e : engines) e->shutDown();
}
// The rotor speed goes to the governor in the OTHER slot; engines without one are left alone.
void CEngineManager::setRotorGovernorFeedback(double rpm) {
    for (CEngine* e : engines)
        if (CFuelGovernor* g = e->governor(CEngine::OTHER)) g->feedback = rpm;
}

// ---- keys ----

void CEngineManager::setKeysActive(bool on) { controlManager->setActive(on ? this : nullptr); }

void CEngineManager::bindKeys() {
    // The tag is passed twice, first as the key to bind and then as the command that keyCallback
    // switches on.
    for (const char* key : kBoundKeys) controlManager->bindSdkKey(makeTag(key), &keyCallback, makeTag(key));
    setKeysActive(true);
}

void CEngineManager::releaseKeys() {
    for (const char* key : kBoundKeys) controlManager->unbind(makeTag(key));
    controlManager->unbind(makeTag("aefp"));
    setKeysActive(false);
}

// Applies f to the links a lever command should reach. A focused engine takes it alone, whatever
// its control mode; without focus it goes to the engines in mode 1. Engines lacking the link are
// passed over.
template <class F>
void CEngineManager::forSelected(CEngineControlLink::Kind kind, F f) {
    if (focusedEngine) {
        if (CEngineControlLink* c = focusedEngine->controls[kind]) f(*c);
        return;
    }
    for (CEngine* e : engines)
        if (e->controlMode == 1)
            if (CEngineControlLink* c = e->controls[kind]) f(*c);
}

void CEngineManager::applyThrottleInput(float value) {
    forSelected(CEngineControlLink::kThrottle, [value](CEngineControlLink& c) { c.setValue(value); });
}

// Limits how often a held key steps its lever. Up and down share one accumulator per lever, so the
// two keys together cannot step faster than one, while different levers do not hold each other
// back.
bool CEngineManager::stepAccumulator(SKeyRepeat& accumulator) { return accumulator.due(keyClock, kKeyStepTicks); }

void CEngineManager::throttleUp() {
    if (stepAccumulator(throttleAccumulator))
        forSelected(CEngineControlLink::kThrottle, [](CEngineControlLink& c) { c.increment(); });
}
void CEngineManager::throttleDown() {
    if (stepAccumulator(throttleAccumulator))
        forSelected(CEngineControlLink::kThrottle, [](CEngineControlLink& c) { c.decrement(); });
}
// End positions need no repeat limit, since holding the key asks for the same position again.
void CEngineManager::throttleFull() {
    forSelected(CEngineControlLink::kThrottle, [](CEngineControlLink& c) { c.setFull(); });
}
void CEngineManager::throttleIdle() {
    forSelected(CEngineControlLink::kThrottle, [](CEngineControlLink& c) { c.setZero(); });
}
void CEngineManager::mixtureUp() {
    if (stepAccumulator(mixtureAccumulator))
        forSelected(CEngineControlLink::kMixture, [](CEngineControlLink& c) { c.increment(); });
}
void CEngineManager::mixtureDown() {
    if (stepAccumulator(mixtureAccumulator))
        forSelected(CEngineControlLink::kMixture, [](CEngineControlLink& c) { c.decrement(); });
}
void CEngineManager::mixtureFull() {
    forSelected(CEngineControlLink::kMixture, [](CEngineControlLink& c) { c.setFull(); });
}
void CEngineManager::mixtureCutOff() {
    forSelected(CEngineControlLink::kMixture, [](CEngineControlLink& c) { c.setZero(); });
}
void CEngineManager::propellerUp() {
    if (stepAccumulator(propellerAccumulator))
        forSelected(CEngineControlLink::kPropeller, [](CEngineControlLink& c) { c.increment(); });
}
void CEngineManager::propellerDown() {
    if (stepAccumulator(propellerAccumulator))
        forSelected(CEngineControlLink::kPropeller, [](CEngineControlLink& c) { c.decrement(); });
}
void CEngineManager::propellerHigh() {
    forSelected(CEngineControlLink::kPropeller, [](CEngineControlLink& c) { c.setFull(); });
}
void CEngineManager::propellerLow() {
    forSelected(CEngineControlLink::kPropeller, [](CEngineControlLink& c) { c.setZero(); });
}

// Without focus this reaches each engine with an anti-ice link, including those whose control mode
// is not 1, which is why it does not go through forSelected.
void CEngineManager::toggleCarbHeat() {
    if (focusedEngine) {
        if (CEngineControlLink* c = focusedEngine->controls[CEngineControlLink::kAntiIce]) c->toggleAntiIce();
        return;
    }
    for (CEngine* e : engines)
        if (CEngineControlLink* c = e->controls[CEngineControlLink::kAntiIce]) c->toggleAntiIce();
}

void CEngineManager::prime() {
    forSelected(CEngineControlLink::kPrime, [](CEngineControlLink& c) { c.addPrimeStrokes(1); });
}

// Steps the focus from "all engines" (-1) through the list and back, passing over APUs. With two
// engines followed by an APU, the step from index 1 lands on the APU, goes round again and ends at
// -1. An empty list ends there at once, because -1 >= 0 - 1.
void CEngineManager::selectNextEngine() {
    const int count = getEngineCount();
    for (int guard = 0; guard <= count; ++guard) {
        if (focusIndex >= count - 1) {
            focusIndex = -1;
            focusedEngine = nullptr;
            break;
        }
        ++focusIndex;
        focusedEngine = engines[static_cast<std::size_t>(focusIndex)];
        if (!focusedEngine->isApu()) break;
    }
    announceFocus();
}

void CEngineManager::selectPreviousEngine() {
    const int count = getEngineCount();
    for (int guard = 0; guard <= count; ++guard) {
        if (focusIndex == 0) {
            focusIndex = -1;
            focusedEngine = nullptr;
            break;
        }
        // From "all engines" the focus wraps to the last engine. In an empty list that gives -1,
        // which the next test turns back into "all engines" before the list is indexed.
        focusIndex = focusIndex < 0 ? count - 1 : focusIndex - 1;
        if (focusIndex < 0) {
            focusedEngine = nullptr;
            break;
        }
        focusedEngine = engines[static_cast<std::size_t>(focusIndex)];
        if (!focusedEngine->isApu()) break;
    }
    announceFocus();
}

void CEngineManager::announceFocus() {
    if (focusedEngine) {
        char text[64];
        // Shows the number counted from 1, as getEngine uses it; APUs take up numbers too, so the
        // numbers shown can have gaps.
        std::snprintf(text, sizeof text, "%s%d", translateText("Engine "), focusIndex + 1);
        postFlightEvent(text, 2, nullptr, 0, 5);
    } else {
        postMessage("All Engines");
    }
}

void CEngineManager::toggleThrustReversers() {
    bool refused = false;
    for (CEngine* e : engines) {
        // An engine without a reverser link is no refusal. The first link that refuses ends the
        // loop, and the message then names the likely condition: throttle position on the ground,
        // otherwise being airborne.
        CEngineControlLink* c = e->controls[CEngineControlLink::kThrustReverse];
        if (c && !c->toggleReversers()) {
            refused = true;
            break;
        }
    }
    if (!refused) return;
    if (vehicle && vehicle->isOnGround())
        postMessage("Throttles must be at Idle to deploy Thrust Reversers");
    else
        postMessage("Must be on the ground to deploy Thrust Reversers");
}

void CEngineManager::toggleBetaRange() {
    if (engines.empty()) return;
    // The first engine decides for all of them, so engines that differed before are in the same
    // state afterwards.
    const int on = engines.front()->getBetaActive() ? 0 : 1;
    for (CEngine* e : engines) e->setBetaActive(on);
    if (on) postMessage("Beta Range activated");
}

// ---- control sets and axes ----

const float* CEngineManager::axisValues() const {
    if (!controlEventManager) return nullptr;
    controlEventManager->readAxes(aircraftAxes);
    return aircraftAxes.values();
}

int CEngineManager::groupOfAxis(std::int32_t axis) {
    if (axis >= 6 && axis <= 9) return kThrottleGroup;
    if (axis >= 10 && axis <= 13) return kMixtureGroup;
    if (axis >= 14 && axis <= 17) return kPropellerGroup;
    return kNoGroup;
}

// The group selects which lever the set moves and indexes kGroupKind, so it must not be kNoGroup.
// Numbers without an engine and engines outside control mode 1 are passed over.
void CEngineManager::applySet(const CEngineControlSet& set, int group) {
    for (std::int32_t i = 0; i < set.engineCount; ++i) {
        CEngine* e = getEngine(set.engineNumbers[i]);
        if (!e || e->controlMode != 1) continue;
        if (CEngineControlLink* c = e->controls[kGroupKind[group]]) c->setValue(set.value);
    }
}

void CEngineManager::updateControls() {
    // Must come before the sets and groups are used, since earlier group pointers may no longer
    // fit the present engines.
    if (controlSetsDirty) rebuildControlSets();
    const float* axes = axisValues();
    if (!axes) return;
    if (!controlSets.empty()) {
        for (CEngineControlSet* set : controlSets) {
            const int group = groupOfAxis(set->axis);
            // Center sets wait for the second pass. A set whose axis is absent keeps its last
            // value, which still counts in the mean below.
            if (set->type == CEngineControlSet::CENTER || !present(axes, set->axis)) continue;
            set->value = axes[set->axis];
            if (group != kNoGroup) applySet(*set, group);
        }
        // Runs after all the side sets have their new values. Left at 0.4 and right at 0.8 put the
        // center at 0.6; a group lacking one of the three is left out.
        for (int g = 0; g < 3; ++g) {
            SSetGroup& sets = groups[g];
            if (!sets.center || !sets.left || !sets.right) continue;
            sets.center->value = (sets.left->value + sets.right->value) * 0.5f;
            // The centre engine follows the mean of the two sides.
            applySet(*sets.center, g);
        }
        // Once there are control sets they alone decide which engines an axis moves, and the
        // focused engine plays no part.
        return;
    }
    // Without control sets the first axis of each group moves the whole selection, so axis 6 is
    // the throttle for the focused engine or for the engines in mode 1.
    for (int g = 0; g < 3; ++g) {
        const int axis = kGroupFirstAxis[g];
        if (!present(axes, axis)) continue;
        const float value = axes[axis];
        forSelected(kGroupKind[g], [value](CEngineControlLink& c) { c.setValue(value); });
    }
}

// Sets from the named file take precedence, and automatic ones are built only if that leaves the
// list empty. Registration comes last because it needs the finished list.
void CEngineManager::rebuildControlSets() {
    controlSetsDirty = 0;
    deleteControlSets();
    loadControlSetFile();
    if (controlSets.empty()) {
        if (const float* axes = axisValues()) autoBuildControlSets(axes);
    }
    registerControlSets();
}

// Builds sets for lever groups that have at least two axes present. With enough axes each engine
// gets its own; with fewer, the engines are split into a left and a right side by position. A
// group with a single axis gets no set.
void CEngineManager::autoBuildControlSets(const float* axes) {
    int counts[3] = {};
    bool any = false;
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 4; ++i) counts[g] += present(axes, kGroupFirstAxis[g] + i) ? 1 : 0;
        any = any || counts[g] >= 2;
    }
    if (!any) return;
    std::vector<std::int32_t> powered;  // the engines that are not APUs, by number
    for (std::size_t i = 0; i < engines.size(); ++i)
        if (!engines[i]->isApu()) powered.push_back(static_cast<std::int32_t>(i + 1));
    const int poweredCount = static_cast<int>(powered.size());
    for (int g = 0; g < 3; ++g) {
        const int first = kGroupFirstAxis[g];
        if (counts[g] < 2) continue;
        // One axis per engine, in order and past any gaps: with axes 6 and 8 present, the first
        // engine gets 6 and the second 8.
        if (counts[g] >= poweredCount) {
            int axis = first;
            for (std::int32_t n : powered) {
                while (axis < first + 4 && !present(axes, axis)) ++axis;
                auto* set = new CEngineControlSet;
                set->axis = axis < first + 4 ? axis : -1;
                set->add(n);
                controlSets.push_back(set);
                ++axis;
            }
            continue;
        }
        if (counts[g] > 4) continue;
        // The outermost axes become the two sides: of 6, 7 and 8, axis 6 is left, 8 is right and 7
        // stays unused. Both searches end inside the group because at least two axes are present.
        int lowAxis = first;
        while (!present(axes, lowAxis)) ++lowAxis;
        int highAxis = first + 3;
        while (!present(axes, highAxis)) --highAxis;
        auto* left = new CEngineControlSet;
        left->type = CEngineControlSet::LEFT;
        left->axis = lowAxis;
        auto* right = new CEngineControlSet;
        right->type = CEngineControlSet::RIGHT;
        right->axis = highAxis;
        for (std::int32_t n : powered) {
            const double x = getEngine(n)->getBodyPosition().x;
            // Negative x is the left side. A position that is not a number fails both comparisons,
            // so it is sent left explicitly; exactly 0 joins neither side.
            if (x < 0.0 || std::isnan(x)) left->add(n);
            if (x > 0.0) right->add(n);
        }
        controlSets.push_back(left);
        controlSets.push_back(right);
        // With an odd count the engine nearest the centre line is singled out. Positions -5, 0.2
        // and 5 choose the second engine; on a tie the lower number stays, because the comparison
        // is strict.
        if (poweredCount % 2 == 1) {
            std::int32_t centre = powered.front();
            double least = std::fabs(getEngine(centre)->getBodyPosition().x);
            for (std::int32_t n : powered) {
                const double ax = std::fabs(getEngine(n)->getBodyPosition().x);
                if (ax < least) {
                    least = ax;
                    centre = n;
                }
            }
            auto* center = new CEngineControlSet;
            center->type = CEngineControlSet::CENTER;
            // The group's axis places the set in its group, so the centre engine follows the
            // mean of the two sides.
            center->axis = lowAxis;
            center->add(centre);
            controlSets.push_back(center);
            removeEngineFromSets(centre, center);
        }
    }
}

void CEngineManager::removeEngineFromSets(std::int32_t number, const CEngineControlSet* keep) {
    for (CEngineControlSet* set : controlSets)
        if (set != keep) set->remove(number);
}

// Sorts the sets into left, right and center slots for the averaging pass. Of two sets with the
// same group and side, the later one takes the slot. Sets without a side get no slot, but their
// own axis still moves their engines.
void CEngineManager::registerControlSets() {
    for (SSetGroup& g : groups) g = SSetGroup{};
    for (CEngineControlSet* set : controlSets) {
        const int g = groupOfAxis(set->axis);
        if (g == kNoGroup) continue;
        switch (set->type) {
            case CEngineControlSet::LEFT:
                groups[g].left = set;
                break;
            case CEngineControlSet::RIGHT:
                groups[g].right = set;
                break;
            case CEngineControlSet::CENTER:
                groups[g].center = set;
                break;
            default:
                break;
        }
    }
}
