// One frame of the frequency spectrum with 50 listeners and 20 messages in progress on their
// frequency: the messages' timers advance, every listener is moved to its vehicle's place and
// asks for the nearest message, which is 1,000 great-circle distances. The ratio sets the
// frame against those 1,000 distances alone over the same places; it should stay at or
// below 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "core/math/position.h"
#include "core/radio/airwaves.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"

namespace airwaves_bench {

constexpr int kListeners = 50;
constexpr int kMessages = 20;

struct SilentRadio : CSpectrumRadio {
    explicit SilentRadio(std::int32_t n) : number(n) {}
    std::int32_t spectrumRadioNumber() const override { return number; }
    void playTransmission(CRadioTransmission&) override {}
    void showTransmissionText(CRadioTransmission&) override {}
    void stopTransmission() override {}
    std::int32_t number;
    CRadioTransmissionQueue incoming;
};

// Every message takes long enough to outlast the run.
class CWideLines : public CRadioATCLink {
public:
    int textLineWidth(const char*) override { return 1000000; }
};

SPosition spread(int i, double altitude) {
    return makePosition(47.0 * 3600 + (i * 37 % 1000), 8.0 * 3600 + (i * 53 % 1000), altitude);
}

class Air {
public:
    Air() : previousLink_(setRadioATCLink(&wideLines_)) {
        clearFrequencySpectrum();
        resetListenerIds();
        radios_.reserve(kListeners);
        for (int i = 0; i < kListeners; ++i) {
            radios_.emplace_back(i);
            places.push_back(spread(i, 3000.0));
            ids.push_back(listenerList.tune("bench", &radios_.back(), CFreq(121.5, 1), 0, places.back(),
                                            &radios_.back().incoming));
        }
        for (int i = 0; i < kMessages; ++i) {
            CRadioTransmission message;
            message.text = "Zylhawk 12, traffic two o'clock";
            message.frequency = CFreq(121.5, 1);
            message.position = spread(1000 + i, 5000.0);
            transmit(message);
            senders.push_back(message.position);
        }
    }
    ~Air() {
        clearFrequencySpectrum();
        resetListenerIds();
        setRadioATCLink(previousLink_);
    }
    Air(const Air&) = delete;
    Air& operator=(const Air&) = delete;

    void frame() {
        advanceTransmissions(1.0f / 60.0f);
        for (int i = 0; i < kListeners; ++i) {
            listenerList.moveListener(ids[i], places[i]);
            benchmark::DoNotOptimize(findNearestTransmission(frequency, places[i]));
        }
    }

    const CFreq frequency{121.5, 1};

    std::vector<SPosition> places, senders;
    std::vector<std::int32_t> ids;

private:
    CWideLines wideLines_;
    CRadioATCLink* previousLink_;
    std::vector<SilentRadio> radios_;
};

// Nanoseconds for the frame's 1,000 distances alone, over as many rounds as the frame ran.
double distancesAlone(const Air& air, std::int64_t rounds) {
    const auto start = std::chrono::steady_clock::now();
    // Plain indices: this file may be built without optimisation, the library is not.
    const SPosition* listeners = air.places.data();
    const SPosition* senders = air.senders.data();
    for (std::int64_t round = 0; round < rounds; ++round)
        for (int i = 0; i < kListeners; ++i)
            for (int j = 0; j < kMessages; ++j) benchmark::DoNotOptimize(greatCircleDistance(senders[j], listeners[i]));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(rounds);
}

void BM_SpectrumFrame(benchmark::State& state) {
    Air air;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) air.frame();
    const double frame = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
    const double baseline = distancesAlone(air, state.iterations());
    state.counters["ns_frame"] = frame;
    state.counters["ns_distances"] = baseline;
    state.counters["ratio"] = frame / baseline;
}
BENCHMARK(BM_SpectrumFrame);

}  // namespace airwaves_bench
