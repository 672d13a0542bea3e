// A gauge asking its value of one subsystem among 50 linked to it: by forwarding on every
// send, and by request, which goes straight to the remembered responder after the first.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"

namespace events_bench {

class Subsystem : public CEventHandler {
public:
    explicit Subsystem(std::uint32_t tag) : tag_(tag) {}
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (group != tag_ || id != kMessageGetData) return 0;
        message.replyDouble(this, value_ += 0.5);
        return 1;
    }

private:
    std::uint32_t tag_;
    double value_ = 0;
};

struct Panel {
    Panel() {
        for (int i = 0; i < 50; ++i) {
            subsystems.push_back(std::make_unique<Subsystem>(makeTag("sb00") + static_cast<std::uint32_t>(i)));
            gauge.addReceiver(subsystems.back().get());
        }
        message.receiver = &gauge;
        message.group = makeTag("sb00") + 49;  // the last one linked answers
        message.dataType = msgtype::real;
    }
    CEventHandler gauge;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    EventMessage message;
};

void BM_ForwardThrough50Receivers(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) {
        panel.message.send(kMessageGetData, panel.message.group, 0);
        benchmark::DoNotOptimize(panel.message.realValue());
    }
}
BENCHMARK(BM_ForwardThrough50Receivers);

void BM_RequestWithRememberedResponder(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) {
        panel.message.request(kMessageGetData);
        benchmark::DoNotOptimize(panel.message.realValue());
    }
}
BENCHMARK(BM_RequestWithRememberedResponder);

}  // namespace events_bench
