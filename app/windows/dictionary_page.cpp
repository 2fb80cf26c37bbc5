/*
 * Fills the dictionary page for one look-up. Begin reloads and colours the page, AddCard appends
 * an answer, and End finishes the document, so the calls have to come in that order.
 * MakeDictionaryCard turns a service and its record into plain data that AddCard renders as HTML.
 * The page logic reaches the browser through the view interface, which WebPageView implements on
 * the document of the web control. The list of card ids is the state the calls share: it decides
 * about navigation, the no-results line and the single full card.
 */
#include "app/windows/dictionary_page.h"

#include <algorithm>

#include "app/windows/result_html_filter.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/system/shell.h"
#include "platform/com/bstr.h"
#include "services/script/services_factory.h"
#include "services/script/translation_record.h"
#include "ui/web/web_control.h"

namespace windows {

bool DictionaryPage::Begin(const DictionaryPageColors& colors) {
  // Cleared before the load, so that a page that fails to load leaves no cards of the previous
  // look-up behind.
  cards_.clear();
  if (!view_.Reload() || !view_.WaitUntilLoaded()) return false;
  view_.SetBodyBackground(GetDictionaryBodyBackground(colors));
  view_.AddStyleSheet(BuildDictionaryStyleSheet(colors));
  return true;
}

void DictionaryPage::CallWithId(const wchar_t* function, ServiceId id) {
  // Ids are unsigned 32-bit numbers; a double holds every one of them exactly.
  view_.CallScript(function, {platform::Variant(static_cast<double>(id))});
}

void DictionaryPage::AddCard(const DictionaryCard& card, bool singleActiveService) {
  // The markup goes in before the script calls, because they refer to the card by its id.
  view_.AppendContent(BuildDictionaryCardHtml(card));
  view_.CallScript(L"appendMenuItem", {platform::Variant(static_cast<double>(card.id)),
                                       platform::Variant(std::wstring_view(card.name)),
                                       platform::Variant(std::wstring_view(card.iconUrl))});
  CallWithId(singleActiveService ? L"fullEntry" : L"checkEntry", card.id);
  cards_.push_back(card.id);
  // Runs for the second card and again for each later one; a page with a single card never asks
  // for navigation.
  if (cards_.size() >= 2) view_.CallScript(L"showNavigation", {});
}

void DictionaryPage::End(const std::wstring& lookedUpText, const std::wstring& noResultsPattern) {
  if (cards_.empty()) view_.AppendContent(BuildNoResultsHtml(noResultsPattern, lookedUpText));
  // With several services active the card went in through checkEntry. Now that it has turned out
  // to be the only answer, it gets the full display after all.
  if (cards_.size() == 1) CallWithId(L"fullEntry", cards_.front());
  view_.CloseDocument();
}

std::wstring GetServiceIconUrl(const ServiceInfo& service) {
  std::wstring path;
  // The service's name becomes a folder name under the services folder, so it must be a single
  // path component; one with separators could lead elsewhere. A failure at any step falls through
  // to the default icon.
  if (service.GetKind() == ServiceInfo::kOfflineDictionary) {
    if (DictionaryIndexPath(service.GetId(), kDictionaryIconFile, path) && FileExists(path))
      return MakeFileUrl(path);
  } else if (IsSinglePathComponent(service.GetName()) && GetServicesDir(path) &&
             PathAppendString(path, service.GetName()) && PathAppendString(path, L"Service.ico") &&
             FileExists(path)) {
    return MakeFileUrl(path);
  }
  if (GetDefaultDictionaryIconPath(path)) return MakeFileUrl(path);
  return std::wstring();
}

DictionaryCard MakeDictionaryCard(const ServiceInfo& service, const TranslationRecord& record) {
  DictionaryCard card;
  card.id = service.GetId();
  card.name = service.GetName();
  card.iconUrl = GetServiceIconUrl(service);
  // Only web addresses: the page's own links and scripts are not the
  // service's to choose.
  if (service.GetKind() == ServiceInfo::kScriptService && !record.IsError() &&
      IsWebUrl(record.data))
    card.link = record.data;
  card.body = FilterResultHtml(record.translation);
  return card;
}

bool WebPageView::Reload() {
  control_.ClearDocument();
  return control_.NavigateToResource();
}

// Messages dispatched here can run any handler of this thread, so callers must expect their own
// window to be re-entered during the wait.
bool WebPageView::WaitUntilLoaded() {
  const ULONGLONG deadline = ::GetTickCount64() + loadTimeoutMs_;
  while (!control_.IsLoaded()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    MSG msg;
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // The program is closing: the main loop must still see the quit.
      if (msg.message == WM_QUIT) return false;
      if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) return false;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    } else {
      // Sleeps until a message arrives, but at most 50 ms, so that the loaded state is checked
      // again even on a quiet queue. With 30 ms left before the deadline it waits only 30.
      const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50));
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
  }
  return true;
}

bool WebPageView::SetBodyBackground(const std::wstring& color) {
  platform::ComPtr<IHTMLDocument2> document = control_.GetDocument();
  platform::ComPtr<IHTMLElement> body;
  platform::ComPtr<IHTMLStyle> style;
  // The DOM getters can succeed and still hand back null, for example while there is no body yet,
  // so both the result and the pointer are checked.
  if (!document || FAILED(document->get_body(body.put())) || !body ||
      FAILED(body->get_style(style.put())) || !style)
    return false;
  platform::Variant value{std::wstring_view(color)};
  return SUCCEEDED(style->put_backgroundColor(*value.get()));
}

bool WebPageView::AddStyleSheet(const std::wstring& css) {
  platform::ComPtr<IHTMLDocument2> document = control_.GetDocument();
  if (!document || !control_.GetHeadElement()) return false;
  // The new sheet goes last in the head, so its rules win over the page's own.
  platform::ComPtr<IHTMLStyleSheet> sheet;
  platform::Bstr none(L"");
  if (FAILED(document->createStyleSheet(none.get(), -1, sheet.put())) || !sheet) return false;
  platform::Bstr text(css);
  return SUCCEEDED(sheet->put_cssText(text.get()));
}

bool WebPageView::AppendContent(const std::wstring& html) {
  platform::ComPtr<IHTMLElement> content = control_.GetContentElement();
  if (!content) return false;
  // Inside the element, after its last child: cards keep their arrival order and the ones already
  // there are not parsed again.
  platform::Bstr where(L"beforeEnd");
  platform::Bstr markup(html);
  return SUCCEEDED(content->insertAdjacentHTML(where.get(), markup.get()));
}

bool WebPageView::CallScript(const std::wstring& function,
                             const std::vector<platform::Variant>& arguments) {
  return control_.CallScript(function, arguments);
}

void WebPageView::CloseDocument() { control_.CloseDocument(); }

}  // namespace windows
