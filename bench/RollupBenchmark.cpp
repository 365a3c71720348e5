// How busy the processor is while the demo popup rolls up: the process's CPU time
// during one RollupPopup of the 150 x 150 demo popup against the wall time the
// roll-up takes (eight steps of 50 ms). The pauses between the steps should leave
// the processor idle; the counter "cpu_per_wall" says how far they do.
#include <benchmark/benchmark.h>

#include <ctime>

#include "BenchInputs.h"
#include "HTMLPopup.h"

namespace htmlpopup::bench {
namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The demo's designed popup, as its stored form sets it up.
void SetUpDemoPopup(THTMLPopup& popup, TPictureContainer& pictures) {
    popup.BorderSize = kDemoBorderSize;
    popup.Color = clInfoBk;
    popup.SetFont(DemoFont());
    popup.Hover = true;
    popup.ShadeEnable = true;
    popup.ShadeStartColor = 15908738;
    popup.ShadeEndColor = clWhite;
    popup.ShadeSteps = 40;
    popup.ShadeDirection = sdHorizontal;
    popup.SetPictureContainer(&pictures);
    popup.PopupWidth = kDemoPopupSize;
    popup.PopupHeight = kDemoPopupSize;
    const std::string text = DemoMarkup();
    TStrings lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    popup.SetText(lines);
}

void Rollup(benchmark::State& state) {
    DemoPictures pictures;
    THTMLPopup popup(nullptr);
    SetUpDemoPopup(popup, *pictures.Container);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wallStart = Seconds(CLOCK_MONOTONIC);
        popup.RollupPopup();
        const double rollupWall = Seconds(CLOCK_MONOTONIC) - wallStart;
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        wall += rollupWall;
        state.SetIterationTime(rollupWall);
        popup.HidePopup();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["cpu_per_wall"] = wall > 0 ? cpu / wall : 0;
}

BENCHMARK(Rollup)
    ->Name("Rollup/Ours")
    ->Iterations(5)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace htmlpopup::bench
