// The record of one service the program can use: a service script or an
// offline dictionary. The registry owns every record.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/unique_handle.h"

using ServiceId = uint32_t;
using ServiceIdList = std::vector<ServiceId>;

// The two kinds of active list: translation services and dictionary
// services. Every kind other than 0 means the dictionary services.
constexpr int kTranslationServices = 0;
constexpr int kDictionaryServices = 1;

// Capability bits of a service.
constexpr uint32_t kCapabilityTranslate = 1;
constexpr uint32_t kCapabilityDetect = 2;
constexpr uint32_t kCapabilityListen = 4;
constexpr uint32_t kCapabilityDictionary = 8;

// The capability a service needs to sit in the active list of a kind.
constexpr uint32_t CapabilityOfKind(int kind) {
  return kind == kTranslationServices ? kCapabilityTranslate : kCapabilityDictionary;
}

class ServiceInfo {
 public:
  // What the record describes.
  static constexpr uint32_t kScriptService = 0;
  static constexpr uint32_t kOfflineDictionary = 1;

  ServiceInfo(uint32_t kind, ServiceId id, std::wstring name, std::wstring info,
              uint32_t capabilities, std::wstring source, HICON icon = nullptr)
      : kind_(kind),
        id_(id),
        name_(std::move(name)),
        info_(std::move(info)),
        capabilities_(capabilities),
        source_(std::move(source)),
        icon_(icon) {}
  ServiceInfo(const ServiceInfo&) = delete;
  ServiceInfo& operator=(const ServiceInfo&) = delete;

  uint32_t GetKind() const { return kind_; }
  ServiceId GetId() const { return id_; }
  const std::wstring& GetName() const { return name_; }
  const std::wstring& GetInfo() const { return info_; }
  uint32_t GetCapabilities() const { return capabilities_; }
  // The "Service.js" text of a script service, or the full path of a dictionary.
  const std::wstring& GetSource() const { return source_; }
  // A 16x16 icon or none; destroyed with the record.
  HICON GetIcon() const { return icon_.get(); }

  // True when every bit of the mask is set.
  bool HasCapability(uint32_t mask) const { return (capabilities_ & mask) == mask; }

 private:
  uint32_t kind_;
  ServiceId id_;
  std::wstring name_;
  std::wstring info_;
  uint32_t capabilities_;
  std::wstring source_;
  platform::Icon icon_;
};
