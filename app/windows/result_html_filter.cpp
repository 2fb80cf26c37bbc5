/*
 * Rewrites a piece of HTML in one pass, copying text and rebuilding the tags it keeps from their
 * parsed names and attributes. Filter moves a single position through the input: Run copies text
 * up to the next angle bracket, and Markup sends what follows to the comment, end tag or start tag
 * handling. While an element is being dropped with its content, nothing is written until its end
 * tag. Addresses and styles are judged on a normalized copy, while the output receives the
 * original value with escaping.
 */
#include "app/windows/result_html_filter.h"

#include <algorithm>
#include <cwctype>

#include "foundation/text/html_escape.h"

namespace windows {

namespace {

// Elements dropped together with everything up to their end tag.
constexpr const wchar_t* kDroppedWithContent[] = {
    L"script",   L"style",    L"iframe",   L"object",   L"applet", L"noscript",
    L"noembed",  L"noframes", L"frameset", L"textarea", L"title",  L"xml",
    L"template", L"svg",      L"math",     L"xmp",      L"head",
};
// Elements dropped alone; their content stays.
constexpr const wchar_t* kDroppedTags[] = {
    L"frame",   L"meta", L"link", L"base", L"param",     L"embed",
    L"isindex", L"form", L"html", L"body", L"plaintext", L"import",
};
// Attributes that hold an address.
constexpr const wchar_t* kUrlAttributes[] = {
    L"href",     L"src",    L"action", L"background", L"cite",
    L"longdesc", L"usemap", L"poster", L"profile",    L"data",
};
// Attributes that load or bind something whatever their value; a link's
// target would open the browser's own window past the page's link rules.
constexpr const wchar_t* kDroppedAttributes[] = {
    L"formaction",     L"srcdoc", L"datasrc",  L"datafld",    L"dataformatas",
    L"dynsrc",         L"lowsrc", L"codebase", L"classid",    L"xmlns",
    L"implementation", L"urn",    L"target",   L"formtarget",
};

// Compares whole names exactly. The lists are in lower case, so the name must have gone through
// Lower first.
template <size_t N>
bool IsOneOf(const std::wstring& name, const wchar_t* const (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list),
                     [&](const wchar_t* item) { return name == item; });
}

// Folds ASCII letters only, so the result does not depend on the locale.
std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return out;
}

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
// The colon belongs to a name so that a prefixed element is read as a whole and then refused by
// Allowed.
bool IsNameChar(wchar_t c) {
  return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L':' || c == L'_';
}

// Numeric character references decoded, as the browser does before it looks
// at an address; named ones stay.
std::wstring DecodeNumericReferences(std::wstring_view text) {
  // Both "&#58;" and "&#x3A;" become a colon. An "&#" without digits is copied as it stands.
  std::wstring out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == L'&' && i + 2 < text.size() && text[i + 1] == L'#') {
      size_t j = i + 2;
      const bool hex = j < text.size() && (text[j] == L'x' || text[j] == L'X');
      if (hex) ++j;
      unsigned long value = 0;
      const size_t digitsStart = j;
      while (j < text.size() && (hex ? iswxdigit(text[j]) : iswdigit(text[j]))) {
        const wchar_t c = text[j];
        const unsigned digit = iswdigit(c) ? c - L'0' : (towlower(c) - L'a' + 10);
        // Capping at each digit keeps a long run of digits from overflowing. A capped value is
        // above 0xFFFF and so comes out as the replacement character 0xFFFD.
        value = std::min<unsigned long>(value * (hex ? 16 : 10) + digit, 0x10FFFF);
        ++j;
      }
      if (j > digitsStart) {
        // The semicolon is optional, as it is for browsers.
        if (j < text.size() && text[j] == L';') ++j;
        out += static_cast<wchar_t>(value <= 0xFFFF ? value : 0xFFFD);
        i = j;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// What the browser reads: references decoded, blanks and control characters
// (which it skips inside a scheme) removed, lower case.
std::wstring Normalized(std::wstring_view value) {
  // The result serves only for checks and is not written to the output. "Java", a tab and
  // "Script:" come out as "javascript:".
  std::wstring decoded = DecodeNumericReferences(value);
  std::wstring out;
  for (wchar_t c : decoded) {
    if (c <= 0x20 || c == 0x7F) continue;
    out += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  }
  return out;
}

// A single hit rejects the whole style attribute; nothing is cut out of it.
bool IsSafeStyle(std::wstring_view value) {
  std::wstring text = Normalized(value);
  // Comments and escapes can split the words below.
  text.erase(std::remove(text.begin(), text.end(), L'\\'), text.end());
  for (size_t start; (start = text.find(L"/*")) != std::wstring::npos;) {
    const size_t end = text.find(L"*/", start + 2);
    text.erase(start, end == std::wstring::npos ? std::wstring::npos : end + 2 - start);
  }
  for (const wchar_t* word :
       {L"expression", L"behavior", L"binding", L"javascript", L"vbscript", L"@import", L"url("}) {
    if (text.find(word) != std::wstring::npos) return false;
  }
  return true;
}

// Serves for one run. Every branch moves pos_ forward, which is what ends the loops, and a
// non-empty skipUntil_ means that nothing may be written.
class Filter {
 public:
  explicit Filter(std::wstring_view html) : in_(html) {}

  std::wstring Run() {
    while (pos_ < in_.size()) {
      const size_t lt = in_.find(L'<', pos_);
      const size_t textEnd = lt == std::wstring_view::npos ? in_.size() : lt;
      if (skipUntil_.empty()) out_.append(in_.substr(pos_, textEnd - pos_));
      pos_ = textEnd;
      if (pos_ < in_.size()) Markup();
    }
    // The output is moved out, so a second call would not return the result again.
    return std::move(out_);
  }

 private:
  void Markup() {
    const std::wstring_view rest = in_.substr(pos_);
    // Tested even while content is being skipped, so an end tag inside a comment does not stop the
    // skipping. An unclosed comment swallows the rest of the input.
    if (rest.substr(0, 4) == L"<!--") {
      const size_t end = in_.find(L"-->", pos_ + 4);
      pos_ = end == std::wstring_view::npos ? in_.size() : end + 3;
      return;
    }
    // Declarations and processing instructions are dropped up to the next closing bracket.
    if (rest.size() > 1 && (rest[1] == L'!' || rest[1] == L'?')) {
      SkipPast(L'>');
      return;
    }
    // A letter must follow the slash. Otherwise the bracket is escaped as text and the slash is
    // copied after it.
    if (rest.size() > 2 && rest[1] == L'/' && IsAsciiLetter(rest[2])) {
      EndTag();
      return;
    }
    if (rest.size() > 1 && IsAsciiLetter(rest[1])) {
      StartTag();
      return;
    }
    // A lone "<" is text.
    if (skipUntil_.empty()) out_ += L"&lt;";
    ++pos_;
  }

  void SkipPast(wchar_t c) {
    const size_t end = in_.find(c, pos_);
    pos_ = end == std::wstring_view::npos ? in_.size() : end + 1;
  }

  std::wstring ReadName() {
    const size_t start = pos_;
    while (pos_ < in_.size() && IsNameChar(in_[pos_])) ++pos_;
    return Lower(in_.substr(start, pos_ - start));
  }

  void EndTag() {
    pos_ += 2;
    const std::wstring name = ReadName();
    // Anything after the name in an end tag is discarded; the tag is rebuilt from the name alone.
    SkipPast(L'>');
    if (!skipUntil_.empty()) {
      // Only an end tag with the same name ends the skipping, and that tag itself is not written.
      if (name == skipUntil_) skipUntil_.clear();
      return;
    }
    if (Allowed(name)) out_ += L"</" + name + L">";
  }

  static bool Allowed(const std::wstring& name) {
    return name.find(L':') == std::wstring::npos && !IsOneOf(name, kDroppedWithContent) &&
           !IsOneOf(name, kDroppedTags);
  }

  // Parses the whole tag before deciding on it, even while skipping, so that a closing bracket
  // inside a quoted value does not end the tag early. For a link with href="x" and onclick="y",
  // only the href is collected and the tag is written with that one attribute.
  void StartTag() {
    ++pos_;
    const std::wstring name = ReadName();
    std::wstring attributes;
    bool selfClosing = false;
    bool closed = false;
    while (pos_ < in_.size()) {
      const wchar_t c = in_[pos_];
      if (c == L'>') {
        ++pos_;
        closed = true;
        break;
      }
      if (c == L'/') {
        // A slash counts as self-closing only directly before the closing bracket; elsewhere it is
        // passed over.
        selfClosing = pos_ + 1 < in_.size() && in_[pos_ + 1] == L'>';
        ++pos_;
        continue;
      }
      if (IsSpace(c)) {
        ++pos_;
        continue;
      }
      Attribute(attributes);
    }
    // A tag cut off at the end of the text is dropped.
    if (!closed || !skipUntil_.empty()) return;
    if (IsOneOf(name, kDroppedWithContent)) {
      if (!selfClosing) skipUntil_ = name;
      return;
    }
    if (!Allowed(name)) return;
    out_ += L"<" + name + attributes + (selfClosing ? L" />" : L">");
  }

  // Reads one attribute at pos_ and appends it only if KeepAttribute agrees. It consumes at least
  // one character, without which the loop in StartTag would not end.
  void Attribute(std::wstring& attributes) {
    const size_t start = pos_;
    while (pos_ < in_.size() && !IsSpace(in_[pos_]) && in_[pos_] != L'>' && in_[pos_] != L'=' &&
           !(in_[pos_] == L'/' && pos_ + 1 < in_.size() && in_[pos_ + 1] == L'>'))
      ++pos_;
    if (pos_ == start) {
      ++pos_;  // a stray "=" or quote
      return;
    }
    const std::wstring name = Lower(in_.substr(start, pos_ - start));
    // Looks past blanks for "=" without moving pos_, so for "checked disabled" the second word is
    // still read as its own attribute.
    size_t look = pos_;
    while (look < in_.size() && IsSpace(in_[look])) ++look;
    bool hasValue = false;
    std::wstring_view value;
    if (look < in_.size() && in_[look] == L'=') {
      hasValue = true;
      pos_ = look + 1;
      while (pos_ < in_.size() && IsSpace(in_[pos_])) ++pos_;
      if (pos_ < in_.size() && (in_[pos_] == L'"' || in_[pos_] == L'\'')) {
        const wchar_t quote = in_[pos_];
        const size_t end = in_.find(quote, pos_ + 1);
        // A missing end quote takes the rest of the input as the value. StartTag then finds no
        // closing bracket and drops the tag.
        const size_t stop = end == std::wstring_view::npos ? in_.size() : end;
        value = in_.substr(pos_ + 1, stop - pos_ - 1);
        pos_ = end == std::wstring_view::npos ? in_.size() : end + 1;
      } else {
        const size_t valueStart = pos_;
        while (pos_ < in_.size() && !IsSpace(in_[pos_]) && in_[pos_] != L'>') ++pos_;
        value = in_.substr(valueStart, pos_ - valueStart);
      }
    }
    if (!KeepAttribute(name, value)) return;
    attributes += L" " + name;
    if (hasValue) {
      attributes += L"=\"";
      // The value's own references stand; what could end the quoted value
      // or open markup does not.
      AppendEscapedHtml(attributes, value, kEscapeAngleBrackets | kEscapeDoubleQuotes);
      attributes += L"\"";
    }
  }

  // The character test also refuses prefixed names such as "xlink:href", which the lists do not
  // contain. The "on" prefix covers event handlers without naming them.
  static bool KeepAttribute(const std::wstring& name, std::wstring_view value) {
    if (name.find_first_not_of(L"abcdefghijklmnopqrstuvwxyz0123456789-_") != std::wstring::npos)
      return false;
    if (name.compare(0, 2, L"on") == 0 || IsOneOf(name, kDroppedAttributes)) return false;
    if (name == L"style") return IsSafeStyle(value);
    if (IsOneOf(name, kUrlAttributes)) return IsSafeResultUrl(value);
    return true;
  }

  // A view, not a copy: the caller's text must outlive the run.
  std::wstring_view in_;
  size_t pos_ = 0;
  std::wstring out_;
  // Lower-case name of the element being dropped with its content; empty while output is allowed.
  std::wstring skipUntil_;
};

}  // namespace

bool IsSafeResultUrl(std::wstring_view url) {
  const std::wstring text = Normalized(url);
  // Only a colon before the first slash, question mark or hash can end a scheme. "page?x=a:b" has
  // the head "page" and passes as relative.
  const size_t end = text.find_first_of(L"/?#");
  const std::wstring head = text.substr(0, end);
  // A reference the browser may still decode could hide a colon.
  if (head.find(L'&') != std::wstring::npos) return false;
  const size_t colon = head.find(L':');
  if (colon == std::wstring::npos) return true;
  const std::wstring scheme = head.substr(0, colon);
  // The list is closed: "javascript:x" is refused, and so is "host:80", whose part before the
  // colon reads as a scheme.
  return scheme == L"http" || scheme == L"https" || scheme == L"mailto" || scheme == L"vxdp";
}

std::wstring FilterResultHtml(std::wstring_view html) { return Filter(html).Run(); }

}  // namespace windows
