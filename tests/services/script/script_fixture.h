// The test services under fixtures/, loaded with "Common.js" pointing at a
// loopback server that the fixture starts, with the network check, the
// default service and the token pages under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/script/script.h"
#include "tests/support/loopback_server.h"

namespace script_testing {

// The fixture file's text, UTF-8 decoded.
std::wstring ReadFixture(const std::wstring& relativePath);

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A script service record from fixtures/NAME/Service.js.
  std::unique_ptr<ServiceInfo> MakeService(const std::wstring& name, ServiceId id,
                                           uint32_t capabilities);
  // Requests the server saw at that path (without the query).
  size_t RequestsTo(const std::string& path) const;

  static bool Online() { return true; }
  static bool Offline() { return false; }
  static const ServiceInfo* DefaultService() { return defaultService_; }

  testing_support::LoopbackServer server_;
  std::unique_ptr<ServiceInfo> primary_;
  std::unique_ptr<ServiceInfo> chained_;
  std::unique_ptr<ServiceInfo> local_;
  static const ServiceInfo* defaultService_;
};

}  // namespace script_testing
