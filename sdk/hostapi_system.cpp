// Host API entries for the running clock and the message box a plug-in shows.
#include <cstdint>
#include <cstdio>

#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/dialogs.h"
#include "wincore/clock.h"

extern "C" {

std::uint32_t zylHostGetSystemTimer() { return readTicks(); }

// Before there is a screen the text goes to the error output, as the program's other reports.
void zylHostShowMessage(const char* text) {
    if (!desktop) {
        std::fprintf(stderr, "%s\n", text ? text : "");
        return;
    }
    auto* box = new CAlert(text ? text : "", 0, false);  // deletes itself when it closes
    box->setText("Message");
}

}  // extern "C"

void fillSystemEntries(ZylHostEntry* table) {
    table[kHostGetSystemTimer] = reinterpret_cast<ZylHostEntry>(zylHostGetSystemTimer);
    table[kHostShowMessage] = reinterpret_cast<ZylHostEntry>(zylHostShowMessage);
}
