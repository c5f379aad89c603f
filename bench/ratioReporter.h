// A console reporter that keeps each benchmark's time per iteration (the
// median when the run has repetitions) so that a program can print, after
// its runs, each figure beside its reference of the same run and the ratio.
#pragma once
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The command line with nine repetitions, run interleaved (so that a change
// of load on the machine meets a figure and its reference alike) and
// reported as their aggregates, unless it asks for repetitions itself: the
// ratios compare medians.
inline std::vector<char*> withDefaultRepetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=9";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  bool given = false;
  for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!given) {
    args.push_back(repetitions);
    args.push_back(interleave);
    args.push_back(aggregates);
  }
  args.push_back(nullptr);
  return args;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    const Run* pick = nullptr;
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") pick = &r;
    if (!pick)
      for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) pick = &r;
    if (pick) nanos_[pick->run_name.function_name] = pick->GetAdjustedRealTime() * multiplier(pick->time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

  // Nanoseconds per iteration of a benchmark, or a negative value when it
  // did not run.
  double nanos(const std::string& name) const {
    auto it = nanos_.find(name);
    return it == nanos_.end() ? -1.0 : it->second;
  }

  // "what: N ns; reference: M ns; ratio R (goal ...)"; nothing when either
  // did not run.
  void printRatio(const char* what, const std::string& name, const char* reference, const std::string& refName,
                  const char* goal) const {
    double a = nanos(name), b = nanos(refName);
    if (a < 0 || b <= 0) return;
    std::printf("%s: %.1f ns; %s: %.1f ns; ratio %.2f (goal: %s)\n", what, a, reference, b, a / b, goal);
  }

private:
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }
  std::map<std::string, double> nanos_;
};
