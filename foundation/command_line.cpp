/*
 * Splits a command line into program path, options and positional arguments, and joins it again.
 * Parse has Windows split the text, then Rebuild sorts the tokens: options go through SetOption,
 * which fills both the lookup map and the token list, and the rest are appended. ToString works
 * from the token list alone, while lookups use only the map.
 */
#include "foundation/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace {

const wchar_t kBlanks[] = L" \t\r\n";

std::wstring Trim(const std::wstring& text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::wstring::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Option names compare without regard to the case of A to Z only.
std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

}  // namespace

size_t OptionPrefixLength(const std::wstring& token) {
  for (const wchar_t* prefix : {L"/", L"--", L"-"}) {
    std::wstring p(prefix);
    // The first matching prefix decides, so "--" must come before "-". A prefix with nothing after
    // it is no option: "--" and "-" both give 0.
    if (token.compare(0, p.size(), p) == 0) return token.size() > p.size() ? p.size() : 0;
  }
  return 0;
}

// Slot 0 is the program path and must exist even when empty, because GetProgramPath and ToString
// index it unchecked.
CommandLine::CommandLine() : arguments_(1) {}

CommandLine::CommandLine(const std::wstring& programPath) : arguments_{Trim(programPath)} {}

void CommandLine::Parse(const std::wstring& text) {
  std::wstring trimmed = Trim(text);
  // CommandLineToArgvW would answer an empty text with the path of the running executable.
  if (trimmed.empty()) return;
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(trimmed.c_str(), &count);
  if (!argv) return;
  std::vector<std::wstring> split(argv, argv + count);
  ::LocalFree(argv);
  Rebuild(split);
}

void CommandLine::Rebuild(const std::vector<std::wstring>& split) {
  arguments_.assign(1, std::wstring());
  options_.clear();
  insertPosition_ = 1;
  if (split.empty()) return;
  arguments_[0] = Trim(split[0]);
  bool optionsEnded = false;
  for (size_t i = 1; i < split.size(); ++i) {
    std::wstring token = Trim(split[i]);
    // The "--" itself is kept as a positional argument, so that ToString writes it out and a later
    // parse ends the options at the same place.
    if (!optionsEnded && token == L"--") optionsEnded = true;
    if (!optionsEnded && OptionPrefixLength(token) > 0) {
      // Only the first "=" separates, so "/a=b=c" gives option a the value "b=c".
      size_t equals = token.find(L'=');
      if (equals == std::wstring::npos)
        SetOption(token);
      else
        SetOption(token.substr(0, equals), token.substr(equals + 1));
    } else {
      arguments_.push_back(token);
    }
  }
}

bool CommandLine::HasOption(const std::wstring& name) const {
  return options_.count(LowerAscii(name)) != 0;
}

std::wstring CommandLine::GetOption(const std::wstring& name) const {
  auto it = options_.find(LowerAscii(name));
  return it == options_.end() ? std::wstring() : it->second;
}

void CommandLine::SetOption(const std::wstring& name, const std::wstring& value) {
  size_t prefixLength = OptionPrefixLength(name);
  std::wstring prefix = prefixLength ? name.substr(0, prefixLength) : L"/";
  std::wstring bare = LowerAscii(name.substr(prefixLength));
  options_[bare] = value;
  std::wstring token = prefix + bare;
  if (!value.empty()) token += L"=" + value;
  if (insertPosition_ > arguments_.size()) insertPosition_ = arguments_.size();
  // Options gather ahead of the positional arguments in the order they were set: "x /a y /b"
  // becomes /a, /b, x, y.
  arguments_.insert(arguments_.begin() + static_cast<ptrdiff_t>(insertPosition_), token);
  ++insertPosition_;
}

std::wstring CommandLine::ToString() const {
  std::wstring text = QuoteArgument(arguments_[0]);
  bool optionsEnded = false;
  for (size_t i = 1; i < arguments_.size(); ++i) {
    const std::wstring& argument = arguments_[i];
    text += L' ';
    if (argument == L"--") optionsEnded = true;
    size_t prefixLength = optionsEnded ? 0 : OptionPrefixLength(argument);
    if (prefixLength > 0) {
      size_t equals = argument.find(L'=');
      if (equals == std::wstring::npos) {
        text += argument;
      } else {
        // Quotes go around the value only, as in /name="a b", so the token still begins with its
        // prefix.
        text += argument.substr(0, equals + 1);
        text += QuoteArgument(argument.substr(equals + 1));
      }
    } else {
      text += QuoteArgument(argument);
    }
  }
  return text;
}

std::wstring QuoteArgument(const std::wstring& text) {
  // Empty texts and texts with tabs need quotes too, or splitting would drop
  // or cut them.
  if (!text.empty() && text.find_first_of(L" \t\\\"") == std::wstring::npos) return text;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Backslashes are special only before a quote: each is doubled and one more escapes the
      // quote, so one backslash and a quote become three backslashes and a quote.
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes are doubled, or the last would escape the closing quote.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}
