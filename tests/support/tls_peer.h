// The native HTTPS peer that the test run starts beside the test programs
// (tls_peer.py): three servers on 127.0.0.1 with certificates made for this
// run, and the test CA files.
#pragma once

#include <string>

namespace testing_support {

struct TlsPeer {
  std::wstring caFile;           // the test CA (PEM)
  std::wstring otherCaFile;      // the root that signed the untrusted server
  unsigned short good = 0;       // "localhost", signed by the test CA
  unsigned short untrusted = 0;  // "localhost", signed by the other root
  unsigned short wrongHost = 0;  // "example.invalid", signed by the test CA

  // "https://localhost:PORT" + path.
  static std::wstring Url(unsigned short port, const std::wstring& path = L"/");
};

// False, with the reason, when no peer runs for this test run.
bool FindTlsPeer(TlsPeer& peer, std::string& reason);

}  // namespace testing_support
