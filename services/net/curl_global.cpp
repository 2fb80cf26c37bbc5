/*
 * Initialises libcurl on the first call of GetCurlGlobal and cleans up at exit if that succeeded.
 */
#include "services/net/curl_global.h"

#include <curl/curl.h>

namespace net {

CurlGlobal::CurlGlobal() : initialized_(curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK) {}

CurlGlobal::~CurlGlobal() {
  if (initialized_) {
    curl_global_cleanup();
    initialized_ = false;
  }
}

CurlGlobal& GetCurlGlobal() {
  static CurlGlobal global;
  return global;
}

}  // namespace net
