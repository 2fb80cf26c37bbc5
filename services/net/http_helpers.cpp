/*
 * Turns host, path and headers into blocking HTTP transfers and hands back bytes or decoded text.
 * The GET and POST helpers converge on Request, which tries the response cache first, performs the
 * transfer on a miss and stores the compressed answer; the text variants then pass the bytes to
 * Decode. HttpPostMultipart builds its own body and runs its own transfer, so it never touches the
 * cache. Outputs are cleared on entry and again after a late failure, which is how a false return
 * leaves them empty.
 */
#include "services/net/http_helpers.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdio>

#include "foundation/codec/compression.h"
#include "foundation/text/encoding.h"
#include "foundation/text/text_file.h"
#include "services/net/curl_handle.h"
#include "services/net/request_timeout.h"
#include "services/net/response_cache.h"
#include "services/net/url.h"

namespace {

// Counted in UTF-16 units for the text plus bytes for the body. A longer request is still sent,
// only without the cache.
constexpr size_t kMaxKeySourceLength = 51200;

// Digests the whole request into the 64-byte key. Headers and body take part, so the same path
// asked for with another language header or other post data gets an entry of its own. False only
// means that the request cannot be cached.
bool BuildCacheKey(const std::wstring& host, const std::wstring& path, const std::wstring& headers,
                   const ByteArray* body, ResponseCacheKey& key) {
  size_t length = host.size() + path.size() + headers.size() + (body ? body->size() : 0);
  if (length > kMaxKeySourceLength) return false;
  std::string source;
  if (!WideToUtf8(host + path + headers, source)) return false;
  if (body) source.append(body->begin(), body->end());
  return SUCCEEDED(::HashData(reinterpret_cast<BYTE*>(source.data()),
                              static_cast<DWORD>(source.size()), key.data(),
                              static_cast<DWORD>(key.size())));
}

bool Request(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
             const ByteArray* body, ByteArray& out, unsigned flags) {
  out.clear();
  ResponseCacheKey key;
  bool keyed = false;
  if (!(flags & kHttpBypassCache)) {
    keyed = BuildCacheKey(host, path, headers, body, key);
    ByteArray stored;
    // A stored value that does not decompress counts as a miss, and the request goes to the
    // network. The clear below drops whatever the attempt left in out.
    if (keyed && GetResponseCache().Get(key, stored) &&
        ZlibDecompress(stored, out, kCompressionAuto))
      return true;
    out.clear();
  }

  std::wstring url;
  BuildRequestUrl(host, url, path);
  // With a null delegate the transfer is synchronous, so the body has to stay valid only until
  // Perform returns.
  HttpRequestParams params(url, headers, GetRequestTimeout(), body ? body->data() : nullptr,
                           body ? static_cast<uint32_t>(body->size()) : 0, nullptr);
  params.usePool = (flags & kHttpUsePool) != 0;
  net::CurlHandle handle;
  if (!handle.Perform(params)) return false;
  uint32_t code = handle.GetResponseCode();
  // A 404 that carries a body is passed on as an answer and cached like a 200; an empty 404 and
  // every other status fail.
  if (code != 200 && code != 404) return false;
  handle.GetResponseBody(out);
  if (code == 404 && out.empty()) return false;

  ByteArray compressed;
  // keyed stays false for a bypassing request, so nothing is stored for it. Put may refuse a large
  // value; the caller gets the answer all the same.
  if (keyed && ZlibCompress(out, compressed)) GetResponseCache().Put(key, compressed);
  return true;
}

bool Decode(const ByteArray& bytes, unsigned codePage, std::wstring& out) {
  if (MultiByteToWide(reinterpret_cast<const char*>(bytes.data()), bytes.size(), codePage, out))
    return true;
  out.clear();
  return false;
}

}  // namespace

bool HttpRequestCached(const std::wstring& path, const std::wstring& host,
                       const std::wstring& headers, ByteArray& out, unsigned flags) {
  return Request(path, host, headers, nullptr, out, flags);
}

bool HttpPostCached(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                    const ByteArray& body, ByteArray& out, unsigned flags) {
  return Request(path, host, headers, &body, out, flags);
}

bool HttpGetText(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                 std::wstring& out, unsigned codePage, unsigned flags) {
  out.clear();
  ByteArray bytes;
  return HttpRequestCached(path, host, headers, bytes, flags) && Decode(bytes, codePage, out);
}

bool HttpGetTextByUrl(const std::wstring& headers, const std::wstring& url, std::wstring& out) {
  out.clear();
  std::wstring host, path;
  bool isHttps = false;
  unsigned port = 0;
  if (!CrackUrl(url, host, path, isHttps, port)) return false;
  // The scheme has to be put back, because BuildRequestUrl turns a bare host into plain HTTP.
  // HTTPS on port 8443 gives a base ending in :8443, while on port 443 nothing is added.
  std::wstring base = (isHttps ? L"https://" : L"http://") + host;
  // A port other than the scheme's own must stay, or the request goes
  // elsewhere.
  if (port != (isHttps ? 443u : 80u)) base += L":" + std::to_wstring(port);
  return HttpGetText(path, base, headers, out, CP_UTF8, kHttpBypassCache);
}

bool HttpPostBytes(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                   const std::wstring& body, ByteArray& out) {
  out.clear();
  std::string utf8;
  if (!WideToUtf8(body, utf8)) return false;
  ByteArray bytes(utf8.begin(), utf8.end());
  return HttpPostCached(path, host, headers, bytes, out, kHttpUsePool);
}

bool HttpPostText(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                  const std::wstring& body, std::wstring& out, unsigned codePage) {
  out.clear();
  ByteArray bytes;
  return HttpPostBytes(path, host, headers, body, bytes) && Decode(bytes, codePage, out);
}

bool HttpPostTextUtf8(const std::wstring& path, const std::wstring& host,
                      const std::wstring& headers, const ByteArray& body, std::wstring& out) {
  out.clear();
  ByteArray bytes;
  return HttpPostCached(path, host, headers, body, bytes, kHttpUsePool | kHttpBypassCache) &&
         Decode(bytes, CP_UTF8, out);
}

bool HttpPostMultipart(const MultipartFields& fields, const std::wstring& url, ByteArray& out) {
  out.clear();
  char text[32];
  std::snprintf(text, sizeof(text), "----Boundary%08lX",
                static_cast<unsigned long>(::GetTickCount()));
  // At tick count 123456 this is ----Boundary0001E240, 20 characters. A part's delimiter puts two
  // more dashes in front, and the closing one has another two at its end.
  const std::string boundary = text;
  const std::string delimiter = "--" + boundary;
  std::string body;
  for (const auto& [name, field] : fields) {
    body += delimiter + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + name + "\"";
    if (field.isFile) {
      // Only the file's name is sent, not its directory. The empty line after the part's headers
      // separates them from the contents.
      body += "; filename=\"" + ToUtf8(::PathFindFileNameW(field.value.c_str())) + "\"\r\n";
      body += "Content-Type: application/octet-stream\r\n\r\n";
      ByteArray contents;
      if (ReadFileBytes(field.value, contents)) body.append(contents.begin(), contents.end());
      body += "\r\n";
    } else {
      body += "\r\n\r\n" + ToUtf8(field.value) + "\r\n";
    }
  }
  body += delimiter + "--\r\n";
  // Built after the body, since the length must include the closing delimiter. The boundary is
  // named here without the delimiter's two extra dashes.
  std::wstring headers = L"Content-Type: multipart/form-data; boundary=" +
                         std::wstring(boundary.begin(), boundary.end()) + L"\r\nContent-Length: " +
                         std::to_wstring(body.size());

  HttpRequestParams params(url, headers, GetRequestTimeout(), body.data(),
                           static_cast<uint32_t>(body.size()), nullptr);
  params.usePool = true;
  net::CurlHandle handle;
  if (!handle.Perform(params)) return false;
  // The body is fetched before the status is checked, so any status but 200 has to empty out
  // again. Unlike in Request, a 404 fails here even with a body.
  handle.GetResponseBody(out);
  if (handle.GetResponseCode() == 200) return true;
  out.clear();
  return false;
}

bool IsNetworkAlive() {
  using IsNetworkAliveProc = BOOL(WINAPI*)(LPDWORD);
  // Loaded on the first call and kept for the life of the process. If the library or its function
  // is missing, the network counts as alive.
  static HMODULE sens = ::LoadLibraryW(L"sensapi.dll");
  auto proc = sens ? reinterpret_cast<IsNetworkAliveProc>(
                         reinterpret_cast<void*>(::GetProcAddress(sens, "IsNetworkAlive")))
                   : nullptr;
  if (!proc) return true;
  DWORD flags = 0;
  return proc(&flags) != FALSE;
}
