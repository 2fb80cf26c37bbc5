// The program's text box for longer text: a "RichEdit50W" control of
// msftedit.dll, created by its host and subclassed here. It adds whole-text
// operations through the text object model, right-to-left paragraphs for the
// languages written that way, plain-text-only paste and drop, a fixed key
// protocol with the parent and links opened in the user's browser.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <tom.h>

// <windowsx.h> defines a macro of this name that would rewrite the method.
#ifdef SubclassWindow
#undef SubclassWindow
#endif

#include <functional>
#include <memory>
#include <string>

#include "foundation/languages/language_table.h"
#include "platform/com/com_ptr.h"
#include "platform/gui/control_subclass.h"
#include "services/providers/google_suggest.h"
#include "services/providers/spell_provider.h"
#include "ui/controls/rich_edit_ole_callback.h"
#include "ui/controls/suggestions_list_ctrl.h"

class UrlLauncher;

namespace controls {

class RichEditCtrl : public wingui::ControlSubclass {
 public:
  // The pause after the last change before a spell check starts.
  static constexpr UINT_PTR kSpellTimerId = 1;
  static constexpr UINT kSpellDelayMs = 1000;

  RichEditCtrl();
  ~RichEditCtrl() override;

  // True while the object exists and has its window: for an address that
  // arrived in a posted message.
  static bool IsLive(const RichEditCtrl* edit);

  // Set-up. SubclassWindow attaches to an existing rich edit and runs
  // InitControl; UnsubclassWindow lets the document go, then detaches.
  bool SubclassWindow(HWND window);
  void InitControl();
  void UnsubclassWindow();

  // Text. Positions are character positions; -1 for an end means the end of
  // the text.
  void SetText(const std::wstring& text, LanguageId language);
  void AppendText(const std::wstring& text, bool bold);
  void Clear();
  int GetText(std::wstring& out) const;
  int GetTextRange(int start, int end, std::wstring& out) const;
  void GetSelectedText(std::wstring& out) const;
  int GetTextLength(DWORD flags = GTL_DEFAULT) const;
  bool IsEmpty() const;
  void SetSelection(int start, int end);
  void GetSelection(int& start, int& end) const;
  platform::ComPtr<ITextRange> GetRange(int start, int end) const;
  platform::ComPtr<ITextFont> GetRangeFont(int start, int end) const;
  void CopyAll();
  LanguageId GetLanguage() const { return language_; }

  // Formatting of the whole text; none of it reaches the parent as a change
  // or the undo history.
  void SetTextColor(COLORREF color);
  void SetTextFont(const std::wstring& face, int points);
  int GetFontSize() const;
  int GetLineHeight() const;
  // Leaves everything selected; callers place the selection afterwards.
  void SetParagraphDirection(bool rightToLeft);

  void SetNotifyTyping(bool on) { notifyTyping_ = on; }
  void SetClearOnDrop(bool on) { clearOnDrop_ = on; }

  // Null until initialised, or when the control offers no text object model.
  ITextDocument* document() const { return document_.get(); }
  const CHARFORMATW& defaultFormat() const { return defaultFormat_; }

  // Links go through the launcher; null puts the system's own back.
  void SetUrlLauncher(UrlLauncher* launcher) { launcher_ = launcher; }

  // Spelling marks from the online checker, a second after the last change.
  void EnableSpellChecking(bool on);
  bool HasSpellChecking() const { return spell_ != nullptr; }
  void ScheduleSpellCheck();
  void ClearSpellingMarks();
  common::SpellProvider* spellProvider() const { return spell_.get(); }

  // Completion of the word before the caret (Ctrl+Space); once on, it stays.
  void EnableWordCompletion() { wordCompletion_ = true; }
  void ShowWordSuggestions();
  bool IsSuggestionsVisible() const { return suggestions_.IsVisible(); }
  void HideSuggestions() { suggestions_.Hide(); }
  SuggestionsListCtrl& suggestions() { return suggestions_; }

  // Replaces [start, end) and puts the caret behind the new text.
  void ReplaceRange(const std::wstring& text, int start, int end);

  // The control's own menu at a screen point; both coordinates -1 place it
  // under the selection's end, as asked for from the keyboard.
  virtual void ShowContextMenu(POINT screen);

  // Shows the menu and answers the chosen command id (0 for none). Tests
  // stand in for the modal menu loop.
  using MenuTracker = std::function<UINT(HMENU menu, POINT screen)>;
  void SetMenuTracker(MenuTracker tracker) { menuTracker_ = std::move(tracker); }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  LRESULT OnReflectedNotify(NMHDR& header) override;
  void OnFinalMessage(HWND window) override;

  // Sets the underline of [start, end) (end -1: the end of the text).
  virtual void MarkRange(int start, int end, long underline);

 private:
  bool OnKeyDownMessage(WPARAM key, LPARAM flags);
  bool OnCharMessage(WPARAM ch);
  bool OnKeyUpMessage(WPARAM key);
  void OnMouseButton(UINT msg);
  void OnLink(const ENLINK& link);
  void NotifyParent(UINT msg, WPARAM wparam, LPARAM lparam) const;
  bool CaretAtStartWithoutSelection() const;
  int EndOfText() const;

  // Spelling and completion.
  void OnSpellTimer();
  void OnSpellChecked();
  void OnSuggestionChosen(const wchar_t* text);
  bool IsSpellCheckKey(UINT key) const;
  // The context menu.
  void AddSpellingItems(HMENU menu);
  void AddTextItems(HMENU menu);
  void RunMenuCommand(HMENU menu, UINT id);
  UINT TrackMenu(HMENU menu, POINT screen);

  platform::ComPtr<ITextDocument> document_;
  LanguageId language_ = kLanguageAutoDetect;
  bool typed_ = false;
  UINT lastReleasedKey_ = 0;
  bool notifyTyping_ = false;
  bool clearOnDrop_ = false;
  RichEditOleCallback oleCallback_;
  CHARFORMATW defaultFormat_;
  UrlLauncher* launcher_ = nullptr;

  common::GoogleSuggest wordSource_;
  // Declared after its source: destroyed first, it joins its fetch.
  SuggestionsListCtrl suggestions_;
  std::unique_ptr<common::SpellProvider> spell_;
  int wordStart_ = 0;
  int wordEnd_ = 0;
  bool resultsCurrent_ = true;
  bool wordCompletion_ = false;
  // Set while the default processing of a right button release runs, which
  // asks for the menu again by WM_CONTEXTMENU.
  bool inRightButtonUp_ = false;
  MenuTracker menuTracker_;
};

}  // namespace controls
