// What the online providers' tests share: the loopback server as every
// provider's host, and a wait for a message the provider posts.
#pragma once

#include <windows.h>

#include <string>

#include "services/providers/provider_endpoints.h"
#include "tests/support/loopback_server.h"

namespace provider_testing {

// Points every provider at the server and stands in for the network check
// until it goes.
class EndpointsOnServer {
 public:
  explicit EndpointsOnServer(const testing_support::LoopbackServer& server);
  EndpointsOnServer(const EndpointsOnServer&) = delete;
  EndpointsOnServer& operator=(const EndpointsOnServer&) = delete;
  ~EndpointsOnServer();

  static void SetOnline(bool online);

 private:
  common::ProviderEndpoints saved_;
};

// Takes the message off the window's queue; false when it did not come in
// a generous time.
bool WaitForPosted(HWND window, UINT message, DWORD timeoutMs = 20000);
// True when the message is on the window's queue now (it is taken off).
bool TakePosted(HWND window, UINT message);

// The decoded form of an "application/x-www-form-urlencoded" value.
std::string FormDecode(const std::string& value);

}  // namespace provider_testing
