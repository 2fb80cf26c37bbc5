// Start-up reads "Options.json" and a "lang.json"; exit writes the options.
// Prints the median time of each over repeated runs.
#include <windows.h>

#include <string>

#include "bench/bench_timing.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/text/text_file.h"

namespace {

// Times 51 saves and then 51 loads of a well-filled Options object through a file in the temp
// folder. After that it writes a generated language pack below the program's own folder and times
// loading it by name. Each file has to be written before its loads and is deleted after them, and
// the figures are printed at the end.
constexpr int kRuns = 51;

// Cuts the path of the running program at its last backslash, so "C:\Bench\run.exe" gives
// "C:\Bench" without a trailing separator; callers add their own.
std::wstring ProgramFolder() {
  wchar_t module[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring folder(module);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// Options as a long-used installation has them: full lists and texts.
void FillOptions(Options& options) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  // The rectangle holds edges, not a size: left 10, top 10, right 800 and bottom 600 make a window
  // of 790 by 590.
  placement.rcNormalPosition = {10, 10, 800, 600};
  options.main_window_placement = options.popup_window_placement = placement;
  options.dictionary_window_placement = options.options_window_placement = placement;
  options.keyboard_window_placement = options.history_window_placement = placement;
  options.edit_source.assign(4000, L'a');
  options.edit_translation.assign(4000, L'b');
  options.edit_back_translation.assign(4000, L'c');
  options.proxy.password = L"secret";
  // Forty items per list: the language pairs run from {2, 3} to {41, 42} and the disabled
  // languages from 2 to 41.
  for (int i = 0; i < 40; ++i) {
    options.offline_dictionaries.push_back(L"{Dictionaries}\\dictionary" + std::to_wstring(i) +
                                           L".xdxf");
    options.language_pairs.push_back({2 + i, 3 + i});
    options.disabled_languages.push_back(2 + i);
  }
}

// A pack with texts for every window, menu and string the program has.
std::wstring CompleteLanguagePack() {
  // The JSON is put together by hand. Each loop writes the comma before an element, except for the
  // first, so no list ends in a stray comma.
  std::wstring text = L"{\"Author\": \"Bench\", \"LanguageName\": \"English\", \"Strings\": [";
  for (int i = 0; i < 600; ++i)
    text += (i ? L", [" : L"[") + std::to_wstring(1000 + i) + L", \"String number " +
            std::to_wstring(i) + L" of the program\"]";
  text += L"], \"Windows\": [";
  // Each of the 18 windows gets 40 controls with a plain text, one control with a list and 20
  // strings.
  for (int w = 1; w <= 18; ++w) {
    text += (w > 1 ? L", {\"Id\": " : L"{\"Id\": ") + std::to_wstring(w) +
            L", \"Caption\": \"Window\", \"Controls\": [";
    for (int c = 0; c < 40; ++c)
      text += (c ? L", [" : L"[") + std::to_wstring(1000 + c) + L", \"Control text\"]";
    // Control 2000 carries numbered items instead of a single text. The four closing brackets end
    // the last item, the item list, the control and the Controls array.
    text += L", [2000, [[0, \"First\"], [1, \"Second\"], [2, \"Third\"]]]], \"Strings\": [";
    for (int s = 0; s < 20; ++s)
      text += (s ? L", [" : L"[") + std::to_wstring(s) + L", \"Window text\"]";
    text += L"]}";
  }
  text += L"], \"Menus\": [";
  for (int m = 1; m <= 10; ++m) {
    text += (m > 1 ? L", {\"Id\": " : L"{\"Id\": ") + std::to_wstring(m) + L", \"Items\": [";
    for (int i = 0; i < 30; ++i)
      text += (i ? L", [" : L"[") + std::to_wstring(32768 + i) + L", \"Menu item\"]";
    text += L"]}";
  }
  return text + L"]}";
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring options_path = std::wstring(temp) + L"options_bench.json";

  Options options;
  FillOptions(options);
  const bench::Samples save = bench::Repeat(kRuns, [&](int) { options.SaveTo(options_path); });
  // One object takes all the loads, so from the second run on they replace options that are
  // already filled.
  Options loaded;
  const bench::Samples load = bench::Repeat(kRuns, [&](int) { loaded.LoadFrom(options_path); });
  ::DeleteFileW(options_path.c_str());

  const std::wstring locales = ProgramFolder() + L"\\Locales";
  // CreateDirectoryW makes one level at a time, so Locales must come before BenchPack. If a folder
  // exists the call merely fails, which does no harm here.
  const std::wstring pack_folder = locales + L"\\BenchPack";
  ::CreateDirectoryW(locales.c_str(), nullptr);
  ::CreateDirectoryW(pack_folder.c_str(), nullptr);
  const std::wstring pack_text = CompleteLanguagePack();
  WriteTextFile(pack_folder + L"\\lang.json", pack_text);
  LanguagePack pack;
  // Load gets only the folder's name, which must match the one created above.
  const bench::Samples pack_load = bench::Repeat(kRuns, [&](int) { pack.Load(L"BenchPack"); });
  ::DeleteFileW((pack_folder + L"\\lang.json").c_str());
  ::RemoveDirectoryW(pack_folder.c_str());

  bench::PrintMedian("Options.json load", load, "ms");
  bench::PrintMedian("Options.json save", save, "ms");
  bench::PrintFigure("lang.json size", "%zu characters", pack_text.size());
  bench::PrintMedian("lang.json load", pack_load, "ms");
  return 0;
}
