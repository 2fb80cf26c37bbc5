// The dictionary window's page: loaded again for every look-up, coloured from
// the theme, then given one card per answering service through the page's own
// script functions.
#pragma once

#include <string>
#include <vector>

#include "app/windows/dictionary_page_html.h"
#include "foundation/service_registry/service_info.h"
#include "platform/com/variant.h"

class TranslationRecord;

namespace controls {
class WebControl;
}

namespace windows {

// What the page needs of the browser that shows it.
class DictionaryPageView {
 public:
  virtual ~DictionaryPageView() = default;
  // Writes nothing into the current document, then loads the page again.
  virtual bool Reload() = 0;
  // Dispatches this thread's messages until the page is loaded; false when it
  // is not within the time limit.
  virtual bool WaitUntilLoaded() = 0;
  virtual bool SetBodyBackground(const std::wstring& color) = 0;
  virtual bool AddStyleSheet(const std::wstring& css) = 0;
  // Inserts the markup at the end of the element "vx-content".
  virtual bool AppendContent(const std::wstring& html) = 0;
  virtual bool CallScript(const std::wstring& function,
                          const std::vector<platform::Variant>& arguments) = 0;
  virtual void CloseDocument() = 0;
};

class DictionaryPage {
 public:
  explicit DictionaryPage(DictionaryPageView& view) : view_(view) {}

  // Forgets the cards, reloads the page and colours it; false when the page
  // did not load (the cards then go nowhere).
  bool Begin(const DictionaryPageColors& colors);
  // The card of one answer; the card is shown in full when exactly one
  // dictionary service is active, else cut to the page's height limit.
  void AddCard(const DictionaryCard& card, bool singleActiveService);
  // The no-results line when nothing answered, the only card in full, then
  // the document closed.
  void End(const std::wstring& lookedUpText, const std::wstring& noResultsPattern);

  // The services whose cards are shown, in arrival order.
  const std::vector<ServiceId>& cards() const { return cards_; }

 private:
  void CallWithId(const wchar_t* function, ServiceId id);

  DictionaryPageView& view_;
  std::vector<ServiceId> cards_;
};

// The card of a service's answer: its name (a link to the answer's web page
// for a script service that gave one), its icon and its filtered result.
DictionaryCard MakeDictionaryCard(const ServiceInfo& service, const TranslationRecord& record);
// The address of the service's icon file: the cached icon of an offline
// dictionary, "Service.ico" of a script service, else the default dictionary
// icon; empty when none of them can be had.
std::wstring GetServiceIconUrl(const ServiceInfo& service);

// The page in the web control.
class WebPageView : public DictionaryPageView {
 public:
  // The longest wait for a page; the engine may never report one loaded.
  static constexpr DWORD kLoadTimeoutMs = 10000;

  explicit WebPageView(controls::WebControl& control, DWORD loadTimeoutMs = kLoadTimeoutMs)
      : control_(control), loadTimeoutMs_(loadTimeoutMs) {}

  bool Reload() override;
  bool WaitUntilLoaded() override;
  bool SetBodyBackground(const std::wstring& color) override;
  bool AddStyleSheet(const std::wstring& css) override;
  bool AppendContent(const std::wstring& html) override;
  bool CallScript(const std::wstring& function,
                  const std::vector<platform::Variant>& arguments) override;
  void CloseDocument() override;

 private:
  controls::WebControl& control_;
  DWORD loadTimeoutMs_;
};

}  // namespace windows
