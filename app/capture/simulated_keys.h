// Key presses inserted into the system's input stream, as if typed by the
// user; they go to whatever window has the keyboard focus.
#pragma once

#include <windows.h>

// A key is a virtual key or, with `isCharacter`, a UTF-16 code unit sent as
// a Unicode character. A virtual key with 0xE0 in its second byte is sent as
// an extended key.
INPUT MakeKeyInput(unsigned key, bool isCharacter, bool release);

// Ctrl held around a press of the key. Whatever was pressed is released even
// when a later step fails.
bool SendKeyChord(unsigned virtualKey);
// Press and release in one insertion.
bool SendKeyPress(unsigned key, bool isCharacter);
bool SendKeyDown(unsigned key, bool isCharacter);
bool SendKeyUp(unsigned key, bool isCharacter);
bool SendKeyEvent(unsigned key, bool isCharacter, bool release);
