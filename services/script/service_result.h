// The result codes of the service operations; the tasks turn them into the
// messages the user sees.
#pragma once

namespace services {

enum ServiceResult : int {
  kServiceOk = 0,
  kServiceBadArgument = 2,
  kServiceNoNetwork = 4,
  kServiceRequestFailed = 5,
  kServiceNoTranslation = 6,
  kServiceNoCapability = 8,
  kServiceCannotSpeak = 10,
  kServiceScriptFailed = 11,
  kServiceDetectionFailed = 12,
  kServiceSourceNotSupported = 13,
  kServiceTargetNotSupported = 14,
};

}  // namespace services
