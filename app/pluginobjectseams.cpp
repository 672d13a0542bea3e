/*
 * Fills the host API table, then hands it to the plug-in host with two callbacks; removal clears
 * all three.
 */
#include "app/pluginobjectseams.h"

#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/wrappers.h"

void installPluginObjectSeams() {
    fillHostApi(hostApi);
    setDLLHostApi(hostApi);
    setDLLHostObjectMaker(&makeDLLHostObject);
    setDLLRecordDetacher(&dropPluginBinding);
}

void removePluginObjectSeams() {
    setDLLHostApi(nullptr);
    setDLLHostObjectMaker(nullptr);
    setDLLRecordDetacher(nullptr);
}
