// The four header texts of an offline dictionary, kept in its index file's
// user data so that an opened index needs no second pass over the dictionary.
#pragma once

#include <string>

struct DictionaryHeaderStrings {
  std::wstring source_language;  // the XDXF lang_from attribute
  std::wstring target_language;  // lang_to
  std::wstring title;
  std::wstring description;
};
