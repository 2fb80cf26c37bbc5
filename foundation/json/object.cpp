/*
 * Stores members in one vector and finds them by key. IndexOf is the single look-up: the typed
 * getters reach it through Find, and SetMember uses it to choose between replacing and appending.
 * It scans the vector while slots_ is empty and probes slots_ afterwards, so an appended member
 * must also enter the index once that exists. No method here removes a single member, which is why
 * the positions held in slots_ stay valid.
 */
#include "foundation/json/object.h"

#include "foundation/json/array.h"
#include "foundation/json/key_hash.h"

namespace json {
namespace {

// Below this many members a linear scan beats hashing.
constexpr size_t kLinearScanLimit = 8;

}  // namespace

Object::~Object() {
  bool nested = false;
  for (const Member& member : members_)
    if (member.value->IsContainer()) {
      nested = true;
      break;
    }
  // With scalars only, the ordinary destruction of members_ is enough and no list has to be built.
  if (!nested) return;
  std::vector<std::unique_ptr<Value>> pending;
  ReleaseChildren(this, pending);
  DestroyIteratively(pending);
}

bool Object::GetObject(Object** out) {
  if (out == nullptr) return false;
  *out = this;
  return true;
}

bool Object::GetObject(const Object** out) const {
  if (out == nullptr) return false;
  *out = this;
  return true;
}

size_t Object::IndexOf(std::wstring_view key) const {
  if (slots_.empty()) {
    for (size_t i = 0; i < members_.size(); ++i)
      if (members_[i].key() == key) return i;
    return members_.size();
  }
  // The slot count is 32 or a doubling of it, so the mask works as a modulo.
  const size_t mask = slots_.size() - 1;
  for (size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
    const uint32_t entry = slots_[slot];
    // A free slot ends the probe, because AddToIndex would have put the key there. One is always
    // found, as the table is kept at most half full.
    if (entry == 0) return members_.size();
    if (members_[entry - 1].key() == key) return entry - 1;
  }
}

void Object::AddToIndex(size_t index) {
  const size_t mask = slots_.size() - 1;
  size_t slot = HashKey(members_[index].key()) & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<uint32_t>(index + 1);
}

void Object::Rehash(size_t slotCount) {
  slots_.assign(slotCount, 0);
  for (size_t i = 0; i < members_.size(); ++i) AddToIndex(i);
}

bool Object::Set(std::wstring_view key, Value* value) {
  return Set(key, std::unique_ptr<Value>(value));
}

bool Object::Set(std::wstring_view key, std::unique_ptr<Value> value) {
  if (!value) return false;
  return SetMember(PooledString(key), std::move(value));
}

bool Object::SetMember(PooledString&& key, std::unique_ptr<Value> value) {
  const size_t index = IndexOf(key);
  if (index < members_.size()) {
    // Destroy the old value only after the new one is in place; it may be deep.
    std::unique_ptr<Value> old = std::move(members_[index].value);
    members_[index].value = std::move(value);
    if (old && old->IsContainer()) {
      std::vector<std::unique_ptr<Value>> pending;
      pending.push_back(std::move(old));
      DestroyIteratively(pending);
    }
    return true;
  }
  members_.push_back(Member{std::move(key), std::move(value)});
  if (slots_.empty()) {
    // The ninth member creates the index. Rehash covers the member just pushed, so it needs no
    // AddToIndex of its own.
    if (members_.size() > kLinearScanLimit) Rehash(32);
  } else if (members_.size() * 2 > slots_.size()) {
    // With 32 slots the seventeenth member gets here, since 34 exceeds 32, and the table grows to
    // 64.
    Rehash(slots_.size() * 2);
  } else {
    AddToIndex(members_.size() - 1);
  }
  return true;
}

Value* Object::Find(std::wstring_view key) const {
  const size_t index = IndexOf(key);
  return index < members_.size() ? members_[index].value.get() : nullptr;
}

bool Object::GetBool(std::wstring_view key, bool* out) const {
  Value* value = Find(key);
  return value != nullptr && value->GetBool(out);
}

bool Object::GetInt(std::wstring_view key, int32_t* out) const {
  Value* value = Find(key);
  return value != nullptr && value->GetInt(out);
}

bool Object::GetDouble(std::wstring_view key, double* out) const {
  Value* value = Find(key);
  return value != nullptr && value->GetDouble(out);
}

bool Object::GetString(std::wstring_view key, std::wstring* out) const {
  Value* value = Find(key);
  return value != nullptr && value->GetString(out);
}

bool Object::GetObject(std::wstring_view key, Object** out) const {
  Value* value = Find(key);
  return value != nullptr && value->GetObject(out);
}

bool Object::GetArray(std::wstring_view key, Array** out) const {
  Value* value = Find(key);
  return value != nullptr && value->GetArray(out);
}

}  // namespace json
