// The console reporter of Google Benchmark, which also keeps every result and, at
// the end, prints how ours compares: per case, the time of each implementation and
// the ratio ours / that one, then the project's goals with the measured figure
// and whether it is met. The same tables can be written to a Markdown file.
//
// Benchmarks are named "Case/Implementation"; the implementation "Ours" is the
// reference of its case. Ratios compare processor time per operation, which other
// work on a shared machine disturbs less than wall time. A benchmark may report the counters
// "cpu_per_wall" (processor time over wall time) which the goals read too.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace htmlpopup::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        std::string Case;
        std::string Implementation;
        double RealNs = 0;  // per iteration (the median when repeated)
        double CpuNs = 0;
        std::map<std::string, double> Counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The comparison and the goals as Markdown tables.
    void WriteTables(std::ostream& out) const;

private:
    void Keep(const Run& run);
    const Result* Find(const std::string& caseName, const std::string& implementation) const;
    void WriteComparison(std::ostream& out) const;
    void WriteGoals(std::ostream& out) const;
    void WriteGoal(std::ostream& out, const std::string& goal, double measured, double target,
                   const std::string& how) const;

    std::vector<Result> results_;  // in the order first reported
};

}  // namespace htmlpopup::bench
