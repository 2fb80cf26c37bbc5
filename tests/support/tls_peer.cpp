/*
 * Finds the HTTPS servers of the test run: the environment names a folder, its peer.txt holds
 * key=value lines, and these fill a TlsPeer. Url then makes an address from one of the ports
 * found.
 */
#include "tests/support/tls_peer.h"

#include <windows.h>

#include <cstdlib>
#include <map>

#include "tests/support/test_paths.h"

namespace testing_support {

std::wstring TlsPeer::Url(unsigned short port, const std::wstring& path) {
  return L"https://localhost:" + std::to_wstring(port) + path;
}

bool FindTlsPeer(TlsPeer& peer, std::string& reason) {
  peer = TlsPeer();
  std::wstring folder = FolderFromEnvironment(L"VERBALYNX_TLS_PEER_DIR");
  if (folder.empty()) {
    reason = "VERBALYNX_TLS_PEER_DIR is not set (run the tests through ctest)";
    return false;
  }
  // The peer writes this file once it listens and removes it when it ends.
  std::string text;
  if (!ReadFileBytes(folder + L"\\peer.txt", text)) {
    reason = "no HTTPS peer runs (python3 or openssl missing?)";
    return false;
  }
  std::map<std::string, std::string> values;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t equals = line.find('=');
    // Only the first = splits a line; a line without one is ignored, and a repeated key keeps its
    // last value.
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  auto file = [&](const char* key) {
    // A missing key reads as an empty string, which gives an empty path here and port 0 below;
    // both are caught as incomplete.
    const std::string& name = values[key];
    return name.empty() ? std::wstring() : folder + L"\\" + std::wstring(name.begin(), name.end());
  };
  auto port = [&](const char* key) {
    return static_cast<unsigned short>(std::strtoul(values[key].c_str(), nullptr, 10));
  };
  peer.caFile = file("ca");
  peer.otherCaFile = file("other-ca");
  peer.good = port("good");
  peer.untrusted = port("untrusted");
  peer.wrongHost = port("wronghost");
  if (peer.caFile.empty() || peer.otherCaFile.empty() || !peer.good || !peer.untrusted ||
      !peer.wrongHost) {
    reason = "the HTTPS peer's peer.txt is incomplete";
    return false;
  }
  return true;
}

}  // namespace testing_support
