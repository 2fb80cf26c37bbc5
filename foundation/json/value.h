// The JSON value tree: an abstract value with typed getters that fail softly,
// and its scalar kinds. Containers are in object.h and array.h.
#pragma once

// wingdi.h defines GetObject as a macro; taking it in here first renames the
// getters the same way in every file that uses them.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json/value_pool.h"

namespace json {

// Text kept inside the tree (string values and member keys); it reads as a
// std::wstring_view.
using PooledString =
    std::basic_string<wchar_t, std::char_traits<wchar_t>, ValueBlockAllocator<wchar_t>>;

class Array;
class Object;

class Value {
 public:
  enum Type : int32_t {
    kNull = 0,
    kBoolean = 1,
    kInteger = 2,
    kDouble = 3,
    kString = 4,
    kObject = 5,
    kArray = 6,
  };

  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  virtual ~Value() = default;

  // Values live in small blocks of their own (value_pool.h); the virtual
  // destructor hands the real size back on delete.
  static void* operator new(size_t size) { return AllocateValueBlock(size); }
  static void operator delete(void* block, size_t size) { FreeValueBlock(block, size); }

  // Each getter is false for a null out-pointer and for every other kind.
  virtual bool GetBool(bool* out) const { return false; }
  virtual bool GetInt(int32_t* out) const { return false; }
  virtual bool GetDouble(double* out) const { return false; }
  virtual bool GetString(std::wstring* out) const { return false; }
  virtual bool GetArray(Array** out) { return false; }
  virtual bool GetArray(const Array** out) const { return false; }
  virtual bool GetObject(Object** out) { return false; }
  virtual bool GetObject(const Object** out) const { return false; }

  Type type() const { return type_; }
  bool IsContainer() const { return type_ == kObject || type_ == kArray; }

 protected:
  explicit Value(Type type) : type_(type) {}

 private:
  Type type_;
};

class Null final : public Value {
 public:
  Null() : Value(kNull) {}
};

class Boolean final : public Value {
 public:
  explicit Boolean(bool value = false) : Value(kBoolean), value_(value) {}
  bool GetBool(bool* out) const override;
  bool value() const { return value_; }

 private:
  bool value_;
};

class Integer final : public Value {
 public:
  explicit Integer(int32_t value = 0) : Value(kInteger), value_(value) {}
  bool GetInt(int32_t* out) const override;
  // The integer converted, so readers of a number need not care how it was written.
  bool GetDouble(double* out) const override;
  int32_t value() const { return value_; }

 private:
  int32_t value_;
};

class Double final : public Value {
 public:
  explicit Double(double value = 0) : Value(kDouble), value_(value) {}
  bool GetDouble(double* out) const override;
  double value() const { return value_; }

 private:
  double value_;
};

class String final : public Value {
 public:
  String() : Value(kString) {}
  explicit String(std::wstring_view value) : Value(kString), value_(value) {}
  explicit String(const std::wstring& value) : Value(kString), value_(value.data(), value.size()) {}
  explicit String(const wchar_t* value) : String(std::wstring_view(value)) {}
  String(const wchar_t* text, size_t length) : Value(kString), value_(text, length) {}
  bool GetString(std::wstring* out) const override;
  std::wstring_view value() const { return value_; }

 private:
  PooledString value_;
};

}  // namespace json
