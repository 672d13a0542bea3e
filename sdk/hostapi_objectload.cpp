// Host API entry 177: a plug-in finishes the load of a world object it placed itself, as a
// situation file's objects are finished after reading (a model object gets its cameras).
#include <cstdint>

#include "core/sim/worldobject.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

extern "C" std::int32_t zylHostCompleteObjectLoad(const SDLLObjectRef* ref) {
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    if (!object) return 0;
    object->completeLoad();
    return 1;
}

void fillObjectLoadEntries(ZylHostEntry* table) {
    table[kHostCompleteObjectLoad] = reinterpret_cast<ZylHostEntry>(zylHostCompleteObjectLoad);
}
