// Reading and writing helpers over the JSON tree that the settings file
// needs: typed members that fail softly and owned new values.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/value.h"

// Typed members of an object; false (the output untouched) when the member
// is missing or of another kind.
bool HasMember(const json::Object& object, const wchar_t* name);
bool ReadBool(const json::Object& object, const wchar_t* name, bool& value);
bool ReadInt(const json::Object& object, const wchar_t* name, int& value);
bool ReadText(const json::Object& object, const wchar_t* name, std::wstring& value);
bool ReadArray(const json::Object& object, const wchar_t* name, const json::Array*& value);
const json::Object* FindObject(const json::Object& object, const wchar_t* name);
const json::Object* AsObject(const json::Value* value);

// The elements of an array of the given form, in order; others are skipped.
void ForEachInt(const json::Array& array, const std::function<void(int)>& visit);
void ForEachText(const json::Array& array, const std::function<void(const std::wstring&)>& visit);
// Elements that are arrays of exactly two integers.
void ForEachIntPair(const json::Array& array, const std::function<void(int, int)>& visit);

using ValuePtr = std::unique_ptr<json::Value>;

ValuePtr MakeBool(bool value);
ValuePtr MakeInt(int value);
ValuePtr MakeText(const std::wstring& value);
std::unique_ptr<json::Array> NewArray();
std::unique_ptr<json::Object> NewObject();
void PushValue(json::Array& array, ValuePtr value);
void SetMember(json::Object& object, const wchar_t* name, ValuePtr value);
// The member object of that name, made when missing.
json::Object* GetOrAddObject(json::Object& object, const wchar_t* name);

// Pretty-printed, UTF-8 with a byte-order mark.
bool WriteJsonFile(const std::wstring& path, const json::Value& root);
