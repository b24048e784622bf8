#include <benchmark/benchmark.h>

#include <algorithm>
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
  bool cpu = false;   // also the CPU-time ratio, which a loaded machine distorts less
};

std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs;
  return pairs;
}
// Values reported from inside benchmarks, by name in first-report order: a benchmark repeated
// reports once per repetition, and the run prints the median once.
std::vector<std::pair<std::string, std::vector<double>>>& Reported() {
  static std::vector<std::pair<std::string, std::vector<double>>> reported;
  return reported;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Scale(benchmark::TimeUnit unit) {
  return unit == benchmark::kNanosecond    ? 1.0
         : unit == benchmark::kMicrosecond ? 1e3
         : unit == benchmark::kMillisecond ? 1e6
                                           : 1e9;
}

// Remembers each run's time per iteration while printing the usual table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIteration;
  std::map<std::string, double> cpuNsPerIteration;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // With --benchmark_repetitions the median stands for the benchmark; otherwise the one run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
      if (!median && medians_.count(run.run_name.str())) continue;
      if (median) medians_.insert(run.run_name.str());
      const std::string name = median ? run.run_name.str() : run.benchmark_name();
      nsPerIteration[name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
      cpuNsPerIteration[name] = run.GetAdjustedCPUTime() * Scale(run.time_unit);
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

bool RegisterCpuRatio(const std::string& name, const std::string& ours, const std::string& baseline) {
  Pairs().push_back({name, ours, baseline, 0, true});
  return true;
}

bool RegisterGoal(const std::string& name, const std::string& ours, double goalSeconds) {
  Pairs().push_back({name, ours, "", goalSeconds * 1e9});
  return true;
}

void ReportRatio(const std::string& name, double value) {
  auto& reported = Reported();
  auto it = std::find_if(reported.begin(), reported.end(), [&](const auto& r) { return r.first == name; });
  if (it == reported.end()) it = reported.insert(reported.end(), {name, {}});
  it->second.push_back(value);
}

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
    const double baseline = p.goalNs > 0 ? p.goalNs : base != reporter.nsPerIteration.end() ? base->second : 0;
    if (ours == reporter.nsPerIteration.end() || baseline <= 0) continue;
    std::printf("ratio %s %.3f\n", p.name.c_str(), ours->second / baseline);
    if (!p.cpu) continue;
    const double oursCpu = reporter.cpuNsPerIteration[p.ours], baseCpu = reporter.cpuNsPerIteration[p.baseline];
    if (oursCpu > 0 && baseCpu > 0) std::printf("ratio %s-cpu %.3f\n", p.name.c_str(), oursCpu / baseCpu);
  }
  for (const auto& [name, values] : bench::Reported()) std::printf("ratio %s %.3f\n", name.c_str(), bench::Median(values));
  return 0;
}
