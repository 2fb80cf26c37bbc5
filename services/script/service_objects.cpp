/*
 * Copies the properties of an object returned by a script into plain structs, so that callers need
 * no further access to the engine. The reads are chained and stop at the first one that fails.
 * Fields before that point are already filled by then, so the struct is of use only when the
 * result is true.
 */
#include "services/script/service_objects.h"

#include "services/script/dispatch_property.h"

namespace services {

bool ReadServiceRequest(IDispatch* object, ServiceRequest& request) {
  return base::GetIntProperty(object, L"method", request.method) &&
         base::GetStringProperty(object, L"uri", request.uri) &&
         base::GetStringProperty(object, L"data", request.data) &&
         base::GetStringProperty(object, L"headers", request.headers) &&
         base::GetIntProperty(object, L"codepage", request.codepage) &&
         base::GetStringProperty(object, L"responseHandler", request.responseHandler);
}

bool ReadServiceResponse(IDispatch* object, ServiceResponse& response) {
  return base::GetStringProperty(object, L"translation", response.translation) &&
         base::GetIntProperty(object, L"sourceLanguage", response.sourceLanguage) &&
         base::GetIntProperty(object, L"translationLanguage", response.translationLanguage) &&
         base::GetStringProperty(object, L"data", response.data) &&
         base::GetStringProperty(object, L"nextRequestHandler", response.nextRequestHandler);
}

bool ReadServiceHeader(IDispatch* object, ServiceHeader& header) {
  int capabilities = 0;
  if (!base::GetIntProperty(object, L"id", header.id) ||
      !base::GetStringProperty(object, L"name", header.name) ||
      !base::GetStringProperty(object, L"info", header.info) ||
      !base::GetIntProperty(object, L"capabilities", capabilities))
    return false;
  // GetIntProperty yields a signed int. The cast keeps the bit pattern, so a mask with its top bit
  // set comes through unchanged.
  header.capabilities = static_cast<uint32_t>(capabilities);
  return true;
}

}  // namespace services
