/*
 * Renders a value tree as JSON text. Write clears the output and starts a Writer at level 0;
 * WriteValue switches on the type and recurses through WriteArray and WriteObject, all of them
 * appending to the one string they share. The compact and pretty forms differ only in white space.
 * FormatDouble keeps eight significant digits, so a double with more of them does not read back as
 * the same number.
 */
#include "foundation/json/writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/json/array.h"
#include "foundation/json/object.h"

namespace json {
namespace {

const wchar_t kHexDigits[] = L"0123456789ABCDEF";

// Angle brackets are legal in JSON strings but are escaped as well, so the output has no literal
// one.
bool NeedsEscape(wchar_t c) { return c < 32 || c == L'"' || c == L'\\' || c == L'<' || c == L'>'; }

void AppendQuoted(std::wstring_view text, std::wstring& out) {
  out.push_back(L'"');
  const wchar_t* p = text.data();
  const wchar_t* end = p + text.size();
  while (p < end) {
    const wchar_t* run = p;
    while (p < end && !NeedsEscape(*p)) ++p;
    out.append(run, p);
    // Past this point *p is a character that needs escaping.
    if (p == end) break;
    const wchar_t c = *p++;
    switch (c) {
      case L'\b':
        out.append(L"\\b", 2);
        break;
      case L'\t':
        out.append(L"\\t", 2);
        break;
      case L'\n':
        out.append(L"\\n", 2);
        break;
      case L'\f':
        out.append(L"\\f", 2);
        break;
      case L'\r':
        out.append(L"\\r", 2);
        break;
      case L'"':
        out.append(L"\\\"", 2);
        break;
      case L'\\':
        out.append(L"\\\\", 2);
        break;
      default: {
        // Four hex digits from the highest down: '<' is 0x3C and gives the digits 003C.
        const wchar_t escape[6] = {L'\\',
                                   L'u',
                                   kHexDigits[(c >> 12) & 15],
                                   kHexDigits[(c >> 8) & 15],
                                   kHexDigits[(c >> 4) & 15],
                                   kHexDigits[c & 15]};
        out.append(escape, 6);
        break;
      }
    }
  }
  out.push_back(L'"');
}

void AppendInteger(int32_t value, std::wstring& out) {
  // Eleven characters at most, as in -2147483648; the digits are filled in from the back.
  wchar_t buffer[12];
  wchar_t* p = buffer + 12;
  // Negating in unsigned arithmetic also works for INT_MIN, whose magnitude 2147483648 does not
  // fit an int32_t.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = L'-';
  out.append(p, buffer + 12);
}

void AppendIndent(int level, std::wstring& out) {
  out.append(static_cast<size_t>(level) * 3, L' ');
}

class Writer {
 public:
  Writer(std::wstring& out, bool pretty) : out_(out), pretty_(pretty) {}

  void WriteValue(const Value* value, int level) {
    // The type tag decides the cast, so it must match the class; the constructors set it and
    // nothing changes it later.
    switch (value->type()) {
      case Value::kNull:
        out_.append(L"null", 4);
        break;
      case Value::kBoolean:
        if (static_cast<const Boolean*>(value)->value())
          out_.append(L"true", 4);
        else
          out_.append(L"false", 5);
        break;
      case Value::kInteger:
        AppendInteger(static_cast<const Integer*>(value)->value(), out_);
        break;
      case Value::kDouble:
        out_ += FormatDouble(static_cast<const Double*>(value)->value());
        break;
      case Value::kString:
        AppendQuoted(static_cast<const String*>(value)->value(), out_);
        break;
      case Value::kArray:
        WriteArray(static_cast<const Array*>(value), level);
        break;
      case Value::kObject:
        WriteObject(static_cast<const Object*>(value), level);
        break;
    }
  }

 private:
  void WriteArray(const Array* array, int level) {
    out_.push_back(L'[');
    bool first = true;
    for (const auto& element : array->elements()) {
      if (!first) {
        if (pretty_)
          out_.append(L", ", 2);
        else
          out_.push_back(L',');
      }
      first = false;
      // An array stays on one line, so its elements keep the level: an object inside indents from
      // the line the array stands on.
      WriteValue(element.get(), level);
    }
    out_.push_back(L']');
  }

  // In the pretty form {"a":{"b":1}} puts a behind three spaces, b behind six and the inner
  // closing brace behind three.
  void WriteObject(const Object* object, int level) {
    out_.push_back(L'{');
    if (pretty_) out_.append(L"\r\n", 2);
    bool first = true;
    for (const Object::Member& member : object->members()) {
      if (!first) {
        out_.push_back(L',');
        if (pretty_) out_.append(L"\r\n", 2);
      }
      first = false;
      if (pretty_) AppendIndent(level + 1, out_);
      // Keys are escaped like any string, so a key with a quote stays readable.
      AppendQuoted(member.key(), out_);
      if (pretty_)
        out_.append(L": ", 2);
      else
        out_.push_back(L':');
      WriteValue(member.value.get(), level + 1);
    }
    if (pretty_) {
      out_.append(L"\r\n", 2);
      AppendIndent(level, out_);
    }
    out_.push_back(L'}');
  }

  std::wstring& out_;
  bool pretty_;
};

}  // namespace

std::wstring FormatDouble(double value) {
  if (!std::isfinite(value)) return L"null";
  // The rounded digits and the decimal exponent come from the runtime; the
  // layout below is ours, so it does not vary with the runtime's flavour.
  char buffer[40];
  // Rounding happens before the exponent is read, so 9.99999999 comes out as 1.0000000e+01 and is
  // laid out with exponent 1.
  std::snprintf(buffer, sizeof(buffer), "%.7e", value);
  const char* p = buffer;
  std::wstring text;
  if (*p == '-') {
    text.push_back(L'-');
    ++p;
  }
  char digits[8];
  size_t count = 0;
  // Collects digits only, whatever decimal separator the C locale put between them.
  for (; *p != 'e' && *p != 0; ++p)
    if (*p >= '0' && *p <= '9' && count < 8) digits[count++] = *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (count > 1 && digits[count - 1] == '0') --count;

  // Plain notation runs from 0.1 up to eight whole digits: 1234.5 has exponent 3 and stays 1234.5,
  // 100 has the single digit 1 and is padded to 100.0, while 0.05 has exponent -2 and becomes
  // 5.0e-002.
  if (exponent >= -1 && exponent <= 7) {
    if (exponent < 0) {
      text.append(L"0.");
      text.append(static_cast<size_t>(-exponent - 1), L'0');
      for (size_t i = 0; i < count; ++i) text.push_back(static_cast<wchar_t>(digits[i]));
    } else {
      const size_t whole = static_cast<size_t>(exponent) + 1;
      for (size_t i = 0; i < whole; ++i)
        text.push_back(i < count ? static_cast<wchar_t>(digits[i]) : L'0');
      // A fraction is written even for whole numbers, so that the parser reads a Double back and
      // not an Integer.
      text.push_back(L'.');
      if (count > whole)
        for (size_t i = whole; i < count; ++i) text.push_back(static_cast<wchar_t>(digits[i]));
      else
        text.push_back(L'0');
    }
    return text;
  }
  text.push_back(static_cast<wchar_t>(digits[0]));
  text.push_back(L'.');
  if (count > 1)
    for (size_t i = 1; i < count; ++i) text.push_back(static_cast<wchar_t>(digits[i]));
  else
    text.push_back(L'0');
  // Three exponent digits, as the Windows runtime writes them.
  const int magnitude = std::abs(exponent);
  text.push_back(L'e');
  text.push_back(exponent < 0 ? L'-' : L'+');
  text.push_back(static_cast<wchar_t>(L'0' + magnitude / 100));
  text.push_back(static_cast<wchar_t>(L'0' + magnitude / 10 % 10));
  text.push_back(static_cast<wchar_t>(L'0' + magnitude % 10));
  return text;
}

void Write(const Value* value, std::wstring& output, bool pretty) {
  // A null value leaves the output as it was, not emptied.
  if (value == nullptr) return;
  output.clear();
  Writer(output, pretty).WriteValue(value, 0);
  if (pretty) output.append(L"\r\n", 2);
}

void WriteCompact(const Value* value, std::wstring& output) { Write(value, output, false); }

void WritePretty(const Value* value, std::wstring& output) { Write(value, output, true); }

}  // namespace json
