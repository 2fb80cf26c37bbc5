// The JSON writer. Its output is the form in which the program stores its
// files: compact (no line breaks) or pretty (three-space indents, CR LF).
#pragma once

#include <string>

#include "foundation/json/value.h"

namespace json {

// Clears the output and writes the value into it; a null value leaves the
// output as it was.
void Write(const Value* value, std::wstring& output, bool pretty);
void WriteCompact(const Value* value, std::wstring& output);
void WritePretty(const Value* value, std::wstring& output);

// The text of a double as the writer puts it: eight significant digits,
// always valid JSON ("null" for a value that is not finite).
std::wstring FormatDouble(double value);

}  // namespace json
