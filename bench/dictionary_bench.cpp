// Builds the index of a generated XDXF dictionary of 1,000,000 headwords and
// prints the build's time and memory and the look-up and rendering times.
// Usage: dictionary_bench [headwords]
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "services/dictionary/xdxf_dictionary.h"

namespace {

// Creates the working folder for the generated files. The temporary path ends in a backslash, so
// the name is appended directly, and the process id in it keeps benchmarks that run at the same
// time apart.
std::wstring TempFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"vxbench-" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

void RemoveFolder(const std::wstring& folder) {
  // The shell reads pFrom as a list of paths closed by an empty one, so the name needs two nulls:
  // one is added here and c_str supplies the other.
  std::wstring from = folder + L'\0';
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  ::SHFileOperationW(&op);
}

// Returns 4 to 12 random lower-case letters; the same word can come up more than once.
std::string MakeWord(std::mt19937& random) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> length(4, 12), letter(0, 25);
  std::string word;
  for (int n = length(random); n > 0; --n) word.push_back(letters[letter(random)]);
  return word;
}

// Writes the dictionary in pieces so that generating it costs little memory.
bool Generate(const std::wstring& path, int headwords, std::vector<std::string>& samples) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The fixed seed gives the same words on each run with the same standard library, so figures
  // from different runs compare.
  std::mt19937 random(12345);
  std::string chunk =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
      "<xdxf lang_from=\"ENG\" lang_to=\"DEU\" format=\"visual\">\n"
      "<full_name>Benchmark dictionary</full_name>\n"
      "<description>Generated words</description>\n";
  bool ok = true;
  for (int i = 0; i < headwords && ok; ++i) {
    std::string word = MakeWord(random);
    // Takes the first word and then each 997th as a look-up sample, spread over the whole file:
    // 1,000,000 headwords give 1,004 samples, the last at i = 999,991.
    if (i % 997 == 0) samples.push_back(word);
    chunk += "<ar><k>" + word + "</k>\n<tr>" + word.substr(0, 3) +
             "</tr> a generated article about " + word + " with <b>some</b> text, " +
             MakeWord(random) + "</ar>\n";
    // The chunk is written once it passes 1,048,576 bytes, so it exceeds that by less than one
    // article. A failed write clears ok, which ends the loop.
    if (chunk.size() > (1 << 20)) {
      DWORD written = 0;
      ok = ::WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr);
      chunk.clear();
    }
  }
  chunk += "</xdxf>\n";
  DWORD written = 0;
  // Writes what is left, at least the closing tag, unless an earlier write failed; the file is
  // closed in either case.
  ok = ok && ::WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok;
}

uint64_t FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 make 4,294,967,296
  // bytes. The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Widens byte by byte, which is correct for ASCII only; the generated words contain nothing else.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::wstring StylesheetPath() {
  wchar_t exe[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring folder(exe);
  // The first cut drops the program's file name and the second the folder it lies in, so a program
  // in build\tests leads to build\bin\Resources.
  folder.resize(folder.find_last_of(L'\\'));
  folder.resize(folder.find_last_of(L'\\'));
  return folder + L"\\bin\\Resources\\XdxfArticle.xslt";
}

}  // namespace

// Opening time of a dictionary whose one headword is a megabyte of the tags
// that keys lose; -1 when it does not open.
double OpenWithTagHeadword(const std::wstring& folder) {
  const std::wstring path = folder + L"\\tags.xdxf";
  const std::wstring index_path = folder + L"\\tags.vdx";
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
      "<xdxf lang_from=\"ENG\" lang_to=\"DEU\"><full_name>Tags</full_name>\n<ar><k>";
  // Even steps open a tag and odd ones close it, so the tags pair up: 50,000 pairs of 11 bytes put
  // 550,000 bytes before the word itself.
  for (int i = 0; i < 100000; ++i) text += i % 2 ? "</opt>" : "<opt>";
  text += "word</k>\nmeaning</ar>\n</xdxf>\n";
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
  if (!ok) return -1;
  dictionary::XdxfDictionary dict;
  // The clock starts after the file is written, so the result covers Open alone.
  const double start = bench::Now();
  if (!dict.Open(path, index_path)) return -1;
  return bench::Now() - start;
}

int main(int argc, char** argv) {
  const int headwords = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const std::wstring folder = TempFolder();
  const std::wstring path = folder + L"\\bench.xdxf";
  const std::wstring index_path = folder + L"\\bench.vdx";

  std::vector<std::string> samples;
  if (!Generate(path, headwords, samples)) {
    std::printf("could not write the dictionary\n");
    return 1;
  }
  const uint64_t dictionary_size = FileSize(path);
  // The peaks cover the process's whole life and never fall, so they are read before the build as
  // well: if both readings agree, generating the file had already set the peak.
  PROCESS_MEMORY_COUNTERS before = {sizeof(before)};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &before, sizeof(before));

  dictionary::XdxfDictionary dict;
  const double start = bench::Now();
  bool opened = dict.Open(path, index_path);
  const double build = bench::Now() - start;
  PROCESS_MEMORY_COUNTERS after = {sizeof(after)};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &after, sizeof(after));
  if (!opened) {
    std::printf("the dictionary did not open\n");
    RemoveFolder(folder);
    return 1;
  }

  bench::PrintFigure("headwords", "%d", headwords);
  bench::PrintFigure("dictionary size", "%.1f MB", dictionary_size / 1e6);
  bench::PrintTime("index build", build, "s");
  bench::PrintFigure("headwords per second", "%.0f", headwords / build);
  bench::PrintFigure("index size", "%.1f MB", FileSize(index_path) / 1e6);
  bench::PrintFigure("peak working set", "%.1f MB (%.1f MB before the build)",
                     after.PeakWorkingSetSize / 1e6, before.PeakWorkingSetSize / 1e6);
  bench::PrintFigure("peak private memory", "%.1f MB (%.1f MB before the build)",
                     after.PeakPagefileUsage / 1e6, before.PeakPagefileUsage / 1e6);

  dictionary::DictionaryResults results;
  size_t found = 0;
  // This untimed pass adds up what Lookup returns and runs each exact look-up once, so the timed
  // pass below measures repeated look-ups.
  for (const std::string& word : samples) found += dict.Lookup(Wide(word), 10, true, results);
  const int sample_count = static_cast<int>(samples.size());
  // Each run takes another sample, so the median spans the whole dictionary. Widening the word is
  // part of the measured time.
  const bench::Samples exact =
      bench::Repeat(sample_count, [&](int i) { dict.Lookup(Wide(samples[i]), 10, true, results); });
  // Sample words have at least 4 letters, so three letters are always a true prefix and never the
  // whole word.
  const bench::Samples prefix = bench::Repeat(
      sample_count, [&](int i) { dict.Lookup(Wide(samples[i].substr(0, 3)), 20, false, results); });
  dict.Lookup(Wide(samples[0]), 1, true, results);
  const std::wstring stylesheet = StylesheetPath();
  // When the look-up leaves no result, the rendering below is measured on an empty article.
  const std::wstring article = results.empty() ? L"" : results[0].article;
  const bench::Samples render = bench::Repeat(
      200, [&](int) { dictionary::XdxfDictionary::TransformArticle(stylesheet, article); });

  bench::PrintFigure("sample words found", "%zu of %zu", found, samples.size());
  bench::PrintMedian("exact look-up", exact, "us");
  bench::PrintMedian("prefix look-up, 20 results", prefix, "us");
  bench::PrintMedian("render one article", render, "us");
  // Uses file names of its own, as the main dictionary is still open, but the same folder, so one
  // RemoveFolder clears both. A failure prints as -1.000 s.
  bench::PrintTime("open, 1 MB headword of tags", OpenWithTagHeadword(folder), "s");
  // Closed before the folder is removed, because a file still held open can keep Windows from
  // deleting it.
  dict.Close();
  RemoveFolder(folder);
  return 0;
}
