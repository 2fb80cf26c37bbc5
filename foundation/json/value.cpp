/*
 * Implements the getters that the scalar kinds override. Each one refuses a null pointer and
 * otherwise copies the stored value out; a kind without an override falls back to the base class's
 * false.
 */
#include "foundation/json/value.h"

namespace json {

bool Boolean::GetBool(bool* out) const {
  if (out == nullptr) return false;
  *out = value_;
  return true;
}

bool Integer::GetInt(int32_t* out) const {
  if (out == nullptr) return false;
  *out = value_;
  return true;
}

bool Integer::GetDouble(double* out) const {
  if (out == nullptr) return false;
  *out = static_cast<double>(value_);
  return true;
}

bool Double::GetDouble(double* out) const {
  if (out == nullptr) return false;
  *out = value_;
  return true;
}

bool String::GetString(std::wstring* out) const {
  if (out == nullptr) return false;
  out->assign(value_.data(), value_.size());
  return true;
}

}  // namespace json
