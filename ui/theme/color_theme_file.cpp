/*
 * Turns the JSON text of a theme file into the colour groups of a ColorTheme. The load functions
 * pass from name to path to text, and LoadFromText then hands each section to its reader, which
 * fills the inherited arrays state by state. Bad or missing colours do not make a load fail: they
 * become kNoColor or a system colour. The button section has to be read before the edit fields,
 * which borrow its colours when the file has no section for them.
 */
#include "ui/theme/color_theme_file.h"

#include <cstdint>

#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/paths/program_paths.h"
#include "foundation/text/text_file.h"

namespace common {
namespace {

using theme::kNoColor;
using theme::SystemColor;

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Accepts a null parent and returns null for a key that holds no object, so callers need one test
// for both cases.
const json::Object* Member(const json::Object* parent, const wchar_t* key) {
  json::Object* child = nullptr;
  if (parent == nullptr || !parent->GetObject(key, &child)) return nullptr;
  return child;
}

// Only strings are colours; numbers and anything else count as absent.
COLORREF ReadColor(const json::Object* state, const wchar_t* key) {
  std::wstring text;
  if (!state->GetString(key, &text)) return kNoColor;
  return ParseColor(text);
}

// The system colour also replaces a string that ParseColor rejects, not just an absent key.
COLORREF ReadColorOr(const json::Object* state, const wchar_t* key, int systemColor) {
  COLORREF color = ReadColor(state, key);
  return color == kNoColor ? SystemColor(systemColor) : color;
}

// Every field is overwritten, so a colour that the state lacks ends as kNoColor whatever the group
// held before.
void ReadState(const json::Object* state, theme::WindowColors& colors) {
  colors.Back = ReadColor(state, L"Back");
  colors.Text = ReadColor(state, L"Text");
  colors.Border = ReadColor(state, L"Border");
  colors.BorderInner = ReadColor(state, L"BorderInner");
  colors.Caption = ReadColor(state, L"Caption");
}

void ReadState(const json::Object* state, theme::WindowButtonColors& colors) {
  colors.Gleam = ReadColor(state, L"Gleam");
  colors.Main = ReadColor(state, L"Main");
  colors.Shadow = ReadColor(state, L"Shadow");
  colors.Back = ReadColor(state, L"Back");
  colors.Border = ReadColor(state, L"Border");
}

// Text gets a fallback because it must always be drawn in some colour. Shadows and gleams may stay
// kNoColor, and the frame painter then leaves them out.
void ReadState(const json::Object* state, theme::ButtonColors& colors) {
  colors.ShadowTop = ReadColor(state, L"ShadowTop");
  colors.Border = ReadColor(state, L"Border");
  colors.GleamTop = ReadColor(state, L"GleamTop");
  colors.BackTop = ReadColor(state, L"BackTop");
  colors.BackBottom = ReadColor(state, L"BackBottom");
  colors.GleamBottom = ReadColor(state, L"GleamBottom");
  colors.ShadowBottom = ReadColor(state, L"ShadowBottom");
  colors.Text = ReadColorOr(state, L"Text", COLOR_BTNTEXT);
}

void ReadState(const json::Object* state, theme::EditColors& colors) {
  colors.ShadowTop = ReadColor(state, L"ShadowTop");
  colors.Border = ReadColor(state, L"Border");
  // SetBack turns a missing colour into COLOR_WINDOW, so each state read from the file has a
  // brush.
  colors.SetBack(ReadColor(state, L"Back"));
  colors.ShadowBottom = ReadColor(state, L"ShadowBottom");
  colors.Text = ReadColorOr(state, L"Text", COLOR_BTNTEXT);
}

void ReadState(const json::Object* state, theme::IconColors& colors) {
  colors.Gleam = ReadColor(state, L"Gleam");
  colors.Main = ReadColor(state, L"Main");
  colors.Shadow = ReadColor(state, L"Shadow");
}

// Ties a state's JSON key to its array index, which depends on the group: "Disabled" is 1 for
// windows, 2 for edit fields and 3 for buttons.
struct StateKey {
  const wchar_t* key;
  int index;
};

// Normal first; a state that the file leaves out copies Normal when the file
// gave one. A state that is present but incomplete is not filled from Normal.
template <class Group, size_t N>
void ReadStates(const json::Object* kind, Group* groups, const StateKey (&keys)[N]) {
  const json::Object* normal = Member(kind, L"Normal");
  // Index 0 is Normal in all the index enums of ColorTheme, which this template relies on.
  if (normal) ReadState(normal, groups[0]);
  for (size_t i = 0; i < N; ++i) {
    const json::Object* state = Member(kind, keys[i].key);
    if (state) {
      ReadState(state, groups[keys[i].index]);
    } else if (normal) {
      // With just Normal and Hover in a button section, Pressed, Disabled and Focused become
      // copies of Normal. Without Normal, absent states keep what they had.
      groups[keys[i].index] = groups[0];
    }
  }
}

}  // namespace

// Up to six digits are collected first, and their count then decides the format. "#8" gives a grey
// of 136, "#7f" a grey of 127, and "#f80" doubles each digit to RGB(255,136,0).
COLORREF ParseColor(const std::wstring& text) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at < text.size() && text[at] == L'#') ++at;
  int digits[6];
  int count = 0;
  for (; at < text.size() && HexValue(text[at]) >= 0; ++at) {
    // A seventh digit rejects the whole text; it is not treated as trailing text to ignore. The
    // check also keeps the write below inside the array.
    if (count == 6) return kNoColor;
    digits[count++] = HexValue(text[at]);
  }
  auto pair = [](int high, int low) { return static_cast<BYTE>(high * 16 + low); };
  switch (count) {
    case 1: {
      BYTE grey = pair(digits[0], digits[0]);
      return RGB(grey, grey, grey);
    }
    case 2: {
      BYTE grey = pair(digits[0], digits[1]);
      return RGB(grey, grey, grey);
    }
    case 3:
      return RGB(pair(digits[0], digits[0]), pair(digits[1], digits[1]),
                 pair(digits[2], digits[2]));
    case 6:
      return RGB(pair(digits[0], digits[1]), pair(digits[2], digits[3]),
                 pair(digits[4], digits[5]));
    // Reached with no digits, as in "red", and with four or five.
    default:
      return kNoColor;
  }
}

bool ColorThemeFile::Load(const std::wstring& name) {
  std::wstring path;
  if (name.empty() || !GetThemeFilePath(name.c_str(), path)) return false;
  return LoadFromFile(path);
}

bool ColorThemeFile::LoadFromFile(const std::wstring& path) {
  std::wstring text;
  if (!ReadTextFile(path, text)) return false;
  return LoadFromText(text);
}

bool ColorThemeFile::LoadFromText(const std::wstring& text) {
  // The sections are read through plain pointers obtained from root, so root has to live until the
  // last reader is done.
  std::unique_ptr<json::Value> root = json::Parse(text);
  json::Object* object = nullptr;
  // Nothing has been changed up to here, so a failed load leaves the theme as it was.
  if (!root || !root->GetObject(&object)) return false;

  const json::Object* common = Member(object, L"Common");
  if (common) {
    ReadCommon(common);
  } else {
    // Without this the dialog background would be black and brushless.
    SetClientBackColor(kNoColor);
  }
  ReadWindow(Member(object, L"Window"));
  ReadWindowButton(Member(object, L"WindowButton"));
  ReadButton(Member(object, L"Button"));
  const json::Object* edit = Member(object, L"Edit");
  if (edit) {
    ReadEdit(edit);
  } else {
    // Needs button_[kNormal], hence its place after ReadButton.
    DeriveEditFromButton();
  }
  ReadIcon(Member(object, L"Icon"));
  // Missing sections are no error: "{}" loads too, with system colours for the client background
  // and the edit fields and with unset button colours.
  return true;
}

void ColorThemeFile::ReadCommon(const json::Object* common) {
  int32_t value = 0;
  // A negative radius becomes 0 and a missing one 2. There is no upper limit here, since
  // FrameRadius caps the value by the height of each surface.
  buttonRadius_ = common->GetInt(L"ButtonRadius", &value) ? (value < 0 ? 0 : value) : 2;
  // Values outside 0 to 3 are dropped, not clamped: 5 gives 0, not 3.
  windowBorderRadius_ =
      common->GetInt(L"WindowBorderRadius", &value) && value >= 0 && value <= 3 ? value : 0;
  SetClientBackColor(ReadColor(common, L"ClientBackColor"));
  groupBoxColor_ = ReadColor(common, L"GroupBoxColor");
  groupBoxHighlightColor_ = ReadColor(common, L"GroupBoxHighlightColor");
  bool focus = true;
  paintClassicFocus_ = common->GetBool(L"PaintClassicFocus", &focus) ? focus : true;
}

void ColorThemeFile::ReadWindow(const json::Object* window) {
  if (!window) return;
  static const StateKey keys[] = {{L"Disabled", kWindowDisabled}};
  ReadStates(window, window_, keys);
}

void ColorThemeFile::ReadWindowButton(const json::Object* windowButton) {
  if (!windowButton) return;
  static const StateKey keys[] = {
      {L"Hover", kHover}, {L"Pressed", kPressed}, {L"Disabled", kDisabled}};
  ReadStates(windowButton, windowButton_, keys);
}

void ColorThemeFile::ReadButton(const json::Object* button) {
  if (!button) return;
  static const StateKey keys[] = {
      {L"Hover", kHover}, {L"Pressed", kPressed}, {L"Disabled", kDisabled}, {L"Focused", kFocused}};
  ReadStates(button, button_, keys);
}

void ColorThemeFile::ReadEdit(const json::Object* edit) {
  static const StateKey keys[] = {
      {L"Hover", kEditHover}, {L"Disabled", kEditDisabled}, {L"Focused", kEditFocused}};
  ReadStates(edit, edit_, keys);
}

// All four states get the Normal button's border and shadows on a system window background. Hover
// and Focused therefore look like Normal, and Disabled differs in its text alone.
void ColorThemeFile::DeriveEditFromButton() {
  const theme::ButtonColors& button = button_[kNormal];
  for (theme::EditColors& edit : edit_) {
    edit.ShadowTop = button.ShadowTop;
    edit.Border = button.Border;
    edit.ShadowBottom = button.ShadowBottom;
    edit.SetBack(SystemColor(COLOR_WINDOW));
    edit.Text = SystemColor(COLOR_WINDOWTEXT);
  }
  edit_[kEditDisabled].Text = SystemColor(COLOR_GRAYTEXT);
}

void ColorThemeFile::ReadIcon(const json::Object* icon) {
  if (!icon) return;
  static const StateKey keys[] = {
      {L"Hover", kHover}, {L"Pressed", kPressed}, {L"Disabled", kDisabled}};
  ReadStates(icon, icon_, keys);
}

// Does not touch the current theme. After a failed load the half-filled object is deleted on
// return, and a caller that wants the new theme passes the result to SetColorTheme.
std::unique_ptr<ColorThemeFile> LoadColorThemeFile(const std::wstring& name) {
  if (name.empty()) return nullptr;
  auto theme = std::make_unique<ColorThemeFile>();
  if (!theme->Load(name)) return nullptr;
  return theme;
}

}  // namespace common
