/*
 * Holds the data behind the on-screen keyboard and the lookups into it. A key's row gives its
 * place in the picture and either a virtual key with a label or a character index, and that index
 * picks one character out of a layout's string. A caller finds the layout by language, chooses one
 * of its strings by shift state and then indexes it with the key's character index. The layouts
 * are constant, but the key rows are shared, writable state: the pressed and latched flags are set
 * in them through the pointers handed out here.
 */
#include "app/windows/keyboard/keyboard_tables.h"

namespace windows {

// Row by row from the top; character keys carry their index into the strings.
KeyboardKey KeyboardKeyTable[kKeyboardKeyCount] = {
    {0x1B, {6, 6, 36, 26}, 0, L"Esc", 0},         {0x70, {50, 6, 80, 26}, 0, L"F1", 0},
    {0x71, {81, 6, 111, 26}, 0, L"F2", 0},        {0x72, {112, 6, 142, 26}, 0, L"F3", 0},
    {0x73, {143, 6, 173, 26}, 0, L"F4", 0},       {0x74, {191, 6, 221, 26}, 0, L"F5", 0},
    {0x75, {222, 6, 252, 26}, 0, L"F6", 0},       {0x76, {253, 6, 283, 26}, 0, L"F7", 0},
    {0x77, {284, 6, 314, 26}, 0, L"F8", 0},       {0x78, {333, 6, 363, 26}, 0, L"F9", 0},
    {0x79, {364, 6, 394, 26}, 0, L"F10", 0},      {0x7A, {395, 6, 425, 26}, 0, L"F11", 0},
    {0x7B, {426, 6, 456, 26}, 0, L"F12", 0},      {0x00, {6, 27, 36, 47}, 0, nullptr, 0},
    {0x00, {37, 27, 67, 47}, 1, nullptr, 0},      {0x00, {68, 27, 98, 47}, 2, nullptr, 0},
    {0x00, {99, 27, 129, 47}, 3, nullptr, 0},     {0x00, {130, 27, 160, 47}, 4, nullptr, 0},
    {0x00, {161, 27, 191, 47}, 5, nullptr, 0},    {0x00, {192, 27, 222, 47}, 6, nullptr, 0},
    {0x00, {223, 27, 253, 47}, 7, nullptr, 0},    {0x00, {254, 27, 284, 47}, 8, nullptr, 0},
    {0x00, {285, 27, 315, 47}, 9, nullptr, 0},    {0x00, {316, 27, 346, 47}, 10, nullptr, 0},
    {0x00, {347, 27, 377, 47}, 11, nullptr, 0},   {0x00, {378, 27, 408, 47}, 12, nullptr, 0},
    {0x08, {409, 27, 456, 47}, 0, L"BkSp", 0},    {0x09, {6, 48, 53, 68}, 0, L"Tab", 0},
    {0x00, {54, 48, 84, 68}, 14, nullptr, 0},     {0x00, {85, 48, 115, 68}, 15, nullptr, 0},
    {0x00, {116, 48, 146, 68}, 16, nullptr, 0},   {0x00, {147, 48, 177, 68}, 17, nullptr, 0},
    {0x00, {178, 48, 208, 68}, 18, nullptr, 0},   {0x00, {209, 48, 239, 68}, 19, nullptr, 0},
    {0x00, {240, 48, 270, 68}, 20, nullptr, 0},   {0x00, {271, 48, 301, 68}, 21, nullptr, 0},
    {0x00, {302, 48, 332, 68}, 22, nullptr, 0},   {0x00, {333, 48, 363, 68}, 23, nullptr, 0},
    {0x00, {364, 48, 394, 68}, 24, nullptr, 0},   {0x00, {395, 48, 425, 68}, 25, nullptr, 0},
    {0x00, {426, 48, 456, 68}, 13, nullptr, 0},   {0x14, {6, 69, 61, 89}, 0, L"Caps", 0},
    {0x00, {62, 69, 92, 89}, 26, nullptr, 0},     {0x00, {93, 69, 123, 89}, 27, nullptr, 0},
    {0x00, {124, 69, 154, 89}, 28, nullptr, 0},   {0x00, {155, 69, 185, 89}, 29, nullptr, 0},
    {0x00, {186, 69, 216, 89}, 30, nullptr, 0},   {0x00, {217, 69, 247, 89}, 31, nullptr, 0},
    {0x00, {248, 69, 278, 89}, 32, nullptr, 0},   {0x00, {279, 69, 309, 89}, 33, nullptr, 0},
    {0x00, {310, 69, 340, 89}, 34, nullptr, 0},   {0x00, {341, 69, 371, 89}, 35, nullptr, 0},
    {0x00, {372, 69, 402, 89}, 36, nullptr, 0},   {0x0D, {403, 69, 456, 89}, 0, L"Enter", 0},
    {0xA0, {6, 90, 77, 110}, 0, L"Shift", 0},     {0x00, {78, 90, 108, 110}, 38, nullptr, 0},
    {0x00, {109, 90, 139, 110}, 39, nullptr, 0},  {0x00, {140, 90, 170, 110}, 40, nullptr, 0},
    {0x00, {171, 90, 201, 110}, 41, nullptr, 0},  {0x00, {202, 90, 232, 110}, 42, nullptr, 0},
    {0x00, {233, 90, 263, 110}, 43, nullptr, 0},  {0x00, {264, 90, 294, 110}, 44, nullptr, 0},
    {0x00, {295, 90, 325, 110}, 45, nullptr, 0},  {0x00, {326, 90, 356, 110}, 46, nullptr, 0},
    {0x00, {357, 90, 387, 110}, 47, nullptr, 0},  {0xA1, {388, 90, 456, 110}, 0, L"Shift", 0},
    {0xA2, {6, 111, 50, 131}, 0, L"Ctrl", 0},     {0x5B, {51, 111, 84, 131}, 0, L"Win", 0},
    {0xA4, {85, 111, 124, 131}, 0, L"Alt", 0},    {0x20, {125, 111, 248, 131}, 0, L"", 0},
    {0xA5, {249, 111, 291, 131}, 0, L"AltGr", 0}, {0x5D, {292, 111, 332, 131}, 0, L"Apps", 0},
    {0x26, {333, 111, 363, 131}, 0, L"^", 0},     {0x28, {364, 111, 394, 131}, 0, L"v", 0},
    {0x25, {395, 111, 425, 131}, 0, L"<", 0},     {0x27, {426, 111, 456, 131}, 0, L">", 0},
};

// Each string holds one character per character index. U+2500 to U+250D
// stand for the national layout's dead keys and U+E001 to U+E00C for keys
// that type several characters at once; both are typed as they are.
const KeyboardLayout KeyboardLayoutTable[kKeyboardLayoutCount] = {
    // Arabic
    {5,
     L"\u06301234567890-="
     L"\\\u0636\u0635\u062B\u0642\u0641\u063A\u0639\u0647\u062E\u062D\u062C\u062F\u0634\u0633\u064A"
     L"\u0628\u0644\u0627\u062A\u0646\u0645\u0643\u0637 "
     L"\u0626\u0621\u0624\u0631\uE001\u0649\u0629\u0648\u0632\u0638",
     L"\u0651!@#$%^&*)(_+|\u064E\u064B\u064F\u064C\uE002\u0625\u2018\u00F7\u00D7\u061B<>"
     L"\u0650\u064D][\uE003\u0623\u0640\u060C/:\" ~\u0652}{\uE004\u0622\u2019,.\u061F",
     nullptr},
    // Bulgarian
    {9,
     L"`1234567890-.(,\u0443\u0435\u0438\u0448\u0449\u043A\u0441\u0434\u0437\u0446;"
     L"\u044C\u044F\u0430\u043E\u0436\u0433\u0442\u043D\u0432\u043C\u0447\\\u044E\u0439\u044A\u044D"
     L"\u0444\u0445\u043F\u0440\u043B\u0431",
     L"~!?+\"%=:/"
     L"_\u2116\u0406V)"
     L"\u044B\u0423\u0415\u0418\u0428\u0429\u041A\u0421\u0414\u0417\u0426\u00A7\u042C\u042F\u0410"
     L"\u041E\u0416\u0413\u0422\u041D\u0412\u041C\u0427|"
     L"\u042E\u0419\u042A\u042D\u0424\u0425\u041F\u0420\u041B\u0411",
     L"`1234567890-.(,\u0423\u0415\u0418\u0428\u0429\u041A\u0421\u0414\u0417\u0426;"
     L"\u042C\u042F\u0410\u041E\u0416\u0413\u0422\u041D\u0412\u041C\u0427\\\u042E\u0419\u042A\u042D"
     L"\u0424\u0425\u041F\u0420\u041B\u0411"},
    // Czech
    {14,
     L";+\u011B\u0161\u010D\u0159\u017E\u00FD\u00E1\u00ED\u00E9=\u2501\u2502qwertzuiop\u00FA)"
     L"asdfghjkl\u016F\u00A7\\yxcvbnm,.-",
     L"\u25071234567890%\u2508'QWERTZUIOP/(ASDFGHJKL\"!|YXCVBNM?:_",
     L";+\u011A\u0160\u010C\u0158\u017D\u00DD\u00C1\u00CD\u00C9=\u2501\u2502QWERTZUIOP\u00DA)"
     L"ASDFGHJKL\u016E\u00A7\\YXCVBNM,.-"},
    // Danish
    {15, L"\u00BD1234567890+'\u2501qwertyuiop\u00E5\u2502asdfghjkl\u00E6\u00F8<zxcvbnm,.-",
     L"\u00A7!\"#\u00A4%&/()=?*\u2504QWERTYUIOP\u00C5\u2503ASDFGHJKL\u00C6\u00D8>ZXCVBNM;:_",
     L"\u00BD1234567890+'\u2501QWERTYUIOP\u00C5\u2502ASDFGHJKL\u00C6\u00D8>ZXCVBNM,.-"},
    // Dutch
    {16, L"@1234567890/\u00B0<qwertyuiop\u2502*asdfghjkl+\u2501 zxcvbnm,.-",
     L"\u00A7!\"#$%&_()'?\u2505>QWERTYUIOP\u2503|ASDFGHJKL\u00B1\u2504 ZXCVBNM;:=",
     L"@1234567890/\u00B0<QWERTYUIOP\u2502*ASDFGHJKL+\u2501 ZXCVBNM,.-"},
    // English
    {17, L"`1234567890-=\\qwertyuiop[]asdfghjkl;'\\zxcvbnm,./",
     L"~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"\\ZXCVBNM<>?",
     L"`1234567890-=\\QWERTYUIOP[]ASDFGHJKL;'\\ZXCVBNM,./"},
    // Estonian
    {18, L"\u25081234567890+'\u2501qwertyuiop\u00FC\u00F5asdfghjkl\u00F6\u00E4<zxcvbnm,.-",
     L"\u2505!\"#\u00A4%&/()=?*\u2504QWERTYUIOP\u00DC\u00D5ASDFGHJKL\u00D6\u00C4>ZXCVBNM;:_",
     L"\u25081234567890+'\u2501QWERTYUIOP\u00DC\u00D5ASDFGHJKL\u00D6\u00C4<ZXCVBNM,.-"},
    // Finnish
    {19, L"\u00A71234567890+'\u2501qwertyuiop\u00E5\u2502asdfghjkl\u00F6\u00E4<zxcvbnm,.-",
     L"\u00BD!\"#\u00A4%&/()=?*\u2504QWERTYUIOP\u00C5\u2503ASDFGHJKL\u00D6\u00C4>ZXCVBNM;:_",
     L"\u00A71234567890+'\u2501QWERTYUIOP\u00C5\u2502ASDFGHJKL\u00D6\u00C4<ZXCVBNM,.-"},
    // French
    {21, L"\u00B2&\u00E9\"'(-\u00E8_\u00E7\u00E0)=*azertyuiop\u2503$qsdfghjklm\u00F9 wxcvbn,;:!",
     L" 1234567890\u00B0+\u00B5AZERTYUIOP\u2502\u00A3QSDFGHJKLM% WXCVBN?./\u00A7",
     L"\u00B21234567890\u00B0+\u00B5AZERTYUIOP\u2502\u00A3QSDFGHJKLM% WXCVBN?./\u00A7"},
    // German
    {23, L"\u25031234567890\u00DF\u2501#qwertzuiop\u00FC+asdfghjkl\u00F6\u00E4 yxcvbnm,.-",
     L"\u00B0!\"\u00A7$%&/()=?\u2504'QWERTZUIOP\u00DC*ASDFGHJKL\u00D6\u00C4 YXCVBNM;:_",
     L"\u2502!\"\u00A7$%&/()=?\u2501'QWERTZUIOP\u00DC*ASDFGHJKL\u00D6\u00C4 YXCVBNM;:-"},
    // Greek
    {24,
     L"`1234567890-=\\;\u03C2\u03B5\u03C1\u03C4\u03C5\u03B8\u03B9\u03BF\u03C0[]"
     L"\u03B1\u03C3\u03B4\u03C6\u03B3\u03B7\u03BE\u03BA\u03BB\u2500'<"
     L"\u03B6\u03C7\u03C8\u03C9\u03B2\u03BD\u03BC,./",
     L"~!@#$%^&*()_+|:\u2506\u0395\u03A1\u03A4\u03A5\u0398\u0399\u039F\u03A0{}"
     L"\u0391\u03A3\u0394\u03A6\u0393\u0397\u039E\u039A\u039B\u2502\">"
     L"\u0396\u03A7\u03A8\u03A9\u0392\u039D\u039C<>?",
     L"`1234567890-=\\;\u03C2\u0395\u03A1\u03A4\u03A5\u0398\u0399\u039F\u03A0[]"
     L"\u0391\u03A3\u0394\u03A6\u0393\u0397\u039E\u039A\u039B\u2501'<"
     L"\u0396\u03A7\u03A8\u03A9\u0392\u039D\u039C,./"},
    // Hebrew
    {26,
     L";1234567890-=\\/"
     L"'\u05E7\u05E8\u05D0\u05D8\u05D5\u05DF\u05DD\u05E4]["
     L"\u05E9\u05D3\u05D2\u05DB\u05E2\u05D9\u05D7\u05DC\u05DA\u05E3,"
     L"\\\u05D6\u05E1\u05D1\u05D4\u05E0\u05DE\u05E6\u05EA\u05E5.",
     L"~!@#$%^&*()+_|QWERTYUIOP}{ASDFGHJKL:\"|ZXCVBNM><?",
     L"\u05B0\u05B1\u05B2\u05B3\u05B4\u05B5\u05B6\u05B7\u05B8\u05C2\u05C1\u05B9\u05BC\u05BB/"
     L"'\u05E7\u05E8\u05D0\u05D8\u05D5\u05DF\u05DD\u05E4]["
     L"\u05E9\u05D3\u05D2\u05DB\u05E2\u05D9\u05D7\u05DC\u05DA\u05E3,"
     L"\\\u05D6\u05E1\u05D1\u05D4\u05E0\u05DE\u05E6\u05EA\u05E5."},
    // Hindi
    {27,
     L" 1234567890-"
     L"\u0943\u0949\u094C\u0948\u093E\u0940\u0942\u092C\u0939\u0917\u0926\u091C\u0921\u093C\u094B"
     L"\u0947\u094D\u093F\u0941\u092A\u0930\u0915\u0924\u091A\u091F  "
     L"\u0902\u092E\u0928\u0935\u0932\u0938,.\u092F",
     L" \u090D\u0945\uE006\uE007\uE008\uE009\uE00A\uE00B()"
     L"\u0903\u090B\u0911\u0914\u0910\u0906\u0908\u090A\u092D\u0919\u0918\u0927\u091D\u0922\u091E"
     L"\u0913\u090F\u0905\u0907\u0909\u092B\u0931\u0916\u0925\u091B\u0920  \u0901\u0923  "
     L"\u0933\u0936\u0937\u0964\u095F",
     nullptr},
    // Hungarian
    {28,
     L"0123456789\u00F6\u00FC\u00F3\u0171qwertzuiop\u0151\u00FAasdfghjkl\u00E9\u00E1\u00EDyxcvbnm,."
     L"-",
     L"\u00A7'\"+!%/"
     L"=()\u00D6\u00DC\u00D3\u0170QWERTZUIOP\u0150\u00DAASDFGHJKL\u00C9\u00C1\u00CDYXCVBNM?:_",
     L"0123456789\u00D6\u00DC\u00D3\u0170QWERTZUIOP\u0150\u00DAASDFGHJKL\u00C9\u00C1\u00CDYXCVBNM,."
     L"-"},
    // Italian
    {31, L"\\1234567890'\u00EC\u00F9qwertyuiop\u00E8+asdfghjkl\u00F2\u00E0 zxcvbnm,.-",
     L"|!\"\u00A3$%&/()=?^\u00A7QWERTYUIOP\u00E9*ASDFGHJKL\u00E7\u00B0 ZXCVBNM;:_",
     L"\\1234567890'\u00EC\u00F9QWERTYUIOP\u00E8+ASDFGHJKL\u00F2\u00E0 ZXCVBNM,.-"},
    // Latvian
    {36,
     L"\u00AD1234567890-f\u0137\u016Bgjrmvnz\u0113\u010D\u017Eh\u0161usildatec\u2501 "
     L"\u0146b\u012Bkpo\u0101,.\u013C",
     L"?!\u00AB\u00BB$%/&\u00D7()_F\u0136\u016AGJRMVNZ\u0112\u010C\u017DH\u0160USILDATEC\u2507 "
     L"\u0145B\u012AKPO\u0100;:\u013B",
     L"\u00AD1234567890-F\u0136\u016AGJRMVNZ\u0112\u010C\u017DH\u0160USILDATEC\u2507 "
     L"\u0145B\u012AKPO\u0100;:\u013B"},
    // Lithuanian
    {37,
     L"`\u0105\u010D\u0119\u0117\u012F\u0161\u0173\u016B90-\u017E\\qwertyuiop[]asdfghjkl;' "
     L"zxcvbnm,./",
     L"~\u0104\u010C\u0118\u0116\u012E\u0160\u0172\u016A()_\u017D|QWERTYUIOP{}ASDFGHJKL:\" "
     L"ZXCVBNM<>?",
     L"`\u0104\u010C\u0118\u0116\u012E\u0160\u0172\u016A(0_\u017D\\QWERTYUIOP[]ASDFGHJKL;' "
     L"ZXCVBNM,./"},
    // Persian
    {42,
     L"\u00F71234567890-="
     L"\u067E\u0636\u0635\u062B\u0642\u0641\u063A\u0639\u0647\u062E\u062D\u062C\u0686\u0634\u0633"
     L"\u06CC\u0628\u0644\u0627\u062A\u0646\u0645\u06A9\u06AF "
     L"\u0638\u0637\u0632\u0631\u0630\u062F\u0626\u0648./",
     L"\u00D7!@#$%^&*)(_+|\u064B\u064C\u064D\uE005\u060C\u061B,][\\}{"
     L"\u064E\u064F\u0650\u0651\u06C0\u0622\u0640\u00AB\u00BB:\" "
     L"\u0629\u064A\u0698\u0624\u0625\u0623\u0621<>\u061F",
     nullptr},
    // Polish
    {43, L"\u25091234567890+'\u00F3qwertzuiop\u017C\u015Basdfghjkl\u0142\u0105<yxcvbnm,.-",
     L"\u250A!\"#\u00A4%&/()=?*\u017AQWERTZUIOP\u0144\u0107ASDFGHJKL\u0141\u0119>YXCVBNM;:_",
     L"\u25091234567890+'\u00F3QWERTZUIOP\u017C\u015BASDFGHJKL\u0141\u0105<YXCVBNM,.-"},
    // Portuguese
    {44, L"\\1234567890'\u00AB\u2505qwertyuiop+\u2501asdfghjkl\u00E7\u00BA zxcvbnm,.-",
     L"|!\"#$%&/()=?\u00BB\u2503QWERTYUIOP*\u2504ASDFGHJKL\u00C7\u00AA ZXCVBNM;:_",
     L"\\1234567890'\u00AB\u2502QWERTYUIOP+\u2501ASDFGHJKL\u00C7\u00BA ZXCVBNM,.-"},
    // Romanian
    {45, L"]1234567890+'\u00E2qwertzuiop\u0103\u00EEasdfghjkl\u015F\u0163<yxcvbnm,.-",
     L"[!\"#\u00A4%&/()=?*\u00C2QWERTZUIOP\u0102\u00CEASDFGHJKL\u015E\u0162>YXCVBNM;:_",
     L"]1234567890+'\u00C2QWERTZUIOP\u0102\u00CEASDFGHJKL\u015E\u0162<YXCVBNM,.-"},
    // Russian
    {46,
     L"\u04511234567890-="
     L"\\\u0439\u0446\u0443\u043A\u0435\u043D\u0433\u0448\u0449\u0437\u0445\u044A\u0444\u044B\u0432"
     L"\u0430\u043F\u0440\u043E\u043B\u0434\u0436\u044D "
     L"\u044F\u0447\u0441\u043C\u0438\u0442\u044C\u0431\u044E.",
     L"\u0401!\"\u2116;%:?*()_+/"
     L"\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417\u0425\u042A\u0424\u042B\u0412"
     L"\u0410\u041F\u0420\u041E\u041B\u0414\u0416\u042D "
     L"\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E,",
     L"\u04011234567890-="
     L"\\\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417\u0425\u042A\u0424\u042B\u0412"
     L"\u0410\u041F\u0420\u041E\u041B\u0414\u0416\u042D "
     L"\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E."},
    // Slovak
    {48,
     L";+\u013E\u0161\u010D\u0165\u017E\u00FD\u00E1\u00ED\u00E9="
     L"\u2501\u0148qwertzuiop\u00FA\u00E4asdfghjkl\u00F4\u00A7&yxcvbnm,.-",
     L"\u25071234567890%\u2508)QWERTZUIOP/(ASDFGHJKL\"!*YXCVBNM?:_",
     L";+\u013E\u0161\u010D\u0165\u017E\u00FD\u00E1\u00ED\u00E9="
     L"\u2501\u0148QWERTZUIOP\u00FA\u00E4ASDFGHJKL\u00F4\u00A7&YXCVBNM,.-"},
    // Slovenian
    {49, L"\u250D1234567890'+\u017Eqwertzuiop\u0161\u0111asdfghjkl\u010D\u0107<yxcvbnm,.-",
     L"\u2502!\"#$%&/()=?*\u017DQWERTZUIOP\u0160\u0110ASDFGHJKL\u010C\u0106>YXCVBNM;:_",
     L"\u250D1234567890'+\u017DQWERTZUIOP\u0160\u0110ASDFGHJKL\u010C\u0106<YXCVBNM,.-"},
    // Spanish
    {50, L"|1234567890'\u00BF}qwertyuiop\u2501+asdfghjkl\u00F1{<zxcvbnm,.-",
     L"\u00B0!\"#$%&/()=?\u00A1]QWERTYUIOP\u2502*ASDFGHJKL\u00D1[>ZXCVBNM;:_",
     L"|1234567890'\u00BF}QWERTYUIOP\u2502+ASDFGHJKL\u00D1{<ZXCVBNM,.-"},
    // Swedish
    {52, L"\u00A71234567890+'\u2501qwertyuiop\u00E5\u2502asdfghjkl\u00F6\u00E4<zxcvbnm,.-",
     L"\u00BD!\"#\u00A4%&/()=?*\u2504QWERTYUIOP\u00C5\u2503ASDFGHJKL\u00D6\u00C4>ZXCVBNM;:_",
     L"\u00A71234567890+'\u2501QWERTYUIOP\u00C5\u2502ASDFGHJKL\u00D6\u00C4<ZXCVBNM,.-"},
    // Turkish
    {54, L"\"1234567890*-\\qwertyu\u0131op\u011F\u00FCasdfghjkl\u015Fi<zxcvbnm\u00F6\u00E7.",
     L"\u00E9!'\u2503+%&/()=?_;QWERTYUIOP\u011E\u00DCASDFGHJKL\u015E\u0130>ZXCVBNM\u00D6\u00C7:",
     L"\u00E91234567890-=\\QWERTYUIOP\u011E\u00DCASDFGHJKL\u015E\u0130<ZXCVBNM\u00D6\u00C7."},
    // Ukrainian
    {55,
     L"\u04511234567890-="
     L"\u0491\u0439\u0446\u0443\u043A\u0435\u043D\u0433\u0448\u0449\u0437\u0445\u0457\u0444\u0456"
     L"\u0432\u0430\u043F\u0440\u043E\u043B\u0434\u0436\u0454 "
     L"\u044F\u0447\u0441\u043C\u0438\u0442\u044C\u0431\u044E.",
     L"\u0401!\"\u2116;%:?*()_+"
     L"\u0490\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417\u0425\u0407\u0424\u0406"
     L"\u0412\u0410\u041F\u0420\u041E\u041B\u0414\u0416\u0404 "
     L"\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E,",
     nullptr},
    // Urdu
    {56,
     L"`1234567890-="
     L"\\\u0642\u0686\u0639\u0631\u062A\u06CC\u062D\u06D2\u06C1\u067E\u06BE\u0637\u0633\u0634\u062F"
     L"\u0641\u06AF\u0627\u062C\u06A9\u0644\u0621\u201E "
     L"\u06BA\u0635\u062B\u0648\u0628\u0646\u0645\u0679\uE001/",
     L"~!@#$%^&*()_+|"
     L"\u0627\u064F\u063A\u0691\u060C\u0626\u062E\u0650\u06C3\u00A3\u064C\u0638\u064F\u061B\u0630"
     L"\u06D3\u06D4\u0622\u0640\u06C2\uE00C:\u201D "
     L"\u0698\u0636\u0670\u0624\u0652%\u0632\u0651\u0688\u061F",
     nullptr},
};

// Scans the rows in table order and returns a pointer into the constant table, which stays valid
// until the program ends and must not be freed. Each language number occurs once, so the order of
// the rows doesn't affect the result. The keyboard window uses this lookup to fill its language
// list as well as to draw and type, so a new row also offers its language there, provided
// kKeyboardLayoutCount grows with it and the number lies between kFirstLanguage and kLastLanguage.
const KeyboardLayout* FindKeyboardLayout(LanguageId language) {
  // Bound by reference because the row's address is returned; a copy made for each turn would be
  // gone once the function ends.
  for (const KeyboardLayout& layout : KeyboardLayoutTable) {
    // Language 17, for example, stops at the English row, the sixth. Language 20 matches nothing,
    // since the numbers in the table go from 19 straight to 21.
    if (layout.language == language) return &layout;
  }
  // Callers must test for this before they pick a string. Language 0, which the keyboard window
  // passes when its list has no selection, has no row either and ends here.
  return nullptr;
}

// Finds a key for callers that read or change its flags. The pointer leads into the shared table,
// so a flag set through it is seen by later lookups, by hit testing and by drawing. Each nonzero
// code occurs once. The left and right Shift keys have their own codes, 0xA0 and 0xA1, so the
// general codes VK_SHIFT, VK_CONTROL and VK_MENU find nothing, and neither does VK_RCONTROL,
// because the picture has only a left Ctrl key.
KeyboardKey* FindKey(unsigned virtualKey) {
  // The reference must stay non-const and must not become a copy: callers switch flags through the
  // returned pointer, and a change to a copy would never reach the table.
  for (KeyboardKey& key : KeyboardKeyTable) {
    // All character keys share the code 0, so a search for 0 gives just the first of them in table
    // order, the key with character index 0 to the left of the digits. Code that has to tell
    // character keys apart must compare characterIndex too, as the keyboard window does when the
    // mouse button is released.
    if (key.virtualKey == virtualKey) return &key;
  }
  // The keyboard window's helpers accept this result: IsLatched reads a missing key as not
  // latched, and SetLatched leaves the table unchanged.
  return nullptr;
}

// The result is meant to be indexed with a character key's characterIndex, below
// kKeyboardCharacterCount. Each character in the table is a single UTF-16 unit, so position and
// index agree; a surrogate pair would shift everything after it by one. In the English normal
// string, index 0 is the grave accent, 1 to 10 are the digits, 13 is the backslash and 14 is q. No
// key carries index 37, yet the strings hold a character there, a blank in several layouts, so
// that the bottom letter row starts at 38.
const wchar_t* GetLayoutString(const KeyboardLayout& layout, int shiftState) {
  // The state is a plain int, and a value other than the two tested here, kShiftNormal included,
  // ends at the normal string. It is the window's combined state rather than the latch of one key:
  // when Shift is clicked while Caps Lock is latched, the window passes kShiftNormal, so this
  // branch is not taken although a Shift key is latched.
  if (shiftState == kShiftShift) {
    // With the English layout this string gives an exclamation mark at index 1, a Q at index 14
    // and an ampersand at index 7.
    if (layout.shift) return layout.shift;
    if (layout.caps) return layout.caps;
  } else if (shiftState == kShiftCaps) {
    // The caps string is separate from the shift string because the two can differ outside the
    // letters. In English, index 1 stays the digit 1 here but is an exclamation mark with Shift,
    // while index 14 is Q in both. In French both strings give 1 at index 1, where the normal
    // string has an ampersand.
    if (layout.caps) return layout.caps;
    // Arabic, Hindi, Persian, Ukrainian and Urdu come here, as their caps string is null. For
    // Ukrainian this means that Caps Lock changes the digit keys along with the letters: index 1
    // turns from 1 into an exclamation mark, exactly as with Shift.
    if (layout.shift) return layout.shift;
  }
  // Callers index the result without a null test, so a layout row must have a normal string even
  // if it leaves out others.
  return layout.normal;
}

}  // namespace windows
