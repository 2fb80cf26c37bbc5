// Taking the selected text out of the program in front, and pasting text over
// its selection, through simulated copy and paste keys. The user's clipboard
// contents are put back afterwards as far as they could be copied.
#pragma once

#include <string>

// The selection of the focused window, copied with Ctrl+C or Ctrl+Insert.
// True when the user's clipboard was put back; the text may then be empty.
bool CopySelectionText(std::wstring& text, bool useCtrlInsert);
// The selection, copied with the key that the options choose; true when
// some text came back.
bool CaptureSelectedText(std::wstring& text, bool trim);
// Pastes the text over the selection of the focused window with Ctrl+V.
// True when the keys were sent and the user's clipboard was put back.
bool ReplaceSelectionText(const std::wstring& text);
