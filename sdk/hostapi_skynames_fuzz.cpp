// Feeds arbitrary bytes to the texture-name entries, as the three 64-byte fields and as one
// name, and as fifteen winds-aloft layers: every name stays within the 15 characters its
// record holds, nothing past the fields is read, and every layer's flag reads back 0 or 1.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/math/position.h"
#include "core/sim/worldobject.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/weather.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

struct SFuzzHost {
    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    CWeather ownWeather;
    CWorldObject user;
    SFuzzHost() {
        fillHostApi(table);
        weather = &ownWeather;
        user.setPosition(makePosition(169200.0, 28800.0, 1500.0));
        gCurrentObject = &user;
    }
    template <class Entry>
    Entry entry(int index) const {
        return reinterpret_cast<Entry>(table[index]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SFuzzHost host;
    char fields[192];
    std::memset(fields, 0, sizeof fields);
    std::memcpy(fields, data, size < sizeof fields ? size : sizeof fields);
    for (int index : {kHostSetBrokenCloudTextures, kHostSetCloudPanelTextures, kHostSetLightningTextures})
        host.entry<ZylSetTextureNamesFn>(index)(fields);
    const std::string one(reinterpret_cast<const char*>(data), size);
    host.entry<ZylSetTextureNamesFn>(kHostSetOvercastCloudTextures)(one.c_str());
    for (int i = 0; i < kCloudTextureCount; ++i)
        if (strnlen(cloudTexture(i).name, sizeof cloudTexture(i).name) > 15) __builtin_trap();

    SWindAloftLayer layers[15];
    std::memset(layers, 0, sizeof layers);
    std::memcpy(layers, data, size < sizeof layers ? size : sizeof layers);
    host.entry<ZylSetWindsAloftFn>(kHostSetWindsAloft)(layers);
    SWindAloftLayer read[15];
    host.entry<ZylGetWindsAloftFn>(kHostGetWindsAloft)(read);
    for (const SWindAloftLayer& layer : read)
        if (layer.windFluctuates > 1) __builtin_trap();
    resetCloudTextureNames();
    return 0;
}
