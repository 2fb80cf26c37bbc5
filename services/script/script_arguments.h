// The arguments of one script call, added in their natural order and handed
// to the engine last first.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>

namespace base {

class ScriptArguments {
 public:
  ScriptArguments() = default;
  ScriptArguments(const ScriptArguments&) = delete;
  ScriptArguments& operator=(const ScriptArguments&) = delete;
  ~ScriptArguments();

  ScriptArguments& Text(const std::wstring& text);
  ScriptArguments& Int(int value);
  ScriptArguments& UInt(uint32_t value);
  ScriptArguments& Bool(bool value);

  VARIANT* get();
  unsigned count() const { return count_; }

 private:
  static constexpr unsigned kMaxArguments = 8;
  VARIANT* Next();

  VARIANT items_[kMaxArguments];
  VARIANT reversed_[kMaxArguments];
  unsigned count_ = 0;
};

}  // namespace base
