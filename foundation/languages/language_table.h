// The fixed table of languages. Languages are numbers throughout the program:
// 0 is "Unknown", 1 automatic detection and 2 to 73 real languages. The
// numbers are stored in settings files and must never change.
#pragma once

#include <cstdint>
#include <string>

using LanguageId = int32_t;

constexpr LanguageId kLanguageUnknown = 0;
constexpr LanguageId kLanguageAutoDetect = 1;
constexpr LanguageId kLanguageEnglish = 17;
constexpr LanguageId kLanguageRussian = 46;
constexpr LanguageId kFirstLanguage = 2;
constexpr LanguageId kLastLanguage = 73;
constexpr int kLanguageCount = 74;

struct LanguageRow {
  // The English name: shown in lists, used as the name of a UI language
  // folder and compared by name.
  const wchar_t* name;
  // What the speech recognizer asks for; empty where it has none.
  const wchar_t* locale;
};

// The row of the id; ids outside the table give row 0.
const LanguageRow& GetLanguageRow(LanguageId id);

// "Unknown" for 0 and for any id outside the table.
std::wstring GetLanguageName(LanguageId id);
// Empty for 0, 1 and any id outside the table.
std::wstring GetSpeechLocale(LanguageId id);
bool HasSpeechLocale(LanguageId id);

// The first id whose name equals the text exactly (case matters); 0 when none.
LanguageId LanguageFromName(const std::wstring& name);

// A real language, not "Unknown" nor automatic detection.
inline bool IsLanguage(LanguageId id) { return id >= kFirstLanguage && id <= kLastLanguage; }

bool IsRightToLeft(LanguageId id);

// The language of a Windows language id; every id not known gives English.
LanguageId LanguageFromLangId(uint16_t langId);
