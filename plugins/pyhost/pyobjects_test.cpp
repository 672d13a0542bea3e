/*
 * Runs the zylsdk methods on world objects from Python against a small in-memory world and
 * compares what scripts get back and what the host was told. The fixture fills the world with an
 * airplane and a helicopter, then installs a fake host entry for each method the tests reach. A
 * test passes a Python expression to eval, the module converts its arguments and calls the fakes,
 * and these read or change the shared objectsHost, several of them logging the call as one line of
 * text. Expectations then check the repr of the result, the log, or the world itself. Fixture
 * setup and teardown both reset objectsHost, so no test sees the objects or calls of another.
 */
#include "plugins/pyhost/pyobjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"
#include "plugins/pyhost/testing/tag_testing.h"

namespace {

constexpr std::int32_t kUser = 42;     // the user's airplane
constexpr std::int32_t kHeli = 7;      // another object, a helicopter
constexpr std::int32_t kDeleted = 9;   // a serial the host no longer knows
// The serial fakeCreateVehicle gives to a new vehicle. SetUp puts no object under it, so until a
// creation it is as unknown to the fakes as kDeleted.
constexpr std::int32_t kCreated = 100;


// One object of the fake world, stored in ObjectsFakeHost under its serial. The defaults describe
// an object with no name, no flags and position zero, which is how a vehicle looks between its
// creation and its placement.
struct FakeObject {
    std::int32_t type = 0;
    std::string name;
    std::string tail1;
    std::string tail2;
    SDLLPosition position{};
    // Terrain height under the object, in the unit of position.altitude. The fake height above
    // ground is the altitude less this value.
    double groundElevation = 0.0;
    std::int32_t gestalt = 0;
};

// A small world the fake entries answer from, and what they were told, one line a call.
struct ObjectsFakeHost {
    // Keyed by serial and walked in ascending order, which fixes the order of the object lists: 7
    // comes before 42.
    std::map<std::int32_t, FakeObject> objects;
    // When false, the user object entry answers 0 and leaves its output unwritten.
    bool hasUser = true;
    std::vector<std::string> calls;
    // Counts list calls, including those that found no object and gave out a null head. A test
    // compares it with chainsFreed to see that each list call was followed by a free.
    int chainsHandedOut = 0;
    int chainsFreed = 0;
};
// Global because the fakes are plain functions whose parameters carry no context through which
// they could reach the fixture.
ObjectsFakeHost objectsHost;

// Looks an object up by its serial and ignores the two tag words of the reference. Null stands for
// both a null reference and a serial not in the world, so the fakes need one check for a lost
// object. The pointer goes stale once the object is erased.
FakeObject* findObject(const SDLLObjectRef* ref) {
    if (ref == nullptr) return nullptr;
    const auto found = objectsHost.objects.find(ref->objectPtr);
    return found == objectsHost.objects.end() ? nullptr : &found->second;
}
// Appends "entry serial rest" to the log, for example "491 42 2" for engine 2 of the user's
// airplane. A null reference is logged as serial -1, and an empty rest adds no trailing space. The
// tests compare these lines literally, so a change of format here breaks their expected lists.
void logCall(int entry, const SDLLObjectRef* ref, const std::string& rest = "") {
    objectsHost.calls.push_back(std::to_string(entry) + " " + std::to_string(ref ? ref->objectPtr : -1) +
                                (rest.empty() ? "" : " " + rest));
}

// Every value tells its object and its entry apart: serial * 1000 + entry.
float stateValue(std::int32_t serial, int entry) { return static_cast<float>(serial * 1000 + entry); }

// Answers the user's serial with class "comp", while the object lists give the same airplane as
// "plan". The two results for serial 42 therefore differ in classSig, and the tests expect
// 1668246896 here and 1886151022 from the lists.
std::int32_t fakeUserObject(SDLLObjectRef* out) {
    if (!objectsHost.hasUser) return 0;
    *out = {kUser, tagOf("wobj"), tagOf("comp")};
    return 1;
}
// Serves both list entries: with Aircraft true it keeps the objects whose type is "plan",
// otherwise it takes the whole world. The nodes are allocated here and belong to the caller until
// they reach fakeFreeObjectList. With no match the head stays null and the count is 0.
template <bool Aircraft>
std::int32_t fakeObjectList(SObject** head) {
    *head = nullptr;
    SObject* last = nullptr;
    std::int32_t count = 0;
    for (const auto& [serial, object] : objectsHost.objects) {
        if (Aircraft && object.type != tagOf("plan")) continue;
        // The new node already points back at last. The next line completes the forward link, or
        // sets the head when this is the first node.
        auto* node = new SObject{serial, tagOf("wobj"), object.type, last, nullptr};
        (last ? last->next : *head) = node;
        last = node;
        ++count;
    }
    // Counted even when the chain is empty, so the module is expected to hand back a null head as
    // well.
    ++objectsHost.chainsHandedOut;
    return count;
}
// Counts the call before looking at the head, so a null chain is counted too. The next pointer is
// read before the node is deleted, because it lies inside that node.
void* fakeFreeObjectList(SObject* head) {
    ++objectsHost.chainsFreed;
    while (head != nullptr) {
        SObject* next = head->next;
        delete head;
        head = next;
    }
    return nullptr;
}
// For an unknown object the output is left unwritten, so the 0 the tests expect from ObjectType
// cannot come from here and must be the module's own.
std::int32_t fakeObjectType(const SDLLObjectRef* ref, std::int32_t* type) {
    FakeObject* object = findObject(ref);
    if (object == nullptr) return 0;
    *type = object->type;
    return 1;
}
std::int32_t fakeIsObjectValid(const SDLLObjectRef* ref) { return findObject(ref) != nullptr ? 1 : 0; }
// Finds the first object with exactly this name, in order of serial. Hits are not logged; a miss
// is, which lets a test see how much of an overlong name reached the host.
std::int32_t fakeFindObject(const char* name, SDLLObjectRef* out) {
    for (const auto& [serial, object] : objectsHost.objects) {
        if (object.name == name) {
            *out = {serial, tagOf("wobj"), object.type};
            return 1;
        }
    }
    objectsHost.calls.push_back(std::string("361 ") + name);
    // The return value 0 alone tells the failure. A module that passed the output on without
    // looking at it would give scripts serial -5, where the tests expect the empty reference.
    out->objectPtr = -5;  // what a careless host leaves behind
    return 0;
}

// The position comes back by value, so this entry has no way to report failure. A lost object
// reads as position zero, the same as an object that really is there.
SDLLPosition fakeGetPosition(const SDLLObjectRef* ref) {
    FakeObject* object = findObject(ref);
    return object ? object->position : SDLLPosition{};
}
// Logs the three numbers before looking the object up, so a call for an unknown serial shows in
// the log too. For a known object the position is stored, and later reads return it.
std::int32_t fakeSetPosition(const SDLLObjectRef* ref, const SDLLPosition* position) {
    char text[96];
    std::snprintf(text, sizeof(text), "%g %g %g", position->latitude, position->longitude, position->altitude);
    logCall(kHostSetObjectPosition, ref, text);
    FakeObject* object = findObject(ref);
    if (object == nullptr) return 0;
    object->position = *position;
    return 1;
}
// Stands in for the entries that return their vector directly. The components are serial, entry
// number and 0.5, so a method wired to the wrong entry or given the wrong object shows a wrong x
// or y.
template <int Entry>
SDLLVector fakeVectorByValue(const SDLLObjectRef* ref) {
    if (findObject(ref) == nullptr) return {};
    return {static_cast<double>(ref->objectPtr), static_cast<double>(Entry), 0.5};
}
// The counterpart of fakeVectorByValue for entries that write through a pointer and answer 1 or 0.
// A lost object gets 0 with -1 left in all three components, which shows up in the test if the
// answer is ignored.
template <int Entry>
std::int32_t fakeVectorByOut(const SDLLObjectRef* ref, SDLLVector* out) {
    *out = {-1.0, -1.0, -1.0};  // failure or not, the module must not pass this on unless it is answered 1
    if (findObject(ref) == nullptr) return 0;
    *out = {static_cast<double>(ref->objectPtr), static_cast<double>(Entry), 0.5};
    return 1;
}
// Logs x, y and z under the entry's number and stores nothing, so the tests check vector setters
// through the log and not by reading the value back.
template <int Entry>
std::int32_t fakeSetVector(const SDLLObjectRef* ref, const SDLLVector* vector) {
    char text[96];
    std::snprintf(text, sizeof(text), "%g %g %g", vector->x, vector->y, vector->z);
    logCall(Entry, ref, text);
    return findObject(ref) != nullptr ? 1 : 0;
}
// Writes -1 first, so a getter that skips the return value gives -1.0 for a lost object instead of
// the expected 0.0. The sums from stateValue are whole numbers far below 2^24, so a float holds
// them exactly and their repr ends in ".0".
template <int Entry>
std::int32_t fakeFloat(const SDLLObjectRef* ref, float* out) {
    *out = -1.0f;
    FakeObject* object = findObject(ref);
    if (object == nullptr) return 0;
    *out = stateValue(ref->objectPtr, Entry);
    // The two altitudes come from the object's position, since one test subtracts them. For the
    // user's airplane they are 1480 above sea and 1480 - 1412.5 = 67.5 above ground.
    if (Entry == kHostGetObjectMSL) *out = static_cast<float>(object->position.altitude);
    if (Entry == kHostGetObjectAGL) *out = static_cast<float>(object->position.altitude - object->groundElevation);
    return 1;
}
// The integer twin of fakeFloat, with the same -1 left behind on failure. Yes-or-no queries such
// as IsGearDown get these large numbers too, which shows that the module passes the host's value
// on and does not reduce it to 0 or 1.
template <int Entry>
std::int32_t fakeInt(const SDLLObjectRef* ref, std::int32_t* out) {
    *out = -1;
    if (findObject(ref) == nullptr) return 0;
    *out = static_cast<std::int32_t>(stateValue(ref->objectPtr, Entry));
    return 1;
}
// The speed arrives by pointer. std::to_string prints six decimals, so 55.5 is logged as
// "55.500000".
std::int32_t fakeSetSpeed(const SDLLObjectRef* ref, const float* speed) {
    logCall(kHostSetObjectSpeed, ref, std::to_string(*speed));
    return findObject(ref) != nullptr ? 1 : 0;
}
// For a lost object the buffer is left full of 'x' with no terminating zero, so the module must
// not read it after an answer of 0. For a known one snprintf cuts the name to size - 1 characters
// and ends it with a zero.
std::int32_t fakeGetName(const SDLLObjectRef* ref, char* buffer, std::int32_t size) {
    std::memset(buffer, 'x', static_cast<std::size_t>(size));  // a host that leaves no zero
    FakeObject* object = findObject(ref);
    if (object == nullptr) return 0;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", object->name.c_str());
    return 1;
}
// Logs the text and also stores it, so that a following GetObjectName reads the new name.
std::int32_t fakeSetName(const SDLLObjectRef* ref, const char* text) {
    logCall(kHostSetObjectNameText, ref, text);
    FakeObject* object = findObject(ref);
    if (object == nullptr) return 0;
    object->name = text;
    return 1;
}
// On failure both buffers stay as they were, so the pair of empty texts expected for a lost object
// has to come from the module.
std::int32_t fakeGetTail(const SDLLObjectRef* ref, char* first, std::int32_t size1, char* second, std::int32_t size2) {
    FakeObject* object = findObject(ref);
    if (object == nullptr) return 0;
    std::snprintf(first, static_cast<std::size_t>(size1), "%s", object->tail1.c_str());
    std::snprintf(second, static_cast<std::size_t>(size2), "%s", object->tail2.c_str());
    return 1;
}
// Joins both parts with "|" in the log, which shows where one was cut and the other begins. The
// object's own tail numbers are not changed.
std::int32_t fakeSetTail(const SDLLObjectRef* ref, const char* first, const char* second) {
    logCall(kHostSetObjectTailNumber, ref, std::string(first) + "|" + second);
    return findObject(ref) != nullptr ? 1 : 0;
}
// Instantiated once for the day and once for the night entry. The number in the log is what tells
// the two apart.
template <int Entry>
std::int32_t fakeLoadModel(const SDLLObjectRef* ref, const char* name, std::int32_t tag) {
    logCall(Entry, ref, std::string(name) + " " + std::to_string(tag));
    return 1;
}
template <int Entry>
std::int32_t fakeSelectModel(const SDLLObjectRef* ref, std::int32_t tag) {
    logCall(Entry, ref, std::to_string(tag));
    return 1;
}
// Knows a single vehicle, "trainer", and adds it to the world as serial 100 with class "plan".
// Both outcomes return the out pointer, so a null check on the result would not detect a failed
// creation; serial 0 is the sign.
SDLLObjectRef* fakeCreateVehicle(SDLLObjectRef* out, const char* name, const char* path) {
    objectsHost.calls.push_back(std::string("368 ") + name + " " + path);
    if (std::strcmp(name, "trainer") != 0) {
        *out = {0, tagOf("wobj"), tagOf("plan")};  // class words a script must not take for a vehicle
        return out;
    }
    objectsHost.objects[kCreated].type = tagOf("plan");
    *out = {kCreated, tagOf("wobj"), tagOf("plan")};
    return out;
}
// Logs first, then removes the object, so a later IsObjectValid on that serial answers 0.
void fakeDisposeVehicle(const SDLLObjectRef* ref) {
    logCall(kHostDisposeVehicle, ref);
    objectsHost.objects.erase(ref->objectPtr);
}
std::int32_t fakeSetVehiclePath(const SDLLObjectRef* ref, const char* path) {
    logCall(kHostSetVehiclePath, ref, path);
    return 1;
}
// Returns those bits of the mask that the object has set: flags 0x5 under mask 0x3 give 0x1. A
// lost object has none.
std::int32_t fakeGestalt(const SDLLObjectRef* ref, std::int32_t mask) {
    FakeObject* object = findObject(ref);
    return object ? object->gestalt & mask : 0;
}
void fakeSetGestalt(const SDLLObjectRef* ref, std::int32_t flags) {
    if (FakeObject* object = findObject(ref)) object->gestalt |= flags;
}
// Clears the flags only when all of them are set. Flags 0x5 keep their value when asked to clear
// 0x3, because bit 0x2 is missing; flags 0x7 become 0x4.
void fakeClearGestalt(const SDLLObjectRef* ref, std::int32_t flags) {
    FakeObject* object = findObject(ref);
    if (object != nullptr && (object->gestalt & flags) == flags) object->gestalt &= ~flags;
}
// Answers 10 plus the engine number, so the result proves that the number arrived: engine 2 gives
// 12. A lost object gives 0.
std::int32_t fakeEngineState(const SDLLObjectRef* ref, std::int32_t engine) {
    logCall(kHostGetObjectEngineState, ref, std::to_string(engine));
    return findObject(ref) ? 10 + engine : 0;
}
// True for the user's airplane alone, so the answers with and without a reference to the
// helicopter differ.
std::int32_t fakeAllEnginesRunning(const SDLLObjectRef* ref) { return findObject(ref) && ref->objectPtr == kUser ? 1 : 0; }
template <int Entry>
void fakeAction(const SDLLObjectRef* ref) {
    logCall(Entry, ref);
}

// Builds the world and the entry table anew for each test. The running of Python code, the entry
// table and error_ come from the base class; this class adds the fakes, the eval helper and
// builders for Python text.
class ObjectMethodsTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        // Assigning a fresh value drops objects, log and counters together. It must come before
        // the references below are taken, since it destroys the old map.
        objectsHost = ObjectsFakeHost{};
        FakeObject& user = objectsHost.objects[kUser];
        user.type = tagOf("plan");
        user.name = "Trainer";
        user.tail1 = "N123ZY";
        user.tail2 = "Zylvane 3";
        user.position = {3600.0, -7200.0, 1480.0};
        user.groundElevation = 1412.5;
        // Bits 0x1 and 0x4. With 0x2 missing, the gestalt test can ask for a mask that is only
        // partly set.
        user.gestalt = 0x5;
        FakeObject& heli = objectsHost.objects[kHeli];
        heli.type = tagOf("heli");
        heli.name = "Rescue";
        heli.position = {10.0, 20.0, 30.0};

        setEntry(kHostGetUserObject, fakeUserObject);
        setEntry(kHostGetAircraft, fakeObjectList<true>);
        setEntry(kHostGetObjects, fakeObjectList<false>);
        setEntry(kHostFreeObjectList, fakeFreeObjectList);
        setEntry(kHostGetObjectType, fakeObjectType);
        setEntry(kHostIsObjectValid, fakeIsObjectValid);
        setEntry(kHostGetObject, fakeFindObject);
        setEntry(kHostGetObjectPosition, fakeGetPosition);
        setEntry(kHostSetObjectPosition, fakeSetPosition);
        setVectorEntries<kHostGetObjectOrientation, kHostGetObjectBodyVelocity, kHostGetObjectInertialVelocity,
                         kHostGetObjectAngularVelocity, kHostGetObjectInertialAcceleration,
                         kHostGetObjectBodyAcceleration>();
        setOutVectorEntries<kHostGetObjectBodyGravity, kHostGetObjectInertialGroundSpeed,
                            kHostGetObjectBodyGroundSpeed, kHostGetObjectInertialWindVector,
                            kHostGetObjectBodyWindVector>();
        setSetterEntries<kHostSetObjectOrientation, kHostSetObjectBodyVelocity, kHostSetObjectInertialVelocity,
                         kHostSetObjectAngularVelocity>();
        setFloatEntries<kHostGetObjectSpeed, kHostGetObjectAltitudeRate, kHostGetObjectAltitudeAcceleration,
                        kHostGetObjectLateralAcceleration, kHostGetObjectTrueHeading, kHostGetObjectMagneticHeading,
                        kHostGetObjectMagneticVariation, kHostGetObjectAGL, kHostGetObjectMSL,
                        kHostGetObjectTotalWeight, kHostGetObjectPressureAltitude, kHostGetObjectDensityAltitude,
                        kHostGetObjectGroundSpeed, kHostGetObjectWindSpeed, kHostGetObjectWindHeading,
                        kHostGetObjectHeadWind, kHostGetObjectTailWind, kHostGetObjectOutsideAirTemperature,
                        kHostGetObjectOutsideAirPressure, kHostGetObjectTotalAirTemperature,
                        kHostGetObjectMachNumber, kHostGetObjectModelRadius>();
        setIntEntries<kHostIsObjectNearGround, kHostAreObjectWheelsOnGround, kHostGetObjectGroundType,
                      kHostIsObjectGearUp, kHostIsObjectGearDown, kHostAreObjectBrakesOn>();
        setEntry(kHostSetObjectSpeed, fakeSetSpeed);
        setEntry(kHostGetObjectNameText, fakeGetName);
        setEntry(kHostSetObjectNameText, fakeSetName);
        setEntry(kHostGetObjectTailNumber, fakeGetTail);
        setEntry(kHostSetObjectTailNumber, fakeSetTail);
        setEntry(kHostLoadObjectModel, fakeLoadModel<kHostLoadObjectModel>);
        setEntry(kHostLoadObjectNightModel, fakeLoadModel<kHostLoadObjectNightModel>);
        setEntry(kHostSelectObjectModel, fakeSelectModel<kHostSelectObjectModel>);
        setEntry(kHostSelectObjectNightModel, fakeSelectModel<kHostSelectObjectNightModel>);
        setEntry(kHostCreateVehicle, fakeCreateVehicle);
        setEntry(kHostDisposeVehicle, fakeDisposeVehicle);
        setEntry(kHostSetVehiclePath, fakeSetVehiclePath);
        setEntry(kHostGetObjectGestalt, fakeGestalt);
        setEntry(kHostSetObjectGestalt, fakeSetGestalt);
        setEntry(kHostClearObjectGestalt, fakeClearGestalt);
        setEntry(kHostGetObjectEngineState, fakeEngineState);
        setEntry(kHostObjectAllEnginesRunning, fakeAllEnginesRunning);
        setEntry(kHostObjectTurnOffAutopilots, fakeAction<kHostObjectTurnOffAutopilots>);
        setEntry(kHostObjectLockoutUserControl, fakeAction<kHostObjectLockoutUserControl>);
        // Runs after the world and all entries are in place. Entries for a new test belong above
        // this call.
        ZylsdkModuleTest::SetUp();
    }
    void TearDown() override {
        // The base class finishes first, while the fake world is still filled; the world is
        // emptied after that.
        ZylsdkModuleTest::TearDown();
        objectsHost = ObjectsFakeHost{};
    }

    // The fold installs one instantiation of the fake per listed entry number, so the number used
    // for the slot and the number the fake reports cannot drift apart. The four helpers below do
    // the same for the other signatures.
    template <int... Entry>
    void setVectorEntries() { (setEntry(Entry, fakeVectorByValue<Entry>), ...); }
    template <int... Entry>
    void setOutVectorEntries() { (setEntry(Entry, fakeVectorByOut<Entry>), ...); }
    template <int... Entry>
    void setSetterEntries() { (setEntry(Entry, fakeSetVector<Entry>), ...); }
    template <int... Entry>
    void setFloatEntries() { (setEntry(Entry, fakeFloat<Entry>), ...); }
    template <int... Entry>
    void setIntEntries() { (setEntry(Entry, fakeInt<Entry>), ...); }

    // The repr of one zylsdk call written as Python, e.g. "GetPosition()", or "raised
    // <exception name>".
    std::string eval(const std::string& expression) {
        // The expression is pasted behind "zylsdk.", so it may go on after the call, as in
        // "GetObjects()[0]". A Python error becomes ordinary text, which lets a test compare
        // failures with EXPECT_EQ like any result.
        if (!run("import zylsdk\nresult = repr(zylsdk." + expression + ")\n")) return "raised " + error_;
        PyObject* text = global("result");
        // The characters belong to the Python string; the returned std::string is a copy. "?"
        // marks a result that is missing or is no text.
        return text != nullptr && PyUnicode_Check(text) ? PyUnicode_AsUTF8(text) : "?";
    }

    // Writes a reference with the serial alone, so most calls in these tests also show that the
    // two tags may be left out.
    static std::string ref(std::int32_t serial) { return "{'objectPtr': " + std::to_string(serial) + "}"; }
    // One decimal matches Python's repr only for values that need no more, such as 42.0 or 0.5. A
    // component of 0.25 would not compare equal.
    static std::string vectorRepr(double x, double y, double z) {
        char text[128];
        std::snprintf(text, sizeof(text), "{'x': %.1f, 'y': %.1f, 'z': %.1f}", x, y, z);
        return text;
    }
};

// The helicopter comes first because serials ascend. The first two calls use filled chains and the
// two after the clear use empty ones, which makes four handed out and four freed.
TEST_F(ObjectMethodsTest, ObjectListsAreBuiltInChainOrderAndTheChainIsAlwaysHandedBack) {
    EXPECT_EQ(eval("GetObjects()"), "[{'objectPtr': 7, 'superSig': 2003788394, 'classSig': 1751477353}, "
                                    "{'objectPtr': 42, 'superSig': 2003788394, 'classSig': 1886151022}]");
    EXPECT_EQ(eval("GetAircraft()"), "[{'objectPtr': 42, 'superSig': 2003788394, 'classSig': 1886151022}]");
    EXPECT_EQ(objectsHost.chainsFreed, objectsHost.chainsHandedOut);

    objectsHost.objects.clear();
    EXPECT_EQ(eval("GetObjects()"), "[]");
    EXPECT_EQ(eval("GetAircraft()"), "[]");
    // Refused for its argument before the host is asked, which is why the count below stays at 4.
    EXPECT_EQ(eval("GetObjects(1)"), "raised TypeError");
    EXPECT_EQ(objectsHost.chainsHandedOut, 4);
    EXPECT_EQ(objectsHost.chainsFreed, 4);
}

// Covers lookup by name, the user object, and references with missing or wrong tags. The unknown
// name also checks that the -5 left by fakeFindObject does not reach the script.
TEST_F(ObjectMethodsTest, ReferencesAreFoundByNameOrUserAndResolveByTheirSerialAlone) {
    EXPECT_EQ(eval("GetObject('Rescue')"), "{'objectPtr': 7, 'superSig': 2003788394, 'classSig': 1751477353}");
    EXPECT_EQ(eval("GetObject('Nobody')"), "{'objectPtr': 0, 'superSig': 0, 'classSig': 0}");
    EXPECT_EQ(eval("GetUserObject()"), "{'objectPtr': 42, 'superSig': 2003788394, 'classSig': 1668246896}");
    objectsHost.hasUser = false;
    EXPECT_EQ(eval("GetUserObject()"), "{'objectPtr': 0, 'superSig': 0, 'classSig': 0}");
    // With no user object the short form still raises nothing and reads as position zero.
    EXPECT_EQ(eval("GetPosition()"), "{'lat': 0.0, 'lon': 0.0, 'alt': 0.0}");

    // A dictionary with only the serial, or with wrong tags, names the object all the same.
    EXPECT_EQ(eval("GetPosition(" + ref(kHeli) + ")"), "{'lat': 10.0, 'lon': 20.0, 'alt': 30.0}");
    EXPECT_EQ(eval("GetPosition({'objectPtr': 7, 'superSig': 1, 'classSig': 2})"),
              "{'lat': 10.0, 'lon': 20.0, 'alt': 30.0}");
    EXPECT_EQ(eval("IsObjectValid(" + ref(kHeli) + ")"), "1");
    EXPECT_EQ(eval("IsObjectValid(" + ref(kDeleted) + ")"), "0");
    EXPECT_EQ(eval("IsObjectValid({'objectPtr': 'seven'})"), "raised TypeError");
    EXPECT_EQ(eval("ObjectType(" + ref(kHeli) + ")"), std::to_string(tagOf("heli")));
    EXPECT_EQ(eval("ObjectType(" + ref(kDeleted) + ")"), "0");

    // The host sees at most 253 characters of a name.
    objectsHost.calls.clear();
    // The name has to be one the world lacks, as fakeFindObject logs misses only. Of the 300
    // characters 253 arrive.
    eval("GetObject('" + std::string(300, 'n') + "')");
    EXPECT_EQ(objectsHost.calls, std::vector<std::string>{"361 " + std::string(253, 'n')});
}

// Compares the short form with the same call on an explicit user reference, then with the
// helicopter. The second comparison matters: without it a method that ignored its reference would
// pass.
TEST_F(ObjectMethodsTest, WithoutAReferenceTheUserObjectIsMeant) {
    const std::string user = "{'objectPtr': 42, 'superSig': 2003788394, 'classSig': 1668246896}";
    for (const char* method : {"GetPosition", "GetOrientation", "GetMSL", "GetBodyGravity", "IsGearDown",
                               "ObjectType", "GetObjectName", "GetTailNumber", "AllEnginesRunning"}) {
        EXPECT_EQ(eval(std::string(method) + "()"), eval(std::string(method) + "(" + user + ")")) << method;
        EXPECT_NE(eval(std::string(method) + "()"), eval(std::string(method) + "(" + ref(kHeli) + ")")) << method;
    }

    // The count picks the form: with one argument more than the short form the first is the object.
    EXPECT_EQ(eval("GetEngineState(2)"), "12");
    EXPECT_EQ(eval("GetEngineState(" + ref(kHeli) + ", 3)"), "13");
    EXPECT_EQ(eval("SetTailNumber('N1', 'One')"), "None");
    EXPECT_EQ(eval("SetTailNumber(" + ref(kHeli) + ", 'N2', 'Two')"), "None");
    EXPECT_EQ(eval("SetObjectName('Renamed')"), "None");
    EXPECT_EQ(eval("SetSpeed(" + ref(kHeli) + ", 55.5)"), "None");
    // The list holds nothing from the loop above, since none of the fakes used there writes to the
    // log.
    EXPECT_EQ(objectsHost.calls, (std::vector<std::string>{"491 42 2", "491 7 3", "147 42 N1|One", "147 7 N2|Two",
                                                           "145 42 Renamed", "129 7 55.500000"}));
    EXPECT_EQ(eval("GetObjectName()"), "'Renamed'");

    // Any other count is the short form, which the parser refuses; the host hears nothing.
    objectsHost.calls.clear();
    // Gestalt with a lone reference belongs here: one argument is the short form, so the
    // dictionary is taken for the flags and refused as no number.
    for (const std::string& call : std::vector<std::string>{"GetEngineState()", "GetEngineState(" + ref(kHeli) + ", 1, 2)",
                                    "GetPosition(" + ref(kHeli) + ", 1)", "GetMSL(1, 2)", "IsGearUp(1, 2)",
                                    "GetBodyGravity(1, 2)", "GetOrientation(1, 2)", "SetTailNumber('N1')",
                                    "SetSpeed('fast')", "SetPosition()", "Gestalt(" + ref(kHeli) + ")",
                                    "GetEngineState({'objectPtr': 'x'}, 1)", "SetObjectName(5)"}) {
        EXPECT_EQ(eval(call), "raised TypeError") << call;
    }
    EXPECT_TRUE(objectsHost.calls.empty());
}

// Every getter, each through its own entry: the user's value without a reference, the
// referenced object's with one, zeros and no exception for an object the host lost.
TEST_F(ObjectMethodsTest, GettersPassTheirEntrysValueAndAnswerZeroForADeletedObject) {
    // Selects the expected text of a row: a float's repr, a plain integer, or a vector dictionary.
    enum Kind { kFloat, kInt, kVector };
    struct Row {
        const char* method;
        int entry;
        Kind kind;
    };
    // To cover another getter, add a row here and install its entry in SetUp. The entry must be
    // served by the fake that fits the kind, or the expected value will not match.
    const Row rows[] = {
        {"GetSpeed", kHostGetObjectSpeed, kFloat},
        {"GetAltitudeRate", kHostGetObjectAltitudeRate, kFloat},
        {"GetAltitudeAcceleration", kHostGetObjectAltitudeAcceleration, kFloat},
        {"GetLateralAcceleration", kHostGetObjectLateralAcceleration, kFloat},
        {"GetTrueHeading", kHostGetObjectTrueHeading, kFloat},
        {"GetMagneticHeading", kHostGetObjectMagneticHeading, kFloat},
        {"GetMagneticVariation", kHostGetObjectMagneticVariation, kFloat},
        {"GetTotalWeight", kHostGetObjectTotalWeight, kFloat},
        {"GetPressureAltitude", kHostGetObjectPressureAltitude, kFloat},
        {"GetDensityAltitude", kHostGetObjectDensityAltitude, kFloat},
        {"GetGroundSpeed", kHostGetObjectGroundSpeed, kFloat},
        {"GetWindSpeed", kHostGetObjectWindSpeed, kFloat},
        {"GetWindHeading", kHostGetObjectWindHeading, kFloat},
        {"GetHeadWind", kHostGetObjectHeadWind, kFloat},
        {"GetTailWind", kHostGetObjectTailWind, kFloat},
        {"GetOutsideAirTemperature", kHostGetObjectOutsideAirTemperature, kFloat},
        {"GetOutsideAirPressure", kHostGetObjectOutsideAirPressure, kFloat},
        {"GetTotalAirTemperature", kHostGetObjectTotalAirTemperature, kFloat},
        {"GetMachNumber", kHostGetObjectMachNumber, kFloat},
        {"GetModelRadius", kHostGetObjectModelRadius, kFloat},
        {"IsNearGround", kHostIsObjectNearGround, kInt},
        {"WheelsOnGround", kHostAreObjectWheelsOnGround, kInt},
        {"GetGroundType", kHostGetObjectGroundType, kInt},
        {"IsGearUp", kHostIsObjectGearUp, kInt},
        {"IsGearDown", kHostIsObjectGearDown, kInt},
        {"AreBrakesOn", kHostAreObjectBrakesOn, kInt},
        {"GetOrientation", kHostGetObjectOrientation, kVector},
        {"GetBodyVelocity", kHostGetObjectBodyVelocity, kVector},
        {"GetInertialVelocity", kHostGetObjectInertialVelocity, kVector},
        {"GetAngularVelocity", kHostGetObjectAngularVelocity, kVector},
        {"GetInertialAcceleration", kHostGetObjectInertialAcceleration, kVector},
        {"GetBodyAcceleration", kHostGetObjectBodyAcceleration, kVector},
        {"GetBodyGravity", kHostGetObjectBodyGravity, kVector},
        {"GetInertialGroundSpeed", kHostGetObjectInertialGroundSpeed, kVector},
        {"GetBodyGroundSpeed", kHostGetObjectBodyGroundSpeed, kVector},
        {"GetInertialWindVector", kHostGetObjectInertialWindVector, kVector},
        {"GetBodyWindVector", kHostGetObjectBodyWindVector, kVector},
    };
    // Rebuilds the fake's value from serial and entry. An entry numbered 300 would give "42300.0"
    // as a float for the user's airplane, "42300" as an integer, and x 42.0 with y 300.0 as a
    // vector.
    const auto expected = [](const Row& row, std::int32_t serial) -> std::string {
        switch (row.kind) {
        case kFloat: return std::to_string(serial * 1000 + row.entry) + ".0";
        case kInt: return std::to_string(serial * 1000 + row.entry);
        case kVector: return vectorRepr(serial, row.entry, 0.5);
        }
        // Reached for no Kind listed above; it gives the lambda a return value after the switch.
        return "";
    };
    for (const Row& row : rows) {
        const std::string method = row.method;
        EXPECT_EQ(eval(method + "()"), expected(row, kUser)) << method;
        EXPECT_EQ(eval(method + "(" + ref(kHeli) + ")"), expected(row, kHeli)) << method;
        const std::string zero = row.kind == kFloat ? "0.0" : row.kind == kInt ? "0" : vectorRepr(0, 0, 0);
        // The failing fakes that write through a pointer leave -1 behind, so a zero here shows
        // that the module looked at their answer.
        EXPECT_EQ(eval(method + "(" + ref(kDeleted) + ")"), zero) << method;
        EXPECT_EQ(PyErr_Occurred(), nullptr) << method;
    }

    // The rest of the reads on the lost object: zeros and empty texts.
    for (const auto& [call, zero] : std::vector<std::pair<std::string, std::string>>{
             {"GetPosition", "{'lat': 0.0, 'lon': 0.0, 'alt': 0.0}"},
             {"GetObjectName", "''"},
             {"GetTailNumber", "('', '')"},
             {"ObjectType", "0"},
             {"Gestalt", "0"},
             {"GetEngineState", "0"},
             {"AllEnginesRunning", "0"}}) {
        // These two need their own argument besides the reference. Without it the reference would
        // be read as that argument and the call would raise.
        const std::string extra = call == "Gestalt" || call == "GetEngineState" ? ", 1" : "";
        EXPECT_EQ(eval(call + "(" + ref(kDeleted) + extra + ")"), zero) << call;
    }
}

// Computes 1480 - 67.5 = 1412.5 in Python. All three values are exact in a float, so the
// conversion from the host's float adds no error.
TEST_F(ObjectMethodsTest, AltitudeAboveSeaLessHeightAboveGroundIsTheGroundElevation) {
    ASSERT_TRUE(run("import zylsdk\nground = zylsdk.GetMSL() - zylsdk.GetAGL()\n")) << error_;
    EXPECT_DOUBLE_EQ(PyFloat_AsDouble(global("ground")), 1412.5);
    EXPECT_EQ(eval("GetMSL()"), "1480.0");
}

// Each log line is entry, serial and the three numbers, with a key that was left out shown as 0. A
// whole number in the dictionary is accepted where a fraction is expected.
TEST_F(ObjectMethodsTest, SettersHandTheHostTheRecordMissingKeysAsZero) {
    EXPECT_EQ(eval("SetPosition({'lat': 5.5})"), "None");
    EXPECT_EQ(eval("SetPosition(" + ref(kHeli) + ", {'lat': 1, 'lon': 2.5, 'alt': -3})"), "None");
    EXPECT_EQ(eval("SetOrientation({'y': 0.25})"), "None");
    EXPECT_EQ(eval("SetBodyVelocity(" + ref(kHeli) + ", {'x': 1, 'y': 2, 'z': 3})"), "None");
    EXPECT_EQ(eval("SetInertialVelocity({'z': -1})"), "None");
    EXPECT_EQ(eval("SetAngularVelocity(5)"), "None");  // no dictionary: all zero
    EXPECT_EQ(objectsHost.calls,
              (std::vector<std::string>{"119 42 5.5 0 0", "119 7 1 2.5 -3", "121 42 0 0.25 0", "123 7 1 2 3",
                                        "125 42 0 0 -1", "127 42 0 0 0"}));
    // A value that is no number raises before the host is called.
    objectsHost.calls.clear();
    EXPECT_EQ(eval("SetPosition({'lat': 'north'})"), "raised TypeError");
    EXPECT_EQ(eval("SetOrientation(" + ref(kHeli) + ", {'x': []})"), "raised TypeError");
    EXPECT_TRUE(objectsHost.calls.empty());
}

// The limits seen by scripts are 62 characters for each half of a tail number and 253 for a name.
// Longer text is cut without an exception, both on its way to the host and, for names, on the way
// back.
TEST_F(ObjectMethodsTest, NamesAndTailNumbersAreCutToTheirBuffers) {
    EXPECT_EQ(eval("GetTailNumber()"), "('N123ZY', 'Zylvane 3')");
    EXPECT_EQ(eval("GetObjectName(" + ref(kHeli) + ")"), "'Rescue'");
    const std::string longText(70, 't');
    eval("SetTailNumber('" + longText + "', 'b')");
    eval("SetObjectName('" + std::string(300, 'm') + "')");
    EXPECT_EQ(objectsHost.calls, (std::vector<std::string>{"147 42 " + std::string(62, 't') + "|b",
                                                           "145 42 " + std::string(253, 'm')}));
    objectsHost.objects[kUser].name = std::string(300, 'q');
    EXPECT_EQ(eval("GetObjectName()"), "'" + std::string(253, 'q') + "'");
    // Host text is code page 1252.
    objectsHost.objects[kUser].name = "Caf\xe9";
    // Compared inside Python with an escape, so neither the test source nor the returned text has
    // to carry the accented letter. Byte 0xE9 must arrive as the character U+00E9.
    EXPECT_EQ(eval("GetObjectName() == 'Caf\\u00e9'"), "True");
}

// Day and night differ in the logged entry: 178 against 179 for loading, 180 against 181 for
// selecting. The hexadecimal tag appears in decimal, 0x67656172 being 1734697330.
TEST_F(ObjectMethodsTest, ModelsTakeTheirNameAndTagThroughTheDayOrNightEntry) {
    EXPECT_EQ(eval("LoadModel('gear.smf', 0x67656172)"), "None");
    EXPECT_EQ(eval("LoadNightModel(" + ref(kHeli) + ", 'night.smf', 5)"), "None");
    EXPECT_EQ(eval("SelectModel(6)"), "None");
    EXPECT_EQ(eval("SelectNightModel(" + ref(kHeli) + ", 7)"), "None");
    EXPECT_EQ(eval("LoadModel('gear.smf')"), "raised TypeError");
    EXPECT_EQ(objectsHost.calls, (std::vector<std::string>{"178 42 gear.smf 1734697330", "179 7 night.smf 5",
                                                           "180 42 6", "181 7 7"}));
}

// Follows the user's flags step by step: 0x5 stays 0x5 when 0x3 is cleared, setting 0x2 makes 0x7,
// and clearing 0x3 now leaves 0x4. The helicopter starts at 0, so its flags end as exactly 0x80.
TEST_F(ObjectMethodsTest, GestaltMasksSetsAndClearsOnlyWholeMasks) {
    EXPECT_EQ(eval("Gestalt(0)"), "0");
    EXPECT_EQ(eval("Gestalt(" + ref(kHeli) + ", 0)"), "0");
    EXPECT_EQ(eval("Gestalt(0xFF)"), "5");
    EXPECT_EQ(eval("GestaltClear(0x3)"), "None");  // only 0x1 of 0x3 is set
    EXPECT_EQ(eval("Gestalt(0xFF)"), "5");
    EXPECT_EQ(eval("GestaltSet(0x2)"), "None");
    EXPECT_EQ(eval("GestaltClear(0x3)"), "None");
    EXPECT_EQ(eval("Gestalt(0xFF)"), "4");
    EXPECT_EQ(eval("GestaltSet(" + ref(kHeli) + ", 0x80)"), "None");
    EXPECT_EQ(objectsHost.objects[kHeli].gestalt, 0x80);
}

// Creation takes two host calls, first the vehicle and then its position, and the log shows them
// in that order with the new serial 100 in the second.
TEST_F(ObjectMethodsTest, CreatedVehiclesArePlacedAfterCreationAndCanBeDisposed) {
    EXPECT_EQ(eval("CreateVehicle('trainer', 'circuit', {'lat': 1.5, 'lon': 2.5, 'alt': 100})"),
              "{'objectPtr': 100, 'superSig': 2003788394, 'classSig': 1886151022}");
    EXPECT_EQ(objectsHost.calls, (std::vector<std::string>{"368 trainer circuit", "119 100 1.5 2.5 100"}));
    EXPECT_EQ(objectsHost.objects[kCreated].position.longitude, 2.5);

    // Unknown vehicle: the empty reference, nothing placed.
    objectsHost.calls.clear();
    EXPECT_EQ(eval("CreateVehicle('glider', 'x', {})"), "{'objectPtr': 0, 'superSig': 0, 'classSig': 0}");
    // A single line: with serial 0 returned, no position call may follow. The empty reference also
    // drops the class words the fake left in place.
    EXPECT_EQ(objectsHost.calls, std::vector<std::string>{"368 glider x"});

    objectsHost.calls.clear();
    eval("CreateVehicle('" + std::string(70, 'v') + "', '" + std::string(70, 'p') + "', {})");
    EXPECT_EQ(objectsHost.calls.at(0), "368 " + std::string(62, 'v') + " " + std::string(62, 'p'));
    objectsHost.calls.clear();
    // The bad altitude must raise before the host is called, as the empty log below confirms.
    // Otherwise a vehicle would exist whose reference the script never received.
    EXPECT_EQ(eval("CreateVehicle('trainer', 'x', {'alt': 'high'})"), "raised TypeError");
    EXPECT_EQ(eval("CreateVehicle('trainer', {})"), "raised TypeError");
    EXPECT_TRUE(objectsHost.calls.empty());

    EXPECT_EQ(eval("SetVehiclePath(" + ref(kCreated) + ", 'home')"), "None");
    EXPECT_EQ(eval("DisposeVehicle(" + ref(kCreated) + ")"), "None");
    EXPECT_EQ(eval("IsObjectValid(" + ref(kCreated) + ")"), "0");
    // Unlike the getters, disposing and setting a path do not fall back on the user object. A call
    // without a reference raises and reaches no entry.
    EXPECT_EQ(eval("DisposeVehicle()"), "raised TypeError");
    EXPECT_EQ(eval("SetVehiclePath('home')"), "raised TypeError");
    EXPECT_EQ(objectsHost.calls, (std::vector<std::string>{"370 100 home", "369 100"}));
}

// Checks both forms of the methods that return nothing: without a reference entry 493 gets serial
// 42, with one entry 494 gets serial 7. The call with two arguments adds no line to the log.
TEST_F(ObjectMethodsTest, EngineAndControlMethodsReachTheirVehicle) {
    EXPECT_EQ(eval("AllEnginesRunning()"), "1");
    EXPECT_EQ(eval("TurnOffAllAutopilots()"), "None");
    EXPECT_EQ(eval("LockoutUserControl(" + ref(kHeli) + ")"), "None");
    EXPECT_EQ(eval("LockoutUserControl(1, 2)"), "raised TypeError");
    EXPECT_EQ(objectsHost.calls, (std::vector<std::string>{"493 42", "494 7"}));
}

// The keys of every dictionary a method builds, in the order scripts print them.
TEST_F(ObjectMethodsTest, DictionariesKeepTheirKeyOrder) {
    struct Row {
        const char* expression;
        const char* keys;
    };
    // A Python dictionary keeps insertion order, so joining its keys shows the order in which the
    // module added them. Scripts that print a result depend on it.
    for (const Row& row : {Row{"GetObject('Rescue')", "objectPtr superSig classSig"},
                           Row{"GetUserObject()", "objectPtr superSig classSig"},
                           Row{"GetObjects()[0]", "objectPtr superSig classSig"},
                           Row{"GetAircraft()[0]", "objectPtr superSig classSig"},
                           Row{"CreateVehicle('trainer', 'p', {})", "objectPtr superSig classSig"},
                           Row{"GetPosition()", "lat lon alt"},
                           Row{"GetOrientation()", "x y z"},
                           Row{"GetBodyGravity()", "x y z"},
                           Row{"GetBodyWindVector()", "x y z"}}) {
        // Stops the test if the script fails, since the next line would otherwise read a missing
        // or outdated "keys".
        ASSERT_TRUE(run(std::string("import zylsdk\nkeys = ' '.join(zylsdk.") + row.expression + ".keys())\n"))
            << row.expression << " " << error_;
        EXPECT_STREQ(PyUnicode_AsUTF8(global("keys")), row.keys) << row.expression;
    }
}

}  // namespace
