// Plug-in windows: a plug-in object of class 'wind' wrapped in a floating window of the
// situation whose client area the plug-in draws, and the entries that place, size and style it.
#pragma once

#include <cstdint>

#include "sdk/include/zylsdk.h"

class CDLLWindow;

void fillPluginWindowEntries(ZylHostEntry* table);

// Asks the plug-in that registered ('wind', objectTag) for the object, wraps it in a window at
// (x, y) with a client area of width by height, sets the style word's six frame bits and adds
// the window to the situation as the active one. The object's record, or null when no loaded
// plug-in registered the pair or gave no object.
SDLLObject* CreateDLLWindow(std::uint32_t objectTag, int x, int y, int width, int height, std::uint32_t style);

// The window of a record CreateDLLWindow made; null for any other record.
CDLLWindow* pluginWindowOf(SDLLObject* record);
