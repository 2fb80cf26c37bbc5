/*
 * Builds the VARIANT array for an engine call. Each adder claims a slot through Next, fills it and
 * returns the object, so calls can be chained. Once eight slots are taken, further values are left
 * out.
 */
#include "services/script/script_arguments.h"

namespace base {

// Clears items_ alone; reversed_ shares the same strings, and clearing both would free them twice.
ScriptArguments::~ScriptArguments() {
  for (unsigned i = 0; i < count_; ++i) ::VariantClear(&items_[i]);
}

VARIANT* ScriptArguments::Next() {
  if (count_ == kMaxArguments) return nullptr;
  VARIANT* item = &items_[count_++];
  ::VariantInit(item);
  return item;
}

ScriptArguments& ScriptArguments::Text(const std::wstring& text) {
  if (VARIANT* item = Next()) {
    item->vt = VT_BSTR;
    item->bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  return *this;
}

ScriptArguments& ScriptArguments::Int(int value) {
  if (VARIANT* item = Next()) {
    item->vt = VT_I4;
    item->lVal = value;
  }
  return *this;
}

ScriptArguments& ScriptArguments::UInt(uint32_t value) {
  if (VARIANT* item = Next()) {
    item->vt = VT_UI4;
    item->ulVal = value;
  }
  return *this;
}

ScriptArguments& ScriptArguments::Bool(bool value) {
  if (VARIANT* item = Next()) {
    item->vt = VT_BOOL;
    item->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return *this;
}

// Adding a, b, c gives c, b, a: reversed_[0] is items_[2]. Values added later need another call.
VARIANT* ScriptArguments::get() {
  // Shallow copies: the values stay owned by items_.
  for (unsigned i = 0; i < count_; ++i) reversed_[i] = items_[count_ - 1 - i];
  return count_ ? reversed_ : nullptr;
}

}  // namespace base
