// Host API entries 0 to 6: plug-in object records, world objects made for a plug-in, the
// registration list a plug-in returns from DLLInit, and event messages.
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

extern "C" {

SDLLRegistration* zylHostAddRegistration(SDLLRegistration** head, std::int32_t classTag, std::int32_t objectTag) {
    auto* node = new SDLLRegistration{classTag, objectTag, nullptr};
    if (!head) return node;
    SDLLRegistration** end = head;
    while (*end) end = &(*end)->next;
    *end = node;
    return node;
}

}  // extern "C"

void fillRecordEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostAddRegistration, zylHostAddRegistration);
}
