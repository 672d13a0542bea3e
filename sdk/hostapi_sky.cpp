// Host API entries 254 to 274, 532, 533 and 540 to 542: movies a plug-in draws or a movie
// window, the sky's and the weather's texture names, the ambient light and its multiplier, the
// day phases' light scalars and the sky models.
#include <cstdint>
#include <strings.h>

#include "core/sim/situation.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "ui/windows/moviewindow.h"
#include "ui/windows/movies.h"

#if defined(__x86_64__)
// The entries whose arguments the plug-in defines and that do nothing (268-271, 294). Plug-ins
// and scripts call them through types of their own, so the routine is written bare; 271's
// reader finds 0 in both answer registers.
asm(".text\n"
    ".globl zylHostReservedOperation\n"
    ".type zylHostReservedOperation, @function\n"
    "zylHostReservedOperation:\n"
    "    xorl %eax, %eax\n"
    "    xorps %xmm0, %xmm0\n"
    "    ret\n"
    ".size zylHostReservedOperation, . - zylHostReservedOperation\n");
extern "C" std::int32_t zylHostReservedOperation(void);
#else
extern "C" std::int32_t zylHostReservedOperation(void) { return 0; }
#endif

extern "C" {

// The movie layer's own functions, over the player a plug-in holds as an address.
void* zylHostOpenMovie(const char* fileName) { return openMovie(fileName); }
void zylHostUpdateMovieFrame(void* player, std::int32_t x, std::int32_t y) {
    updateMovieFrame(static_cast<SMoviePlayer*>(player), x, y);
}
void zylHostStartMovie(void* player) { startMovie(static_cast<SMoviePlayer*>(player)); }
void zylHostStopMovie(void* player) { stopMovie(static_cast<SMoviePlayer*>(player)); }
std::int32_t zylHostIsMoviePlaying(void* player) { return isMoviePlaying(static_cast<SMoviePlayer*>(player)); }
void zylHostFreeMovie(void* player) { freeMovie(static_cast<SMoviePlayer*>(player)); }
void zylHostRunMovieTask(void* player) { runMovieTask(static_cast<SMoviePlayer*>(player)); }

void zylHostPlayMovie(const char* fileName, std::int32_t x, std::int32_t y, std::int32_t closeWhenDone) {
    if (fileName) openMovieWindow(fileName, x, y, closeWhenDone != 0);
}

void zylHostSetBrokenCloudTextures(const char* names) { setBrokenCloudTextures(names); }
void zylHostSetOvercastCloudTextures(const char* name) { setOvercastCloudTexture(name); }
void zylHostSetCloudPanelTextures(const char* names) { setCloudPanelTextures(names); }
// The lightning textures keep their built-in names.
void zylHostSetLightningTextures(const char*) {}

// The level the sun gave at the last light update; none before the first.
float zylHostGetAmbientLightLevel() {
    if (!situation || situation->ambientLevel < 0.0f) return 0.0f;
    return situation->ambientLevel;
}

// The multiplier is the situation's light scale, which the level is multiplied by.
void zylHostSetAmbientLightMultiplier(float multiplier) {
    if (situation) situation->brightness = multiplier;
}

float zylHostGetAmbientLightMultiplier() { return situation ? situation->brightness : 1.0f; }

void zylHostGetLightScalars(float* dawn, float* day, float* dusk, float* night) {
    if (dawn) *dawn = lightScalarDawn;
    if (day) *day = lightScalarDay;
    if (dusk) *dusk = lightScalarDusk;
    if (night) *night = lightScalarNight;
}

void zylHostSetLightScalars(float dawn, float day, float dusk, float night) {
    lightScalarDawn = dawn;
    lightScalarDay = day;
    lightScalarDusk = dusk;
    lightScalarNight = night;
}

void zylHostLoadSkyModels(const char* fileName) { loadSkyModels(fileName); }

// 0 when the name was found, else the number of models, nothing changed.
std::int32_t zylHostSelectSkyModel(const char* name) {
    for (int i = 0; name && i < skyModelCount(); ++i) {
        if (strcasecmp(skyModel(i).name, name) != 0) continue;
        selectSkyModel(name);
        return 0;
    }
    return skyModelCount();
}

std::int32_t zylHostRandomlySwapSkies() {
    const int before = randomlySwapSkies;
    randomlySwapSkies = before ? 0 : 1;
    return before;
}

}  // extern "C"

void fillSkyEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostOpenMovie, zylHostOpenMovie);
    set(kHostUpdateMovieFrame, zylHostUpdateMovieFrame);
    set(kHostStartMovie, zylHostStartMovie);
    set(kHostStopMovie, zylHostStopMovie);
    set(kHostIsMoviePlaying, zylHostIsMoviePlaying);
    set(kHostFreeMovie, zylHostFreeMovie);
    set(kHostRunMovieTask, zylHostRunMovieTask);
    set(kHostPlayMovie, zylHostPlayMovie);
    set(kHostSetBrokenCloudTextures, zylHostSetBrokenCloudTextures);
    set(kHostSetOvercastCloudTextures, zylHostSetOvercastCloudTextures);
    set(kHostSetCloudPanelTextures, zylHostSetCloudPanelTextures);
    set(kHostSetLightningTextures, zylHostSetLightningTextures);
    for (int index : {kHostSetSkyBackdrop, kHostShowSkyBackdrop, kHostSetDomeRGBSaturation, kHostGetDomeRGBSaturation,
                      kHostReservedSetting})
        set(index, zylHostReservedOperation);
    set(kHostGetAmbientLightLevel, zylHostGetAmbientLightLevel);
    set(kHostSetAmbientLightMultiplier, zylHostSetAmbientLightMultiplier);
    set(kHostGetAmbientLightMultiplier, zylHostGetAmbientLightMultiplier);
    set(kHostGetLightScalars, zylHostGetLightScalars);
    set(kHostSetLightScalars, zylHostSetLightScalars);
    set(kHostLoadSkyModels, zylHostLoadSkyModels);
    set(kHostSelectSkyModel, zylHostSelectSkyModel);
    set(kHostRandomlySwapSkies, zylHostRandomlySwapSkies);
}
