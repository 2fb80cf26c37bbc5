// The standard error stream of a program started from a console or a
// terminal; a program started from the shell has none, and then nothing is
// written.
#pragma once

#include <string>

// Writes the text as UTF-8; false when there is no stream or the write fails.
bool WriteToStandardError(const std::wstring& text);
