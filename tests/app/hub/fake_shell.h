// Stands in for the shell's notification area, which differs between
// systems (and is missing on some): keeps every call and answers as told.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace app_tests {

struct ShellCall {
  DWORD message;
  NOTIFYICONDATAW data;
};

class FakeShell {
 public:
  // Installs itself for its lifetime.
  FakeShell();
  ~FakeShell();

  std::vector<ShellCall> calls;
  BOOL answer = TRUE;

  const ShellCall* Last() const { return calls.empty() ? nullptr : &calls.back(); }

 private:
  static BOOL Notify(DWORD message, NOTIFYICONDATAW* data);
};

}  // namespace app_tests
