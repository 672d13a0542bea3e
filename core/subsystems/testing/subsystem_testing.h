// Test support for subsystems: a class registry holding the subsystem classes for the while,
// a vehicle link answering for a test vehicle, a test vehicle, a systems container, a change
// recorder, and text in and out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/flightevents.h"
#include "core/sim/simobject.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/announce.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/portlink.h"
#include "core/subsystems/subsystem.h"
#include "core/subsystems/vehiclelink.h"
#include "support/tag.h"

// Lets subsystems run without a real simulation by replacing the two globals they look things up
// through, the running registry and the vehicle link, and putting the earlier ones back when the
// scope ends. The link hands out whatever fakes the test plugs in, and those fakes mostly store
// commands in public fields for the test to inspect. The functions at the end feed text and
// messages through an object's own reading, writing and message methods. Scopes of one kind must
// end in the reverse order of their creation, because each restores only the value it found.
struct STestClass {
    const char* tag;
    InstanceCreator creator;
};

// While alive, the running registry knows the given classes in the family `subs`.
class ScopedSubsystemRegistry {
public:
    // The earlier instance is remembered and the classes are registered before the global is
    // switched, so the registry is already filled when it becomes the running one.
    explicit ScopedSubsystemRegistry(std::initializer_list<STestClass> classes) : previous_(gZylInstance) {
        for (const STestClass& c : classes) registry_.registerClass(category::subs, makeTag(c.tag), c.creator);
        gZylInstance = &registry_;
    }
    // With scopes A then B, B puts A's registry back and A the original. Ending A first would let
    // B later reinstate a pointer to a destroyed registry.
    ~ScopedSubsystemRegistry() { gZylInstance = previous_; }
    ScopedSubsystemRegistry(const ScopedSubsystemRegistry&) = delete;
    ScopedSubsystemRegistry& operator=(const ScopedSubsystemRegistry&) = delete;
    CZylInstance& registry() { return registry_; }

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// A vehicle's engine as the engine-bound subsystems see it: every value kept as written.
class CTestEngine : public CEngineLink {
public:
    // Follows the starter alone; state and rpm have no say.
    bool isMotoring() const override { return starter != 0; }
    std::int32_t getStarter() const override { return starter; }
    void setStarter(std::int32_t on) override { starter = on; }
    // Bit 0 of `ignition` is element 1 and bit 1 is element 2. A value of 2 therefore reads 0 for
    // element 1 and 1 for element 2; other elements read 0.
    std::int32_t getIgnition(std::int32_t element) const override {
        return element == 1 ? (ignition & 1) : element == 2 ? (ignition >> 1) & 1 : 0;
    }
    void setIgnition(std::int32_t on, std::int32_t element) override {
        // An unknown element gives bit 0, which leaves the mask unchanged in both branches. From
        // 1, switching element 2 on gives 3, and then switching element 1 off gives 2.
        const std::int32_t bit = element == 1 ? 1 : element == 2 ? 2 : 0;
        ignition = on ? (ignition | bit) : (ignition & ~bit);
    }
    std::int32_t getEngineState() const override { return state; }
    void setEngineState(std::int32_t s) override { state = s; }
    double getThrottle() const override { return throttle; }
    // Held to 0..1, so 1.4 is stored as 1.0 and -0.2 as 0.0; setBladeControl does the same.
    // Writing the field directly skips the limit.
    void setThrottle(double x) override { throttle = x < 0.0 ? 0.0 : x > 1.0 ? 1.0 : x; }
    double getRpm() const override { return rpm; }
    void setRpm(double x) override { rpm = x; }
    double getThrust() const override { return thrust; }
    void setThrust(double x) override { thrust = x; }
    SVector getThrustAxis() const override { return axis; }
    void setThrustAxis(const SVector& v) override { axis = v; }
    // Every call is recorded, repeats included. The pointers are not owned.
    void attachSubsystem(CSubsystem* subsystem) override { attached.push_back(subsystem); }
    double getMixture() const override { return mixture; }
    void setMixture(double x) override { mixture = x; }
    double getAntiIce() const override { return antiIce; }
    void setAntiIce(double x) override { antiIce = x; }
    double getBladeControl() const override { return blade; }
    void setBladeControl(double x) override { blade = x < 0.0 ? 0.0 : x > 1.0 ? 1.0 : x; }
    std::int32_t getFeather() const override { return feather; }
    void setFeather(std::int32_t on) override { feather = on; }
    double getReverser() const override { return reverser; }
    void setReverser(double x) override { reverser = x; }
    double getPrimer() const override { return primer; }
    void setPrimer(double x) override { primer += x; }  // the engine adds each shot
    double getFuelFlow() const override { return fuelFlow; }
    void setFuelFlow(double x) override { fuelFlow = x; }
    double getAirFlow() const override { return airFlow; }
    void setAirFlow(double x) override { airFlow = x; }
    double getIdle() const override { return idle; }
    void setIdle(double x) override { idle = x; }
    double getN2() const override { return n2; }
    void setN2(double x) override { n2 = x; }
    std::int32_t getThrottleMode() const override { return throttleMode; }
    void setThrottleMode(std::int32_t mode) override { throttleMode = mode; }
    std::int32_t getFire() const override { return fire; }
    void setFire(std::int32_t on) override { fire = on; }
    std::int32_t getFireAlarm() const override { return alarm; }
    void setFireAlarm(std::int32_t on) override { alarm = on; }
    std::int32_t getExtinguisherAvailable() const override { return bottle; }
    void setExtinguisherAvailable(std::int32_t on) override { bottle = on; }
    std::int32_t getExtinguishing() const override { return extinguishing; }
    void setExtinguishing(std::int32_t on) override { extinguishing = on; }

    std::int32_t starter = 0;
    std::int32_t ignition = 0;
    // Changes only through setEngineState, the manager's startAllAtOnce or a direct write; starter
    // and ignition do not drive it.
    std::int32_t state = kOff;
    double throttle = 0.0;
    double rpm = 0.0;
    double thrust = 0.0;
    SVector axis{0.0, 0.0, 1.0};
    std::vector<CSubsystem*> attached;
    double mixture = 0.0;
    double antiIce = 0.0;
    double blade = 0.5;
    std::int32_t feather = 0;
    double primer = 0.0;
    double fuelFlow = 0.0;
    double airFlow = 0.0;
    double idle = 0.0;
    double n2 = 0.0;
    std::int32_t throttleMode = 0;
    double reverser = 0.0;
    std::int32_t fire = 0, bottle = 0, extinguishing = 0, alarm = 0;
};

class CTestEngineManager : public CEngineManagerLink {
public:
    explicit CTestEngineManager(int count) : engines(static_cast<std::size_t>(count)) {}
    // Engines are numbered from 1, so engine 1 is engines[0], and numbers outside the range give
    // null. The pointer goes into the vector and stays good only while the vector is not resized.
    CEngineLink* getEngine(std::int32_t n) const override {
        return n >= 1 && n <= getEngineCount() ? const_cast<CTestEngine*>(&engines[static_cast<std::size_t>(n - 1)])
                                               : nullptr;
    }
    std::int32_t getEngineCount() const override { return static_cast<std::int32_t>(engines.size()); }
    void startAllAtOnce() override {
        // Only the state is set: starter, ignition and rpm keep their values, so an engine whose
        // starter was on still counts as motoring.
        for (CTestEngine& e : engines) e.state = CEngineLink::kRunning;
    }
    // With no engines the loop finds no exception and the answer is true; allEnginesStopped and
    // noEngineRunning are then true as well.
    bool allEnginesRunning() const override {
        for (const CTestEngine& e : engines)
            if (!e.isRunning()) return false;
        return true;
    }
    bool allEnginesStopped() const override {
        for (const CTestEngine& e : engines)
            if (!e.isStopped()) return false;
        return true;
    }
    bool noEngineRunning() const override {
        // Stricter than testing isRunning alone: an engine that is off but has its starter on also
        // makes the answer false.
        for (const CTestEngine& e : engines)
            if (e.isRunning() || e.isMotoring()) return false;
        return true;
    }
    // A flag the test sets; the engines' states are not consulted.
    bool anyCriticalRunning() const override { return criticalRunning; }
    std::vector<CTestEngine> engines;
    bool criticalRunning = false;
};

// A tank-model fuel group as a priming mixture lever sees it: it takes a crossfeed flow only
// with pressure, its engine-driven pump off and a positive flow.
class CTestFuelGroup : public CFuelGroupLink {
public:
    // Every request is recorded in `asked`, refused ones too. After an accepted 5 and then a 0,
    // `asked` holds 5 and 0, `flow` is still 5, and getFuelFlow answers 0 because the override has
    // ended.
    void setCrossfeedFlow(double x) override {
        asked.push_back(x);
        // Decided at the moment of the call: changing `pressure` or `enginePump` afterwards has no
        // effect until the next request.
        override = pressure && !enginePump && x > 0.0;
        if (override) flow = x;
    }
    double getFuelFlow() const override { return override ? flow : 0.0; }

    bool pressure = true;
    bool enginePump = false;
    // Allowed as a field name because `override` is a keyword only in certain places, such as
    // after a method's parameter list.
    bool override = false;
    double flow = 0.0;
    std::vector<double> asked;
};

// Wheels as the brake and steering controls see them: every command kept as given.
class CTestBrakes : public CBrakeMover {
public:
    // Holds just the latest command and its channel; rampBrakes notes its own channel and leaves
    // `brake` as it was.
    void setBrakes(double value, int channel) override {
        brake = value;
        brakeChannel = channel;
    }
    void rampBrakes(int channel) override { rampChannel = channel; }
    // Any nonzero value sets the brake, and the second argument is ignored.
    void setParkingBrake(int on, int) override { parked = on != 0; }
    bool isParkingBrakeSet() const override { return parked; }
    void setSteering(double x) override {
        steering = x;
        // Shows that a command arrived even when it repeats the previous steering value.
        ++steerings;
    }

    double brake = 0.0;
    int brakeChannel = 0;
    int rampChannel = 0;
    bool parked = false;
    double steering = 0.0;
    int steerings = 0;
};

// While alive, vehicles have this time step and engine manager.
class ScopedTestVehicleLink : public CVehicleLink {
public:
    // setVehicleLink installs this link and returns the one it replaces. Since `previous_` is the
    // last field declared, this class's other fields already have their defaults when the link
    // goes live.
    ScopedTestVehicleLink() : previous_(setVehicleLink(this)) {}
    // Nested links must end innermost first, or a destroyed link would be installed again.
    ~ScopedTestVehicleLink() override { setVehicleLink(previous_); }
    ScopedTestVehicleLink(const ScopedTestVehicleLink&) = delete;
    ScopedTestVehicleLink& operator=(const ScopedTestVehicleLink&) = delete;

    // Like the other queries here, this ignores which vehicle asks, so all vehicles share one set
    // of fakes.
    CEngineManagerLink* engineManager(CSimulatedObject*) override { return engines; }
    CPortManagerLink* portManager(CSimulatedObject*) override { return ports; }
    double timeStep(CSimulatedObject*) override { return step; }
    void associate(CSimulatedObject*, CSubsystem* subsystem) override { associated.push_back(subsystem); }
    CFuelGroupLink* engineFuelGroup(CSimulatedObject*, std::int32_t number) override {
        // Number 1 selects fuelGroups[0]; 0, negative numbers and numbers past the end give null.
        return number >= 1 && number <= static_cast<std::int32_t>(fuelGroups.size())
                   ? fuelGroups[static_cast<std::size_t>(number - 1)]
                   : nullptr;
    }
    CGearMover* wheelManager(CSimulatedObject*) override { return wheels; }
    CGearMover* gearManager(CSimulatedObject*) override { return gear; }
    CBrakeMover* wheelBrakes(CSimulatedObject*) override { return wheelBrakeMover; }
    CBrakeMover* suspensionBrakes(CSimulatedObject*) override { return strutBrakeMover; }
    void playSoundEffect(CSimulatedObject*, std::uint32_t tag) override { sounds.push_back(tag); }

    // In seconds; the compass reads it through timeStep for each sub-step.
    double step = 0.1;
    // The mover, engine and port pointers stay null until a test assigns them. They are not owned,
    // so the fakes must live as long as the link can hand them out.
    CGearMover* wheels = nullptr;
    CGearMover* gear = nullptr;
    CBrakeMover* wheelBrakeMover = nullptr;
    CBrakeMover* strutBrakeMover = nullptr;
    std::vector<std::uint32_t> sounds;
    CEngineManagerLink* engines = nullptr;
    CPortManagerLink* ports = nullptr;
    std::vector<CFuelGroupLink*> fuelGroups;  // group n at n - 1
    std::vector<CSubsystem*> associated;

private:
    CVehicleLink* previous_;
};

// A vehicle in the integrated mode.
class CTestVehicle : public CSimulatedObject {
public:
    CTestVehicle() { setPhysicsMode(); }
};

// A systems container with a log file of its own, read back by `logText`; it offers
// announcement requests to one publisher, when one is given.
class CTestSystems : public CSubsystemContainer {
public:
    // tmpfile returns null when it cannot create a file, hence the checks in the destructor and
    // logText. The file disappears when it is closed.
    CTestSystems() : log_(std::tmpfile()) {}
    ~CTestSystems() override {
        if (log_) std::fclose(log_);
    }
    CTestSystems(const CTestSystems&) = delete;
    CTestSystems& operator=(const CTestSystems&) = delete;
    std::FILE* logFile() const override { return log_; }
    void requestPowerUpdate() override {}
    // Without a publisher the answer is 0; with one, its own answer is passed on.
    int subscribeAnnouncement(CAnnouncer& request) override { return publisher ? publisher->subscribe(request) : 0; }
    std::string logText() const {
        std::string out;
        if (!log_) return out;
        // C requires a reposition between writing and reading the same stream, and rewind provides
        // it. Reading on to the end then leaves the position there, so later log lines are
        // appended and a second call returns the whole text again.
        std::rewind(log_);
        // `c` is an int so that EOF stays distinct from a byte of value 255.
        for (int c = std::fgetc(log_); c != EOF; c = std::fgetc(log_)) out += static_cast<char>(c);
        return out;
    }

    CAnnouncement* publisher = nullptr;

private:
    std::FILE* log_;
};

// Keeps the values of the `chan` notices a subsystem sends its receivers.
class CChangeNoticeRecorder : public CEventHandler {
public:
    // Messages with other ids are dropped, and the return value is 0 for every message, recorded
    // or not.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id == makeTag("chan")) values.push_back(message.intValue());
        return 0;
    }
    int changes() const { return static_cast<int>(values.size()); }

    std::vector<std::int32_t> values;
};

// Reads an object from text with the given caller tag.
inline void readText(CStreamableObject& object, const std::string& text, const char* caller = "sveh") {
    // The stream takes a pointer to writable characters, so it gets a local copy, which outlives
    // the read below.
    std::string copy = text;
    // The caller tag matters because objects can ask for it: the instruments' writeBody methods,
    // for example, write their own values only when callerIs("sveh").
    CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), caller, 0, CStream::kTextMode);
    object.readFrom(in, 1);
}

// The object's body as text written with the given caller tag.
inline std::string bodyText(CStreamableObject& object, const char* caller = "sveh") {
    CMemoryStream out(1u << 16, caller, 1, CStream::kTextMode);
    object.writeBody(out);
    // The length comes from the write position, so the result does not rely on a terminating zero.
    return std::string(out.getData(), out.tell());
}

// A message to a unit id with a data tag.
inline EventMessage addressed(const char* unitId, const char* dataTag, std::int32_t hardware = 0,
                              std::int32_t unit = 0) {
    EventMessage m;
    // The unit id travels as the message's group; the data tag, hardware and unit go into separate
    // address parts, the last two being 0 unless given.
    m.group = makeTag(unitId);
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    m.setAddressPart(kAddressHardware, hardware);
    m.setAddressPart(kAddressUnit, unit);
    return m;
}

// A `getd` or `setd` with a real value, and the real answer expected.
struct SRealMessageCase {
    std::uint32_t id;
    const char* dataTag;
    double value;
    double answer;
};

// Sends the message with a real value to the unit; the value of the answer.
inline double sendReal(CEventHandler& handler, std::uint32_t id, const char* unitId, const char* dataTag,
                       double value) {
    // The answer is read from the same message that carried the question, and receiveMessage's
    // return value is dropped. If the handler leaves the message alone, the value sent comes back,
    // so send one that differs from the expected answer.
    EventMessage m = addressed(unitId, dataTag);
    m.setRealValue(value);
    handler.receiveMessage(id, m.group, m);
    return m.realValue();
}
