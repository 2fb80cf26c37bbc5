// The dictionary window's look-up: the text in every active online and
// offline dictionary, one result per dictionary that found something.
#pragma once

#include <windows.h>

#include <string>

#include "app/tasks/task_steps.h"
#include "app/worker/task.h"

class ServiceInfo;

namespace windows::tasks {

class TaskDictionary : public Task {
 public:
  // Looked-up texts are cut to this length.
  static constexpr size_t kMaxTextLength = 1024;
  // The service whose failed look-ups are tried again with a translation.
  static constexpr ServiceId kTranslatingDictionaryId = 14;

  // Source language 1 is detected, target language 1 takes
  // "LanguageDictionary".
  TaskDictionary(HWND target, int source, bool addToHistory, std::wstring text = {},
                 LanguageId sourceLanguage = kLanguageAutoDetect,
                 LanguageId targetLanguage = kLanguageAutoDetect)
      : Task(target),
        source_(source),
        addToHistory_(addToHistory),
        text_(std::move(text)),
        sourceLanguage_(sourceLanguage),
        targetLanguage_(targetLanguage) {}

  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;

  // Whether the dictionary window keeps the text in its look-up history.
  bool addToHistory() const { return addToHistory_; }

 private:
  bool LookUpOnline(const ServiceInfo& service, const TranslationRecord& record);
  bool LookUpOffline(const ServiceInfo& service, const TranslationRecord& record);

  int source_;
  bool addToHistory_;
  std::wstring text_;
  LanguageId sourceLanguage_;
  LanguageId targetLanguage_;
};

}  // namespace windows::tasks
