// The service scripts shipped in the program's "Services" folder, run through
// the program's own script host against a loopback server: a test copies a
// script and points its hosts at the server, nothing else changed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/script/script.h"
#include "tests/support/loopback_server.h"

namespace runtime_tests {

constexpr int kEnglish = 17;
constexpr int kFrench = 21;
constexpr int kGerman = 23;
constexpr int kGreek = 24;
constexpr int kJapanese = 33;
constexpr int kKorean = 35;
constexpr int kPortuguese = 44;
constexpr int kRussian = 46;
constexpr int kSpanish = 50;
constexpr int kCatalan = 10;
constexpr int kThai = 53;

// The shipped file's text (program folder of the build), UTF-8 decoded.
std::wstring ReadShipped(const std::wstring& relativePath);
// A file of the source tree's tests/runtime/fixtures, as bytes.
std::string ReadFixtureBytes(const std::wstring& relativePath);

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to);

TranslationRecord Record(const std::wstring& text, int source, int target);

class ShippedServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shipped "Services\<folder>\Service.js" with every real host in it
  // pointed at the loopback server; capabilities as its header declares.
  std::unique_ptr<ServiceInfo> Shipped(const std::wstring& folder);
  // Requests the server saw at that path (without the query).
  std::vector<testing_support::RecordedRequest> RequestsTo(const std::string& path) const;

  static bool Online() { return true; }
  static const ServiceInfo* DefaultService() { return defaultService_; }

  testing_support::LoopbackServer server_;
  std::unique_ptr<ServiceInfo> default_;
  static const ServiceInfo* defaultService_;
};

// The query parameter's value of a request path or form body, still encoded.
std::string Parameter(const std::string& query, const std::string& name);
std::string UrlDecode(const std::string& text);

}  // namespace runtime_tests
