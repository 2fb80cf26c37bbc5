// "History.json": an array of entries, the oldest first; an entry is
// [text, [[service, source, target, translation], ...], favourite].
#include <windows.h>

#include <algorithm>
#include <memory>

#include "foundation/json/array.h"
#include "foundation/json/writer.h"
#include "foundation/paths/data_folder.h"
#include "foundation/text/text_file.h"
#include "services/history/history.h"
#include "services/history/history_node.h"

namespace {

// A result of the wrong shape is left out rather than read half.
bool ReadResult(const json::Value* value, TranslationRecord& result) {
  const json::Array* fields = nullptr;
  if (!value || !value->GetArray(&fields)) return false;
  int32_t service = 0, source = 0, target = 0;
  if (!fields->GetInt(0, &service) || !fields->GetInt(1, &source) || !fields->GetInt(2, &target) ||
      !fields->GetString(3, &result.translation))
    return false;
  result.serviceId = service;
  result.source = source;
  result.target = target;
  return true;
}

}  // namespace

bool History::Load() {
  std::wstring path;
  if (!GetHistoryFilePath(path)) return false;
  return LoadFrom(path);
}

bool History::LoadFrom(const std::wstring& path) {
  std::unique_ptr<json::Value> root;
  if (brokenFile_.Read(path, root) == settings::BrokenFileKeeper::ReadResult::kMissing) return true;
  const json::Array* entries = nullptr;
  if (!root || !root->GetArray(&entries)) {
    brokenFile_.MarkBroken();
    return false;
  }

  // A file from a run with a larger capacity gives up its oldest entries, as
  // adding would have; the newest are what the user is most likely to want.
  const size_t total = entries->Count();
  const size_t first = total - std::min(capacity_, total);
  bool clean = true;
  for (size_t i = first; i < total; ++i) {
    const json::Array* fields = nullptr;
    if (!entries->GetAt(i)->GetArray(&fields)) continue;
    std::wstring entryText;
    if (!fields->GetString(0, &entryText)) {
      // One damaged entry must not cost the ones after it; the next save
      // keeps the file beside, so it is not lost either.
      clean = false;
      brokenFile_.MarkBroken();
      continue;
    }
    auto node = std::make_unique<HistoryNode>(entryText);
    const json::Array* results = nullptr;
    if (json::Value* value = fields->GetAt(1); value && value->GetArray(&results)) {
      node->entry.results.reserve(results->Count());
      for (const auto& element : results->elements()) {
        TranslationRecord result;
        if (ReadResult(element.get(), result)) node->entry.results.push_back(std::move(result));
      }
    }
    if (json::Value* value = fields->GetAt(2)) value->GetBool(&node->entry.favorite);
    Append(node.release());
  }
  Navigate(kHistoryReset);
  return clean;
}

bool History::Save() const {
  std::wstring path;
  if (!GetHistoryFilePath(path)) return false;
  return SaveTo(path);
}

bool History::SaveTo(const std::wstring& path) const {
  json::Array root;
  root.Reserve(count_);
  for (const HistoryNode* node = head_; node; node = node->next) {
    const HistoryEntry& entry = node->entry;
    auto fields = std::make_unique<json::Array>();
    fields->Reserve(3);
    fields->Push(new json::String(entry.text));
    auto results = std::make_unique<json::Array>();
    results->Reserve(entry.results.size());
    for (const TranslationRecord& result : entry.results) {
      auto item = std::make_unique<json::Array>();
      item->Reserve(4);
      item->Push(new json::Integer(result.serviceId));
      item->Push(new json::Integer(result.source));
      item->Push(new json::Integer(result.target));
      item->Push(new json::String(result.translation));
      results->Push(std::move(item));
    }
    fields->Push(std::move(results));
    fields->Push(new json::Boolean(entry.favorite));
    root.Push(std::move(fields));
  }
  std::wstring text;
  json::WriteCompact(&root, text);
  return brokenFile_.BeforeSave(path) && WriteTextFile(path, text);
}
