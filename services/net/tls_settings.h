// Where HTTPS transfers take their trusted certificate authorities from: the
// system's store unless a CA file (PEM) is named for the whole process.
#pragma once

#include <string>

namespace net {

void SetCertificateAuthorityFile(const std::wstring& path);
std::wstring GetCertificateAuthorityFile();

}  // namespace net
