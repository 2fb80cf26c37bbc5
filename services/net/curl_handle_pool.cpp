#include "services/net/curl_handle_pool.h"

CurlHandlePool::CurlHandlePool() : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CurlHandlePool& GetCurlHandlePool() {
  static CurlHandlePool pool;
  return pool;
}
