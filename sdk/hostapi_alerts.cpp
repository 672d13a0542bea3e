// Host API entries for alert boxes whose buttons report back to the plug-in, and for the
// Python method tables that loaded plug-ins offer.
#include <cstdint>

#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkeventnotice.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"

namespace {

// A window's own 'dead' goes only to its parent's listeners; this alert tells its own first,
// so that the listener the plug-in host attached goes with it.
class CPluginAlert : public CAlert {
public:
    using CAlert::CAlert;
    ~CPluginAlert() override { handleNotice(this, kNoticeDead, 0); }
};

}  // namespace

extern "C" {

void zylHostAlertBox(std::int32_t windowId, const char* title, const char* message, std::int32_t style,
                     std::int32_t icon, SDLLObject* owner) {
    if (!desktop) return;
    auto* alert = new CPluginAlert(translateText(message ? message : ""), style, false);
    if (title && *title) alert->setText(translateText(title));
    alert->setIcon(icon);
    alert->setId(static_cast<std::uint32_t>(windowId));
    new CZylSDKEventNotice(alert, static_cast<std::uint32_t>(windowId), owner);  // deleted with the alert
}

std::int32_t zylHostGetPythonModuleCount() { return dllManager ? dllManager->countPythonMethodTables() : 0; }

void zylHostGetPythonModule(std::int32_t n, char* name, void** table) {
    if (dllManager) dllManager->getPythonMethodTable(n, name, table);
}

}  // extern "C"

void fillAlertEntries(ZylHostEntry* table) {
    table[kHostAlertBox] = reinterpret_cast<ZylHostEntry>(zylHostAlertBox);
    table[kHostGetPythonModuleCount] = reinterpret_cast<ZylHostEntry>(zylHostGetPythonModuleCount);
    table[kHostGetPythonModule] = reinterpret_cast<ZylHostEntry>(zylHostGetPythonModule);
}
