// Start-up loads "History.json" and exit saves it; a history at its largest
// capacity is the worst case. Prints the median time of each over repeated runs.
#include <windows.h>

#include <string>

#include "bench/bench_timing.h"
#include "services/history/history.h"

namespace {

// Fills one History with 10000 entries of three results each and times 21 saves of it to a file in
// the temp folder. Then 21 fresh History objects load that file. The saves have to come first,
// because the loads and the size query read what the last save left behind; the file is deleted
// before the figures are printed.
constexpr int kRuns = 21;
constexpr int kEntries = 10000;
constexpr int kResultsPerEntry = 3;

// Sentences of everyday length, with some non-ASCII text and quotes to escape.
void FillHistory(History& history) {
  history.SetCapacity(kMaxHistoryCapacity);
  TranslationRecord record;
  for (int i = 0; i < kEntries; ++i) {
    // The text stays the same for the three Add calls below, which differ in service and
    // translation; the number keeps entries apart.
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
  const bench::Samples save = bench::Repeat(kRuns, [&](int) { history.SaveTo(path); });

  // Queried between the last save and the deletion. The zeroed struct makes a failed query print 0
  // bytes.
  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
  size_t loaded_count = 0;
  const bench::Samples load = bench::Repeat(kRuns, [&](int) {
    // A new object for each run, so no load starts from entries an earlier one left.
    History loaded;
    loaded.SetCapacity(kMaxHistoryCapacity);
    loaded.LoadFrom(path);
    // Carries the last run's count out of the lambda, so the report shows whether all 10000
    // entries came back.
    loaded_count = loaded.GetCount();
  });
  ::DeleteFileW(path.c_str());

  bench::PrintFigure("History.json", "%d entries, %d results each, %lu bytes", kEntries,
                     kResultsPerEntry, static_cast<unsigned long>(attributes.nFileSizeLow));
  bench::PrintMedian("save", save, "ms");
  bench::PrintMedian("load", load, "ms");
  bench::PrintFigure("entries read", "%zu", loaded_count);
  return 0;
}
