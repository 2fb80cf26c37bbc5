/*
 * Composes the text of translation records for the rich-edit panes and the link line. The Format
 * functions only build strings and report whether there is anything to show; the Update functions
 * pass that text to the link line, and the Show and Append functions write to the panes. What they
 * need from the program arrives in a ResultRenderContext, so a null registry or command line is a
 * case they handle. A pane or link line missing from MainResultPanes is skipped. Text appended
 * piece by piece relies on the pane having been cleared beforehand.
 */
#include "app/windows/result_rendering.h"

#include <tom.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "app/entry_point.h"
#include "app/windows/text_update_guard.h"
#include "foundation/command_line.h"
#include "foundation/locale/language_pack.h"
#include "foundation/service_registry/service_registry.h"
#include "foundation/settings/options.h"
#include "foundation/text/string_util.h"
#include "resources/resource.h"
#include "services/script/services_factory.h"
#include "ui/controls/rich_edit_ctrl.h"

namespace windows {
namespace {

// A lone carriage return ends a line in these panes; ShouldShowHeaders and FormatHeaderLines look
// for the same character.
constexpr wchar_t kLineBreak[] = L"\r";
constexpr wchar_t kEmptyLine[] = L"\r\r";
constexpr wchar_t kErrorMarker[] = L"<Error>";
constexpr wchar_t kNoHeadersOption[] = L"no-headers-max-chars";

void TrimWhiteSpace(std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n\v\f";
  size_t first = text.find_first_not_of(blanks);
  // For a text of blanks alone, first is npos, and substr would throw on it, so this case is
  // settled before the cut.
  if (first == std::wstring::npos) {
    text.clear();
    return;
  }
  size_t last = text.find_last_not_of(blanks);
  text = text.substr(first, last - first + 1);
}

// The leading decimal digits of the text as a number; 0 without any.
long long LeadingNumber(const std::wstring& text) {
  long long value = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') break;
    // Capping at each digit keeps value * 10 far below the limit of long long however many digits
    // follow. "12ab" gives 12, and a row of twenty nines gives INT_MAX.
    value = std::min<long long>(value * 10 + (ch - L'0'), INT_MAX);
  }
  return value;
}

std::wstring LanguagesLink(const TranslationRecord& record) {
  return L"<a>" + GetLanguageName(record.source) + L" to " + GetLanguageName(record.target) +
         L"</a>";
}

// Each name once, in the order first seen.
std::wstring DistinctNames(const std::vector<std::wstring>& names) {
  // The linear search keeps the order of the services, which sorting or a set would lose: A, B, A
  // becomes "A, B".
  std::vector<std::wstring> distinct;
  for (const std::wstring& name : names)
    if (std::find(distinct.begin(), distinct.end(), name) == distinct.end())
      distinct.push_back(name);
  return JoinStrings(distinct, L", ");
}

void SetLinkLine(const MainResultPanes& panes, const std::wstring& text) {
  if (panes.linkLine) ::SetWindowTextW(panes.linkLine, text.c_str());
}

}  // namespace

// The registry and command line are borrowed by pointer, while the phonetic option and the
// language are read once here. A context kept across a settings change would go on using the old
// values, so take a fresh one for each rendering.
ResultRenderContext ResultRenderContext::Current() {
  ResultRenderContext context;
  context.registry = &GetServicesFactory();
  context.commandLine = &app::GetProcessCommandLine();
  context.readPhonetically = GetOptions().read_phonetically;
  context.interfaceLanguage = LanguageFromName(GetLanguagePack().GetLanguageName());
  return context;
}

std::wstring GetServiceDisplayName(const ServiceRegistry& registry, ServiceId id) {
  std::vector<const ServiceInfo*> services;
  registry.GetAllServices(services);
  for (const ServiceInfo* service : services)
    if (service && service->GetId() == id) return service->GetName();
  return std::wstring();
}

std::wstring FormatHistoryItemCaption(const TranslationRecord& record,
                                      const ResultRenderContext& context) {
  // Without a registry the service name is empty and the caption keeps its form, "[ > English to
  // German]", so FormatHeaderLines still recognises it.
  std::wstring service =
      context.registry ? GetServiceDisplayName(*context.registry, record.serviceId) : L"";
  return L"[" + service + L" > " + GetLanguageName(record.source) + L" to " +
         GetLanguageName(record.target) + L"]";
}

bool ShouldShowHeaders(const TranslationRecord& record, const CommandLine& commandLine) {
  std::wstring option = commandLine.GetOption(kNoHeadersOption);
  if (option.empty()) return true;
  // An option that does not start with a digit counts as 0, which sets no limit and leaves the
  // headers on.
  long long limit = LeadingNumber(option);
  // With a limit of 40, a one-line translation of 40 characters goes without a header and one of
  // 41 gets it. The limit is known to be positive before the cast to unsigned.
  bool shortSingleLine = limit > 0 &&
                         record.translation.size() <= static_cast<unsigned long long>(limit) &&
                         record.translation.find(L'\r') == std::wstring::npos;
  return !shortSingleLine;
}

void AppendResultItem(TranslationRecord& record, controls::RichEditCtrl& pane, bool headers,
                      const ResultRenderContext& context) {
  // The separator goes before an item and not after it, so the pane neither starts nor ends with
  // blank lines. Only empty or not matters here, so the quick, approximate length of GTL_CLOSE is
  // enough.
  if (pane.GetTextLength(GTL_CLOSE) != 0) pane.AppendText(headers ? kEmptyLine : kLineBreak, false);
  if (headers) {
    pane.AppendText(FormatHistoryItemCaption(record, context), true);
    pane.AppendText(kLineBreak, false);
  }
  // This changes the caller's record; a caller that must keep the stored text passes a copy, as
  // ShowHistoryItem does.
  TrimWhiteSpace(record.translation);
  pane.AppendText(record.translation, false);
}

void AppendMultiServiceResult(TranslationRecord& record, controls::RichEditCtrl& pane,
                              bool& headersShown, const ResultRenderContext& context) {
  // The flag latches. With a limit of 10, translations of 5, 30 and 4 characters give no header, a
  // header, and again a header, because the flag is already set when the third arrives. Without a
  // command line headers are shown from the start.
  headersShown =
      headersShown || !context.commandLine || ShouldShowHeaders(record, *context.commandLine);
  AppendResultItem(record, pane, headersShown, context);
}

LanguageId ResultTextLanguage(const TranslationRecord& record, const ResultRenderContext& context) {
  return record.IsError() ? context.interfaceLanguage : record.target;
}

void ShowSingleResult(const TranslationRecord& record, controls::RichEditCtrl& pane,
                      const ResultRenderContext& context) {
  pane.SetText(record.translation, ResultTextLanguage(record, context));
}

// Walks the text line by line and uses its offsets as positions in the pane, which holds only
// while a line end is one character in both. For "[A]\rxy" the first line spans 0 to 3 and turns
// bold; the next starts at 4.
void FormatHeaderLines(controls::RichEditCtrl& pane) {
  std::wstring text;
  pane.GetText(text);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\r', start);
    if (end == std::wstring::npos) end = text.size();
    // The brackets are the only sign of a header, so a translated line of the same form turns bold
    // as well.
    if (end - start >= 2 && text[start] == L'[' && text[end - 1] == L']') {
      platform::ComPtr<ITextFont> font =
          pane.GetRangeFont(static_cast<int>(start), static_cast<int>(end));
      if (font) font->SetBold(tomTrue);
    }
    start = end + 1;
  }
}

bool FormatHeaderLinks(const TranslationRecord* record, const ResultRenderContext& context,
                       std::wstring& text) {
  if (!context.registry) return false;
  ServiceIdList active;
  context.registry->GetActiveServices(active, kTranslationServices);
  if (active.empty()) return false;
  // With one active service the name comes from the active list, not from the record. The result
  // reads "<a>Service</a> > <a>English to German</a>", or the name and the error marker when the
  // record is an error.
  if (active.size() == 1) {
    std::wstring name = L"<a>" + GetServiceDisplayName(*context.registry, active[0]) + L"</a>";
    if (!record)
      text = name;
    else if (record->IsError())
      text = name + L" " + kErrorMarker;
    else
      text = name + L" > " + LanguagesLink(*record);
    return true;
  }
  // Several services are listed by name alone, without links, and the record plays no part.
  std::vector<std::wstring> names;
  for (ServiceId id : active) names.push_back(GetServiceDisplayName(*context.registry, id));
  text = DistinctNames(names);
  return true;
}

bool FormatHistoryHeaderLinks(const HistoryEntry& entry, const ResultRenderContext& context,
                              std::wstring& text) {
  if (entry.results.empty()) return false;
  // The names come from the services stored with the results, not from the active ones, so an
  // entry keeps its own caption after the selection of services has changed.
  auto name = [&](const TranslationRecord& record) {
    return context.registry ? GetServiceDisplayName(*context.registry, record.serviceId)
                            : std::wstring();
  };
  if (entry.results.size() == 1) {
    const TranslationRecord& record = entry.results.front();
    text = L"<a>" + name(record) + L"</a> > " + LanguagesLink(record);
    return true;
  }
  std::vector<std::wstring> names;
  for (const TranslationRecord& record : entry.results) names.push_back(name(record));
  text = DistinctNames(names);
  return true;
}

void UpdateHeaderLinks(const MainResultPanes& panes, const TranslationRecord* record,
                       const ResultRenderContext& context) {
  std::wstring text;
  if (FormatHeaderLinks(record, context, text)) SetLinkLine(panes, text);
}

void UpdateHistoryHeaderLinks(const MainResultPanes& panes, const HistoryEntry& entry,
                              const ResultRenderContext& context) {
  std::wstring text;
  if (FormatHistoryHeaderLinks(entry, context, text)) SetLinkLine(panes, text);
}

bool ShowResult(const MainResultPanes& panes, TranslationRecord* record, bool setSource,
                const ResultRenderContext& context) {
  // The scope object lives until the function returns and so spans all the pane changes below,
  // early returns included.
  TextUpdateScope guard;
  UpdateHeaderLinks(panes, record, context);
  // Both panes are emptied before any decision, so no path leaves the text of an earlier result
  // behind.
  if (panes.output) panes.output->Clear();
  if (panes.back) panes.back->Clear();
  if (!record || record->serviceId == 0) {
    if (panes.input) {
      panes.input->Clear();
      ::SetFocus(panes.input->hwnd());
    }
    return false;
  }
  if (setSource && panes.input) panes.input->SetText(record->text, record->source);
  // A record was there to show, so the answer is true even when no output pane exists.
  if (!panes.output) return true;
  // Errors return here, before the romanization could be added to them.
  if (record->IsError()) {
    panes.output->SetText(record->translation, context.interfaceLanguage);
    return true;
  }
  panes.output->SetText(record->translation, record->target);
  // The romanization follows the translation after an empty line: first its localized label, then
  // the record's data.
  if (!record->data.empty() && context.readPhonetically) {
    panes.output->AppendText(kEmptyLine, false);
    panes.output->AppendText(GetLocalizedString(IDS_ROMANIZATION), false);
    panes.output->AppendText(record->data, false);
  }
  return true;
}

void ShowHistoryItem(const MainResultPanes& panes, HistoryEntry& entry,
                     const ResultRenderContext& context) {
  TextUpdateScope guard;
  UpdateHistoryHeaderLinks(panes, entry, context);
  if (entry.results.size() == 1) {
    const TranslationRecord& result = entry.results.front();
    if (panes.input) panes.input->SetText(entry.text, result.source);
    if (panes.output) panes.output->SetText(result.translation, result.target);
  } else {
    // The input pane takes a single language, so the first result's source stands for all of them;
    // an entry without results falls back to automatic detection.
    LanguageId source = entry.results.empty() ? kLanguageAutoDetect : entry.results.front().source;
    if (panes.input) panes.input->SetText(entry.text, source);
    if (panes.output) {
      // AppendResultItem only adds text, so the old content has to go first; otherwise the first
      // item would also get a separator.
      panes.output->Clear();
      for (const TranslationRecord& stored : entry.results) {
        // Showing an entry must not rewrite what the history keeps.
        TranslationRecord result = stored;
        // Headers are always on here, whatever the command line says, since they tell the stored
        // results of several services apart.
        AppendResultItem(result, *panes.output, true, context);
      }
    }
  }
  if (panes.back) panes.back->Clear();
}

}  // namespace windows
