// A JSON object: owned values by key. Members keep the order in which they
// were first set, so written files are stable; look-ups go through a hash
// index once the object has more than a few members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/value.h"

namespace json {

class Object final : public Value {
 public:
  struct Member {
    PooledString name;
    std::unique_ptr<Value> value;
    std::wstring_view key() const { return name; }
  };
  using MemberList = std::vector<Member, ValueBlockAllocator<Member>>;

  Object() : Value(kObject) {}
  ~Object() override;

  bool GetObject(Object** out) override;
  bool GetObject(const Object** out) const override;

  // Takes ownership; a value already under the key is destroyed and replaced
  // in place. False (and nothing stored) for a null value.
  bool Set(std::wstring_view key, Value* value);
  bool Set(std::wstring_view key, std::unique_ptr<Value> value);

  // The value under the key (compared exactly), or null.
  Value* Find(std::wstring_view key) const;

  // False when the key is missing or holds another kind; GetDouble also
  // accepts an integer.
  bool GetBool(std::wstring_view key, bool* out) const;
  bool GetInt(std::wstring_view key, int32_t* out) const;
  bool GetDouble(std::wstring_view key, double* out) const;
  bool GetString(std::wstring_view key, std::wstring* out) const;
  bool GetObject(std::wstring_view key, Object** out) const;
  bool GetArray(std::wstring_view key, Array** out) const;

  using Value::GetArray;
  using Value::GetBool;
  using Value::GetDouble;
  using Value::GetInt;
  using Value::GetObject;
  using Value::GetString;

  size_t Count() const { return members_.size(); }
  const MemberList& members() const { return members_; }

 private:
  friend void ReleaseChildren(Value* value, std::vector<std::unique_ptr<Value>>& into);
  friend struct ParserAccess;

  size_t IndexOf(std::wstring_view key) const;
  bool SetMember(PooledString&& key, std::unique_ptr<Value> value);
  void Rehash(size_t slotCount);
  void AddToIndex(size_t index);

  MemberList members_;
  // Open addressing over member positions plus one (0 is a free slot); empty
  // while the object is small enough for a linear scan.
  std::vector<uint32_t> slots_;
};

}  // namespace json
