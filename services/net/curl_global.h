// libcurl's global state, set up once for the process.
#pragma once

namespace net {

class CurlGlobal {
 public:
  CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
  ~CurlGlobal();
  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

CurlGlobal& GetCurlGlobal();

}  // namespace net
