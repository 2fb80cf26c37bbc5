/*
 * Exercises the JSON value types directly: which typed getters answer for which type, how objects
 * and arrays keep and find their children, and how large, deep or concurrently built trees behave.
 * Children are made with new and handed over through Set or Push; from then on the container owns
 * them, and the tests keep only borrowed pointers. Destroying or replacing a parent therefore
 * frees everything below it, which the deep-tree test depends on.
 */
#include "foundation/json/value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/json/writer.h"

namespace {

// Which getters answer, as a string of the letters b i d s a o.
std::string Answers(json::Value& value) {
  std::string answers;
  bool b;
  int32_t i;
  double d;
  std::wstring s;
  json::Array* a;
  const json::Array* ca;
  json::Object* o;
  const json::Object* co;
  // The const reference selects the const overloads; "a" and "o" are added only when both
  // overloads return the same pointer.
  const json::Value& constant = value;
  if (value.GetBool(&b)) answers += 'b';
  if (value.GetInt(&i)) answers += 'i';
  if (value.GetDouble(&d)) answers += 'd';
  if (value.GetString(&s)) answers += 's';
  if (value.GetArray(&a) && constant.GetArray(&ca) && a == ca) answers += 'a';
  if (value.GetObject(&o) && constant.GetObject(&co) && o == co) answers += 'o';
  // A null out-pointer never answers.
  if (value.GetBool(nullptr) || value.GetInt(nullptr) || value.GetDouble(nullptr) ||
      value.GetString(nullptr) || value.GetArray(static_cast<json::Array**>(nullptr)) ||
      value.GetObject(static_cast<json::Object**>(nullptr)))
    answers += '!';
  return answers;
}

TEST(JsonValueTest, GetterMatrix) {
  struct Row {
    std::unique_ptr<json::Value> value;
    json::Value::Type type;
    std::string answers;
  };
  // Conversion goes one way: an Integer answers GetDouble, but a Double does not answer GetInt.
  Row rows[] = {
      {std::make_unique<json::Null>(), json::Value::kNull, ""},
      {std::make_unique<json::Boolean>(), json::Value::kBoolean, "b"},
      {std::make_unique<json::Integer>(-7), json::Value::kInteger, "id"},
      {std::make_unique<json::Double>(0.5), json::Value::kDouble, "d"},
      {std::make_unique<json::String>(L"x"), json::Value::kString, "s"},
      {std::make_unique<json::Array>(), json::Value::kArray, "a"},
      {std::make_unique<json::Object>(), json::Value::kObject, "o"},
  };
  for (Row& row : rows) {
    EXPECT_EQ(row.value->type(), row.type);
    EXPECT_EQ(Answers(*row.value), row.answers) << "type " << row.type;
  }
  // Starting from true proves that the false of a default Boolean was really written.
  bool b = true;
  EXPECT_TRUE(json::Boolean().GetBool(&b));
  EXPECT_FALSE(b);
  double d = 0;
  EXPECT_TRUE(json::Integer(-7).GetDouble(&d));
  EXPECT_EQ(d, -7.0);
}

TEST(JsonValueTest, ObjectSetFindAndTypedLookups) {
  json::Object object;
  // Null is refused and creates no member, so the count stays 0.
  EXPECT_FALSE(object.Set(L"none", static_cast<json::Value*>(nullptr)));
  EXPECT_EQ(object.Count(), 0u);
  EXPECT_TRUE(object.Set(L"i", new json::Integer(3)));
  EXPECT_TRUE(object.Set(L"d", new json::Double(2.5)));
  EXPECT_TRUE(object.Set(L"s", new json::String(L"text")));
  EXPECT_TRUE(object.Set(L"o", new json::Object));
  EXPECT_TRUE(object.Set(L"a", new json::Array));

  int32_t i = 0;
  double d = 0;
  std::wstring s;
  bool b = false;
  json::Object* o = nullptr;
  json::Array* a = nullptr;
  EXPECT_TRUE(object.GetInt(L"i", &i));
  EXPECT_EQ(i, 3);
  // Looking up by key follows the same rule as the getters: 2.5 is not given as an integer, while
  // 3 is given as 3.0.
  EXPECT_FALSE(object.GetInt(L"d", &i));
  EXPECT_TRUE(object.GetDouble(L"i", &d));
  EXPECT_EQ(d, 3.0);
  EXPECT_TRUE(object.GetString(L"s", &s));
  EXPECT_EQ(s, L"text");
  // Keys compare by case, so "S" does not find "s", nor "I" find "i" below.
  EXPECT_FALSE(object.GetString(L"S", &s));
  EXPECT_FALSE(object.GetBool(L"i", &b));
  EXPECT_FALSE(object.GetBool(L"missing", &b));
  EXPECT_TRUE(object.GetObject(L"o", &o));
  EXPECT_TRUE(object.GetArray(L"a", &a));
  EXPECT_FALSE(object.GetArray(L"o", &a));
  EXPECT_EQ(object.Find(L"I"), nullptr);

  // Replacing keeps the member's place.
  EXPECT_TRUE(object.Set(L"i", new json::String(L"now text")));
  EXPECT_FALSE(object.GetInt(L"i", &i));
  EXPECT_EQ(object.Count(), 5u);
  std::wstring out;
  // The written text reveals the order of the members: "i" was set last but is still first.
  json::WriteCompact(&object, out);
  EXPECT_EQ(out, L"{\"i\":\"now text\",\"d\":2.5,\"s\":\"text\",\"o\":{},\"a\":[]}");
}

TEST(JsonValueTest, LargeObjectsKeepOrderAndFindEveryKey) {
  json::Object object;
  for (int n = 0; n < 1000; ++n) object.Set(L"k" + std::to_wstring(n), new json::Integer(n));
  // Every third key is set again with its negative: k3 becomes -3 while k4 stays 4. Replacing adds
  // no member, so the count remains 1000.
  for (int n = 0; n < 1000; n += 3) object.Set(L"k" + std::to_wstring(n), new json::Integer(-n));
  ASSERT_EQ(object.Count(), 1000u);
  for (int n = 0; n < 1000; ++n) {
    int32_t value = 0;
    ASSERT_TRUE(object.GetInt(L"k" + std::to_wstring(n), &value)) << n;
    EXPECT_EQ(value, n % 3 == 0 ? -n : n);
    // Members stay in the order of first insertion, so position n holds key "k" followed by n.
    EXPECT_EQ(object.members()[n].key(), L"k" + std::to_wstring(n));
  }
  EXPECT_EQ(object.Find(L"k1000"), nullptr);
}

TEST(JsonValueTest, ArrayPushAndIndexedLookups) {
  json::Array array;
  EXPECT_FALSE(array.Push(static_cast<json::Value*>(nullptr)));
  array.Push(new json::Integer(1));
  array.Push(new json::String(L"two"));
  array.Push(new json::Object);
  array.Push(new json::Array);
  ASSERT_EQ(array.Count(), 4u);
  int32_t i = 0;
  std::wstring s;
  json::Object* o = nullptr;
  json::Array* a = nullptr;
  EXPECT_TRUE(array.GetInt(0, &i));
  EXPECT_EQ(i, 1);
  // An element of another type makes the look-up fail, just as a missing index does.
  EXPECT_FALSE(array.GetInt(1, &i));
  EXPECT_TRUE(array.GetString(1, &s));
  EXPECT_EQ(s, L"two");
  EXPECT_TRUE(array.GetObject(2, &o));
  EXPECT_TRUE(array.GetArray(3, &a));
  // Index 4 is one past the end of four elements; the typed look-up returns false and GetAt
  // returns null.
  EXPECT_FALSE(array.GetArray(4, &a));
  EXPECT_EQ(array.GetAt(4), nullptr);
}

TEST(JsonValueTest, DestroysVeryDeepTreesWithoutRecursion) {
  {
    // The inner scope destroys the tree at its closing brace. A destructor that called itself for
    // each level would need 100000 nested calls and could overflow the stack.
    auto root = std::make_unique<json::Array>();
    json::Array* tip = root.get();
    for (int n = 0; n < 100000; ++n) {
      auto next = new json::Array;
      // The array takes over next, and the pointer stays good as the new tip.
      tip->Push(next);
      tip = next;
    }
  }
  {
    // The whole chain hangs from the root's member "n", so replacing that one member at the end
    // drops 100000 objects at once.
    auto root = std::make_unique<json::Object>();
    json::Object* tip = root.get();
    for (int n = 0; n < 100000; ++n) {
      auto next = new json::Object;
      tip->Set(L"n", next);
      tip = next;
    }
    // Replacing a deep member destroys it the same way.
    root->Set(L"n", new json::Null);
  }
  // There is no value to compare; getting here without a crash is the result.
  SUCCEED();
}

// Values of every thread come from one shared store of small blocks.
TEST(JsonValueTest, TreesAreBuiltAndFreedOnSeveralThreadsAtOnce) {
  std::wstring text = L"[";
  for (int i = 0; i < 2000; ++i)
    text += L"{\"n\":" + std::to_wstring(i) + L",\"s\":\"a longer text than fits inline " +
            std::to_wstring(i) + L"\"},";
  text += L"]";
  std::wstring expected;
  // The temporary tree lives until the end of the statement, so the pointer from get() is valid
  // during the write. This runs before the threads start and gives them an undisturbed reference.
  json::WriteCompact(json::Parse(text).get(), expected);
  // The threads only count differences, and the single check follows after they have finished.
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // Each round builds and frees a complete tree, so allocation and release from the four
      // threads can overlap.
      for (int round = 0; round < 20; ++round) {
        std::wstring written;
        json::WriteCompact(json::Parse(text).get(), written);
        if (written != expected) ++mismatches;
      }
    });
  // The threads use text, expected and mismatches by reference, so they must end before these go
  // out of scope.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
