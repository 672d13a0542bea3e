// Feeds arbitrary bytes to the readers of the radios: a vehicle's radio manager (its `rdio`,
// `tune` and `file` entries) over a vehicle with one radio of each kind, and a radio's own
// description. The first byte picks text or binary mode, the manager or a radio, the caller
// (a vehicle description or a situation) and the radio's class (the KX 155 among them); the
// rest is the stream. What was read is written, and the radios are turned and looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/commradio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navradio.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fuzz_testing.h"
#include "core/sim/testing/partmaker_testing.h"

namespace {

// These class tags must all be registered in LLVMFuzzerInitialize(), since the description below
// asks for subsystems by them.
const char* const kRadioTags[] = {"comm", "navi", "adfr", "xpdr", "adio"};

std::string vehicleDescription() {
    // Two units for each of the five tags make ten subsystems. Units of one tag differ only in
    // their number, so lookups by number have something to tell apart.
    std::string text = "<bgno>\n<elec>\nzylh\n<bgno>\n";
    for (const char* tag : kRadioTags)
        for (int unit = 1; unit <= 2; ++unit)
            text += std::string("<subs>\n") + tag + "\n<bgno>\n<uNum>\n" + std::to_string(unit) + "\n<endo>\n";
    return text + "<endo>\n<endo>\n";
}

// The selector has three bits, and 3 and 5 to 7 all end at the transponder. A first byte of 0x20,
// for example, shifts to 4 and gives the KX 155, read in binary mode as a vehicle description. The
// caller owns the result.
CRadio* newRadio(int kind) {
    switch (kind) {
        case 0:
            return new CCommRadio;
        case 1:
            return new CNavRadio;
        case 2:
            return new CAutoDirectionFinder;
        case 4:
            return new CBKNavCommKX155Radio;
        default:
            return new CTransponder;
    }
}

void writeBack(CStreamableObject& object, const char* caller, int mode) {
    // The first pass only counts, and the second writes into a buffer of that size plus one. Both
    // passes must therefore produce the same number of bytes from the same object.
    CCountingStream counting(caller, 1, mode);
    object.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    object.writeTo(out, nullptr, nullptr);
}

void turn(CRadio& radio) {
    radio.seekUp(0.0);
    radio.seekDown(0.0);
    radio.digit1Up();
    radio.digit0Down();
    radio.fractionUp();
    StringSB text;
    radio.activeText(text);
    radio.comFrequencyText(0, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("radiomanager");
    // Static, so the registrations outlive this call and serve every input that follows.
    static ScopedSubsystemRegistry registry{{"comm", &newObjectAs<CSubsystem, CCommRadio>},
                                            {"navi", &newObjectAs<CSubsystem, CNavRadio>},
                                            {"adfr", &newObjectAs<CSubsystem, CAutoDirectionFinder>},
                                            {"xpdr", &newObjectAs<CSubsystem, CTransponder>},
                                            {"adio", &newObjectAs<CSubsystem, CAudioPanelRadio>}};
    static ScopedVehiclePartMaker parts(&makeRadioTestPart);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const bool manager = (data[0] & 2) != 0;
    const char* caller = (data[0] & 4) ? "levl" : "sveh";
    // The first byte is spent on the choices, so an input of one byte gives an empty stream.
    std::vector<char> bytes(data + 1, data + size);
    try {
        if (!manager) {
            std::unique_ptr<CRadio> radio(newRadio((data[0] >> 3) & 7));
            CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
            radio->readFrom(in, 1);
            writeBack(*radio, caller, mode);
            turn(*radio);
            return 0;
        }
        auto vehicle = std::make_unique<CVehicle>("zylh");
        std::string description = vehicleDescription();
        // The vehicle's description is fixed and always read as text for a vehicle description;
        // the mode and caller picked by the input apply to the manager's stream alone.
        CMemoryStream parts(description.data(), static_cast<std::uint32_t>(description.size()), "sveh", 1,
                            CStream::kTextMode);
        vehicle->readFrom(parts, 1);
        // Declared after the vehicle and so destroyed before it, which keeps the manager's vehicle
        // pointer and radio references valid for its whole life.
        CRadioManager radios(vehicle.get());
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        radios.readFrom(in, 1);
        radios.prepare();
        writeBack(radios, caller, mode);
        for (std::uint32_t i = 1; i <= radios.radios().count(); ++i) {
            CRadio* radio = radios.radios().at(i);
            // A listed radio must be found by its own id and number. With duplicates the search
            // may return an earlier entry, so only a null result counts as a failure.
            if (radios.findRadioByTag(radio->unitId(), radio->unitNumber()) == nullptr) std::abort();
            turn(*radio);
        }
        float volume = 0.0f;
        radios.bestListening(CFreq(121.5), volume);
        radios.resetAll();
    } catch (const fuzztesting::Fatal&) {
    }
    // Placed after the handler, so an input cut short by a Fatal gets here too.
    clearFrequencySpectrum();
    return 0;
}
