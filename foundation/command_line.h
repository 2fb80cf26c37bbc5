// A command line split into the program path, options and positional
// arguments, and built back into text with the platform's quoting.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class CommandLine {
 public:
  CommandLine();
  explicit CommandLine(const std::wstring& programPath);

  // Splits the text as the platform does and rebuilds the object from it; an
  // empty text leaves the object as it is.
  void Parse(const std::wstring& text);

  bool HasOption(const std::wstring& name) const;
  // The option's value; empty when absent or given without "=".
  std::wstring GetOption(const std::wstring& name) const;
  // The name may carry its prefix ("/", "--" or "-"); "/" is used when it has none.
  void SetOption(const std::wstring& name, const std::wstring& value);
  void SetOption(const std::wstring& name) { SetOption(name, std::wstring()); }

  const std::wstring& GetProgramPath() const { return arguments_[0]; }
  const std::vector<std::wstring>& arguments() const { return arguments_; }
  std::wstring ToString() const;

 private:
  void Rebuild(const std::vector<std::wstring>& split);

  std::vector<std::wstring> arguments_;
  std::unordered_map<std::wstring, std::wstring> options_;
  size_t insertPosition_ = 1;
};

// The text quoted so that the platform's command-line splitting gives it back.
std::wstring QuoteArgument(const std::wstring& text);

// The length of the option prefix that the token starts with ("/", "--", "-",
// tested in that order), or 0.
size_t OptionPrefixLength(const std::wstring& token);
