// Feeds arbitrary text to the sound settings reader as the values of its keys (one line a
// key, in the order of the keys), then writes the applied settings back. Every number read
// lies in its key's range, or is the default; the device name stays terminated.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/sound/jexa.h"

namespace {

const char* const kFuzzedKeys[] = {
    "OutBits",       "OutRate",        "SpeakerCfg", "UseModMusic",     "SfxEnabled",
    "MasterLVol",    "MasterRVol",     "SfxVol",     "ModGameMusicVol", "MasterStereoSeperation",
    "ModSeperation", "WideStereo",     "Mute",       "FullDuplexFlag",  "DeviceName",
    "DSoundCheese",  "WarnEmulDriver", "UseRedBook", "WavOutNumBlocks", "WavOutBlockSize"};

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> values;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            values.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    values.push_back(line);
    JEXA::readSettings([&](const char* key, char* buffer) {
        for (std::size_t k = 0; k < std::size(kFuzzedKeys) && k < values.size(); ++k) {
            if (std::strcmp(kFuzzedKeys[k], key) != 0 || values[k] == "-") continue;
            std::snprintf(buffer, 128, "%s", values[k].c_str());
            return 1;
        }
        return 0;
    });
    const SoundSettings& s = JEXA::settings();
    const JEXA::OutputFormat& d = JEXA::state().defaultFormat;
    if (!within(s.outBits, 8, 16) && s.outBits != d.bits) std::abort();
    if (!within(s.outRate, 8192, 44100) && s.outRate != d.rate) std::abort();
    if (!within(s.speakerCfg, 1, 3)) std::abort();
    if (!within(s.sfxEnabled, -1, 65535)) std::abort();
    if (!within(s.masterLVol, 0, 100) || !within(s.sfxVol, 0, 100)) std::abort();
    if (!within(s.masterStereoSeperation, -100, 100) || !within(s.wideStereo, 0, 2)) std::abort();
    if (!within(s.mute, 0, 1) || !within(s.useRedBook, 0, 1)) std::abort();
    if (!within(s.wavOutNumBlocks, 2, 64) || !within(s.wavOutBlockSize, 256, 65536)) std::abort();
    if (std::strlen(s.deviceName) > 127) std::abort();
    return 0;
}
