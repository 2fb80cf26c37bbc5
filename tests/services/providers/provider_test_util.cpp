/*
 * Redirects the providers to a loopback server and waits for the messages they post. The endpoints
 * and the network check are settings of the whole process, so one guard object changes them and
 * its destructor puts them back.
 */
#include "tests/services/providers/provider_test_util.h"

#include <atomic>

namespace provider_testing {

namespace {

// Atomic because a provider may ask from its own thread while the test changes it.
std::atomic<bool> g_online{true};

bool TestNetworkCheck() { return g_online.load(); }

}  // namespace

EndpointsOnServer::EndpointsOnServer(const testing_support::LoopbackServer& server)
    : saved_(common::GetProviderEndpoints()) {
  common::ProviderEndpoints endpoints = saved_;
  endpoints.spellCheckHost = server.WideHost();
  endpoints.suggestHost = server.WideHost();
  endpoints.ocrApiUrl = server.WideUrl("/parse/image");
  common::SetProviderEndpoints(endpoints);
  // Undoes a SetOnline(false) left by an earlier test.
  g_online = true;
  common::SetProviderNetworkCheck(&TestNetworkCheck);
}

EndpointsOnServer::~EndpointsOnServer() {
  common::SetProviderNetworkCheck(nullptr);
  common::SetProviderEndpoints(saved_);
}

void EndpointsOnServer::SetOnline(bool online) { g_online = online; }

bool TakePosted(HWND window, UINT message) {
  MSG msg;
  return ::PeekMessageW(&msg, window, message, message, PM_REMOVE) != FALSE;
}

bool WaitForPosted(HWND window, UINT message, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    if (TakePosted(window, message)) return true;
    // Unsigned subtraction stays right when the tick count wraps to 0.
    if (::GetTickCount() - start > timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
  }
}

std::string FormDecode(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '+') {
      out += ' ';
    } else if (value[i] == '%' && i + 2 < value.size()) {
      // Needs two characters after the sign; a cut-off "%4" at the end is copied as it stands.
      out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace provider_testing
