// How translation results become text in the rich-edit panes: the bold
// header line naming service and languages, the rule that lets short
// one-line results go without it, the separators between results, errors in
// the interface language, the romanization line, stored history entries,
// and the link line above the main window's panes.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/service_registry/service_info.h"
#include "services/history/history.h"
#include "services/script/translation_record.h"

class CommandLine;
class ServiceRegistry;

namespace controls {
class RichEditCtrl;
}

namespace windows {

// What rendering reads from the rest of the program; Current() takes the
// process-wide objects, tests fill their own.
struct ResultRenderContext {
  const ServiceRegistry* registry = nullptr;
  const CommandLine* commandLine = nullptr;
  // The "ReadPhonetically" option.
  bool readPhonetically = false;
  // The language of the user-interface texts (error messages are written in it).
  LanguageId interfaceLanguage = kLanguageUnknown;

  static ResultRenderContext Current();
};

// The service's display name; empty when the registry does not know the id.
std::wstring GetServiceDisplayName(const ServiceRegistry& registry, ServiceId id);

// "[service > source to target]".
std::wstring FormatHistoryItemCaption(const TranslationRecord& record,
                                      const ResultRenderContext& context);

// False only when "no-headers-max-chars" gives N > 0 and the translation is
// at most N characters long without a carriage return.
bool ShouldShowHeaders(const TranslationRecord& record, const CommandLine& commandLine);

// Appends one result after a separator ("\r\r" with headers, else "\r"),
// with its bold header line when asked. The record's translation is trimmed.
void AppendResultItem(TranslationRecord& record, controls::RichEditCtrl& pane, bool headers,
                      const ResultRenderContext& context);

// One result of a task that shows several services. Once a result of the
// task carried a header, every later one does; the window clears the flag
// when its task sends its request.
void AppendMultiServiceResult(TranslationRecord& record, controls::RichEditCtrl& pane,
                              bool& headersShown, const ResultRenderContext& context);

// The language a single result is shown in: an error speaks the interface
// language, so it gets that language's writing direction.
LanguageId ResultTextLanguage(const TranslationRecord& record, const ResultRenderContext& context);

// Replaces the pane's text with one service's result.
void ShowSingleResult(const TranslationRecord& record, controls::RichEditCtrl& pane,
                      const ResultRenderContext& context);

// Makes every line of the pane that begins with "[" and ends with "]" bold.
void FormatHeaderLines(controls::RichEditCtrl& pane);

// The link line's text for the active translation services and a record
// (or none); false when there is no active service (the line keeps its text).
bool FormatHeaderLinks(const TranslationRecord* record, const ResultRenderContext& context,
                       std::wstring& text);
// The same for a stored entry; false when it holds no result.
bool FormatHistoryHeaderLinks(const HistoryEntry& entry, const ResultRenderContext& context,
                              std::wstring& text);

// The main window's result panes and its link line.
struct MainResultPanes {
  controls::RichEditCtrl* input = nullptr;
  controls::RichEditCtrl* output = nullptr;
  controls::RichEditCtrl* back = nullptr;
  HWND linkLine = nullptr;
};

void UpdateHeaderLinks(const MainResultPanes& panes, const TranslationRecord* record,
                       const ResultRenderContext& context);
void UpdateHistoryHeaderLinks(const MainResultPanes& panes, const HistoryEntry& entry,
                              const ResultRenderContext& context);

// Renders one single-service result into the main window, the source text
// too when asked. Without a record (or with service id 0) every pane is
// cleared, the input pane takes the focus and false is returned: the window
// then hides its favourite button and forgets the results of its last task.
bool ShowResult(const MainResultPanes& panes, TranslationRecord* record, bool setSource,
                const ResultRenderContext& context);

// Renders a stored history entry; the window shows its favourite button
// with the entry's flag.
void ShowHistoryItem(const MainResultPanes& panes, HistoryEntry& entry,
                     const ResultRenderContext& context);

}  // namespace windows
