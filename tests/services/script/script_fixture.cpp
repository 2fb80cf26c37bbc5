/*
 * Builds the surroundings of a script test: a running loopback server, common script text and
 * token pages that point at it, language settings and three services read from fixture files. The
 * server starts first because its host name goes into the script text and the settings. TearDown
 * undoes the shared settings that outlive the fixture object, namely the lookups, the common text
 * and the token caches.
 */
#include "tests/services/script/script_fixture.h"

#include "foundation/settings/options.h"
#include "foundation/text/encoding.h"
#include "services/script/common_script.h"
#include "services/script/tokens.h"
#include "tests/support/test_paths.h"

namespace script_testing {

const ServiceInfo* ScriptTest::defaultService_ = nullptr;

std::wstring ReadFixture(const std::wstring& relativePath) {
  std::string bytes;
  std::wstring path =
      testing_support::SourceFolder() + L"\\tests\\services\\script\\fixtures\\" + relativePath;
  // A missing file marks the test as failed but does not stop it; the caller goes on with empty
  // text.
  EXPECT_TRUE(testing_support::ReadFileBytes(path, bytes)) << "missing fixture";
  std::wstring text;
  Utf8ToWide(bytes, text);
  return text;
}

void ScriptTest::SetUp() {
  ASSERT_TRUE(server_.Start());
  std::wstring common = ReadFixture(L"Common.js");
  const std::wstring placeholder = L"\"{HOST}\"";
  // The match includes the quotes, and only the first occurrence is replaced.
  size_t at = common.find(placeholder);
  ASSERT_NE(at, std::wstring::npos);
  common.replace(at, placeholder.size(), L"\"" + server_.WideHost() + L"\"");
  GetCommonScriptText() = common;

  // Token pages on the loopback server, so loading the default service never
  // reaches out.
  GetTokenPageSettings().googleSiteBase = server_.WideHost() + L"/google.";
  GetTokenPageSettings().yandexStartPage = server_.WideUrl("/yandex/");
  GetTokenPageSettings().baiduStartPage = server_.WideUrl("/baidu/");
  GetOptions().preferred_domain = L"com";
  ResetTokenCaches();
  // The path is the site base "/google." joined with the preferred domain "com". The 444.555 in
  // the body is the token that requests later carry.
  server_.Route("/google.com/translate_a/element.js",
                testing_support::Response::Text(200, "var a=1;_ctkk='444.555';"));

  GetOptions().language_first = 17;
  GetOptions().language_second = 46;

  primary_ = MakeService(L"Primary", 1, 15);
  chained_ = MakeService(L"Chained", 5, 1);
  local_ = MakeService(L"Local", 6, 1);
  defaultService_ = primary_.get();
  services::SetDefaultServiceLookup(&ScriptTest::DefaultService);
  services::SetNetworkCheck(&ScriptTest::Online);
}

void ScriptTest::TearDown() {
  services::SetDefaultServiceLookup(nullptr);
  services::SetNetworkCheck(nullptr);
  defaultService_ = nullptr;
  GetCommonScriptText().clear();
  ResetTokenCaches();
  server_.Stop();
}

std::unique_ptr<ServiceInfo> ScriptTest::MakeService(const std::wstring& name, ServiceId id,
                                                     uint32_t capabilities) {
  return std::make_unique<ServiceInfo>(ServiceInfo::kScriptService, id, name, L"", capabilities,
                                       ReadFixture(name + L"\\Service.js"));
}

size_t ScriptTest::RequestsTo(const std::string& path) const {
  size_t count = 0;
  for (const auto& request : server_.Requests()) {
    // Without a query, find gives npos and substr keeps the whole path.
    std::string bare = request.path.substr(0, request.path.find('?'));
    if (bare == path) ++count;
  }
  return count;
}

}  // namespace script_testing
