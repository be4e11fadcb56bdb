// SPDX-License-Identifier: MIT
#pragma once

// A console reporter that ends with each chosen benchmark's median as a ratio to a floor's
// median, both measured in the same process, and a main() that interleaves the repetitions of
// all benchmarks so that a busy moment of the machine falls on each of them alike.

#include <benchmark/benchmark.h>

#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter(std::string floor, std::vector<std::string> runs)
        : ConsoleReporter(OO_Tabular), floor_(std::move(floor)), runs_(std::move(runs)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
                repetitions_ = run.repetitions;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = medians_.find(floor_);
        if (floor == medians_.end()) {
            return;
        }
        std::ostream& out = GetOutputStream();
        out << "\nMedians of " << repetitions_ << " repetitions, as ratios to " << floor_ << " ("
            << std::lround(floor->second) << " " << benchmark::GetTimeUnitString(unit_) << "):\n";
        for (const std::string& name : runs_) {
            const auto median = medians_.find(name);
            if (median != medians_.end()) {
                out << "  " << std::left << std::setw(24) << name << std::right << std::fixed
                    << std::setprecision(2) << std::setw(5) << median->second / floor->second
                    << "  (" << std::lround(median->second) << ")\n";
            }
        }
        out.flush();
    }

    void SetUnit(benchmark::TimeUnit unit) { unit_ = unit; }

  private:
    std::string floor_;
    std::vector<std::string> runs_;
    std::map<std::string, double> medians_;
    benchmark::IterationCount repetitions_ = 0;
    benchmark::TimeUnit unit_ = benchmark::kMicrosecond;
};

/// Runs every benchmark with their repetitions interleaved and reports through `reporter`.
inline int RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
