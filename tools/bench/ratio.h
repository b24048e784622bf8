#pragma once
// Benchmarks report comparisons as `ratio NAME VALUE` lines (VALUE = ours ÷ baseline, both
// measured in the same run), printed after Google Benchmark's tables.
//
//   QUINTARO_RATIO(dispatch, "BM_DispatchOurs", "BM_DispatchVirtualLoop");
// compares the per-iteration real time of two benchmarks by name (the name as the table prints
// it, without arguments when the benchmark has none).
//   QUINTARO_GOAL(first-frame, "BM_FirstFrame", 0.150);
// compares one benchmark's time per iteration with a goal in seconds.
//   QUINTARO_RATIO_CPU(physics-step, "BM_Ours", "BM_Floor");
// prints the real-time ratio and beside it NAME-cpu, the ratio of CPU times, which a machine
// loaded by others distorts less. For a baseline measured
// outside Google Benchmark (a peer program), call bench::ReportRatio from anywhere during the run;
// a value reported by each repetition of a benchmark is printed once, as their median.

#include <string>

namespace bench {

bool RegisterRatio(const std::string& name, const std::string& ours, const std::string& baseline);
bool RegisterCpuRatio(const std::string& name, const std::string& ours, const std::string& baseline);
bool RegisterGoal(const std::string& name, const std::string& ours, double goalSeconds);
void ReportRatio(const std::string& name, double value);

}  // namespace bench

#define QUINTARO_RATIO_CAT2(a, b) a##b
#define QUINTARO_RATIO_CAT(a, b) QUINTARO_RATIO_CAT2(a, b)
#define QUINTARO_RATIO(name, ours, baseline) \
  static const bool QUINTARO_RATIO_CAT(quintaro_ratio_, __LINE__) = ::bench::RegisterRatio(#name, ours, baseline)
#define QUINTARO_RATIO_CPU(name, ours, baseline) \
  static const bool QUINTARO_RATIO_CAT(quintaro_ratio_, __LINE__) = ::bench::RegisterCpuRatio(#name, ours, baseline)
#define QUINTARO_GOAL(name, ours, seconds) \
  static const bool QUINTARO_RATIO_CAT(quintaro_goal_, __LINE__) = ::bench::RegisterGoal(#name, ours, seconds)
