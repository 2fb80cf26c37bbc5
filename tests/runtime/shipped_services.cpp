/*
 * Runs the shipped scripts against a loopback server by swapping the real hosts in their text for
 * the server's address. SetUp starts the server, fills the process-wide common script, token page
 * settings and options, and then loads the default service, which depends on all of these;
 * TearDown takes the shared state back down. Shipped runs a script once to read its header and
 * wraps the rest in a ServiceInfo. After a lookup, tests inspect what was sent through RequestsTo,
 * Parameter and UrlDecode.
 */
#include "tests/runtime/shipped_services.h"

#include "foundation/settings/options.h"
#include "foundation/text/encoding.h"
#include "services/net/response_cache.h"
#include "services/script/common_script.h"
#include "services/script/service_objects.h"
#include "services/script/tokens.h"
#include "tests/support/test_paths.h"

namespace runtime_tests {

namespace {

// The addresses the shipped scripts talk to.
const wchar_t* const kRealHosts[] = {
    L"https://api.mymemory.translated.net",
    L"https://apertium.org",
    L"https://en.wiktionary.org",
};

std::wstring PointedAtServer(std::wstring text, const std::wstring& server) {
  for (const wchar_t* host : kRealHosts) ReplaceAll(text, host, server);
  return text;
}

}  // namespace

// Static because the lookup is a plain function without a fixture to ask. It only borrows the
// object that default_ owns.
const ServiceInfo* ShippedServiceTest::defaultService_ = nullptr;

std::wstring ReadShipped(const std::wstring& relativePath) {
  std::string bytes;
  EXPECT_TRUE(testing_support::ReadFileBytes(
      testing_support::ProgramFolder() + L"\\" + relativePath, bytes))
      << "not shipped";
  // Left in, the byte order mark would decode to a character of its own, and in a service script
  // it would land mid-text once the common script is put in front.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::wstring text;
  Utf8ToWide(bytes, text);
  return text;
}

std::string ReadFixtureBytes(const std::wstring& relativePath) {
  std::string bytes;
  EXPECT_TRUE(testing_support::ReadFileBytes(
      testing_support::SourceFolder() + L"\\tests\\runtime\\fixtures\\" + relativePath, bytes))
      << "missing fixture";
  return bytes;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// as that would match without end.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

TranslationRecord Record(const std::wstring& text, int source, int target) {
  TranslationRecord record;
  record.text = text;
  record.source = source;
  record.target = target;
  return record;
}

void ShippedServiceTest::SetUp() {
  // Comes first because the addresses below are built from the running server.
  ASSERT_TRUE(server_.Start());
  GetResponseCache().Clear();
  GetCommonScriptText() = PointedAtServer(ReadShipped(L"Services\\Common.js"), server_.WideHost());
  // Token pages on the loopback server, so loading the default service with
  // its options never reaches out.
  GetTokenPageSettings().googleSiteBase = server_.WideHost() + L"/google.";
  GetTokenPageSettings().yandexStartPage = server_.WideUrl("/yandex/");
  GetTokenPageSettings().baiduStartPage = server_.WideUrl("/baidu/");
  GetOptions().preferred_domain = L"com";
  GetOptions().language_first = kEnglish;
  GetOptions().language_second = kRussian;
  ResetTokenCaches();

  // Needs the common script set above, since Shipped puts it in front of the service's own text.
  default_ = Shipped(L"MyMemory");
  defaultService_ = default_.get();
  services::SetDefaultServiceLookup(&ShippedServiceTest::DefaultService);
  services::SetNetworkCheck(&ShippedServiceTest::Online);
}

// The lookup is removed before the pointer it returns is cleared, and both happen before the
// fixture's destructor frees default_.
void ShippedServiceTest::TearDown() {
  services::SetDefaultServiceLookup(nullptr);
  services::SetNetworkCheck(nullptr);
  defaultService_ = nullptr;
  GetCommonScriptText().clear();
  GetResponseCache().Clear();
  ResetTokenCaches();
  server_.Stop();
}

std::unique_ptr<ServiceInfo> ShippedServiceTest::Shipped(const std::wstring& folder) {
  const std::wstring source =
      PointedAtServer(ReadShipped(L"Services\\" + folder + L"\\Service.js"), server_.WideHost());
  // The header as the registry reads it.
  base::ActiveScript host;
  EXPECT_TRUE(host.Load(GetCommonScriptText() + source, base::NamedItems())) << host.lastError();
  services::ServiceHeader header;
  platform::ComPtr<IDispatch> object;
  EXPECT_TRUE(host.CallObject(L"serviceHeader", nullptr, 0, object)) << host.lastError();
  // The test of object keeps a failed call from handing a null pointer to the reader.
  EXPECT_TRUE(object && services::ReadServiceHeader(object.get(), header));
  // Stores the service's text alone; the common script was joined to it only for reading the
  // header.
  return std::make_unique<ServiceInfo>(ServiceInfo::kScriptService, header.id, header.name,
                                       header.info, header.capabilities, source);
}

std::vector<testing_support::RecordedRequest> ShippedServiceTest::RequestsTo(
    const std::string& path) const {
  std::vector<testing_support::RecordedRequest> found;
  for (const auto& request : server_.Requests()) {
    // Without a '?', find gives npos and substr keeps the whole path. The match is exact and
    // case-sensitive, so "Cat" and "cat" are counted apart.
    if (request.path.substr(0, request.path.find('?')) == path) found.push_back(request);
  }
  return found;
}

std::string Parameter(const std::string& query, const std::string& name) {
  size_t start = query.find('?');
  // A form body has no '?', so its scan starts at 0.
  start = start == std::string::npos ? 0 : start + 1;
  while (start < query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    // Comparing with the '=' included keeps "q" from matching "qq=1". The first match wins, and an
    // absent parameter gives the same empty string as an empty one.
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    start = end + 1;
  }
  return std::string();
}

std::string UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must be present; a cut-off "%4" at the end is copied as it stands. "a%2Fb+c"
    // gives "a/b c". The two characters must be hex digits, or std::stoi throws.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (text[i] == '+') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace runtime_tests
