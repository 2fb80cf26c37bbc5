/*
 * Implements the JSON array: adding and reading elements, and tearing down nested trees. The
 * indexed getters find the element and leave the check of its kind to the element's own getter.
 * Destruction moves nested containers into a pending list and works through it in a loop, so deep
 * nesting does not use up the stack.
 */
#include "foundation/json/array.h"

#include "foundation/json/object.h"

namespace json {

void ReleaseChildren(Value* value, std::vector<std::unique_ptr<Value>>& into) {
  if (value->type() == Value::kArray) {
    auto& elements = static_cast<Array*>(value)->elements_;
    for (auto& element : elements)
      if (element->IsContainer()) into.push_back(std::move(element));
    elements.clear();
  } else if (value->type() == Value::kObject) {
    auto& members = static_cast<Object*>(value)->members_;
    for (auto& member : members)
      if (member.value->IsContainer()) into.push_back(std::move(member.value));
    members.clear();
    static_cast<Object*>(value)->slots_.clear();
  }
}

// Each value hands its child containers to the list before it dies, so its own destructor finds
// nothing nested. For [[[]]] the outer array lists the middle one, which lists the inner one
// before being destroyed.
void DestroyIteratively(std::vector<std::unique_ptr<Value>>& pending) {
  while (!pending.empty()) {
    std::unique_ptr<Value> value = std::move(pending.back());
    pending.pop_back();
    ReleaseChildren(value.get(), pending);
  }
}

Array::~Array() {
  bool nested = false;
  for (const auto& element : elements_)
    if (element->IsContainer()) {
      nested = true;
      break;
    }
  // Without nested containers the ordinary member destruction is enough, and no list is needed.
  if (!nested) return;
  std::vector<std::unique_ptr<Value>> pending;
  ReleaseChildren(this, pending);
  DestroyIteratively(pending);
}

bool Array::GetArray(Array** out) {
  if (out == nullptr) return false;
  *out = this;
  return true;
}

bool Array::GetArray(const Array** out) const {
  if (out == nullptr) return false;
  *out = this;
  return true;
}

bool Array::Push(Value* value) { return Push(std::unique_ptr<Value>(value)); }

bool Array::Push(std::unique_ptr<Value> value) {
  // Null is refused because the destructor and ReleaseChildren dereference elements unchecked.
  if (!value) return false;
  elements_.push_back(std::move(value));
  return true;
}

Value* Array::GetAt(size_t index) const {
  // The array keeps ownership of the returned element.
  return index < elements_.size() ? elements_[index].get() : nullptr;
}

bool Array::GetInt(size_t index, int32_t* out) const {
  Value* value = GetAt(index);
  return value != nullptr && value->GetInt(out);
}

bool Array::GetString(size_t index, std::wstring* out) const {
  Value* value = GetAt(index);
  return value != nullptr && value->GetString(out);
}

bool Array::GetObject(size_t index, Object** out) const {
  Value* value = GetAt(index);
  return value != nullptr && value->GetObject(out);
}

bool Array::GetArray(size_t index, Array** out) const {
  Value* value = GetAt(index);
  return value != nullptr && value->GetArray(out);
}

}  // namespace json
