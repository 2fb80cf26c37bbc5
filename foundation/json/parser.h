// The lenient JSON parser: it takes what it can from imperfect text (comments,
// missing closing brackets, literals known by their first letter) and never
// reports errors beyond returning null.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/json/value.h"

namespace json {

// Containers nested deeper than this make the whole parse fail, so that a
// hostile reply cannot exhaust the stack.
constexpr int kMaxParseDepth = 512;

// The first value of the text, or null when there is none (or it nests too
// deeply). Whatever follows the first value is ignored.
std::unique_ptr<Value> Parse(const wchar_t* text, size_t length);
std::unique_ptr<Value> Parse(const std::wstring& text);
// Also tells whether the text was clean: a value was read and nothing that
// strict JSON refuses was stepped over (comments are allowed).
std::unique_ptr<Value> Parse(const wchar_t* text, size_t length, bool* clean);
std::unique_ptr<Value> Parse(const std::wstring& text, bool* clean);

}  // namespace json
