// The host API table a plug-in receives in DLLInitPrivate: entry N is always the same
// operation (sdk/include/zylsdk_entries.h). Every entry is set; those not built yet share one
// routine that changes nothing and answers 0 (0.0 for a floating-point answer).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/include/zylsdk.h"

class CModelObject;

// Sets all ZYL_HOST_API_ENTRIES entries of the table.
void fillHostApi(ZylHostEntry* table);

// The program's table, which the plug-in manager fills and hands to every library.
extern ZylHostEntry hostApi[ZYL_HOST_API_ENTRIES];

// The entries by family, each setting its own indexes.
void fillRecordEntries(ZylHostEntry* table);
void fillWorldObjectEntries(ZylHostEntry* table);
void fillMathEntries(ZylHostEntry* table);
void fillNavigationEntries(ZylHostEntry* table);
void fillFlightPlanEntries(ZylHostEntry* table);
void fillObjectStateEntries(ZylHostEntry* table);
void fillSceneEntries(ZylHostEntry* table);
void fillObjectLoadEntries(ZylHostEntry* table);
void fillKeyEntries(ZylHostEntry* table);
void fillVehicleEntries(ZylHostEntry* table);
void fillAlertEntries(ZylHostEntry* table);
void fillSystemEntries(ZylHostEntry* table);
void fillRadioEntries(ZylHostEntry* table);
void fillWindowEntries(ZylHostEntry* table);
void fillWidgetValueEntries(ZylHostEntry* table);
void fillWidgetListEntries(ZylHostEntry* table);
// Entries 505-515 (sdk/hostapi_datablocks.cpp).
void fillDataBlockEntries(ZylHostEntry* table);
// Entries 29-56, 57-74, 217-229 and 230-242.
void fillStreamEntries(ZylHostEntry* table);
void fillSoundEntries(ZylHostEntry* table);
void fillCameraEntries(ZylHostEntry* table);
void fillDependentEntries(ZylHostEntry* table);

// Key bindings on a world object's record: the binding callback that hands a press to the
// plug-in manager, the control manager of the model object a 'wobj' record names (null for
// none), and the re-attachment an attached manager needs to see a changed binding.
class CControlManager;
class CEventHandler;
struct SCallbackItem;
int objectKeyBinding(CEventHandler* target, SCallbackItem* item, std::intptr_t record);
CControlManager* objectControlsOfRecord(const SDLLObject* record);
void reattachControls(CControlManager* controls);

struct SPosition;
// The weather record at a position, zeroed first: what entries 186 and 310 answer.
void fillHostWeather(SWeather* out, const SPosition& at);
void fillSimControlEntries(ZylHostEntry* table);

// Movies, sky textures, light and sky models; settings and overlays; damage, speech and the
// EPIC card; scenery objects, winds aloft and data files.
void fillSkyEntries(ZylHostEntry* table);
void fillSettingEntries(ZylHostEntry* table);
void fillDamageEntries(ZylHostEntry* table);
void fillSceneryEntries(ZylHostEntry* table);
void fillRadioMapEntries(ZylHostEntry* table);
void fillModelEntries(ZylHostEntry* table);

// What entry 249 takes its blocks from (std::malloc); tests put in one that fails.
extern void* (*hostBlockAllocator)(std::size_t size);

// Entry 250's routine: frees a block a plug-in took from entry 249.
extern "C" void zylHostFreeBlock(void* block);

// Zeroes the buffer's `size` bytes and copies at most size - 1 characters of the text into
// it; writes nothing for a null buffer or a size of 0 or less. False when nothing was written.
bool copyHostText(char* buffer, std::int32_t size, const char* text);

// The first model object of the situation, in list order, whose name is the text; null for none.
CModelObject* firstModelNamed(const char* name);
