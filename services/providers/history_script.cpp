/*
 * Maps each piece of an export to one named script function, which CallText runs with the values
 * packed into script arguments. Load must succeed first, since the other methods call into the
 * loaded code. Those methods report no errors: an empty text stands for a missing or failed
 * function as well as for one that returned nothing.
 */
#include "services/providers/history_script.h"

#include "foundation/text/text_file.h"
#include "services/script/script_arguments.h"

namespace plugins {

namespace {

// A function that is missing or fails adds nothing to the file.
std::wstring CallText(base::ActiveScript& script, const wchar_t* name,
                      base::ScriptArguments* arguments = nullptr) {
  std::wstring text;
  // Functions without parameters get a null list and a count of 0.
  if (!script.CallString(name, arguments ? arguments->get() : nullptr,
                         arguments ? arguments->count() : 0, text))
    text.clear();
  return text;
}

}  // namespace

bool HistoryScript::Load(const std::wstring& path) {
  std::wstring code;
  if (!ReadTextFile(path, code)) return false;
  // The qualified name is needed: this class's own Load takes a path and hides the base's, which
  // takes the code itself.
  return base::ActiveScript::Load(code, {});
}

std::wstring HistoryScript::FileDescription() { return CallText(*this, L"historyFileDescription"); }

std::wstring HistoryScript::FileExtension() { return CallText(*this, L"historyFileExtension"); }

std::wstring HistoryScript::Header() { return CallText(*this, L"historyHeader"); }

std::wstring HistoryScript::ItemBegin(const std::wstring& text,
                                      const std::wstring& sourceLanguage) {
  base::ScriptArguments arguments;
  arguments.Text(text).Text(sourceLanguage);
  return CallText(*this, L"historyItemBegin", &arguments);
}

std::wstring HistoryScript::Item(const std::wstring& service, const std::wstring& text,
                                 const std::wstring& sourceLanguage,
                                 const std::wstring& translation,
                                 const std::wstring& targetLanguage, uint32_t resultCount,
                                 uint32_t index) {
  base::ScriptArguments arguments;
  // The values are added in the order of the method's parameters. In an export the index runs from
  // 0 to resultCount - 1.
  arguments.Text(service)
      .Text(text)
      .Text(sourceLanguage)
      .Text(translation)
      .Text(targetLanguage)
      .UInt(resultCount)
      .UInt(index);
  return CallText(*this, L"historyItem", &arguments);
}

std::wstring HistoryScript::ItemEnd(uint32_t entryCount, uint32_t index) {
  base::ScriptArguments arguments;
  arguments.UInt(entryCount).UInt(index);
  return CallText(*this, L"historyItemEnd", &arguments);
}

std::wstring HistoryScript::Footer() { return CallText(*this, L"historyFooter"); }

}  // namespace plugins
