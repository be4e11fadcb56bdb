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

/// A console reporter that ends with each run's median as a ratio to its own floor's median,
/// for benchmarks that each have a floor of their own, all measured in the same process.
class PairedRatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Pair {
        std::string run;
        std::string floor;
    };

    explicit PairedRatioReporter(std::vector<Pair> pairs)
        : ConsoleReporter(OO_Tabular), pairs_(std::move(pairs)) {}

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
        std::ostream& out = GetOutputStream();
        out << "\nMedians of " << repetitions_ << " repetitions, each as a ratio to its floor:\n";
        for (const Pair& pair : pairs_) {
            const auto run = medians_.find(pair.run);
            const auto floor = medians_.find(pair.floor);
            if (run == medians_.end() || floor == medians_.end()) {
                continue;
            }
            const std::string unit = benchmark::GetTimeUnitString(unit_);
            out << "  " << std::left << std::setw(28) << pair.run << std::right << std::fixed
                << std::setprecision(2) << std::setw(5) << run->second / floor->second << " x "
                << pair.floor << "  (" << std::lround(run->second) << " " << unit << " against "
                << std::lround(floor->second) << " " << unit << ")\n";
        }
        out.flush();
    }

    void SetUnit(benchmark::TimeUnit unit) { unit_ = unit; }

  private:
    std::vector<Pair> pairs_;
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
