// Parse and write throughput of our JSON against RapidJSON on the same UTF-16
// text: a history-sized document and a large web reply. Prints figures only.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/bench_timing.h"
#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/json/writer.h"

namespace {

using WideEncoding = rapidjson::UTF16<wchar_t>;
using WideDocument = rapidjson::GenericDocument<WideEncoding>;
using WideBuffer = rapidjson::GenericStringBuffer<WideEncoding>;

// Best time of several runs, in seconds; the preparation is not timed.
double Best(
    int runs, const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
  // The fastest run is taken because other activity on the machine can only make a run slower.
  return bench::Repeat(
             runs, [&](int) { work(); }, prepare)
      .Best();
}

// What "History.json" holds: [text, [[service, source, target, translation]...], favourite].
std::wstring HistoryDocument(int entries) {
  // Only the root is a local. Nested values are created with new and handed to their parent
  // through Push, and nothing here deletes them.
  json::Array root;
  for (int i = 0; i < entries; ++i) {
    auto* entry = new json::Array;
    entry->Push(new json::String(L"The quick brown fox number " + std::to_wstring(i) +
                                 L" jumps over the lazy dog."));
    auto* results = new json::Array;
    for (int r = 0; r < 2; ++r) {
      auto* result = new json::Array;
      result->Push(new json::Integer(1 + r));
      result->Push(new json::Integer(9));
      result->Push(new json::Integer(42));
      result->Push(
          new json::String(L"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 "
                           L"\u044D\u0442\u0438\u0445 \"\u043C\u044F\u0433\u043A\u0438\u0445\" "
                           L"\u0431\u0443\u043B\u043E\u043A " +
                           std::to_wstring(i)));
      results->Push(result);
    }
    entry->Push(results);
    // True for entries 0, 17, 34 and so on, which makes 589 of 10000, so both boolean values occur
    // in the text.
    entry->Push(new json::Boolean(i % 17 == 0));
    root.Push(entry);
  }
  std::wstring text;
  json::WriteCompact(&root, text);
  return text;
}

// A web service's reply of about the given size: sentences with alternatives,
// scores and nested details.
std::wstring WebReply(size_t targetChars) {
  json::Object root;
  auto* sentences = new json::Array;
  // The count is only an upper bound; the loop normally ends at the size check further down.
  for (int i = 0; sentences->Count() < 1000000; ++i) {
    auto* sentence = new json::Object;
    sentence->Set(L"trans", new json::String(L"Translated sentence " + std::to_wstring(i) +
                                             L" with \u00FCmlauts, \u4E2D\u6587 and a\ttab."));
    sentence->Set(L"orig", new json::String(L"Original sentence " + std::to_wstring(i) +
                                            L" <b>marked</b> \\ path/part"));
    sentence->Set(L"backend", new json::Integer(i % 3));
    // Scores run from 0.5 to 0.9995 in steps of 0.0005 and start again after 1000 sentences, which
    // gives the number code fractions of varying length.
    sentence->Set(L"score", new json::Double(0.5 + (i % 1000) / 2000.0));
    auto* alternatives = new json::Array;
    for (int a = 0; a < 3; ++a) {
      auto* alternative = new json::Object;
      alternative->Set(L"word", new json::String(L"alt" + std::to_wstring(a)));
      alternative->Set(L"rank", new json::Integer(a));
      alternative->Set(L"common", new json::Boolean(a == 0));
      alternatives->Push(alternative);
    }
    sentence->Set(L"alternatives", alternatives);
    sentences->Push(sentence);
    // Measuring means writing the whole array, so it is done only at sentences 0, 256, 512 and so
    // on. The reply can therefore exceed the target by up to 256 sentences, and the fields added
    // after the loop come on top.
    if (i % 256 == 0) {
      std::wstring probe;
      json::WriteCompact(sentences, probe);
      if (probe.size() >= targetChars) break;
    }
  }
  root.Set(L"sentences", sentences);
  root.Set(L"src", new json::String(L"en"));
  root.Set(L"confidence", new json::Double(0.98765));
  std::wstring text;
  json::WriteCompact(&root, text);
  return text;
}

void Measure(const char* name, const std::wstring& text, int runs) {
  // A megabyte is 1,000,000 bytes here and a character takes two bytes on Windows, so 500,000
  // characters count as 1.00 MB.
  const double megabytes = text.size() * sizeof(wchar_t) / 1e6;
  bench::PrintFigure(name, "%zu characters (%.2f MB as UTF-16)", text.size(), megabytes);

  // Declared outside the lambda so that the tree of the last run survives for the write timings.
  std::unique_ptr<json::Value> ours;
  // Freeing the previous tree is left out of the timing, as RapidJSON's is.
  const double ourParse = Best(
      runs, [&] { ours = json::Parse(text); }, [&] { ours.reset(); });
  if (!ours) {
    std::printf("  our parser failed\n");
    return;
  }
  WideDocument theirs;
  // This Parse takes no length and stops at the terminating null, so the text must not contain a
  // null character.
  const double theirParse = Best(
      runs, [&] { theirs.Parse(text.c_str()); },
      [&] {
        // The document lets go of its values before the allocator frees the memory they lie in; in
        // the other order it would still point into freed blocks.
        theirs.SetNull();
        theirs.GetAllocator().Clear();
      });
  if (theirs.HasParseError()) {
    std::printf("  RapidJSON failed to parse\n");
    return;
  }

  std::wstring ourText;
  // The writers start from the trees parsed above, so parsing is no part of these times.
  const double ourCompact = Best(runs, [&] { json::WriteCompact(ours.get(), ourText); });
  const double ourPretty = Best(runs, [&] { json::WritePretty(ours.get(), ourText); });
  size_t theirSize = 0;
  const double theirCompact = Best(runs, [&] {
    WideBuffer buffer;
    rapidjson::Writer<WideBuffer, WideEncoding, WideEncoding> writer(buffer);
    theirs.Accept(writer);
    // GetSize counts bytes, so the division gives characters, the unit in which our own output is
    // reported below.
    theirSize = buffer.GetSize() / sizeof(wchar_t);
  });
  const double theirPretty = Best(runs, [&] {
    WideBuffer buffer;
    rapidjson::PrettyWriter<WideBuffer, WideEncoding, WideEncoding> writer(buffer);
    // The indent decides how much white space is written, so changing it changes the time of this
    // row.
    writer.SetIndent(' ', 3);
    theirs.Accept(writer);
  });

  // Write speeds also use the size of the input text, so all rows share one base. The ratio
  // divides their time by ours: 0.02 s for ours against 0.01 s for RapidJSON gives 0.50, and above
  // 1 ours is faster.
  auto row = [&](const char* what, double ourSeconds, double theirSeconds) {
    bench::PrintFigure(what, "ours %8.1f MB/s   RapidJSON %8.1f MB/s   ours/RapidJSON %.2f",
                       megabytes / ourSeconds, megabytes / theirSeconds, theirSeconds / ourSeconds);
  };
  row("  parse", ourParse, theirParse);
  row("  write compact", ourCompact, theirCompact);
  row("  write pretty", ourPretty, theirPretty);
  // Written once more, untimed, into an empty string, so its length is that of a single compact
  // document.
  std::wstring compact;
  json::WriteCompact(ours.get(), compact);
  bench::PrintFigure("  compact output", "ours %zu, RapidJSON %zu characters", compact.size(),
                     theirSize);
}

}  // namespace

int main() {
  std::printf("JSON throughput, best of several runs; MB of UTF-16 input text per second.\n");
  std::printf("Targets: parse at least 0.50 of RapidJSON, write at least 1.00.\n\n");
  Measure("history, 10000 entries", HistoryDocument(10000), 10);
  // 5 * 1024 * 1024 bytes at two bytes a character make a target of 2,621,440 characters, which
  // prints as at least 5.24 MB because the figure uses decimal megabytes.
  Measure("web reply, 5 MB", WebReply(5u * 1024 * 1024 / sizeof(wchar_t)), 5);
  return 0;
}
