// Owner of a VARIANT: cleared on destruction and before reuse.
#pragma once

#include <oleauto.h>

#include <string>
#include <string_view>

namespace platform {

// Holds one VARIANT that is initialised by the default constructor, which the other constructors
// delegate to before they set the type tag and the matching union member. Destruction, assignment
// and put clear the old value, which frees any string or reference it holds. ToString reads the
// value as text without changing it.
class Variant {
 public:
  Variant() { ::VariantInit(&v_); }
  explicit Variant(std::wstring_view text) : Variant() {
    v_.vt = VT_BSTR;
    v_.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  explicit Variant(int value) : Variant() {
    v_.vt = VT_I4;
    v_.lVal = value;
  }
  explicit Variant(bool value) : Variant() {
    v_.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a C++ bool must be translated rather than stored as it is.
    v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  explicit Variant(double value) : Variant() {
    v_.vt = VT_R8;
    v_.dblVal = value;
  }
  // VariantCopy clears its destination first, so v_ must already be initialised; the delegated
  // constructor sees to that.
  Variant(const Variant& other) : Variant() { ::VariantCopy(&v_, const_cast<VARIANT*>(&other.v_)); }
  Variant& operator=(const Variant& other) {
    // Without this check, self-assignment would clear the source before copying it.
    if (this != &other) {
      ::VariantClear(&v_);
      ::VariantCopy(&v_, const_cast<VARIANT*>(&other.v_));
    }
    return *this;
  }
  ~Variant() { ::VariantClear(&v_); }

  VARIANT* get() { return &v_; }
  const VARIANT* get() const { return &v_; }
  // Clears the value first, for out-parameters.
  VARIANT* put() {
    ::VariantClear(&v_);
    return &v_;
  }
  VARTYPE type() const { return v_.vt; }

  // The value converted to text; false when it cannot be converted.
  bool ToString(std::wstring& out) const {
    // A string is copied by its stored length, and a null BSTR counts as empty text.
    if (v_.vt == VT_BSTR) {
      out.assign(v_.bstrVal ? v_.bstrVal : L"", v_.bstrVal ? ::SysStringLen(v_.bstrVal) : 0);
      return true;
    }
    // Converting into a local keeps v_ unchanged; a VT_I4 of 42 gives "42". On failure, out is
    // left as it was.
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<VARIANT*>(&v_), 0, VT_BSTR)))
      return false;
    out.assign(converted.bstrVal ? converted.bstrVal : L"",
               converted.bstrVal ? ::SysStringLen(converted.bstrVal) : 0);
    ::VariantClear(&converted);
    return true;
  }

 private:
  VARIANT v_;
};

}  // namespace platform
