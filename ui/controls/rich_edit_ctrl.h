// The program's text box for longer text: a "RichEdit50W" control of
// msftedit.dll, created by its host and subclassed here. It adds whole-text
// operations through the text object model, right-to-left paragraphs for the
// languages written that way, plain-text-only paste and drop, a fixed key
// protocol with the parent and links opened in the user's browser.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <tom.h>

#include <string>

#include "foundation/languages/language_table.h"
#include "platform/com/com_ptr.h"
#include "platform/gui/control_subclass.h"
#include "ui/controls/rich_edit_ole_callback.h"

// <windowsx.h> defines a macro of this name that would rewrite the method.
#ifdef SubclassWindow
#undef SubclassWindow
#endif

class UrlLauncher;

namespace controls {

class RichEditCtrl : public wingui::ControlSubclass {
 public:
  RichEditCtrl();
  ~RichEditCtrl() override;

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

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  LRESULT OnReflectedNotify(NMHDR& header) override;
  void OnFinalMessage(HWND window) override;

  // The control's own menu at a screen point. It holds the spelling and
  // text commands, which this box does not offer yet, so nothing opens.
  virtual void ShowContextMenu(POINT screen) {}

 private:
  bool OnKeyDownMessage(WPARAM key);
  bool OnCharMessage(WPARAM ch);
  bool OnKeyUpMessage(WPARAM key);
  void OnMouseButton(UINT msg);
  void OnLink(const ENLINK& link);
  void NotifyParent(UINT msg, WPARAM wparam, LPARAM lparam) const;
  bool CaretAtStartWithoutSelection() const;
  int EndOfText() const;

  platform::ComPtr<ITextDocument> document_;
  LanguageId language_ = kLanguageAutoDetect;
  bool typed_ = false;
  UINT lastReleasedKey_ = 0;
  bool notifyTyping_ = false;
  bool clearOnDrop_ = false;
  RichEditOleCallback oleCallback_;
  CHARFORMATW defaultFormat_;
  UrlLauncher* launcher_ = nullptr;
};

}  // namespace controls
