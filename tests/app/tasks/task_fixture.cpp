/*
 * Runs tasks from end to end against made-up services. SetUp starts a loopback server, writes a
 * common script and five service scripts into a temporary folder and loads them through the
 * process-wide factory, so that requests built in script arrive at the route handlers here.
 * RunTask executes a task on a second thread while the test thread pumps messages, and
 * ReportWindow::Proc copies each report during that pump. Options, token settings, services and
 * test hooks are shared by the whole process, so TearDown has to reset them before the next test.
 */
#include "tests/app/tasks/task_fixture.h"

#include <objbase.h>

#include <atomic>
#include <thread>

#include "app/tasks/task_steps.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/text/encoding.h"
#include "foundation/window_messages.h"
#include "services/script/common_script.h"
#include "services/script/script.h"
#include "services/script/services_factory.h"
#include "services/script/tokens.h"
#include "tests/support/message_pump.h"

namespace task_testing {

namespace {

using testing_support::Response;
using testing_support::WriteFileBytes;

constexpr wchar_t kClassName[] = L"VerbalynxTestTaskReportWindow";

// Proc reads the wparam of whatever passes here as a pointer. A message numbered between the two
// ends that carries something else must be excluded by name, like the two below.
bool IsTaskMessage(UINT msg) {
  return (msg >= WM_TASK_TRANSLATE_SINGLE && msg <= WM_AUTO_BACK_TRANSLATION &&
          msg != WM_SHOW_SERVICE_ERROR && msg != WM_RENDER_HISTORY_ITEM);
}

// Shared by every test service: the languages, the requests and the
// detection on the loopback server.
const char kCommon[] = R"JS(
var HOST = "{HOST}";
var options = {};
function addOption(name, value) { options[name] = value; }
var CODES = {17: "en", 21: "fr", 23: "de", 46: "ru"};
function codeFromLanguage(id) { var code = CODES[id]; return code ? code : "-1"; }
function languageFromCode(code) {
  for (var id in CODES) if (CODES[id] == code) return parseInt(id, 10);
  return 0;
}
function usesAutoDetectCode() { return false; }
function serviceHost(capability, source, target) { return HOST; }
function serviceLink(text, source, target, isDictionary) { return HOST; }
function get(uri) {
  return {method: 1, uri: uri, data: "", headers: "", codepage: 65001, responseHandler: ""};
}
function answer(translation, source, target) {
  return {translation: translation, sourceLanguage: source, translationLanguage: target,
          data: "", nextRequestHandler: ""};
}
function serviceDetectLanguageRequest(text) { return get("/detect?q=" + encodeURIComponent(text)); }
function serviceDetectLanguageResponse(response) { return languageFromCode(response); }
function ask(id, what, text, source, target) {
  return get("/" + id + "/" + what + "?sl=" + codeFromLanguage(source) + "&tl=" +
             codeFromLanguage(target) + "&q=" + encodeURIComponent(text));
}
)JS";

// Builds one Service.js. With id 1 a translation from 17 to 23 asks for
// "/1/translate?sl=en&tl=de&q=..."; a broken service throws while building the request, so nothing
// reaches the server. The response functions return the body unchanged as the translation.
std::string ServiceScript(int id, int capabilities, bool broken) {
  std::string n = std::to_string(id);
  std::string script = "function serviceHeader() { return {id: " + n + ", name: \"S" + n +
                       "\", info: \"\", capabilities: " + std::to_string(capabilities) + "}; }\n";
  if (broken)
    script += "function serviceTranslateRequest(t, s, d) { throw new Error(\"broken\"); }\n";
  else
    script += "function serviceTranslateRequest(t, s, d) { return ask(" + n +
              ", \"translate\", t, s, d); }\n";
  script +=
      "function serviceTranslateResponse(t, r, s, d) { return answer(r, s, d); }\n"
      "function serviceDictionaryRequest(t, s, d) { return ask(" +
      n +
      ", \"dict\", t, s, d); }\n"
      "function serviceDictionaryResponse(t, r, s, d) { return answer(r, s, d); }\n"
      "function serviceListenRequest(t, l, slow) { return get(\"/" +
      n + "/audio\"); }\n";
  return script;
}

std::string Decode(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // Needs two characters after the sign: "%20" becomes a space, while a cut-off "%2" at the end
    // is copied as it stands. stoi throws if the first of them is no hex digit, which does not
    // occur in the output of encodeURIComponent.
    if (value[i] == '%' && i + 2 < value.size()) {
      out.push_back(static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(value[i] == '+' ? ' ' : value[i]);
    }
  }
  return out;
}

bool Online() { return true; }

}  // namespace

std::string QueryValue(const std::string& path, const std::string& name) {
  size_t query = path.find('?');
  if (query == std::string::npos) return {};
  // The added "&" lets the first parameter match the same pattern as the others and keeps a name
  // from matching the tail of a longer one.
  std::string rest = "&" + path.substr(query + 1);
  size_t at = rest.find("&" + name + "=");
  if (at == std::string::npos) return {};
  at += name.size() + 2;
  // For "tl" in "&sl=en&tl=de&q=dog" the match is at 6, the value starts at 10 and the next "&" is
  // at 12, giving "de". For the last parameter find returns npos and substr stops at the end of
  // the string.
  return Decode(rest.substr(at, rest.find('&', at) - at));
}

ReportWindow::ReportWindow() {
  WNDCLASSEXW wc = {sizeof(wc)};
  wc.lpfnWndProc = Proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);  // fails harmlessly when registered already
  // A message-only window: never visible and not reached by broadcasts, but able to receive the
  // task's messages.
  hwnd_ = ::CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, this);
}

ReportWindow::~ReportWindow() { Destroy(); }

void ReportWindow::Destroy() {
  if (hwnd_) ::DestroyWindow(hwnd_);
  // Clearing the handle lets a test destroy the window early and the destructor run later without
  // a second DestroyWindow.
  hwnd_ = nullptr;
}

std::vector<int32_t> ReportWindow::States() const {
  std::vector<int32_t> states;
  for (const Report& report : reports) states.push_back(report.state);
  return states;
}

std::vector<UINT> ReportWindow::Messages() const {
  std::vector<UINT> messages;
  for (const Report& report : reports) messages.push_back(report.message);
  return messages;
}

LRESULT CALLBACK ReportWindow::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ReportWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !IsTaskMessage(msg)) return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  Report report;
  report.message = msg;
  // These two carry a record, or null, directly in wparam instead of a TaskNotification. Their
  // state stays -1, and neither onReport nor answer is called for them.
  if (msg == WM_AUTO_BACK_TRANSLATION || msg == WM_SHOW_ICONS) {
    if (wparam) {
      report.hasRecord = true;
      report.record = *reinterpret_cast<const TranslationRecord*>(wparam);
    }
    self->reports.push_back(report);
    return 0;
  }
  const auto& notification = *reinterpret_cast<const TaskNotification*>(wparam);
  report.state = notification.state;
  report.task = notification.task;
  if (notification.data) {
    report.hasRecord = true;
    report.record = *static_cast<const TranslationRecord*>(notification.data);
  }
  // Called before the report is stored, so reports does not yet hold it; answer below runs when it
  // does. Both run on the window's thread while the sending task waits.
  if (self->onReport) self->onReport(report);
  self->reports.push_back(report);
  return self->answer ? self->answer(report) : 0;
}

// Blocks until the task has finished and been destroyed. The record belongs to the caller and may
// be read again once this returns.
void RunTask(std::unique_ptr<windows::tasks::Task> task, TranslationRecord& record) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    task->Prepare(record);
    task->Execute(record);
    // The task is destroyed on its own thread and before CoUninitialize, so that anything it holds
    // from COM is released while the apartment still exists.
    task.reset();
    if (SUCCEEDED(com)) ::CoUninitialize();
    // Set last, since it ends the pumping and with it the answers to the task's sends.
    done = true;
  });
  // A bare join would deadlock: a send to a window of this thread waits until this thread handles
  // messages. EXPECT rather than ASSERT, because leaving before the join would destroy a running
  // std::thread and end the process.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return done.load(); }));
  worker.join();
}

void TaskTest::SetUp() {
  // First, because the addresses used below need a running server.
  ASSERT_TRUE(server_.Start());
  GetOptions().SetDefaults();
  GetOptions().preferred_domain = L"com";
  // The numbers are keys of CODES in the common script: 17 is "en", 23 "de" and 46 "ru". Expected
  // results such as "t1(ru>de:dog)" in the tests rest on these choices.
  GetOptions().language_from = 17;
  GetOptions().language_to = 23;
  GetOptions().language_dictionary = 17;
  GetOptions().language_first = 17;
  GetOptions().language_second = 46;
  GetOptions().back_translation = false;
  GetOptions().always_detect_language = false;

  const std::wstring data = folder_.Child(L"Data");
  ::CreateDirectoryW(data.c_str(), nullptr);
  SetDataDirForTesting(data);

  // The base ends in "google." and preferred_domain adds "com", which leads to the
  // "/google.com/..." route below.
  GetTokenPageSettings().googleSiteBase = server_.WideHost() + L"/google.";
  // A token cached by an earlier test must not spare this one its request.
  ResetTokenCaches();
  server_.Route("/google.com/translate_a/element.js", Response::Text(200, "_ctkk='1.2';"));
  // detected_ is read when the request arrives, so a test can change it between two runs.
  server_.Route("/detect", [this](const testing_support::RecordedRequest&) {
    return Response::Text(200, detected_);
  });
  // Service 3 has no route, as its script throws before it asks.
  for (int id : {1, 2, 4}) {
    server_.Route("/" + std::to_string(id) + "/translate",
                  [this, id](const testing_support::RecordedRequest& request) {
                    if (id == 4) return Response::Text(500, "down");
                    const std::string q = QueryValue(request.path, "q");
                    // A test can fix an answer with a key such as "1:Haus". Otherwise the reply
                    // spells out the request: text "dog" from "ru" to "de" at service 1 gives
                    // "t1(ru>de:dog)".
                    auto known = known_.find(std::to_string(id) + ":" + q);
                    if (known != known_.end()) return Response::Text(200, known->second);
                    return Response::Text(200, "t" + std::to_string(id) + "(" +
                                                   QueryValue(request.path, "sl") + ">" +
                                                   QueryValue(request.path, "tl") + ":" + q + ")");
                  });
  }
  for (int id : {1, 14}) {
    server_.Route("/" + std::to_string(id) + "/dict",
                  [this, id](const testing_support::RecordedRequest& request) {
                    const std::string q = QueryValue(request.path, "q");
                    auto known = known_.find(std::to_string(id) + ":" + q);
                    if (known != known_.end()) return Response::Text(200, known->second);
                    // Only service 14 can miss a word; service 1 makes up an article for every
                    // text it does not know.
                    if (id == 14) return Response::Text(404, "");
                    return Response::Text(200, "d1(" + q + ")");
                  });
  }

  const std::wstring services = folder_.Child(L"Services");
  ::CreateDirectoryW(services.c_str(), nullptr);
  std::string common = kCommon;
  // Replaces the one placeholder, six characters long, with the address that is known only now
  // that the server runs.
  common.replace(common.find("{HOST}"), 6, server_.Url());
  ASSERT_TRUE(WriteFileBytes(services + L"\\Common.js", common));
  struct Fake {
    int id;
    int capabilities;
    bool broken;
  };
  for (const Fake& fake : {Fake{1, 15, false}, Fake{2, 1, false}, Fake{3, 1, true},
                           Fake{4, 1, false}, Fake{14, 8, false}}) {
    const std::wstring dir = services + L"\\S" + std::to_wstring(fake.id);
    ::CreateDirectoryW(dir.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(dir + L"\\Service.js",
                               ServiceScript(fake.id, fake.capabilities, fake.broken)));
  }
  services::SetNetworkCheck(&Online);
  GetServicesFactory().SetServicesFolderForTesting(services);
  // Comes after the scripts are written and the folder is set; Activate in turn needs the loaded
  // services.
  ASSERT_TRUE(GetServicesFactory().LoadServices());
  Activate({1}, kTranslationServices);
  Activate({1}, kDictionaryServices);
}

void TaskTest::TearDown() {
  GetServicesFactory().UnloadServices();
  GetServicesFactory().SetServicesFolderForTesting(L"");
  services::SetNetworkCheck(nullptr);
  windows::tasks::SetSelectionCaptureForTesting(nullptr);
  windows::tasks::SetAccessibleTextSourceForTesting(nullptr);
  windows::tasks::SetSpeakerForTesting(nullptr);
  windows::tasks::SetSelectionReplacerForTesting(nullptr);
  // The common script contains this test's server address, so a copy kept here would lead the next
  // test to a stopped server.
  GetCommonScriptText().clear();
  ResetTokenCaches();
  GetTokenPageSettings() = TokenPageSettings();
  SetDataDirForTesting(L"");
  GetOptions().SetDefaults();
  server_.Stop();
}

void TaskTest::Activate(const ServiceIdList& ids, int kind) {
  GetServicesFactory().SetActiveServices(ids, kind);
  // The factory's active list and the order in the options are kept the same.
  GetOptions().ServicesOrder(kind) = ids;
  ServiceIdList active;
  GetServicesFactory().GetActiveServices(active, kind);
  // Reads the list back to catch an id that the factory did not take. Only the number is compared,
  // and a failing ASSERT leaves this helper, not the calling test.
  ASSERT_EQ(active.size(), ids.size());
}

ServiceId TaskTest::AddOfflineDictionary(const std::vector<std::string>& headwords) {
  std::string xdxf =
      "<xdxf lang_from=\"ENG\" lang_to=\"DEU\">\n<full_name>Test</full_name>\n"
      "<description>Test words</description>\n";
  // The words go into the XML unescaped, so they must not contain "<" or "&".
  for (const std::string& word : headwords)
    xdxf += "<ar><k>" + word + "</k>\nabout " + word + "</ar>\n";
  xdxf += "</xdxf>\n";
  // The name is fixed: a second call in the same test overwrites the first dictionary's file.
  const std::wstring path = folder_.Child(L"Words.xdxf");
  EXPECT_TRUE(WriteFileBytes(path, xdxf));
  const ServiceInfo* info = GetServicesFactory().RegisterOfflineDictionary(path);
  EXPECT_NE(info, nullptr);
  // ASSERT cannot be used in a function that returns a value, so a failed registration is recorded
  // above and 0 returned.
  return info ? info->GetId() : 0;
}

size_t TaskTest::RequestsTo(const std::string& path) const {
  size_t count = 0;
  // Compares only the part before the query, so "/1/translate?sl=en" counts for "/1/translate".
  // Without a "?" find gives npos and the whole path is compared.
  for (const auto& request : server_.Requests())
    if (request.path.substr(0, request.path.find('?')) == path) ++count;
  return count;
}

}  // namespace task_testing
