// Feeds arbitrary bytes to the weather as a weather file or a situation's weather: its
// observations under "obsr", text or, when the first byte is 'B', binary; the caller tag is
// the weather files' ('wthr') or, when the second byte is 'L', the situation's ('levl').
// Afterwards every observation read must stand in the tree where its position lies, and the
// weather written for a situation must read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/weather/weather.h"
#include "core/weather/weatherworld.h"
#include "support/testing/fuzz_testing.h"

namespace {

class CSaveEverything : public CWeatherWorld {
public:
    bool savePlaces(std::vector<SPosition>&, bool& all) override {
        all = true;
        return true;
    }
};
CSaveEverything saveEverything;

// A weather made once (its grid takes long to build) and put back as it was after each input.
// What a stream reads moves to the end of the observation list (read again, an observation
// is taken out and put in again; a new one is added), so only the part after the first place
// where the list differs from what it was needs a look.
struct SKeptWeather {
    struct SOriginal {
        CWeatherObservation* observation;
        CWeatherObservation copy;
    };
    CWeather weather;
    std::vector<SOriginal> originals;  // by address
    CWeatherObservationList before;

    SKeptWeather() {
        for (CWeatherObservation* o : weather.observationTree.allObservations) originals.push_back({o, *o});
        std::sort(originals.begin(), originals.end(),
                  [](const SOriginal& a, const SOriginal& b) { return a.observation < b.observation; });
    }
    void remember() { before = weather.observationTree.allObservations; }
    std::size_t firstChanged() const {
        const CWeatherObservationList& now = weather.observationTree.allObservations;
        std::size_t i = 0;
        while (i < now.size() && i < before.size() && now[i] == before[i]) ++i;
        return i;
    }
    SOriginal* original(const CWeatherObservation* o) {
        const auto at = std::lower_bound(originals.begin(), originals.end(), o,
                                         [](const SOriginal& k, const CWeatherObservation* p) { return k.observation < p; });
        return at != originals.end() && at->observation == o ? &*at : nullptr;
    }
    void restore() {
        CWOMasterTree& tree = weather.observationTree;
        const CWeatherObservationList& all = tree.allObservations;
        const CWeatherObservationList tail(all.begin() + static_cast<std::ptrdiff_t>(firstChanged()), all.end());
        for (CWeatherObservation* o : tail) {
            SOriginal* k = original(o);
            if (!k) {
                tree.remove(o);
                delete o;
                continue;
            }
            if (o->position.differs(k->copy.position)) {
                tree.remove(o);
                o->position = k->copy.position;
                tree.insert(o);
            }
            o->status = k->copy.status;
            o->time = k->copy.time;
            o->positionKnown = k->copy.positionKnown;
            o->statusKnown = k->copy.statusKnown;
        }
        if (tree.count() != static_cast<int>(originals.size())) std::abort();
    }
};

std::unique_ptr<SKeptWeather> readWeather, backWeather;

// Every observation the stream moved or added stands in the tree where its position lies.
void checkPlaces(const SKeptWeather& kept) {
    const CWOMasterTree& tree = kept.weather.observationTree;
    if (tree.count() != static_cast<int>(tree.allObservations.size())) std::abort();
    for (std::size_t i = kept.firstChanged(); i < tree.allObservations.size(); ++i) {
        CWeatherObservation* o = tree.allObservations[i];
        const SPosition& p = o->position;
        const bool inArea = p.latitude <= 324000.0 && p.latitude >= -324000.0 && p.longitude.value >= 0.0 &&
                            p.longitude.value < 1296000.0;
        if (!inArea) continue;
        CWeatherObservationList near;
        tree.collectWithinRadius(near, p, 5280.0f);
        if (std::find(near.begin(), near.end(), o) == near.end()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("weather_fuzz");
    setWeatherWorld(&saveEverything);
    readWeather = std::make_unique<SKeptWeather>();
    backWeather = std::make_unique<SKeptWeather>();
    std::atexit([] {
        readWeather.reset();
        backWeather.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const bool binary = size > 0 && data[0] == 'B';
    const char* caller = size > 1 && data[1] == 'L' ? "levl" : "wthr";
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1,
                         binary ? CStream::kBinaryMode : CStream::kTextMode);
    if (binary) stream.seek(2);
    const int fatal = fuzztesting::fatalReports;
    readWeather->remember();
    readWeather->weather.readFrom(stream, 1);
    checkPlaces(*readWeather);
    if (fuzztesting::fatalReports == fatal) {
        CCountingStream counting("levl", 1, CStream::kTextMode);
        readWeather->weather.writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, "levl", 1, CStream::kTextMode);
        readWeather->weather.writeTo(out, nullptr, nullptr);
        out.rewind();
        backWeather->remember();
        backWeather->weather.readFrom(out, 1);
        checkPlaces(*backWeather);
        backWeather->restore();
    }
    readWeather->restore();
    return 0;
}
