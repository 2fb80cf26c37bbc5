// The program's ordinary requests: a host, a path and header lines in, bytes
// or text out, with the settings' time-out, the connection pool and the
// response cache as the flags say. Every function returns false and leaves
// its outputs empty on failure.
#pragma once

#include <map>
#include <string>

#include "foundation/text/byte_array.h"

// Request flags.
enum : unsigned {
  kHttpUsePool = 1,      // reuse a pooled connection to the host
  kHttpBypassCache = 2,  // neither read nor fill the response cache
};

bool HttpRequestCached(const std::wstring& path, const std::wstring& host,
                       const std::wstring& headers, ByteArray& out, unsigned flags);
bool HttpGetText(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                 std::wstring& out, unsigned codePage, unsigned flags);
// GET of a whole URL as UTF-8 text, on a new connection, bypassing the cache.
bool HttpGetTextByUrl(const std::wstring& headers, const std::wstring& url, std::wstring& out);

bool HttpPostCached(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                    const ByteArray& body, ByteArray& out, unsigned flags);
// The body is sent as UTF-8; pooled, cached.
bool HttpPostBytes(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                   const std::wstring& body, ByteArray& out);
bool HttpPostText(const std::wstring& path, const std::wstring& host, const std::wstring& headers,
                  const std::wstring& body, std::wstring& out, unsigned codePage);
// Pooled, never cached; the answer decoded as UTF-8.
bool HttpPostTextUtf8(const std::wstring& path, const std::wstring& host,
                      const std::wstring& headers, const ByteArray& body, std::wstring& out);

// One field of a multipart form: a text, or the path of a file whose
// contents are sent. Only the caller decides which.
struct MultipartField {
  MultipartField() = default;
  MultipartField(const std::wstring& value) : value(value) {}
  MultipartField(const wchar_t* value) : value(value) {}
  static MultipartField File(const std::wstring& path) {
    MultipartField field(path);
    field.isFile = true;
    return field;
  }
  std::wstring value;
  bool isFile = false;
};
using MultipartFields = std::map<std::string, MultipartField>;

// True when the answer's status is 200.
bool HttpPostMultipart(const MultipartFields& fields, const std::wstring& url, ByteArray& out);

// False when the system reports no network connection.
bool IsNetworkAlive();
