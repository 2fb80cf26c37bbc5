// The objects a service script hands back, read by property name. Every
// listed property must exist; a number that is no integer fails the read.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>

namespace services {

struct ServiceRequest {
  // 0 no request (the response text stays empty), 1 GET, 2 POST.
  int method = 0;
  std::wstring uri;
  std::wstring data;
  std::wstring headers;
  int codepage = 0;
  // Empty: the default response function reads the response.
  std::wstring responseHandler;
};

struct ServiceResponse {
  std::wstring translation;
  int sourceLanguage = 0;
  int translationLanguage = 0;
  std::wstring data;
  // Empty ends the exchange.
  std::wstring nextRequestHandler;
};

struct ServiceHeader {
  int id = 0;
  std::wstring name;
  std::wstring info;
  uint32_t capabilities = 0;
};

bool ReadServiceRequest(IDispatch* object, ServiceRequest& request);
bool ReadServiceResponse(IDispatch* object, ServiceResponse& response);
bool ReadServiceHeader(IDispatch* object, ServiceHeader& header);

}  // namespace services
