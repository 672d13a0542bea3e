// Feeds arbitrary text to every creatable class of the subsystem catalogue as its description
// and as a saved state; then each is written in both modes and cloned. The first byte picks
// the class, so each input exercises one reader: below 0xF0 a catalogue class by its place,
// from 0xF0 up one of a fixed list (classes outside the catalogue, and catalogue classes whose
// seeds keep their class however the catalogue grows).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/subsystems/audiopanel.h"
#include "core/subsystems/catalogue.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/tcas.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("catalogue_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

std::vector<const SClassInfo*> creatable() {
    std::vector<const SClassInfo*> out;
    for (const SCatalogueEntry& entry : subsystemCatalogue())
        if (entry.record->creator) out.push_back(entry.record);
    return out;
}

const SClassInfo* const kPinned[] = {
    &CTCASPanel::classRecord,     &CAudioPanelV1::classRecord,          &CAudioPanel::classRecord,
    &CNavigationGage::classRecord, &CDigitalClockOATSystem::classRecord, &CEngineMonitor::classRecord,
    &CMarkerPanel::classRecord};
constexpr std::uint8_t kPinnedFirst = 0xF0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    static const std::vector<const SClassInfo*> classes = creatable();
    if (size == 0 || classes.empty()) return 0;
    const SClassInfo* record = data[0] >= kPinnedFirst ? kPinned[(data[0] - kPinnedFirst) % std::size(kPinned)]
                                                       : classes[data[0] % classes.size()];
    try {
        std::unique_ptr<CStreamableObject> object(record->creator());
        auto* subsystem = dynamic_cast<CSubsystem*>(object.get());
        if (!subsystem) return 0;
        for (const char* type : {"sveh", "levl"}) {
            std::vector<char> bytes(data + 1, data + size);
            CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
            subsystem->readFrom(stream, 1);
        }
        for (const char* type : {"sveh", "levl"}) {
            CCountingStream counting(type, 1, CStream::kTextMode);
            subsystem->writeTo(counting, nullptr, nullptr);
        }
        std::unique_ptr<CSubsystem> copy(subsystem->clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
