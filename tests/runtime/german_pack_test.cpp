// The German language pack against the program's built-in English texts: the
// string table and the dialogs of the language-pack windows as compiled into
// the program's resources, and the texts the windows and menus carry in code.
// A window whose dialog is not in the resources yet is checked through the
// code texts below alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/text/text_file.h"
#include "tests/support/test_paths.h"

namespace runtime_tests {
namespace {

std::wstring PackPath(const std::wstring& folder) {
  return testing_support::ProgramFolder() + L"\\Locales\\" + folder + L"\\lang.json";
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// The printf-style placeholders of a text, in order.
std::vector<std::wstring> Placeholders(const std::wstring& text) {
  std::vector<std::wstring> found;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'%') continue;
    if (text[i + 1] == L'%') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && !iswalpha(text[end])) ++end;
    if (end < text.size()) found.push_back(text.substr(i, end - i + 1));
    i = end;
  }
  return found;
}

// Every string of the string table compiled into this program, by id.
BOOL CALLBACK AddStringBlock(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
  auto* strings = reinterpret_cast<std::map<unsigned, std::wstring>*>(param);
  if (!IS_INTRESOURCE(name)) return TRUE;
  const unsigned block = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
  for (unsigned i = 0; i < 16; ++i) {
    const unsigned id = (block - 1) * 16 + i;
    const wchar_t* text = nullptr;
    int length = ::LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length > 0) (*strings)[id] = std::wstring(text, static_cast<size_t>(length));
  }
  return TRUE;
}

std::map<unsigned, std::wstring> BuiltInStrings() {
  std::map<unsigned, std::wstring> strings;
  ::EnumResourceNamesW(nullptr, RT_STRING, AddStringBlock, reinterpret_cast<LONG_PTR>(&strings));
  return strings;
}

// A dialog template's caption and the texts of its controls with an id.
struct DialogTexts {
  std::wstring caption;
  std::map<int, std::wstring> controls;
};

class TemplateReader {
 public:
  TemplateReader(const BYTE* data, size_t size) : data_(data), size_(size) {}
  WORD Word() {
    WORD value = 0;
    if (at_ + 2 <= size_) memcpy(&value, data_ + at_, 2);
    at_ += 2;
    return value;
  }
  DWORD Dword() {
    DWORD value = 0;
    if (at_ + 4 <= size_) memcpy(&value, data_ + at_, 4);
    at_ += 4;
    return value;
  }
  // A name or ordinal field; an ordinal gives an empty text.
  std::wstring SzOrOrdinal() {
    WORD first = Word();
    if (first == 0xFFFF) {
      Word();
      return std::wstring();
    }
    std::wstring text;
    for (WORD c = first; c != 0 && at_ <= size_; c = Word()) text += static_cast<wchar_t>(c);
    return text;
  }
  void Align() { at_ = (at_ + 3) & ~static_cast<size_t>(3); }
  void Skip(size_t bytes) { at_ += bytes; }
  bool ok() const { return at_ <= size_; }

 private:
  const BYTE* data_;
  size_t size_;
  size_t at_ = 0;
};

bool ReadDialog(int resource, DialogTexts& texts) {
  HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(resource), RT_DIALOG);
  if (!found) return false;
  const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found)));
  TemplateReader r(data, ::SizeofResource(nullptr, found));
  const bool extended = r.Word() == 1 && r.Word() == 0xFFFF;
  if (!extended) r = TemplateReader(data, ::SizeofResource(nullptr, found));
  DWORD style = 0;
  if (extended) {
    r.Dword();  // help id
    r.Dword();  // extended style
    style = r.Dword();
  } else {
    style = r.Dword();
    r.Dword();
  }
  const WORD count = r.Word();
  r.Skip(8);        // x, y, cx, cy
  r.SzOrOrdinal();  // menu
  r.SzOrOrdinal();  // class
  texts.caption = r.SzOrOrdinal();
  if (style & (DS_SETFONT | DS_SHELLFONT)) {
    r.Word();
    if (extended) r.Skip(4);  // weight, italic, charset
    r.SzOrOrdinal();
  }
  for (WORD i = 0; i < count && r.ok(); ++i) {
    r.Align();
    int id = 0;
    if (extended) {
      r.Skip(12);  // help id, extended style, style
      r.Skip(8);
      id = static_cast<int>(r.Dword());
    } else {
      r.Skip(8);  // style, extended style
      r.Skip(8);
      id = static_cast<short>(r.Word());
    }
    r.SzOrOrdinal();  // class
    const std::wstring title = r.SzOrOrdinal();
    const WORD extra = r.Word();
    r.Skip(extra);
    if (id != -1 && id != 0xFFFF && !title.empty()) texts.controls[id] = title;
  }
  return r.ok();
}

// The dialogs whose texts a language-pack window replaces.
const std::pair<int, int> kPackDialogs[] = {
    {129, 1},  {154, 2},  {164, 3},  {184, 5},  {171, 10}, {172, 11}, {173, 12},
    {174, 13}, {175, 14}, {176, 15}, {179, 16}, {185, 17}, {205, 18},
};

// Texts the windows and menus take from the pack with an English default in
// their code: a window's control text (item -1) or list item, a window's own
// string, or a menu item.
struct CodeText {
  enum Kind { kControl, kWindowString, kMenu } kind;
  int owner;  // window or menu id
  int id;     // control, string or menu item id
  int item;   // list item of a control, -1 for its text
  const wchar_t* english;
};

constexpr CodeText::Kind C = CodeText::kControl;
constexpr CodeText::Kind W = CodeText::kWindowString;
constexpr CodeText::Kind M = CodeText::kMenu;

const CodeText kCodeTexts[] = {
    // Popup window tooltips.
    {C, 6, 10, 20, L"Dictionary search for"},
    {C, 6, 10, 30, L"Listen to selected text"},
    {C, 6, 10, 40, L"Copy translation to clipboard"},
    {C, 6, 10, 50, L"Replace selected text"},
    // Dictionary window.
    {W, 5, 10, -1, L"No results found for '%s'."},
    // Connection page: proxy modes by number, cue banners.
    {C, 11, 1135, 1, L"No proxy"},
    {C, 11, 1135, 0, L"Use system proxy settings"},
    {C, 11, 1135, 3, L"Auto-detect proxy settings"},
    {C, 11, 1135, 2, L"Manual proxy configuration"},
    {C, 11, 1034, -1, L"Host"},
    {C, 11, 1035, -1, L"Port"},
    {C, 11, 1036, -1, L"Username"},
    {C, 11, 1037, -1, L"Password"},
    // Appearance page tooltips.
    {C, 14, 1138, -1, L"Show open dictionary icon"},
    {C, 14, 1139, -1, L"Show listen to selected text icon"},
    {C, 14, 1140, -1, L"Show copy text to clipboard icon"},
    {C, 14, 1141, -1, L"Show replace selected text icon"},
    // Exceptions page modes.
    {C, 15, 1162, 1, L"Disabled for these programs:"},
    {C, 15, 1162, 0, L"Enabled for these programs:"},
    // Hot keys page actions.
    {C, 16, 1165, 0, L"Show main window"},
    {C, 16, 1165, 1, L"Show popup window"},
    {C, 16, 1165, 2, L"Show dictionary window"},
    {C, 16, 1165, 3, L"Show history window"},
    {C, 16, 1165, 4, L"Show keyboard window"},
    {C, 16, 1165, 5, L"Listen to selected text"},
    {C, 16, 1165, 6, L"Copy translation to clipboard"},
    {C, 16, 1165, 7, L"Replace selected text"},
    {C, 16, 1165, 8, L"Switch mouse mode"},
    {C, 16, 1165, 9, L"Translate clipboard content"},
    {C, 16, 1165, 10, L"Translate clipboard in main window"},
    {C, 16, 1165, 11, L"Translate clipboard in popup window"},
    {C, 16, 1165, 12, L"Dictionary from clipboard"},
    {C, 16, 1165, 13, L"Convert text layout"},
    {C, 16, 1165, 14, L"Listen to selected text translation"},
    {C, 16, 1165, 15, L"Text recognition"},
    {C, 16, 1165, 16, L"Speech input"},
    // Main window menu.
    {M, 1, 10, -1, L"Spell checking"},
    {M, 1, 20, -1, L"Instant translation"},
    {M, 1, 30, -1, L"Back translation"},
    {M, 1, 40, -1, L"Extended"},
    {M, 1, 50, -1, L"Read phonetically"},
    {M, 1, 60, -1, L"Clear input on Drag && Drop"},
    {M, 1, 61, -1, L"Auto-cleanup of translation"},
    {M, 1, 62, -1, L"Save contents on exit"},
    {M, 1, 65, -1, L"Show top pane"},
    {M, 1, 70, -1, L"Show middle pane"},
    {M, 1, 80, -1, L"Show services pane"},
    {M, 1, 81, -1, L"Minimize to system tray on minimize"},
    {M, 1, 82, -1, L"Minimize to system tray on close"},
    {M, 1, 85, -1, L"On startup"},
    {M, 1, 86, -1, L"Show window"},
    {M, 1, 87, -1, L"Minimize to tray"},
    {M, 1, 88, -1, L"Restore previous state"},
    {M, 1, 90, -1, L"Dictionary"},
    {M, 1, 100, -1, L"History"},
    {M, 1, 110, -1, L"Keyboard"},
    {M, 1, 120, -1, L"Options"},
    {M, 1, 125, -1, L"About"},
    {M, 1, 130, -1, L"Help"},
    {M, 1, 140, -1, L"Exit"},
    // Text box context menu.
    {M, 2, 10, -1, L"Undo"},
    {M, 2, 20, -1, L"Cut"},
    {M, 2, 30, -1, L"Cut all"},
    {M, 2, 40, -1, L"Copy"},
    {M, 2, 50, -1, L"Copy all"},
    {M, 2, 60, -1, L"Paste"},
    {M, 2, 70, -1, L"Select all"},
    {M, 2, 75, -1, L"Translate"},
    {M, 2, 80, -1, L"Search Dictionary for"},
    {M, 2, 90, -1, L"Listen"},
    // History window menu.
    {M, 3, 10, -1, L"Open"},
    {M, 3, 15, -1, L"Copy text"},
    {M, 3, 20, -1, L"Copy translation"},
    {M, 3, 30, -1, L"Delete"},
    {M, 3, 40, -1, L"Listen to text"},
    // Languages menu.
    {M, 4, 10, -1, L"Reset"},
    {M, 4, 20, -1, L"Edit..."},
    {M, 4, 30, -1, L"Always detect language"},
    // Notification-area menu.
    {M, 5, 5, -1, L"Text recognition"},
    {M, 5, 10, -1, L"Dictionary"},
    {M, 5, 20, -1, L"History"},
    {M, 5, 30, -1, L"Keyboard"},
    {M, 5, 36, -1, L"Enable global hotkeys"},
    {M, 5, 40, -1, L"Mouse mode"},
    {M, 5, 50, -1, L"Enabled"},
    {M, 5, 60, -1, L"Show icon"},
    {M, 5, 70, -1, L"Show translation"},
    {M, 5, 71, -1, L"Show translation and read"},
    {M, 5, 80, -1, L"Options"},
    {M, 5, 90, -1, L"About"},
    {M, 5, 100, -1, L"Exit"},
    // Dictionary page menu.
    {M, 6, 10, -1, L"Select All"},
    {M, 6, 20, -1, L"Copy"},
    {M, 6, 30, -1, L"Print..."},
    {M, 6, 40, -1, L"Translate"},
    {M, 6, 50, -1, L"Search"},
    {M, 6, 60, -1, L"Listen"},
    // History navigation, service information and dictionary window menus.
    {M, 7, 10, -1, L"Show Full History"},
    {M, 8, 10, -1, L"About dictionary"},
    {M, 8, 20, -1, L"Remove dictionary"},
    {M, 9, 10, -1, L"Clear history"},
    {M, 9, 20, -1, L"Show services pane"},
    {M, 9, 30, -1, L"Exact search"},
    {M, 9, 40, -1, L"Options"},
    // Screen capture menu.
    {M, 10, 110, -1, L"OCR language"},
    {M, 10, 120, -1, L"Translate"},
    {M, 10, 130, -1, L"Copy image"},
    {M, 10, 140, -1, L"Copy text"},
    {M, 10, 150, -1, L"Save image"},
    {M, 10, 160, -1, L"Edit image"},
    {M, 10, 170, -1, L"Select all"},
    {M, 10, 180, -1, L"Clear selection"},
    {M, 10, 190, -1, L"Close"},
};

// Texts of the string table that windows still being built bring along.
const std::pair<unsigned, const wchar_t*> kCodeStrings[] = {
    {171, L"Clear the current translation (Ctrl+N)"},
    {172, L"Translate (Ctrl+Enter)"},
    {173, L"Swap languages"},
    {174, L"Listen to the text"},
    {175, L"Go back (Alt+Left Arrow)"},
    {179, L"Version "},
    {184, L"Go forward (Alt+Right Arrow)"},
    {185, L"Update failed"},
    {187, L"Always on top"},
    {199, L"Cannot find file: "},
    {200, L"Installing update..."},
    {203, L"Make sure your microphone is plugged in to your computer."},
    {205, L"Turn on speech input"},
    {206, L"Turn off speech input"},
};

// The window captions the options window lists its pages by.
const std::pair<int, const wchar_t*> kPageCaptions[] = {
    {10, L"Basics"},     {16, L"Hot keys"},  {11, L"Connection"},
    {12, L"Services"},   {13, L"Languages"}, {14, L"Appearance"},
    {15, L"Exceptions"}, {17, L"Advanced"},  {18, L"Updates"},
};

class GermanPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadTextFile(PackPath(L"German"), text_));
    ASSERT_TRUE(pack_.Parse(text_));
    ASSERT_TRUE(GetLanguagePack().Parse(text_));
  }

  void TearDown() override { GetLanguagePack().Clear(); }

  // The control's text, or the item's text of a list control, as the windows
  // ask for it; empty when the pack has none.
  std::wstring ControlText(int window, int control, int item) {
    const wchar_t* none = L"";
    return item < 0 ? GetLocalizedControlText(window, control, none)
                    : GetLocalizedControlItemText(window, control, item, none);
  }

  std::wstring text_;
  LanguagePack pack_;
};

TEST_F(GermanPackTest, NamesItsLanguage) {
  EXPECT_EQ(pack_.GetLanguageName(), L"German");
  EXPECT_EQ(LanguageFromName(pack_.GetLanguageName()), 23);
  EXPECT_EQ(pack_.GetNativeName(), L"Deutsch");
  EXPECT_EQ(pack_.GetLanguageCode(), L"de");
  EXPECT_FALSE(pack_.GetAuthor().empty());

  // The English folder is a pack of its own, so it can be chosen again; its
  // texts are the built-in ones.
  LanguagePack english;
  std::wstring text;
  ASSERT_TRUE(ReadTextFile(PackPath(L"English"), text));
  ASSERT_TRUE(english.Parse(text));
  EXPECT_EQ(english.GetLanguageName(), L"English");
}

// The first-run and F1 help of each shipped language, naming the popup's hot
// key as that language writes it.
TEST(ShippedHelpTest, EnglishAndGermanHaveTheirHelpText) {
  const std::pair<const wchar_t*, const wchar_t*> packs[] = {{L"English", L"Ctrl+Q"},
                                                             {L"German", L"Strg+Q"}};
  for (const auto& [folder, hotKey] : packs) {
    std::wstring text;
    ASSERT_TRUE(ReadTextFile(
        testing_support::ProgramFolder() + L"\\Locales\\" + folder + L"\\help.txt", text))
        << Narrow(folder);
    EXPECT_NE(text.find(hotKey), std::wstring::npos) << Narrow(folder);
  }
}

TEST_F(GermanPackTest, HoldsEveryStringOfTheStringTable) {
  std::map<unsigned, std::wstring> builtIn = BuiltInStrings();
  ASSERT_FALSE(builtIn.empty());
  for (const auto& [id, english] : kCodeStrings) {
    if (!builtIn.count(id)) builtIn[id] = english;
  }
  for (const auto& [id, english] : builtIn) {
    std::wstring german;
    EXPECT_TRUE(pack_.FindString(id, german) && !german.empty())
        << "missing: [" << id << ", \"" << Narrow(english) << "\"]";
    if (!german.empty()) {
      EXPECT_EQ(Placeholders(german), Placeholders(english)) << "string " << id;
    }
  }
}

TEST_F(GermanPackTest, HoldsEveryTextOfThePackWindowsDialogs) {
  for (const auto& [resource, window] : kPackDialogs) {
    DialogTexts dialog;
    if (!ReadDialog(resource, dialog)) continue;  // not built yet
    SCOPED_TRACE("dialog " + std::to_string(resource) + ", window " + std::to_string(window));
    const LanguagePackWindow* entry = pack_.FindWindow(window);
    ASSERT_NE(entry, nullptr);
    if (!dialog.caption.empty()) {
      EXPECT_FALSE(entry->caption.empty()) << Narrow(dialog.caption);
    }
    for (const auto& [control, english] : dialog.controls) {
      EXPECT_FALSE(ControlText(window, control, -1).empty())
          << "missing: [" << control << ", \"" << Narrow(english) << "\"]";
    }
  }
}

TEST_F(GermanPackTest, HoldsEveryTextTheWindowsAndMenusCarryInCode) {
  for (const CodeText& text : kCodeTexts) {
    std::wstring german;
    switch (text.kind) {
      case CodeText::kControl:
        german = ControlText(text.owner, text.id, text.item);
        break;
      case CodeText::kWindowString: {
        const LanguagePackWindow* entry = pack_.FindWindow(text.owner);
        if (entry && entry->strings.count(text.id)) german = entry->strings.at(text.id);
        break;
      }
      case CodeText::kMenu:
        pack_.FindMenuItem(text.owner, text.id, german);
        break;
    }
    EXPECT_FALSE(german.empty()) << "missing in "
                                 << (text.kind == CodeText::kMenu ? "menu " : "window ")
                                 << text.owner << ": " << text.id << "/" << text.item << " \""
                                 << Narrow(text.english) << "\"";
    if (!german.empty()) {
      EXPECT_EQ(Placeholders(german), Placeholders(text.english)) << Narrow(text.english);
    }
  }
  for (const auto& [window, english] : kPageCaptions) {
    const LanguagePackWindow* entry = pack_.FindWindow(window);
    EXPECT_TRUE(entry && !entry->caption.empty()) << Narrow(english);
  }
}

}  // namespace
}  // namespace runtime_tests
