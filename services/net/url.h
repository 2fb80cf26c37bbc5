// Splitting, joining and percent-encoding of URLs.
#pragma once

#include <string>

// Host name and path of a URL (WinHTTP's splitting); isHttps for the HTTPS
// scheme. False when the URL cannot be split.
bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, bool& isHttps);
// The same with the URL's explicit or default port.
bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, bool& isHttps,
              unsigned& port);

// host + "/" + path with one separator between them; a host without a scheme
// means plain HTTP.
void BuildRequestUrl(const std::wstring& host, std::wstring& url, const std::wstring& path);

// Percent-encoding of bytes (as a rule UTF-8 text). Form mode writes a space
// as "+" and keeps fewer characters than component mode.
std::string UrlEncode(const std::string& bytes, bool formMode);
