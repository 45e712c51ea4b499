// Shared by the benchmark programs: medians collected for the ratio tables printed at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zelto::bench {

// Prints the runs as usual and keeps the median real time of each benchmark by name.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        Medians[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> Medians;
};

}  // namespace zelto::bench
