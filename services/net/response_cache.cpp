#include "services/net/response_cache.h"

ResponseCache& GetResponseCache() {
  static ResponseCache cache;
  return cache;
}
