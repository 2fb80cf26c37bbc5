/*
 * Reads JSON text in one forward pass by recursive descent and builds the value tree. Parse runs a
 * Parser over the text; ParseRoot calls ParseValue, which picks a reader by the first character,
 * and arrays and objects call it again for their children. Finished children wait on elements_ or
 * members_ until their container ends and ParserAccess moves them in. Damage only clears clean_
 * and the reader keeps what it has found, whereas tooDeep_ unwinds the whole parse to null.
 */
#include "foundation/json/parser.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "foundation/json/array.h"
#include "foundation/json/object.h"

namespace json {

// The parser gathers a container's children on a stack of its own and hands
// them over at once, so every container is allocated at its final size.
struct ParserAccess {
  static void TakeElements(Array& array, std::vector<std::unique_ptr<Value>>& stack, size_t first) {
    array.elements_.reserve(stack.size() - first);
    for (size_t i = first; i < stack.size(); ++i) array.elements_.push_back(std::move(stack[i]));
    stack.resize(first);
  }
  // Goes through SetMember, so a repeated key keeps its first position and takes its last value:
  // {"a":1,"b":2,"a":3} becomes a with 3, then b with 2.
  static void TakeMembers(Object& object, std::vector<Object::Member>& stack, size_t first) {
    object.members_.reserve(stack.size() - first);
    for (size_t i = first; i < stack.size(); ++i)
      object.SetMember(std::move(stack[i].name), std::move(stack[i].value));
    stack.resize(first);
  }
};

namespace {

class Parser {
 public:
  Parser(const wchar_t* begin, const wchar_t* end) : pos_(begin), end_(end) {}

  std::unique_ptr<Value> ParseRoot() {
    if (pos_ == end_) return Flawed();
    std::unique_ptr<Value> root = ParseValue();
    if (tooDeep_) return Flawed();
    SkipSpace();
    // Trailing text costs only the clean mark: "1 x" still returns the integer 1.
    if (pos_ != end_) Flaw();
    return root;
  }

  // False once anything was stepped over that strict JSON would refuse;
  // comments are part of what this reader takes, not a flaw.
  bool clean() const { return clean_; }

 private:
  // The character under the cursor; the end reads as the terminating zero.
  wchar_t Peek() const { return pos_ < end_ ? *pos_ : 0; }
  void Flaw() { clean_ = false; }
  std::nullptr_t Flawed() {
    clean_ = false;
    return nullptr;
  }
  // A literal known by its first letter; the rest of it only counts for
  // telling whether the text was clean.
  void SkipLiteral(const wchar_t* word, size_t length) {
    // The length is compared first so that wmemcmp cannot read past the end.
    if (static_cast<size_t>(end_ - pos_) < length || std::wmemcmp(pos_, word, length) != 0) Flaw();
    Advance(length);
  }
  bool Advance(size_t count) {
    if (static_cast<size_t>(end_ - pos_) < count) return false;
    pos_ += count;
    return true;
  }

  void SkipSpace() {
    while (pos_ < end_) {
      const wchar_t c = *pos_;
      if (c == L' ' || c == L'\n' || c == L'\r' || c == L'\t') {
        ++pos_;
        continue;
      }
      // A lone slash is left under the cursor for the caller to reject.
      if (c != L'/' || end_ - pos_ < 2) return;
      if (pos_[1] == L'/') {
        pos_ += 2;
        while (pos_ < end_ && *pos_ != L'\n' && *pos_ != L'\r') ++pos_;
      } else if (pos_[1] == L'*') {
        const wchar_t* p = pos_ + 2;
        while (p + 1 < end_ && !(p[0] == L'*' && p[1] == L'/')) ++p;
        if (p + 1 >= end_) {
          pos_ = end_;  // still open at the end of the text
          Flaw();
          return;
        }
        pos_ = p + 2;
      } else {
        return;
      }
    }
  }

  std::unique_ptr<Value> ParseValue() {
    SkipSpace();
    // The end of the text and an embedded zero both read as 0 and land in the default case, which
    // returns null without moving the cursor.
    switch (Peek()) {
      case L'"':
        return ParseString();
      case L'-':
      case L'0':
      case L'1':
      case L'2':
      case L'3':
      case L'4':
      case L'5':
      case L'6':
      case L'7':
      case L'8':
      case L'9':
        return ParseNumber();
      case L'[':
        return ParseArray();
      case L'{':
        return ParseObject();
      case L't':
        SkipLiteral(L"true", 4);
        return std::make_unique<Boolean>(true);
      case L'f':
        SkipLiteral(L"false", 5);
        return std::make_unique<Boolean>(false);
      case L'n':
        SkipLiteral(L"null", 4);
        return std::make_unique<Null>();
      default:
        return Flawed();
    }
  }

  static int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  }

  // Reads after the opening quote up to the closing one or the end of the text.
  void ReadStringBody(std::wstring& out) {
    ++pos_;
    for (;;) {
      // Plain characters are copied as a whole run, which stops only at a quote, a backslash or
      // the end.
      const wchar_t* run = pos_;
      while (pos_ < end_ && *pos_ != L'"' && *pos_ != L'\\') ++pos_;
      out.append(run, pos_);
      if (pos_ >= end_) return Flaw();
      if (*pos_ == L'"') {
        ++pos_;
        return;
      }
      ++pos_;  // the backslash
      if (pos_ >= end_) return Flaw();
      const wchar_t c = *pos_++;
      switch (c) {
        case L'b':
          out.push_back(L'\b');
          break;
        case L'f':
          out.push_back(L'\f');
          break;
        case L'n':
          out.push_back(L'\n');
          break;
        case L'r':
          out.push_back(L'\r');
          break;
        case L't':
          out.push_back(L'\t');
          break;
        case L'u': {
          // Fewer than four characters left: the escape gives nothing.
          if (end_ - pos_ < 4) {
            Flaw();
            break;
          }
          // One escape gives one wchar_t, so a surrogate pair arrives as two escapes in a row.
          unsigned value = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(pos_[i]);
            if (digit < 0) {
              // The break leaves only the digit loop: the value so far is kept and all four
              // characters are skipped, so the digits 12G4 yield 0x12.
              Flaw();
              break;
            }
            value = value * 16 + static_cast<unsigned>(digit);
          }
          pos_ += 4;
          out.push_back(static_cast<wchar_t>(value));
          break;
        }
        default:
          if (c != L'"' && c != L'\\' && c != L'/') Flaw();
          out.push_back(c);
          break;
      }
    }
  }

  std::unique_ptr<Value> ParseString() {
    scratch_.clear();
    ReadStringBody(scratch_);
    return std::make_unique<String>(std::wstring_view(scratch_));
  }

  static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

  // Digits from the cursor; a run without any is a flaw.
  void SkipDigits() {
    if (!IsDigit(Peek())) Flaw();
    while (IsDigit(Peek())) ++pos_;
  }

  // Finds the extent of the number first, then converts it; a fraction or an exponent makes it a
  // Double, anything else an Integer.
  std::unique_ptr<Value> ParseNumber() {
    const wchar_t* start = pos_;
    bool isDouble = false;
    if (Peek() == L'-') ++pos_;
    SkipDigits();
    if (Peek() == L'.') {
      isDouble = true;
      ++pos_;
      SkipDigits();
    }
    if (Peek() == L'e' || Peek() == L'E') {
      isDouble = true;
      ++pos_;
      if (Peek() == L'+' || Peek() == L'-') ++pos_;
      SkipDigits();
    }
    if (!isDouble) {
      const wchar_t* p = start;
      const bool negative = *p == L'-';
      if (negative) ++p;
      int64_t magnitude = 0;
      // Integers beyond 32 bits are clamped: 3000000000 becomes 2147483647 and -3000000000 becomes
      // -2147483648. Widening INT_MIN before negating it avoids overflow, and stopping at the
      // limit keeps magnitude far inside 64 bits.
      const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
      for (; p < pos_; ++p) {
        magnitude = magnitude * 10 + (*p - L'0');
        if (magnitude > limit) {
          magnitude = limit;
          break;
        }
      }
      return std::make_unique<Integer>(static_cast<int32_t>(negative ? -magnitude : magnitude));
    }
    // The number is plain ASCII; narrow it for the locale-blind conversion.
    char small[64];
    std::string large;
    const size_t length = static_cast<size_t>(pos_ - start);
    char* narrow = small;
    // One place is needed for the terminating zero, so 63 characters still fit the array and 64 do
    // not.
    if (length >= sizeof(small)) {
      large.resize(length + 1);
      narrow = large.data();
    }
    for (size_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(start[i]);
    narrow[length] = 0;
    double value = 0;
    auto result = std::from_chars(narrow, narrow + length, value);
    // from_chars leaves value alone when the number is out of range; for 1e400 strtod then gives
    // infinity.
    if (result.ec != std::errc()) value = std::strtod(narrow, nullptr);
    return std::make_unique<Double>(value);
  }

  std::unique_ptr<Value> ParseArray() {
    if (++depth_ > kMaxParseDepth) {
      tooDeep_ = true;
      return nullptr;
    }
    ++pos_;
    auto array = std::make_unique<Array>();
    // Marks where this array's children begin on the stack it shares with the arrays around it. In
    // [1,[2,3]] the inner array starts at 1, takes entries 1 and 2, and shrinks the stack back to
    // one entry before the outer array pushes it.
    const size_t first = elements_.size();
    SkipSpace();
    if (Peek() == L']') {
      ++pos_;
    } else {
      bool closed = false;
      while (pos_ < end_) {
        std::unique_ptr<Value> element = ParseValue();
        // Elements already gathered stay on the stack and are freed with the parser.
        if (tooDeep_) return nullptr;
        // A value that could not be read is left out, so [1,,2] gives two elements.
        if (element) elements_.push_back(std::move(element));
        SkipSpace();
        const wchar_t c = Peek();
        if (c == L']') {
          ++pos_;
          closed = true;
          break;
        }
        if (c != L',') break;
        ++pos_;
        SkipSpace();
      }
      if (!closed) Flaw();
    }
    ParserAccess::TakeElements(*array, elements_, first);
    --depth_;
    return array;
  }

  std::unique_ptr<Value> ParseObject() {
    if (++depth_ > kMaxParseDepth) {
      tooDeep_ = true;
      return nullptr;
    }
    ++pos_;
    auto object = std::make_unique<Object>();
    const size_t first = members_.size();
    SkipSpace();
    if (Peek() == L'}') {
      ++pos_;
    } else {
      bool closed = false;
      while (pos_ < end_) {
        // Without a quoted key the object ends here and keeps the members read so far.
        if (*pos_ != L'"') break;
        scratch_.clear();
        ReadStringBody(scratch_);
        // Taken out of the scratch text now: the value below reuses it.
        PooledString key(scratch_.data(), scratch_.size());
        SkipSpace();
        if (Peek() != L':') break;
        ++pos_;
        std::unique_ptr<Value> value = ParseValue();
        if (tooDeep_) return nullptr;
        // A key whose value could not be read is dropped: {"a":,"b":2} keeps only b.
        if (value) members_.push_back(Object::Member{std::move(key), std::move(value)});
        SkipSpace();
        const wchar_t c = Peek();
        if (c == L'}') {
          ++pos_;
          closed = true;
          break;
        }
        if (c != L',') break;
        ++pos_;
        SkipSpace();
      }
      if (!closed) Flaw();
    }
    ParserAccess::TakeMembers(*object, members_, first);
    --depth_;
    return object;
  }

  // Never passes end_, which the unsigned casts of end_ - pos_ rely on.
  const wchar_t* pos_;
  const wchar_t* end_;
  // Containers now open; not wound back once the limit is hit, as the parse ends then.
  int depth_ = 0;
  bool tooDeep_ = false;
  bool clean_ = true;
  std::vector<std::unique_ptr<Value>> elements_;
  std::vector<Object::Member> members_;
  // Reused for every string and key, so reading one costs no allocation of its own.
  std::wstring scratch_;
};

}  // namespace

std::unique_ptr<Value> Parse(const wchar_t* text, size_t length, bool* clean) {
  // Set first so that the early return, and running out of memory, report false.
  if (clean) *clean = false;
  if (text == nullptr || length == 0) return nullptr;
  // A reply too large for the address space is an unreadable reply, not a crash.
  try {
    Parser parser(text, text + length);
    std::unique_ptr<Value> root = parser.ParseRoot();
    if (clean) *clean = root && parser.clean();
    return root;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<Value> Parse(const wchar_t* text, size_t length) {
  return Parse(text, length, nullptr);
}

std::unique_ptr<Value> Parse(const std::wstring& text) { return Parse(text.data(), text.size()); }

std::unique_ptr<Value> Parse(const std::wstring& text, bool* clean) {
  return Parse(text.data(), text.size(), clean);
}

}  // namespace json
