/*
 * Wraps the JSON tree in small functions for the table of settings. The readers report a missing
 * or unsuitable member by false or null, so a caller can keep the default it already holds. The
 * makers return owned values, which PushValue and SetMember hand over to the tree, and
 * WriteJsonFile turns the finished tree into a file.
 */
#include "foundation/settings/options_json.h"

#include "foundation/json/writer.h"
#include "foundation/text/text_file.h"

bool HasMember(const json::Object& object, const wchar_t* name) {
  return object.Find(name) != nullptr;
}

bool ReadBool(const json::Object& object, const wchar_t* name, bool& value) {
  return object.GetBool(name, &value);
}

bool ReadInt(const json::Object& object, const wchar_t* name, int& value) {
  // A local takes the number first, so the caller's value changes only on success.
  int32_t read;
  if (!object.GetInt(name, &read)) return false;
  value = read;
  return true;
}

bool ReadText(const json::Object& object, const wchar_t* name, std::wstring& value) {
  return object.GetString(name, &value);
}

bool ReadArray(const json::Object& object, const wchar_t* name, const json::Array*& value) {
  json::Array* array = nullptr;
  if (!object.GetArray(name, &array)) return false;
  value = array;
  return true;
}

const json::Object* FindObject(const json::Object& object, const wchar_t* name) {
  json::Object* member = nullptr;
  return object.GetObject(name, &member) ? member : nullptr;
}

const json::Object* AsObject(const json::Value* value) {
  const json::Object* object = nullptr;
  // The null test lets a caller pass the root of a file that gave no tree at all.
  return value && value->GetObject(&object) ? object : nullptr;
}

void ForEachInt(const json::Array& array, const std::function<void(int)>& visit) {
  for (size_t i = 0; i < array.Count(); ++i) {
    int32_t value;
    if (array.GetInt(i, &value)) visit(value);
  }
}

void ForEachText(const json::Array& array, const std::function<void(const std::wstring&)>& visit) {
  for (size_t i = 0; i < array.Count(); ++i) {
    std::wstring value;
    if (array.GetString(i, &value)) visit(value);
  }
}

void ForEachIntPair(const json::Array& array, const std::function<void(int, int)>& visit) {
  for (size_t i = 0; i < array.Count(); ++i) {
    json::Array* pair = nullptr;
    int32_t first, second;
    // The size is tested before the elements are read: [1, 2] is visited, while [1], [1, 2, 3] and
    // [1, "x"] are skipped without ending the loop.
    if (array.GetArray(i, &pair) && pair->Count() == 2 && pair->GetInt(0, &first) &&
        pair->GetInt(1, &second))
      visit(first, second);
  }
}

ValuePtr MakeBool(bool value) { return std::make_unique<json::Boolean>(value); }

ValuePtr MakeInt(int value) { return std::make_unique<json::Integer>(value); }

ValuePtr MakeText(const std::wstring& value) { return std::make_unique<json::String>(value); }

std::unique_ptr<json::Array> NewArray() { return std::make_unique<json::Array>(); }

std::unique_ptr<json::Object> NewObject() { return std::make_unique<json::Object>(); }

void PushValue(json::Array& array, ValuePtr value) { array.Push(std::move(value)); }

void SetMember(json::Object& object, const wchar_t* name, ValuePtr value) {
  object.Set(name, std::move(value));
}

json::Object* GetOrAddObject(json::Object& object, const wchar_t* name) {
  json::Object* member = nullptr;
  if (object.GetObject(name, &member)) return member;
  // A member of another kind also ends up here, as GetObject refuses it. Nothing in this function
  // deletes the new object: it belongs to the tree once set, and the returned pointer is only
  // borrowed.
  member = new json::Object();
  object.Set(name, member);
  return member;
}

bool WriteJsonFile(const std::wstring& path, const json::Value& root) {
  std::wstring text;
  json::WritePretty(&root, text);
  return WriteTextFile(path, text);
}
