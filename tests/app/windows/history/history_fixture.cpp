/*
 * Surrounds a history window with a controlled setting and gives tests short calls to fill, drive
 * and read it. SetUp registers two script services, creates the window that receives tasks and
 * hands over the plug-in folder and the scripted dialog; Open then shows the history window on top
 * of that. History, options and services are process-wide, so they are reset at both ends of a
 * test.
 */
#include "tests/app/windows/history/history_fixture.h"

#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/script/services_factory.h"
#include "tests/support/message_pump.h"

namespace history_tests {
namespace {

constexpr wchar_t kRequestClass[] = L"VerbalynxTest_HistoryRequest";

// The script is built in memory. The name goes unescaped between double quotes, so it must hold no
// quote or backslash.
bool RegisterService(ServiceId id, const std::wstring& name) {
  const std::wstring script = L"function serviceHeader() { return {id: " + std::to_wstring(id) +
                              L", name: \"" + name + L"\", info: \"test\", capabilities: 1}; }";
  return GetServicesFactory().RegisterScriptService(L"C:\\nowhere", script);
}

}  // namespace

HWND RequestWindow::Create() {
  wingui::WindowClassInfo info;
  info.name = kRequestClass;
  wingui::RegisterWindowClass(info);
  wingui::CreateArgs args;
  args.className = kRequestClass;
  args.style = WS_POPUP;
  return Window::Create(args);
}

// True means the message was answered here and result is the reply; the rest goes to the base
// class.
bool RequestWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_QUERY_IDLE:
      result = idle ? 1 : 0;
      return true;
    case WM_RUN_TASK:
      // The pointer in wparam becomes owned here, so the sender must have given it up.
      tasks.emplace_back(reinterpret_cast<windows::tasks::Task*>(wparam));
      result = 0;
      return true;
    case WM_RENDER_HISTORY_ITEM:
      // Kept as a bare number and not followed, so a test can still look it up after the entry is
      // gone.
      rendered.push_back(wparam);
      result = 0;
      return true;
    default:
      return Window::ProcessMessage(msg, wparam, lparam, result);
  }
}

// The proposals are recorded before the answer is decided, so a refused dialog still shows them.
// On refusal path and fileType stay as they came.
bool ScriptedSaveDialog::Ask(HWND, const std::wstring& filter, DWORD& fileType,
                             std::wstring& path) {
  ++asked;
  shownFilter = filter;
  proposedPath = path;
  proposedType = fileType;
  if (!accept) return false;
  if (!answerPath.empty()) path = answerPath;
  fileType = answerType;
  return true;
}

void HistoryWindowTest::SetUp() {
  SetDataDirForTesting(data_.path());
  GetOptions().SetDefaults();
  GetHistory().Clear(false);
  ASSERT_TRUE(RegisterService(3, L"Third"));
  ASSERT_TRUE(RegisterService(7, L"Seventh"));
  ASSERT_TRUE(request_.Create());
  window_.SetExportPluginFolder(plugins_.path());
  window_.SetSaveDialog(&dialog_);
}

// The window closes first, while the history and services it shows still exist. Options are reset
// after that, which also wipes what closing stored in them.
void HistoryWindowTest::TearDown() {
  window_.Close();
  GetServicesFactory().UnloadServices();
  GetHistory().Clear(false);
  GetOptions().SetDefaults();
  SetDataDirForTesting(L"");
}

void HistoryWindowTest::AddResult(const std::wstring& text, ServiceId service,
                                  const std::wstring& translation, LanguageId source,
                                  LanguageId target) {
  TranslationRecord record;
  record.serviceId = service;
  record.text = text;
  record.source = source;
  record.translation = translation;
  record.target = target;
  ASSERT_TRUE(GetHistory().Add(&record));
}

// The pump lets messages posted during opening take effect before a test looks.
void HistoryWindowTest::Open() {
  ASSERT_TRUE(window_.Show(request_.hwnd()));
  testing_support::PumpPending();
}

// Sent, not posted: the handler has finished when this returns.
void HistoryWindowTest::Command(UINT id, UINT code) {
  ::SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// No command follows the text change, so the window has to notice it by itself.
void HistoryWindowTest::SetFilter(const std::wstring& text) {
  wingui::SetText(Item(IDC_HISTORY_FILTER), text);
}

std::vector<std::wstring> HistoryWindowTest::EntryRows() {
  std::vector<std::wstring> rows;
  windows::HistoryTree& tree = window_.tree();
  // GetNextItem stays among siblings, so results, one level deeper, are left out.
  for (HTREEITEM item = tree.GetFirstEntryItem(); item; item = tree.GetNextItem(item))
    rows.push_back(tree.GetItemText(item));
  return rows;
}

HTREEITEM HistoryWindowTest::FirstResultRow(const std::wstring& entryText) {
  windows::HistoryTree& tree = window_.tree();
  HTREEITEM entry = tree.FindEntryItem(Entry(entryText));
  return entry ? tree.GetFirstChild(entry) : nullptr;
}

void HistoryWindowTest::Select(HTREEITEM item) {
  // Selecting null would silently drop the selection. A failed assertion leaves only this helper,
  // and the test goes on.
  ASSERT_NE(item, nullptr);
  TreeView_SelectItem(window_.tree().hwnd(), item);
}

std::wstring HistoryWindowTest::WritePlugin(const std::wstring& name, const std::string& code) {
  const std::wstring path = plugins_.Child(name);
  EXPECT_TRUE(testing_support::WriteFileBytes(path, code));
  return path;
}

// The marks expose order and numbering, which start at 0: one entry with one result gives "<one
// (English) 0/1 Third: eins [German] #0/1", a line end and ">".
std::string LinePlugin(const std::string& description, const std::string& extension) {
  return "function historyFileDescription() { return '" + description +
         "'; }\n"
         "function historyFileExtension() { return '" +
         extension +
         "'; }\n"
         "function historyHeader() { return '<'; }\n"
         "function historyItemBegin(text, lang) { return text + ' (' + lang + ')'; }\n"
         "function historyItem(service, text, from, translation, to, count, index) {\n"
         "  return ' ' + index + '/' + count + ' ' + service + ': ' + translation + ' [' + to + "
         "']'; }\n"
         "function historyItemEnd(count, index) { return ' #' + index + '/' + count + '\\n'; }\n"
         "function historyFooter() { return '>'; }\n";
}

}  // namespace history_tests
