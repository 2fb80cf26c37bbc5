// An ordered array of owned JSON values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/json/value.h"

namespace json {

class Array final : public Value {
 public:
  using ValueList =
      std::vector<std::unique_ptr<Value>, ValueBlockAllocator<std::unique_ptr<Value>>>;

  Array() : Value(kArray) {}
  ~Array() override;

  bool GetArray(Array** out) override;
  bool GetArray(const Array** out) const override;

  // Takes ownership; false (and nothing added) for a null value.
  bool Push(Value* value);
  bool Push(std::unique_ptr<Value> value);

  size_t Count() const { return elements_.size(); }
  // The element, or null past the end.
  Value* GetAt(size_t index) const;

  // False past the end or when the element is of another kind.
  bool GetInt(size_t index, int32_t* out) const;
  bool GetString(size_t index, std::wstring* out) const;
  bool GetObject(size_t index, Object** out) const;
  bool GetArray(size_t index, Array** out) const;

  // Keep the soft getters of Value visible beside the indexed ones.
  using Value::GetArray;
  using Value::GetInt;
  using Value::GetObject;
  using Value::GetString;

  const ValueList& elements() const { return elements_; }
  void Reserve(size_t count) { elements_.reserve(count); }

 private:
  friend void ReleaseChildren(Value* value, std::vector<std::unique_ptr<Value>>& into);
  friend struct ParserAccess;
  ValueList elements_;
};

// Moves the children of a container into the list, so that deep trees are
// destroyed by a loop rather than by recursion.
void ReleaseChildren(Value* value, std::vector<std::unique_ptr<Value>>& into);
// Destroys the values of the list and everything below them without recursion.
void DestroyIteratively(std::vector<std::unique_ptr<Value>>& pending);

}  // namespace json
