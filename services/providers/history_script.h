// One history export plug-in: a JScript file of the "History" folder of
// "Plugins" that names its file type and writes the history piece by piece
// through a fixed set of functions. Each plug-in runs in an engine of its own
// and is given no objects of the program's.
#pragma once

#include <cstdint>
#include <string>

#include "services/script/active_script.h"

namespace plugins {

class HistoryScript : public base::ActiveScript {
 public:
  // False when the file cannot be read or its code does not load.
  bool Load(const std::wstring& path);

  std::wstring FileDescription();
  std::wstring FileExtension();
  std::wstring Header();
  std::wstring ItemBegin(const std::wstring& text, const std::wstring& sourceLanguage);
  std::wstring Item(const std::wstring& service, const std::wstring& text,
                    const std::wstring& sourceLanguage, const std::wstring& translation,
                    const std::wstring& targetLanguage, uint32_t resultCount, uint32_t index);
  std::wstring ItemEnd(uint32_t entryCount, uint32_t index);
  std::wstring Footer();
};

}  // namespace plugins
