// A frame of 500 `getd` requests to 300 subsystems of one vehicle: each routed through the
// systems container, which offers it to every subsystem in turn, against the same requests
// sent straight to the responder the container found once (CSystems::findResponder) and the
// message keeps. Both run in the same process; the counter routed_over_kept is how many times
// longer the routed frame takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/systems.h"

namespace responder_bench {

constexpr int kRequestsPerFrame = 500;

struct Vehicle {
    explicit Vehicle(int count) {
        link.step = 1.0 / 60.0;
        systems.setVehicle(&vehicle);
        vehicle.addReceiver(&systems);
        std::string text = "<bgno>\n";
        for (int i = 0; i < count; ++i) {
            char id[5];
            tagToString(makeTag("s000") + static_cast<std::uint32_t>(i % 10) +
                            (static_cast<std::uint32_t>(i / 10 % 10) << 8) +
                            (static_cast<std::uint32_t>(i / 100) << 16),
                        id);
            text += std::string("<subs>\ndpnd\n<bgno>\n<unId>\n") + id + "\n<endo>\n";
        }
        readText(systems, text + "<endo>\n", "sveh");
        systems.connectAll();
        gauge.addReceiver(&systems);
        // The gauge's messages: each to one subsystem, spread over all of them.
        for (int i = 0; i < kRequestsPerFrame; ++i) {
            auto message = std::make_unique<EventMessage>(&gauge);
            message->group = systems.subsystems()[static_cast<std::size_t>(i) % systems.subsystems().size()]->unitId();
            message->setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
            message->dataType = msgtype::intType;
            kept.push_back(std::move(message));
        }
        for (auto& message : kept) {
            routed.push_back(std::make_unique<EventMessage>(*message));
            message->responder = systems.findResponder(message->group, 0, 0);
        }
    }
    ~Vehicle() {
        gauge.removeReceiver(&systems);
        vehicle.removeReceiver(&systems);
    }
    // One frame's requests; the answers summed so that none is left out.
    std::int64_t routedFrame() {
        std::int64_t sum = 0;
        for (auto& message : routed) {
            message->send(kMessageGetData, message->group, 0);
            sum += message->value.intValue();
        }
        return sum;
    }
    std::int64_t keptFrame() {
        std::int64_t sum = 0;
        for (auto& message : kept) {
            message->request(kMessageGetData);
            sum += message->value.intValue();
        }
        return sum;
    }

    ScopedSubsystemRegistry registry{{"dpnd", &newObjectAs<CSubsystem, CDependent>}};
    ScopedTestVehicleLink link;
    CTestVehicle vehicle;
    CSystems systems{makeTag("elec")};
    CEventHandler gauge;
    std::vector<std::unique_ptr<EventMessage>> kept;
    std::vector<std::unique_ptr<EventMessage>> routed;
};

void BM_GetdFrameRoutedAndKept(benchmark::State& state) {
    Vehicle world(static_cast<int>(state.range(0)));
    for (const auto& message : world.kept)
        if (!message->responder) {
            state.SkipWithError("a subsystem has no responder");
            return;
        }
    using Clock = std::chrono::steady_clock;
    Clock::duration routedTime{};
    Clock::duration keptTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(world.keptFrame());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(world.routedFrame());
        const auto t2 = Clock::now();
        keptTime += t1 - t0;
        routedTime += t2 - t1;
    }
    state.counters["subsystems"] = static_cast<double>(world.systems.subsystems().size());
    state.counters["getd_per_frame"] = kRequestsPerFrame;
    if (keptTime.count() > 0)
        state.counters["routed_over_kept"] =
            static_cast<double>(routedTime.count()) / static_cast<double>(keptTime.count());
}
BENCHMARK(BM_GetdFrameRoutedAndKept)->Arg(300)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace responder_bench
