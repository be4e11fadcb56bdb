// SPDX-License-Identifier: MIT
#pragma once

// Console reporters that end with chosen benchmarks' medians as ratios to a floor's median, all
// measured in the same process, and a main() that interleaves the repetitions of all benchmarks
// so that a busy moment of the machine falls on each of them alike.

#include <benchmark/benchmark.h>

#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

/// Writes the start of a ratio line: the name in a column of `width` and the ratio in one of five.
inline void WriteRatio(std::ostream& out, const std::string& name, int width, double ratio) {
    out << "  " << std::left << std::setw(width) << name << std::right << std::fixed
        << std::setprecision(2) << std::setw(5) << ratio;
}

/// A console reporter that keeps each benchmark's median, for a summary of ratios at the end.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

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

    void SetUnit(benchmark::TimeUnit unit) { unit_ = unit; }

  protected:
    /// The median of the benchmark `name`, or null when it did not run or failed.
    const double* Median(const std::string& name) const {
        const auto median = medians_.find(name);
        return median == medians_.end() ? nullptr : &median->second;
    }

    benchmark::IterationCount Repetitions() const { return repetitions_; }
    std::string UnitName() const { return benchmark::GetTimeUnitString(unit_); }

  private:
    std::map<std::string, double> medians_;
    benchmark::IterationCount repetitions_ = 0;
    benchmark::TimeUnit unit_ = benchmark::kMicrosecond;
};

/// Ends with each chosen benchmark's median as a ratio to one floor's median.
class RatioReporter : public MedianReporter {
  public:
    RatioReporter(std::string floor, std::vector<std::string> runs)
        : floor_(std::move(floor)), runs_(std::move(runs)) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double* floor = Median(floor_);
        if (floor == nullptr) {
            return;
        }
        std::ostream& out = GetOutputStream();
        out << "\nMedians of " << Repetitions() << " repetitions, as ratios to " << floor_ << " ("
            << std::lround(*floor) << " " << UnitName() << "):\n";
        for (const std::string& name : runs_) {
            if (const double* median = Median(name)) {
                WriteRatio(out, name, 24, *median / *floor);
                out << "  (" << std::lround(*median) << ")\n";
            }
        }
        out.flush();
    }

  private:
    std::string floor_;
    std::vector<std::string> runs_;
};

/// Ends with each run's median as a ratio to its own floor's median, for benchmarks that each
/// have a floor of their own.
class PairedRatioReporter : public MedianReporter {
  public:
    struct Pair {
        std::string run;
        std::string floor;
    };

    explicit PairedRatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nMedians of " << Repetitions() << " repetitions, each as a ratio to its floor:\n";
        const std::string unit = UnitName();
        for (const Pair& pair : pairs_) {
            const double* run = Median(pair.run);
            const double* floor = Median(pair.floor);
            if (run == nullptr || floor == nullptr) {
                continue;
            }
            WriteRatio(out, pair.run, 28, *run / *floor);
            out << " x " << pair.floor << "  (" << std::lround(*run) << " " << unit << " against "
                << std::lround(*floor) << " " << unit << ")\n";
        }
        out.flush();
    }

  private:
    std::vector<Pair> pairs_;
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
