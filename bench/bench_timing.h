// The timing every benchmark program shares: a monotonic clock, repeated runs
// kept as samples, and one layout for the lines of figures.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Seconds on the performance counter.
inline double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency;
}

// The times of repeated runs, in seconds.
class Samples {
 public:
  void Add(double seconds) { seconds_.push_back(seconds); }
  int Count() const { return static_cast<int>(seconds_.size()); }
  double Median() const {
    if (seconds_.empty()) return 0;
    std::vector<double> sorted = seconds_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2];
  }
  double Best() const {
    return seconds_.empty() ? 0 : *std::min_element(seconds_.begin(), seconds_.end());
  }
  double Total() const {
    double total = 0;
    for (double s : seconds_) total += s;
    return total;
  }

 private:
  std::vector<double> seconds_;
};

// Runs the work (given the run's index) that many times; the preparation
// before each run is not timed.
template <class Work, class Prepare>
Samples Repeat(int runs, Work&& work, Prepare&& prepare) {
  Samples samples;
  for (int run = 0; run < runs; ++run) {
    prepare();
    const double start = Now();
    work(run);
    samples.Add(Now() - start);
  }
  return samples;
}

template <class Work>
Samples Repeat(int runs, Work&& work) {
  return Repeat(runs, std::forward<Work>(work), [] {});
}

// Every line of figures: the label and a colon in a column of their own,
// then the value as the format writes it.
inline void PrintFigure(const char* label, const char* format, ...) {
  std::printf("%-36s ", (std::string(label) + ":").c_str());
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::printf("\n");
}

// A time in "s", "ms" or "us".
inline double InUnit(double seconds, const char* unit) {
  if (std::strcmp(unit, "ms") == 0) return seconds * 1e3;
  if (std::strcmp(unit, "us") == 0) return seconds * 1e6;
  return seconds;
}

inline void PrintMedian(const char* label, const Samples& samples, const char* unit) {
  PrintFigure(label, "%.3f %s (median of %d)", InUnit(samples.Median(), unit), unit,
              samples.Count());
}

inline void PrintBest(const char* label, const Samples& samples, const char* unit) {
  PrintFigure(label, "%.3f %s (best of %d)", InUnit(samples.Best(), unit), unit, samples.Count());
}

// A time taken once.
inline void PrintTime(const char* label, double seconds, const char* unit) {
  PrintFigure(label, "%.3f %s", InUnit(seconds, unit), unit);
}

}  // namespace bench
