// What an asynchronous transfer reports, on its own thread.
#pragma once

#include <cstdint>

namespace net {

class CurlHandle;

class HttpDelegate {
 public:
  virtual void OnComplete(CurlHandle* handle) = 0;
  // total is -1 when unknown.
  virtual void OnDownloadProgress(CurlHandle* handle, int64_t received, int64_t total) {}
  virtual void OnUploadProgress(CurlHandle* handle, int64_t sent, int64_t total) {}
  virtual ~HttpDelegate() = default;
};

}  // namespace net
