// Calls every zylsdk method on world objects with arguments decoded from arbitrary bytes:
// object references and positions as dictionaries of any content, names and tail numbers of
// any length and characters, flags and tags of any size. The host answers with object lists,
// names and tail numbers that fill the buffers it is given, and checks every text it is
// handed ends within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugins/pyhost/pyobjects.h"
#include "plugins/pyhost/testing/fuzz_arguments.h"

namespace {

// The texts the host hands back: longer than any buffer it is given, with high characters.
const char kHostName[] = "Zylhawk \xe9\xff tail 0123456789 0123456789 0123456789 0123456789 0123456789 0123456789";

void fillBuffer(char* buffer, std::int32_t size) {
    if (buffer == nullptr || size <= 0) std::abort();
    const std::size_t length = std::strlen(kHostName) < static_cast<std::size_t>(size) - 1
                                   ? std::strlen(kHostName) : static_cast<std::size_t>(size) - 1;
    std::memcpy(buffer, kHostName, length);
    buffer[length] = '\0';
}

void checkText(const char* text) {
    if (text == nullptr || std::strlen(text) > 1 << 14) std::abort();
}

std::int32_t fuzzName(const SDLLObjectRef*, char* buffer, std::int32_t size) {
    fillBuffer(buffer, size);
    return 1;
}
std::int32_t fuzzTail(const SDLLObjectRef*, char* first, std::int32_t firstSize, char* second, std::int32_t secondSize) {
    fillBuffer(first, firstSize);
    fillBuffer(second, secondSize);
    return 1;
}
std::int32_t fuzzSetName(const SDLLObjectRef*, const char* name) {
    checkText(name);
    return 1;
}
std::int32_t fuzzSetTail(const SDLLObjectRef*, const char* first, const char* second) {
    checkText(first);
    checkText(second);
    return 1;
}
std::int32_t fuzzGetObject(const char* name, SDLLObjectRef* out) {
    checkText(name);
    *out = {7, 8, 9};
    return name[0] != '\0';
}
std::int32_t fuzzUser(SDLLObjectRef* out) {
    *out = {1, 2, 3};
    return 1;
}

// A chain of three objects, handed back for freeing.
SObject chain[3];
std::int32_t fuzzList(SObject** head) {
    for (int i = 0; i < 3; ++i) chain[i] = {i + 1, 2, 3, i > 0 ? &chain[i - 1] : nullptr, i < 2 ? &chain[i + 1] : nullptr};
    *head = chain;
    return 3;
}
void* fuzzFreeList(SObject* head) {
    if (head != chain) std::abort();
    return nullptr;
}

PyCFunction kMethods[] = {
    zylGetObject,
    zylGetUserObject,
    zylGetAircraft,
    zylGetObjects,
    zylIsObjectValid,
    zylObjectType,
    zylGetObjectName,
    zylSetObjectName,
    zylGetTailNumber,
    zylSetTailNumber,
    zylCreateVehicle,
    zylDisposeVehicle,
    zylSetVehiclePath,
    zylGestalt,
    zylGetPosition,
    zylSetPosition,
    zylSetSpeed,
    zylGetEngineState,
    zylAllEnginesRunning,
    zylLoadObjectModel<kHostLoadObjectModel>,
    zylSelectObjectModel<kHostSelectObjectModel>,
    zylChangeObjectGestalt<kHostSetObjectGestalt>,
    zylObjectVector<kHostGetObjectInertialAcceleration>,
    zylObjectStateVector<kHostGetObjectBodyGravity>,
    zylObjectFloat<kHostGetObjectSpeed>,
    zylObjectInt<kHostIsObjectNearGround>,
    zylObjectAction<kHostObjectTurnOffAutopilots>,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzHost({fuzzHostFake(kHostGetObjectNameText, fuzzName), fuzzHostFake(kHostGetObjectTailNumber, fuzzTail),
                   fuzzHostFake(kHostSetObjectNameText, fuzzSetName),
                   fuzzHostFake(kHostSetObjectTailNumber, fuzzSetTail), fuzzHostFake(kHostGetObject, fuzzGetObject),
                   fuzzHostFake(kHostGetUserObject, fuzzUser), fuzzHostFake(kHostGetObjects, fuzzList),
                   fuzzHostFake(kHostGetAircraft, fuzzList), fuzzHostFake(kHostFreeObjectList, fuzzFreeList)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 12) return 0;
    fuzzarguments::callWithInput(kMethods, data, size);
    return 0;
}
