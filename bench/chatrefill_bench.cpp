// A chat window filling its list again from the chat manager holding 10,000 messages, against
// the same window and manager holding 1,000. "ratio" is the time per held message of the
// larger refill over the smaller's; the window keeps at most 1,000 lines, so the larger run
// pays only for looking through the extra messages. "whole_ratio" compares the two refills
// as they are.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/fixed_iterations.h"
#include "core/net/chatmanager.h"
#include "core/net/testing/fake_transport.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/chatwindows.h"

namespace chatrefill_bench {

// A desktop, the chat template in the working folder and a manager of its own.
class CChatScene {
public:
    explicit CChatScene(int messages) : previous_(desktop) {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "chat.win",
                                   "UI/Templates/chat.win", std::filesystem::copy_options::overwrite_existing);
        desktop = new CDesktop;
        desktop->setBounds(0, 0, 1024, 768);
        manager_ = new CChatManager;
        window = new CUIChat;  // outside every channel: it shows the system messages
        for (int i = 0; i < messages; ++i) {
            const std::string text = "Traffic " + std::to_string(i) + ", turning final runway 27";
            manager_->postSystemMessage(text.c_str());
        }
    }
    ~CChatScene() {
        delete manager_;  // and the window with it
        delete desktop;
        desktop = previous_;
    }
    CChatScene(const CChatScene&) = delete;
    CChatScene& operator=(const CChatScene&) = delete;

    CUIChat* window = nullptr;

private:
    ScopedNetClient client_;
    CDesktop* previous_;
    CChatManager* manager_ = nullptr;
};

double nanosecondsPerRefill(CUIChat& window, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) window.refillMessages();
    benchmark::DoNotOptimize(window.list->rowCount());
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_ChatRefill(benchmark::State& state) {
    constexpr int kSmall = 1000;
    constexpr int kLarge = 10000;
    double baselinePerMessage = 0.0;
    {
        CChatScene small(kSmall);
        baselinePerMessage = nanosecondsPerRefill(*small.window, 200) / kSmall;
    }
    CChatScene large(kLarge);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) large.window->refillMessages();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double perMessage = ns / static_cast<double>(state.iterations()) / kLarge;
    state.counters["ratio"] = perMessage / baselinePerMessage;
    state.counters["whole_ratio"] = perMessage * kLarge / (baselinePerMessage * kSmall);
    state.counters["rows"] = large.window->list->rowCount();
}
BENCHMARK(BM_ChatRefill)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace chatrefill_bench
