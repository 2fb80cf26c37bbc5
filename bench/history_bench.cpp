// Start-up loads "History.json" and exit saves it; a history at its largest
// capacity is the worst case. Prints the median time of each over repeated runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "services/history/history.h"

namespace {

constexpr int kRuns = 21;
constexpr int kEntries = 10000;
constexpr int kResultsPerEntry = 3;

double MedianMilliseconds(const std::function<void()>& run) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    run();
    ::QueryPerformanceCounter(&end);
    times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Sentences of everyday length, with some non-ASCII text and quotes to escape.
void FillHistory(History& history) {
  history.SetCapacity(kMaxHistoryCapacity);
  TranslationRecord record;
  for (int i = 0; i < kEntries; ++i) {
    record.text = L"Sentence number " + std::to_wstring(i) +
                  L" that someone translated, with \"quotes\" and caf\u00e9 in it.";
    for (int r = 0; r < kResultsPerEntry; ++r) {
      record.serviceId = 1 + r;
      record.source = 17;
      record.target = 46;
      record.translation =
          L"\u041f\u0435\u0440\u0435\u0432\u043e\u0434 " + std::to_wstring(i) +
          L" \u043e\u0442 \u0441\u043b\u0443\u0436\u0431\u044b " + std::to_wstring(r) +
          L", \u0434\u043e\u0432\u043e\u043b\u044c\u043d\u043e "
          L"\u0434\u043b\u0438\u043d\u043d\u044b\u0439 \u0442\u0435\u043a\u0441\u0442.";
      history.Add(&record);
    }
  }
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"history_bench.json";

  History history;
  FillHistory(history);
  double save = MedianMilliseconds([&] { history.SaveTo(path); });

  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
  size_t loaded_count = 0;
  double load = MedianMilliseconds([&] {
    History loaded;
    loaded.SetCapacity(kMaxHistoryCapacity);
    loaded.LoadFrom(path);
    loaded_count = loaded.GetCount();
  });
  ::DeleteFileW(path.c_str());

  std::printf("History.json: %d entries, %d results each, %lu bytes\n", kEntries, kResultsPerEntry,
              static_cast<unsigned long>(attributes.nFileSizeLow));
  std::printf("save: %.3f ms (median of %d)\n", save, kRuns);
  std::printf("load: %.3f ms (median of %d, %zu entries read)\n", load, kRuns, loaded_count);
  return 0;
}
