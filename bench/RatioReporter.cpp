/*
 * Gathers benchmark results as they are reported and turns them into two Markdown tables after the
 * console output. Keep splits a name into case and implementation and stores one entry per pair in
 * results_, with times in nanoseconds. The table writers look entries up there and compare
 * processor time, so the runs must have been reported before Finalize or WriteTables is called.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace htmlpopup::bench {

namespace {

const char kOurs[] = "Ours";

// The multiplier is the number of units in a second, so 2.5 ms gives 2.5 / 1000 * 1e9 = 2,500,000
// ns.
double Nanoseconds(double value, benchmark::TimeUnit unit) {
    return value / benchmark::GetTimeUnitMultiplier(unit) * 1e9;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A time with a unit that keeps three or four significant digits.
std::string Duration(double ns) {
    if (ns >= 1e9) return Format("%.3f s", ns / 1e9);
    if (ns >= 1e6) return Format("%.2f ms", ns / 1e6);
    if (ns >= 1e3) return Format("%.2f µs", ns / 1e3);
    return Format("%.0f ns", ns);
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) Keep(run);
    ConsoleReporter::ReportRuns(runs);
}

// Keeps one result per benchmark: its single run, or the median of its repetitions.
void RatioReporter::Keep(const Run& run) {
    // A failed run has no usable time; leaving it out also drops the ratios and goals that need
    // it.
    if (run.error_occurred) return;
    const bool aggregate = run.run_type == Run::RT_Aggregate;
    // Mean and deviation arrive as aggregates too and would overwrite the median kept under the
    // same name.
    if (aggregate && run.aggregate_name != "median") return;
    // Suffixes such as a fixed iteration count sit in other fields of run_name, so "Rollup/Ours"
    // still splits into "Rollup" and "Ours".
    const std::string& name = run.run_name.function_name;
    const size_t slash = name.find('/');
    Result result;
    result.Case = name.substr(0, slash);
    result.Implementation = slash == std::string::npos ? std::string() : name.substr(slash + 1);
    result.RealNs = Nanoseconds(run.GetAdjustedRealTime(), run.time_unit);
    result.CpuNs = Nanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
    for (const auto& [counter, value] : run.counters) result.Counters[counter] = value.value;
    // A later result for the same pair replaces the earlier one in place, so rows stay in the
    // order first reported.
    for (Result& kept : results_) {
        if (kept.Case == result.Case && kept.Implementation == result.Implementation) {
            kept = result;  // the median comes after the runs it was made from
            return;
        }
    }
    results_.push_back(result);
}

// Null when the pair was not reported. The pointer leads into results_, so it must not be held
// across a call to Keep, which may move the entries.
const RatioReporter::Result* RatioReporter::Find(const std::string& caseName,
                                                 const std::string& implementation) const {
    for (const Result& result : results_)
        if (result.Case == caseName && result.Implementation == implementation) return &result;
    return nullptr;
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostringstream tables;
    WriteTables(tables);
    GetOutputStream() << "\n" << tables.str();
}

void RatioReporter::WriteTables(std::ostream& out) const {
    WriteComparison(out);
    out << "\n";
    WriteGoals(out);
}

void RatioReporter::WriteComparison(std::ostream& out) const {
    out << "| Case | Implementation | Time / op | CPU / op | Ours ÷ this (CPU) |\n"
        << "|---|---|---:|---:|---:|\n";
    // Collecting the distinct cases first puts a case's rows together even when its
    // implementations were reported far apart.
    std::vector<std::string> cases;
    for (const Result& result : results_)
        if (std::find(cases.begin(), cases.end(), result.Case) == cases.end())
            cases.push_back(result.Case);
    for (const std::string& caseName : cases) {
        const Result* ours = Find(caseName, kOurs);
        for (const Result& result : results_) {
            if (result.Case != caseName) continue;
            std::string ratio = "—";
            // Below 1 means ours is faster: 2 µs against 10 µs gives 0.200. The dash stays for our
            // own row, when ours was not reported and when the divisor would be zero.
            if (ours != nullptr && result.Implementation != kOurs && result.CpuNs > 0)
                ratio = Format("%.3f", ours->CpuNs / result.CpuNs);
            out << "| " << result.Case << " | " << result.Implementation << " | "
                << Duration(result.RealNs) << " | " << Duration(result.CpuNs) << " | " << ratio
                << " |\n";
        }
    }
}

void RatioReporter::WriteGoal(std::ostream& out, const std::string& goal, double measured,
                              double target, const std::string& how) const {
    // The unrounded figure is compared, so 0.2004 against 0.2 prints as 0.200 but is not met; an
    // equal figure is.
    out << "| " << goal << " | " << Format("%.3f", measured) << " | ≤ " << Format("%g", target)
        << " | " << (measured <= target ? "yes" : "**no**") << " | " << how << " |\n";
}

void RatioReporter::WriteGoals(std::ostream& out) const {
    out << "| Goal | Measured | Target | Met | From |\n|---|---:|---:|---|---|\n";
    // Times are not negative, so -1 can stand for "not measured"; write skips such goals, and a
    // filtered run lists just those it has figures for.
    auto ratio = [this](const char* caseA, const char* implA, const char* caseB,
                        const char* implB) {
        const Result* a = Find(caseA, implA);
        const Result* b = Find(caseB, implB);
        return (a != nullptr && b != nullptr && b->CpuNs > 0) ? a->CpuNs / b->CpuNs : -1.0;
    };
    auto write = [&](const std::string& goal, double measured, double target,
                     const std::string& how) {
        if (measured >= 0) WriteGoal(out, goal, measured, target, how);
    };
    write("Demo hit test, ours ÷ Qt", ratio("Demo.HitTest", kOurs, "Demo.HitTest", "QTextDocument"),
          0.2, "Demo.HitTest: Ours ÷ QTextDocument");
    write("German demo hit test (UTF-8), ours ÷ Qt",
          ratio("DemoGerman.HitTest", kOurs, "DemoGerman.HitTest", "QTextDocument"), 0.2,
          "DemoGerman.HitTest: Ours ÷ QTextDocument");
    write("Japanese demo hit test (UTF-8), ours ÷ Qt",
          ratio("DemoJapanese.HitTest", kOurs, "DemoJapanese.HitTest", "QTextDocument"), 0.2,
          "DemoJapanese.HitTest: Ours ÷ QTextDocument");
    write("Demo paint, ours ÷ Qt", ratio("Demo.Paint", kOurs, "Demo.Paint", "QTextDocument"), 0.5,
          "Demo.Paint: Ours ÷ QTextDocument");
    // The same time of ours as in the row above, here against a document laid out once before the
    // timed loop.
    write("Demo paint, both layouts kept, ours ÷ Qt",
          ratio("Demo.Paint", kOurs, "Demo.Paint", "QTextDocumentKept"), 0.5,
          "Demo.Paint: Ours ÷ QTextDocumentKept");
    write("Demo hover move (hit test + anchor repaint), ours ÷ Qt",
          ratio("Demo.Hover", kOurs, "Demo.Hover", "QTextDocument"), 0.3,
          "Demo.Hover: Ours ÷ QTextDocument");
    // Ten times the text should take about ten times as long if layout is linear; 11 leaves a
    // tenth for noise.
    write("Layout 100 KB ÷ 10 KB, ours", ratio("Layout.100KB", kOurs, "Layout.10KB", kOurs), 11,
          "Layout.100KB ÷ Layout.10KB, Ours");
    auto counter = [this](const char* caseName, const char* name) {
        const Result* result = Find(caseName, kOurs);
        if (result == nullptr) return -1.0;
        const auto found = result->Counters.find(name);
        return found == result->Counters.end() ? -1.0 : found->second;
    };
    auto seconds = [this](const char* caseName) {
        const Result* result = Find(caseName, kOurs);
        return result == nullptr ? -1.0 : result->CpuNs / 1e9;
    };
    // A roll-up of 400 ms may thus use 40 ms of processor time.
    write("Roll-up, processor time ÷ wall time", counter("Rollup", "cpu_per_wall"), 0.1,
          "Rollup: process CPU time during RollupPopup ÷ its wall time");
    write("60,000 missing FILE:// locations in a folder, s", seconds("Pictures.MissingFiles60000"),
          1, "Pictures.MissingFiles60000: CPU time of the layout, Ours");
    write("60,000 FILE:// locations in a missing folder, s", seconds("Pictures.MissingFolder60000"),
          1, "Pictures.MissingFolder60000: CPU time of the layout, Ours");
    write("60,000 http:// locations, s", seconds("Pictures.HttpLocations60000"), 1,
          "Pictures.HttpLocations60000: CPU time of the layout, Ours");
    // At four bytes a pixel one decoded picture takes about 61 MiB and all twenty about 1,221 MiB,
    // so the goal is met only if the cache holds no more than four.
    write("20 locations of a 4000 × 4000 PNG, decoded MiB kept",
          counter("Pictures.Large20", "decoded_MiB"), 256,
          "Pictures.Large20: the cache's decoded bytes after the paint, Ours");
}

}  // namespace htmlpopup::bench
