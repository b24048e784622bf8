/*
 * Runs the registered benchmarks, then prints a ratio line for each comparison whose figures are
 * available. Comparisons are registered by static initialisers before main starts, while directly
 * reported values are added during the run. The reporter keeps each time in nanoseconds under the
 * benchmark's name, and main looks those names up afterwards. A benchmark filtered out of the run
 * therefore drops its line instead of printing a false one.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ratio.h"

namespace bench {
namespace {

struct Pair {
  std::string name, ours, baseline;
  double goalNs = 0;  // instead of a baseline
};

// A function-local static is built on first use, so registrations work whatever order the files'
// static initialisers run in.
std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs;
  return pairs;
}
std::vector<std::pair<std::string, double>>& Reported() {
  static std::vector<std::pair<std::string, double>> reported;
  return reported;
}

// Remembers each run's time per iteration while printing the usual table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIteration;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // With --benchmark_repetitions the median stands for the benchmark; otherwise the one run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Skips the other aggregates, such as mean and deviation, and runs that completed no
      // iterations.
      if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
      if (!median && medians_.count(run.run_name.str())) continue;
      if (median) medians_.insert(run.run_name.str());
      // The reported time is in the benchmark's own unit, so 2.5 ms is stored as 2.5 * 1e6 =
      // 2,500,000 ns. A median is filed under the plain run name, without its suffix, so lookups
      // still find it.
      nsPerIteration[median ? run.run_name.str() : run.benchmark_name()] = run.GetAdjustedRealTime() *
                                             (run.time_unit == benchmark::kNanosecond    ? 1.0
                                              : run.time_unit == benchmark::kMicrosecond ? 1e3
                                              : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                                         : 1e9);
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::set<std::string> medians_;
};

}  // namespace

// Returns a value only so that a static variable's initialiser can make the call.
bool RegisterRatio(const std::string& name, const std::string& ours, const std::string& baseline) {
  Pairs().push_back({name, ours, baseline});
  return true;
}

bool RegisterGoal(const std::string& name, const std::string& ours, double goalSeconds) {
  Pairs().push_back({name, ours, "", goalSeconds * 1e9});
  return true;
}

void ReportRatio(const std::string& name, double value) { Reported().emplace_back(name, value); }

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::fflush(stdout);
  for (const auto& p : bench::Pairs()) {
    auto ours = reporter.nsPerIteration.find(p.ours);
    auto base = reporter.nsPerIteration.find(p.baseline);
    // A goal takes precedence over a baseline. A missing baseline becomes 0, which the next line
    // skips before it could divide.
    const double baseline = p.goalNs > 0 ? p.goalNs : base != reporter.nsPerIteration.end() ? base->second : 0;
    if (ours == reporter.nsPerIteration.end() || baseline <= 0) continue;
    std::printf("ratio %s %.3f\n", p.name.c_str(), ours->second / baseline);
  }
  for (const auto& [name, value] : bench::Reported()) std::printf("ratio %s %.3f\n", name.c_str(), value);
  return 0;
}
