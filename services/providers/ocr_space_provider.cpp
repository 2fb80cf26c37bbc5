/*
 * Sends a bitmap to the service and turns its JSON answer into text or a message to show. RunOcr
 * is the entry: it calls Recognize, which uploads a temporary PNG file and parses the reply, and
 * it puts a standard message in place of an empty outcome. Recognised text and error messages
 * travel in the same string, so the boolean tells them apart. The current provider is held in two
 * globals, one for ownership and one for access, which the functions at the end keep in step.
 */
#include "services/providers/ocr_space_provider.h"

#include <cwctype>
#include <memory>

#include "foundation/image/image_file.h"
#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/text/encoding.h"
#include "services/net/http_helpers.h"
#include "services/providers/provider_endpoints.h"

namespace common {

namespace {

constexpr unsigned kNoDataStringId = 191;
constexpr wchar_t kNoDataDefault[] = L"No data returned.";

struct OcrLanguage {
  LanguageId id;
  const wchar_t* code;
};

// The order here is the menu order that GetSupportedLanguages returns; LanguageCode searches the
// same rows for the code to send.
constexpr OcrLanguage kLanguages[] = {
    {5, L"ara"},  {9, L"bul"},  {11, L"chs"}, {12, L"cht"}, {13, L"hrv"}, {14, L"cze"},
    {15, L"dan"}, {16, L"dut"}, {17, L"eng"}, {19, L"fin"}, {21, L"fre"}, {23, L"ger"},
    {24, L"gre"}, {28, L"hun"}, {31, L"ita"}, {33, L"jpn"}, {35, L"kor"}, {41, L"nor"},
    {43, L"pol"}, {44, L"por"}, {46, L"rus"}, {50, L"spa"}, {52, L"swe"}, {54, L"tur"},
};

std::wstring NoDataText() {
  std::wstring text;
  // An empty string in the language pack counts as missing, so the message has words in either
  // case.
  if (!GetLanguagePack().FindString(kNoDataStringId, text) || text.empty()) text = kNoDataDefault;
  return text;
}

void Trim(std::wstring& text) {
  size_t first = 0;
  while (first < text.size() && std::iswspace(text[first])) ++first;
  // For two spaces, "ab", a space and a line feed, first stops at 2 and last at 4, which leaves
  // "ab". Blank text brings last down to first and gives an empty string.
  size_t last = text.size();
  while (last > first && std::iswspace(text[last - 1])) --last;
  text = text.substr(first, last - first);
}

// Both files of one upload go when it ends, however it ends.
class TempImage {
 public:
  TempImage() = default;
  // A copy would delete the same two files while the other object still needs them.
  TempImage(const TempImage&) = delete;
  TempImage& operator=(const TempImage&) = delete;
  ~TempImage() {
    if (!image_.empty()) ::DeleteFileW(image_.c_str());
    if (!file_.empty()) ::DeleteFileW(file_.c_str());
  }
  bool Create() {
    if (!CreateTempFile(file_)) return false;
    // The image's name is derived from the temporary file's, so "a.tmp" leads to "a.tmp.png"; both
    // are kept for the destructor.
    image_ = file_ + L".png";
    return true;
  }
  const std::wstring& image() const { return image_; }

 private:
  std::wstring file_;
  std::wstring image_;
};

// g_owned holds a provider made here; g_provider may also point to one that the caller of
// SetOcrProvider owns.
std::unique_ptr<OcrSpaceProvider> g_owned;
OcrSpaceProvider* g_provider = nullptr;

}  // namespace

bool RunOcr(OcrProvider* provider, HBITMAP bitmap, LanguageId language) {
  if (!provider) return false;
  std::wstring& text = provider->resultText();
  text.clear();
  bool recognised = provider->Recognize(bitmap, language, text);
  // An upload that stopped early, for example without a network, also arrives here with no text.
  if (text.empty()) {
    text = NoDataText();
    return false;
  }
  Trim(text);
  return recognised;
}

const wchar_t* OcrSpaceProvider::LanguageCode(LanguageId language) {
  for (const OcrLanguage& row : kLanguages)
    if (row.id == language) return row.code;
  return L"eng";
}

std::wstring OcrSpaceProvider::ApiKey() {
  const Options& options = GetOptions();
  return options.ocr_api_key.empty() ? options.ocr_default_api_key : options.ocr_api_key;
}

void OcrSpaceProvider::GetSupportedLanguages(std::vector<LanguageId>& languages) {
  languages.clear();
  for (const OcrLanguage& row : kLanguages) languages.push_back(row.id);
}

bool OcrSpaceProvider::Recognize(HBITMAP bitmap, LanguageId language, std::wstring& text) {
  std::wstring reply;
  if (!Upload(bitmap, language, reply)) {
    text = reply;
    return false;
  }
  return ParseReply(reply, text);
}

bool OcrSpaceProvider::Upload(HBITMAP bitmap, LanguageId language, std::wstring& reply) {
  reply.clear();
  if (!IsProviderNetworkAlive()) return false;
  TempImage image;
  if (!image.Create() || !SaveBitmapToFile(kImagePng, bitmap, image.image())) return false;

  MultipartFields fields;
  fields["apikey"] = ApiKey();
  fields["file"] = MultipartField::File(image.image());
  fields["language"] = LanguageCode(language);
  fields["filetype"] = L"PNG";
  fields["scale"] = L"true";
  ByteArray body;
  bool sent = HttpPostMultipart(fields, GetProviderEndpoints().ocrApiUrl, body);
  // The body is decoded even after a failed request, because Recognize then hands it on as the
  // message.
  if (!body.empty() &&
      !MultiByteToWide(reinterpret_cast<const char*>(body.data()), body.size(), CP_UTF8, reply))
    reply.clear();
  return sent;
}

// The first parsed result's text wins; when it is empty, that result's error
// message is given instead, and without any result the reply's own.
bool OcrSpaceProvider::ParseReply(const std::wstring& reply, std::wstring& text) {
  std::unique_ptr<json::Value> root = json::Parse(reply);
  const json::Object* object = nullptr;
  if (!root || !root->GetObject(&object)) return false;
  json::Array* results = nullptr;
  json::Object* first = nullptr;
  if (object->GetArray(L"ParsedResults", &results) && results->GetObject(0, &first)) {
    // Cleared so that text from before the call is not taken for a result when the field is
    // missing.
    text.clear();
    first->GetString(L"ParsedText", &text);
    if (!text.empty()) return true;
    first->GetString(L"ErrorMessage", &text);
    return false;
  }
  object->GetString(L"ErrorMessage", &text);
  return false;
}

void CreateOcrProvider() {
  g_owned = std::make_unique<OcrSpaceProvider>();
  g_provider = g_owned.get();
}

OcrSpaceProvider* GetOcrProvider() { return g_provider; }

void DeleteOcrProvider() {
  g_provider = nullptr;
  g_owned.reset();
}

void SetOcrProvider(OcrSpaceProvider* provider) {
  // Handing in the provider that g_owned already holds must not destroy it; a different one, or
  // null, ends the owned one.
  if (provider != g_owned.get()) g_owned.reset();
  g_provider = provider;
}

}  // namespace common
