// Records and an observer that writes down what it hears, for the history tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/history/history.h"

namespace history_test {

// An empty translation is replaced by one built from the text, so Record(L"b") carries
// "translation of b". The defaults give equal service and languages, so two records with the same
// text count as the same result unless a test changes one of them.
inline TranslationRecord Record(const std::wstring& text, int service = 1, LanguageId source = 17,
                                LanguageId target = 46, const std::wstring& translation = L"") {
  TranslationRecord record;
  record.text = text;
  record.serviceId = service;
  record.source = source;
  record.target = target;
  record.translation = translation.empty() ? L"translation of " + text : translation;
  return record;
}

// Lists the texts from oldest to newest. GetNextEntry moves the position on and returns null past
// the end, which stops the loop.
inline std::vector<std::wstring> Texts(const History& history) {
  std::vector<std::wstring> texts;
  HistoryPosition position = history.GetHeadPosition();
  while (HistoryEntry* entry = history.GetNextEntry(position)) texts.push_back(entry->text);
  return texts;
}

// Stores each event as "kind:text", copying the text at once because a removed entry may not
// outlive the callback.
class RecordingObserver : public common::HistoryObserver {
 public:
  void OnEntryAdded(HistoryEntry* entry) override { Note(L"added", entry); }
  void OnEntryRemoved(HistoryEntry* entry) override {
    Note(L"removed", entry);
    // Runs after the event is logged and while the entry is still alive.
    if (on_removed) on_removed(entry);
  }
  void OnEntryUpdated(HistoryEntry* entry) override { Note(L"updated", entry); }
  void OnHistoryCleared() override { events.push_back(L"cleared"); }
  void OnCurrentEntryChanged(HistoryEntry* entry) override { Note(L"current", entry); }
  void OnFavoriteChanged(HistoryEntry* entry) override { Note(L"favorite", entry); }

  std::vector<std::wstring> events;
  std::function<void(HistoryEntry*)> on_removed;

 private:
  void Note(const wchar_t* what, const HistoryEntry* entry) {
    events.push_back(std::wstring(what) + L":" + (entry ? entry->text : L"none"));
  }
};

}  // namespace history_test
