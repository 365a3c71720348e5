// The benchmark program: ours and the peers side by side on the same inputs, on
// Qt's offscreen platform (unless QT_QPA_PLATFORM names another), followed by the
// ratios ours / peer and the goals. Google Benchmark's options apply; besides
// them, --table=FILE writes the ratio and goal tables to FILE as Markdown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "RatioReporter.h"

namespace {

// Removes --table=FILE from the arguments and gives FILE (empty when absent).
std::string TakeTableOption(int& argc, char** argv) {
    const char prefix[] = "--table=";
    std::string path;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
            path = argv[i] + sizeof prefix - 1;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string tablePath = TakeTableOption(argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    QApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    htmlpopup::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!tablePath.empty()) {
        std::ofstream table(tablePath);
        reporter.WriteTables(table);
        if (!table) {
            std::cerr << "cannot write " << tablePath << "\n";
            return 1;
        }
    }
    benchmark::Shutdown();
    return 0;
}
