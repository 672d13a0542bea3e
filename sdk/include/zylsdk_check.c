/* Compiled as C so the interface headers stay usable by C plug-ins. */
#include "zylsdk_entries.h"

int zylsdkTableSize(void) { return ZYL_HOST_API_ENTRIES; }
