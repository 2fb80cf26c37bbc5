/*
 * Holds the constant data behind language numbers and answers look-ups on it. One table is indexed
 * directly by the language number and gives the name and speech locale; a second one leads from
 * Windows language ids to those numbers. Look-ups by number go through GetLanguageRow, which does
 * the range check, while look-ups by name or Windows id scan a table from its start. Nothing here
 * changes at run time, so the functions need no set-up and no order of calls.
 */
#include "foundation/languages/language_table.h"

#include <iterator>

namespace {

// The position of a row is its language number, so rows can't be sorted, inserted or removed; a
// new language goes at the end, together with higher values of kLastLanguage and kLanguageCount.
// The array size is fixed by kLanguageCount: one row too many fails to compile, but one too few
// compiles and leaves a last row of null pointers, which the name and locale functions would then
// read.
const LanguageRow kLanguageTable[kLanguageCount] = {
    {L"Unknown", L""},                           // 0
    {L"Auto-Detect", L""},                       // 1
    {L"Afrikaans", L"af-ZA"},                    // 2
    {L"Azerbaijani", L"az-AZ"},                  // 3
    {L"Albanian", L""},                          // 4
    {L"Arabic", L"ar-EG"},                       // 5
    {L"Armenian", L"hy-AM"},                     // 6
    {L"Basque", L"eu-ES"},                       // 7
    {L"Belarusian", L""},                        // 8
    {L"Bulgarian", L"bg-BG"},                    // 9
    {L"Catalan", L"ca-ES"},                      // 10
    {L"Chinese (Simplified)", L"cmn-Hans-CN"},   // 11
    {L"Chinese (Traditional)", L"cmn-Hant-TW"},  // 12
    {L"Croatian", L"hr-HR"},                     // 13
    {L"Czech", L"cs-CZ"},                        // 14
    {L"Danish", L"da-DK"},                       // 15
    {L"Dutch", L"nl-NL"},                        // 16
    {L"English", L"en-US"},                      // 17
    {L"Estonian", L""},                          // 18
    {L"Finnish", L"fi-FI"},                      // 19
    {L"Filipino", L"fil-PH"},                    // 20
    {L"French", L"fr-FR"},                       // 21
    {L"Galician", L"gl-ES"},                     // 22
    {L"German", L"de-DE"},                       // 23
    {L"Greek", L"el-GR"},                        // 24
    {L"Haitian Creole", L""},                    // 25
    {L"Hebrew", L"he-IL"},                       // 26
    {L"Hindi", L"hi-IN"},                        // 27
    {L"Hungarian", L"hu-HU"},                    // 28
    {L"Icelandic", L"is-IS"},                    // 29
    {L"Indonesian", L"id-ID"},                   // 30
    {L"Italian", L"it-IT"},                      // 31
    {L"Irish", L""},                             // 32
    {L"Japanese", L"ja-JP"},                     // 33
    {L"Georgian", L"ka-GE"},                     // 34
    {L"Korean", L"ko-KR"},                       // 35
    {L"Latvian", L"lv-LV"},                      // 36
    {L"Lithuanian", L"lt-LT"},                   // 37
    {L"Macedonian", L""},                        // 38
    {L"Malay", L"ms-MY"},                        // 39
    {L"Maltese", L""},                           // 40
    {L"Norwegian", L"nb-NO"},                    // 41
    {L"Persian", L"fa-IR"},                      // 42
    {L"Polish", L"pl-PL"},                       // 43
    {L"Portuguese", L"pt-BR"},                   // 44
    {L"Romanian", L"ro-RO"},                     // 45
    {L"Russian", L"ru-RU"},                      // 46
    {L"Serbian", L"sr-RS"},                      // 47
    {L"Slovak", L"sk-SK"},                       // 48
    {L"Slovenian", L"sl-SI"},                    // 49
    {L"Spanish", L"es-ES"},                      // 50
    {L"Swahili", L"sw"},                         // 51
    {L"Swedish", L"sv-SE"},                      // 52
    {L"Thai", L"th-TH"},                         // 53
    {L"Turkish", L"tr-TR"},                      // 54
    {L"Ukrainian", L"uk-UA"},                    // 55
    {L"Urdu", L"ur-PK"},                         // 56
    {L"Vietnamese", L"vi-VN"},                   // 57
    {L"Welsh", L""},                             // 58
    {L"Yiddish", L""},                           // 59
    {L"Esperanto", L""},                         // 60
    {L"Hmong", L""},                             // 61
    {L"Latin", L""},                             // 62
    {L"Lao", L"lo-LA"},                          // 63
    {L"Kazakh", L""},                            // 64
    {L"Uzbek", L""},                             // 65
    {L"Sinhala", L"si-LK"},                      // 66
    {L"Tajik", L""},                             // 67
    {L"Telugu", L"te-IN"},                       // 68
    {L"Khmer", L"km-KH"},                        // 69
    {L"Mongolian", L""},                         // 70
    {L"Kannada", L"kn-IN"},                      // 71
    {L"Tamil", L"ta-IN"},                        // 72
    {L"Marathi", L"mr-IN"},                      // 73
};

// Links one Windows language id to one language. Several ids may lead to the same language, as
// 0x0407 and 0x0807 both lead to 23, so the map can't be read backwards to a single id.
struct LangIdMapping {
  // The low ten bits are the primary language and the high six the regional variant: 0x0C0C is
  // primary language 0x0C with variant 3.
  uint16_t langId;
  // An index into kLanguageTable, written as a plain number; it has to agree with the number
  // beside the row there.
  LanguageId language;
};

// Windows language ids that name one of our languages; English is the answer
// for any other, so its own ids need no rows.
const LangIdMapping kLangIdMap[] = {
    // Afrikaans
    {0x0436, 2},
    // Albanian
    {0x041C, 4},
    // Arabic
    {0x0401, 5},
    {0x0801, 5},
    {0x0C01, 5},
    {0x1001, 5},
    {0x1401, 5},
    {0x1801, 5},
    {0x1C01, 5},
    {0x2001, 5},
    {0x2401, 5},
    {0x2801, 5},
    {0x2C01, 5},
    {0x3001, 5},
    {0x3401, 5},
    {0x3801, 5},
    {0x3C01, 5},
    {0x4001, 5},
    // Armenian
    {0x042B, 6},
    // Basque
    {0x042D, 7},
    // Belarusian
    {0x0423, 8},
    // Bulgarian
    {0x0402, 9},
    // Catalan
    {0x0403, 10},
    // Chinese (Simplified)
    {0x0804, 11},
    {0x0C04, 11},
    {0x1004, 11},
    {0x1404, 11},
    // Chinese (Traditional)
    {0x0404, 12},
    // Croatian
    {0x041A, 13},
    // Czech
    {0x0405, 14},
    // Danish
    {0x0406, 15},
    // Dutch
    {0x0413, 16},
    {0x0813, 16},
    // Estonian
    {0x0425, 18},
    // Finnish
    {0x040B, 19},
    // Filipino
    {0x0464, 20},
    // French
    {0x040C, 21},
    {0x080C, 21},
    {0x0C0C, 21},
    {0x100C, 21},
    {0x140C, 21},
    {0x180C, 21},
    {0x1C0C, 21},
    {0x240C, 21},
    {0x280C, 21},
    {0x2C0C, 21},
    {0x300C, 21},
    {0x340C, 21},
    {0x380C, 21},
    // Galician
    {0x0456, 22},
    // German
    {0x0407, 23},
    {0x0807, 23},
    {0x0C07, 23},
    {0x1007, 23},
    {0x1407, 23},
    // Greek
    {0x0408, 24},
    // Hebrew
    {0x040D, 26},
    // Hindi
    {0x0439, 27},
    // Hungarian
    {0x040E, 28},
    // Icelandic
    {0x040F, 29},
    // Indonesian
    {0x0421, 30},
    // Italian
    {0x0410, 31},
    {0x0810, 31},
    // Japanese
    {0x0411, 33},
    // Georgian
    {0x0437, 34},
    // Korean
    {0x0412, 35},
    // Latvian
    {0x0426, 36},
    // Lithuanian
    {0x0427, 37},
    // Norwegian
    {0x0414, 41},
    {0x0814, 41},
    // Polish
    {0x0415, 43},
    // Portuguese
    {0x0416, 44},
    {0x0816, 44},
    // Romanian
    {0x0418, 45},
    {0x0818, 45},
    // Russian
    {0x0419, 46},
    {0x0819, 46},
    // Serbian
    {0x081A, 47},
    {0x0C1A, 47},
    // Slovak
    {0x041B, 48},
    // Slovenian
    {0x0424, 49},
    // Spanish
    {0x040A, 50},
    {0x080A, 50},
    {0x0C0A, 50},
    {0x100A, 50},
    {0x140A, 50},
    {0x180A, 50},
    {0x1C0A, 50},
    {0x200A, 50},
    {0x240A, 50},
    {0x280A, 50},
    {0x2C0A, 50},
    {0x300A, 50},
    {0x340A, 50},
    {0x380A, 50},
    {0x3C0A, 50},
    {0x400A, 50},
    {0x440A, 50},
    {0x480A, 50},
    {0x4C0A, 50},
    {0x500A, 50},
    // Swahili
    {0x0441, 51},
    // Swedish
    {0x041D, 52},
    {0x081D, 52},
    // Thai
    {0x041E, 53},
    // Turkish
    {0x041F, 54},
    // Ukrainian
    {0x0422, 55},
    // Urdu
    {0x0420, 56},
    // Vietnamese
    {0x042A, 57},
    // Welsh
    {0x0452, 58},
    // Yiddish
    {0x043D, 59},
};

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run and callers
// may keep it.
const LanguageRow& GetLanguageRow(LanguageId id) {
  // LanguageId is signed, so both ends need the test: -1 and 74 both become 0 before the table is
  // indexed.
  if (id < 0 || id >= kLanguageCount) id = kLanguageUnknown;
  return kLanguageTable[id];
}

std::wstring GetLanguageName(LanguageId id) { return GetLanguageRow(id).name; }

std::wstring GetSpeechLocale(LanguageId id) { return GetLanguageRow(id).locale; }

// Looks at the first character only, which works because a row without a locale holds an empty
// text and not a null pointer. Welsh (58) gives false, Swahili (51) with its bare "sw" gives true.
bool HasSpeechLocale(LanguageId id) { return GetLanguageRow(id).locale[0] != L'\0'; }

// The result isn't always a real language: "Auto-Detect" gives 1, and "Unknown" gives 0 just as a
// failed search does. A caller that needs a real language has to test the result with IsLanguage.
LanguageId LanguageFromName(const std::wstring& name) {
  // No row has an empty name, so this only spares the scan.
  if (name.empty()) return kLanguageUnknown;
  for (LanguageId id = 0; id < kLanguageCount; ++id)
    if (name == kLanguageTable[id].name) return id;
  return kLanguageUnknown;
}

// The numbers are written out here and not kept in the table, so a new right-to-left language has
// to be added to this test as well. Ids outside the table give false.
bool IsRightToLeft(LanguageId id) {
  // Arabic, Hebrew, Persian, Urdu, Yiddish.
  return id == 5 || id == 26 || id == 42 || id == 56 || id == 59;
}

// Compares all 16 bits, because the primary language alone doesn't decide: 0x041A is Croatian (13)
// and 0x081A Serbian (47), though both have primary language 0x1A. No id occurs twice in the map,
// so the order of its rows doesn't affect the result.
LanguageId LanguageFromLangId(uint16_t langId) {
  for (const LangIdMapping& mapping : kLangIdMap)
    if (mapping.langId == langId) return mapping.language;
  // 0x0409 and 0x0809, both English, end here as well as unlisted ids. With no row mapping to 0 or
  // 1, the result is always a real language.
  return kLanguageEnglish;
}
