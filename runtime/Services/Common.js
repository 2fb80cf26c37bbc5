// Helpers shared by every service script; the program puts this text in
// front of each "Service.js". Written for the classic JScript engine: no
// JSON object, no Array.indexOf, no String.trim. Replies of web services are
// outside input and are only ever read by parseJson, never run as code.

var vxOptions = {};

function addOption(name, value) {
  vxOptions[name] = value;
}

// Request and response objects in the form the program reads.
function makeRequest(method, uri, data, headers, responseHandler) {
  return {
    method: method,
    uri: uri,
    data: data || "",
    headers: headers || "",
    codepage: 65001,
    responseHandler: responseHandler || ""
  };
}

function noRequest(responseHandler) {
  return makeRequest(0, "", "", "", responseHandler);
}

function makeResponse(translation, source, target, data, nextRequestHandler) {
  return {
    translation: translation || "",
    sourceLanguage: source || 0,
    translationLanguage: target || 0,
    data: data || "",
    nextRequestHandler: nextRequestHandler || ""
  };
}

var FORM_HEADERS = "Content-Type: application/x-www-form-urlencoded; charset=UTF-8";

function hasMember(object, name) {
  return object !== null && typeof object == "object" &&
         Object.prototype.hasOwnProperty.call(object, name);
}

function member(object, name) {
  return hasMember(object, name) ? object[name] : undefined;
}

function isArray(value) {
  return Object.prototype.toString.call(value) == "[object Array]";
}

function trimText(text) {
  return String(text).replace(/^[\s\u00a0\u3000]+|[\s\u00a0\u3000]+$/g, "");
}

function startsWith(text, prefix) {
  return text.substr(0, prefix.length) == prefix;
}

// ---------------------------------------------------------------------------
// UTF-8 and URL encoding.

var HEX_DIGITS = "0123456789ABCDEF";

// The code points of a text; a lone surrogate becomes U+FFFD.
function codePointAt(text, i) {
  var c = text.charCodeAt(i);
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.length) {
    var d = text.charCodeAt(i + 1);
    if (d >= 0xDC00 && d <= 0xDFFF) return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
  }
  if (c >= 0xD800 && c <= 0xDFFF) return 0xFFFD;
  return c;
}

function codePointLength(point) {
  return point > 0xFFFF ? 2 : 1;
}

function utf8Bytes(point) {
  if (point < 0x80) return [point];
  if (point < 0x800) return [0xC0 | (point >> 6), 0x80 | (point & 63)];
  if (point < 0x10000)
    return [0xE0 | (point >> 12), 0x80 | ((point >> 6) & 63), 0x80 | (point & 63)];
  return [0xF0 | (point >> 18), 0x80 | ((point >> 12) & 63), 0x80 | ((point >> 6) & 63),
          0x80 | (point & 63)];
}

function utf8Length(text) {
  var length = 0;
  for (var i = 0; i < text.length;) {
    var point = codePointAt(text, i);
    length += utf8Bytes(point).length;
    i += codePointLength(point);
  }
  return length;
}

function isUnreserved(c) {
  return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x30 && c <= 0x39) ||
         c == 0x2D || c == 0x2E || c == 0x5F || c == 0x7E;
}

// Percent-encoding of the text's UTF-8 bytes; only the unreserved characters
// of RFC 3986 stay as they are.
function urlEncode(text) {
  text = String(text);
  var out = [];
  for (var i = 0; i < text.length;) {
    var point = codePointAt(text, i);
    i += codePointLength(point);
    if (point < 0x80 && isUnreserved(point)) {
      out.push(String.fromCharCode(point));
      continue;
    }
    var bytes = utf8Bytes(point);
    for (var b = 0; b < bytes.length; ++b)
      out.push("%" + HEX_DIGITS.charAt(bytes[b] >> 4) + HEX_DIGITS.charAt(bytes[b] & 15));
  }
  return out.join("");
}

function hexValue(c) {
  if (c >= 48 && c <= 57) return c - 48;
  if (c >= 65 && c <= 70) return c - 55;
  if (c >= 97 && c <= 102) return c - 87;
  return -1;
}

// The reverse of urlEncode; a broken sequence stays as it was written.
function urlDecode(text) {
  text = String(text);
  var out = [];
  var i = 0;
  while (i < text.length) {
    var c = text.charAt(i);
    if (c != "%") {
      out.push(c);
      ++i;
      continue;
    }
    var bytes = [];
    var j = i;
    while (j + 2 < text.length && text.charAt(j) == "%") {
      var high = hexValue(text.charCodeAt(j + 1));
      var low = hexValue(text.charCodeAt(j + 2));
      if (high < 0 || low < 0) break;
      bytes.push(high * 16 + low);
      j += 3;
    }
    if (!bytes.length) {
      out.push(c);
      ++i;
      continue;
    }
    out.push(decodeUtf8Bytes(bytes));
    i = j;
  }
  return out.join("");
}

function pushCodePoint(out, point) {
  if (point > 0xFFFF) {
    point -= 0x10000;
    out.push(String.fromCharCode(0xD800 + (point >> 10), 0xDC00 + (point & 1023)));
  } else {
    out.push(String.fromCharCode(point));
  }
}

function decodeUtf8Bytes(bytes) {
  var out = [];
  for (var i = 0; i < bytes.length;) {
    var b = bytes[i];
    var need = -1;
    if (b < 0x80) need = 0;
    else if (b >= 0xC2 && b < 0xE0) need = 1;
    else if (b >= 0xE0 && b < 0xF0) need = 2;
    else if (b >= 0xF0 && b < 0xF5) need = 3;
    if (need < 0 || i + need >= bytes.length + (need ? 0 : 1)) {
      out.push("\uFFFD");
      ++i;
      continue;
    }
    var point = need == 0 ? b : need == 1 ? b & 31 : need == 2 ? b & 15 : b & 7;
    var ok = true;
    for (var k = 1; k <= need; ++k) {
      var next = bytes[i + k];
      if ((next & 0xC0) != 0x80) ok = false;
      point = point * 64 + (next & 63);
    }
    if (!ok || (need == 2 && point < 0x800) || (need == 3 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      out.push("\uFFFD");
      ++i;
      continue;
    }
    pushCodePoint(out, point);
    i += need + 1;
  }
  return out.join("");
}

// ---------------------------------------------------------------------------
// A strict JSON reader (RFC 8259). Returns the value, or undefined when the
// text is not exactly one JSON value.

var JSON_MAX_DEPTH = 200;

function parseJson(text) {
  var parser = {text: String(text), at: 0, depth: 0};
  try {
    jsonSkipSpace(parser);
    var value = jsonValue(parser);
    jsonSkipSpace(parser);
    if (parser.at != parser.text.length) return undefined;
    return value;
  } catch (e) {
    return undefined;
  }
}

function jsonFail() {
  throw new Error("bad JSON");
}

function jsonSkipSpace(p) {
  var t = p.text;
  while (p.at < t.length) {
    var c = t.charAt(p.at);
    if (c != " " && c != "\t" && c != "\n" && c != "\r") break;
    ++p.at;
  }
}

function jsonLiteral(p, word, value) {
  if (p.text.substr(p.at, word.length) != word) jsonFail();
  p.at += word.length;
  return value;
}

function jsonValue(p) {
  var c = p.text.charAt(p.at);
  if (c == "{") return jsonObject(p);
  if (c == "[") return jsonArray(p);
  if (c == "\"") return jsonString(p);
  if (c == "t") return jsonLiteral(p, "true", true);
  if (c == "f") return jsonLiteral(p, "false", false);
  if (c == "n") return jsonLiteral(p, "null", null);
  if (c == "-" || (c >= "0" && c <= "9")) return jsonNumber(p);
  jsonFail();
}

function jsonEnter(p) {
  if (++p.depth > JSON_MAX_DEPTH) jsonFail();
  ++p.at;
  jsonSkipSpace(p);
}

function jsonObject(p) {
  var object = {};
  jsonEnter(p);
  if (p.text.charAt(p.at) == "}") {
    ++p.at;
    --p.depth;
    return object;
  }
  for (;;) {
    if (p.text.charAt(p.at) != "\"") jsonFail();
    var key = jsonString(p);
    jsonSkipSpace(p);
    if (p.text.charAt(p.at) != ":") jsonFail();
    ++p.at;
    jsonSkipSpace(p);
    object[key] = jsonValue(p);
    jsonSkipSpace(p);
    var c = p.text.charAt(p.at);
    ++p.at;
    if (c == "}") break;
    if (c != ",") jsonFail();
    jsonSkipSpace(p);
  }
  --p.depth;
  return object;
}

function jsonArray(p) {
  var array = [];
  jsonEnter(p);
  if (p.text.charAt(p.at) == "]") {
    ++p.at;
    --p.depth;
    return array;
  }
  for (;;) {
    array.push(jsonValue(p));
    jsonSkipSpace(p);
    var c = p.text.charAt(p.at);
    ++p.at;
    if (c == "]") break;
    if (c != ",") jsonFail();
    jsonSkipSpace(p);
  }
  --p.depth;
  return array;
}

function jsonHex4(p) {
  var value = 0;
  for (var i = 0; i < 4; ++i) {
    var digit = hexValue(p.text.charCodeAt(p.at + i));
    if (digit < 0) jsonFail();
    value = value * 16 + digit;
  }
  p.at += 4;
  return value;
}

function jsonString(p) {
  var t = p.text;
  var out = [];
  ++p.at;
  for (;;) {
    if (p.at >= t.length) jsonFail();
    var start = p.at;
    while (p.at < t.length) {
      var code = t.charCodeAt(p.at);
      if (code == 34 || code == 92 || code < 32) break;
      ++p.at;
    }
    if (p.at > start) out.push(t.substring(start, p.at));
    if (p.at >= t.length) jsonFail();
    var c = t.charAt(p.at);
    if (c == "\"") {
      ++p.at;
      return out.join("");
    }
    if (c != "\\") jsonFail();
    var e = t.charAt(p.at + 1);
    p.at += 2;
    if (e == "\"" || e == "\\" || e == "/") out.push(e);
    else if (e == "b") out.push("\b");
    else if (e == "f") out.push("\f");
    else if (e == "n") out.push("\n");
    else if (e == "r") out.push("\r");
    else if (e == "t") out.push("\t");
    else if (e == "u") out.push(String.fromCharCode(jsonHex4(p)));
    else jsonFail();
  }
}

function jsonNumber(p) {
  var match = /^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+\-]?[0-9]+)?/.exec(p.text.substr(p.at, 400));
  if (!match || !match[0].length) jsonFail();
  p.at += match[0].length;
  return parseFloat(match[0]);
}

// ---------------------------------------------------------------------------
// HTML.

function htmlEscape(text) {
  return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
      .replace(/"/g, "&quot;").replace(/'/g, "&#39;");
}

var HTML_ENTITIES = {amp: "&", lt: "<", gt: ">", quot: "\"", apos: "'", nbsp: "\u00a0",
                     ndash: "\u2013", mdash: "\u2014", hellip: "\u2026", lsquo: "\u2018",
                     rsquo: "\u2019", ldquo: "\u201c", rdquo: "\u201d", middot: "\u00b7",
                     thinsp: "\u2009", times: "\u00d7", deg: "\u00b0"};

// Character references turned into text; unknown ones stay as written.
function htmlUnescape(text) {
  return String(text).replace(/&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});/g,
                              function(all, name) {
    if (name.charAt(0) == "#") {
      var point = name.charAt(1) == "x" || name.charAt(1) == "X" ? parseInt(name.substr(2), 16)
                                                                  : parseInt(name.substr(1), 10);
      if (!(point > 0 && point <= 0x10FFFF) || (point >= 0xD800 && point <= 0xDFFF))
        return "\uFFFD";
      var out = [];
      pushCodePoint(out, point);
      return out.join("");
    }
    return hasMember(HTML_ENTITIES, name) ? HTML_ENTITIES[name] : all;
  });
}

// Markup that a result may carry: the elements below without attributes,
// links only when the rewriter gives an address. Everything else is dropped
// (script and style with their content), and text is escaped again.
var HTML_KEPT_ELEMENTS = {b: 1, i: 1, em: 1, strong: 1, u: 1, sub: 1, sup: 1, small: 1,
                          ol: 1, ul: 1, li: 1, br: 1, p: 1, dl: 1, dt: 1, dd: 1, a: 1};
var HTML_DROPPED_WITH_CONTENT = {script: 1, style: 1, iframe: 1, object: 1, noscript: 1,
                                 textarea: 1, title: 1, svg: 1, math: 1, template: 1, xmp: 1};

function htmlAttribute(attributes, name) {
  var pattern = /([a-zA-Z_:][\-a-zA-Z0-9_:.]*)(\s*=\s*("[^"]*"|'[^']*'|[^\s"'=<>`]+))?/g;
  // Older engines share one object per regular-expression literal.
  pattern.lastIndex = 0;
  var match;
  while ((match = pattern.exec(attributes)) !== null) {
    if (match[1].toLowerCase() != name) continue;
    var value = match[3] || "";
    if (value.charAt(0) == "\"" || value.charAt(0) == "'") value = value.substr(1, value.length - 2);
    return htmlUnescape(value);
  }
  return null;
}

// linkRewriter(href) gives the address to keep for a link, or "" to drop it.
function sanitizeHtml(html, linkRewriter) {
  html = String(html);
  var out = [];
  var openLinks = 0;
  var i = 0;
  while (i < html.length) {
    var lt = html.indexOf("<", i);
    if (lt < 0) lt = html.length;
    if (lt > i) out.push(htmlEscape(htmlUnescape(html.substring(i, lt))));
    if (lt >= html.length) break;
    if (html.substr(lt, 4) == "<!--") {
      var endComment = html.indexOf("-->", lt + 4);
      i = endComment < 0 ? html.length : endComment + 3;
      continue;
    }
    var tag = /^<(\/?)([a-zA-Z][a-zA-Z0-9]*)((?:[^>"']|"[^"]*"|'[^']*')*)>/.exec(html.substr(lt));
    if (!tag) {
      // A tag left open swallows the rest; a "<" that starts no tag is text.
      if (/^<\/?[a-zA-Z!?]/.test(html.substr(lt))) {
        i = html.length;
        break;
      }
      out.push("&lt;");
      i = lt + 1;
      continue;
    }
    i = lt + tag[0].length;
    var closing = tag[1] == "/";
    var name = tag[2].toLowerCase();
    if (!closing && HTML_DROPPED_WITH_CONTENT[name]) {
      var end = html.toLowerCase().indexOf("</" + name, i);
      if (end < 0) {
        i = html.length;
      } else {
        var close = html.indexOf(">", end);
        i = close < 0 ? html.length : close + 1;
      }
      continue;
    }
    if (!hasMember(HTML_KEPT_ELEMENTS, name)) continue;
    if (name == "a") {
      if (closing) {
        if (openLinks > 0) {
          --openLinks;
          out.push("</a>");
        }
        continue;
      }
      var href = htmlAttribute(tag[3], "href");
      var address = href !== null && linkRewriter ? linkRewriter(href) : "";
      if (address) {
        out.push("<a href=\"" + htmlEscape(address) + "\">");
        ++openLinks;
      }
      continue;
    }
    if (name == "br") {
      if (!closing) out.push("<br>");
      continue;
    }
    out.push(closing ? "</" + name + ">" : "<" + name + ">");
  }
  while (openLinks-- > 0) out.push("</a>");
  return out.join("");
}

// ---------------------------------------------------------------------------
// Language codes by LanguageId (2 to 73).

// ISO 639-1 codes and tags.
var ISO_639_1 = {
  2: "af", 3: "az", 4: "sq", 5: "ar", 6: "hy", 7: "eu", 8: "be", 9: "bg", 10: "ca",
  11: "zh-CN", 12: "zh-TW", 13: "hr", 14: "cs", 15: "da", 16: "nl", 17: "en", 18: "et",
  19: "fi", 20: "tl", 21: "fr", 22: "gl", 23: "de", 24: "el", 25: "ht", 26: "he", 27: "hi",
  28: "hu", 29: "is", 30: "id", 31: "it", 32: "ga", 33: "ja", 34: "ka", 35: "ko", 36: "lv",
  37: "lt", 38: "mk", 39: "ms", 40: "mt", 41: "no", 42: "fa", 43: "pl", 44: "pt", 45: "ro",
  46: "ru", 47: "sr", 48: "sk", 49: "sl", 50: "es", 51: "sw", 52: "sv", 53: "th", 54: "tr",
  55: "uk", 56: "ur", 57: "vi", 58: "cy", 59: "yi", 60: "eo", 61: "hmn", 62: "la", 63: "lo",
  64: "kk", 65: "uz", 66: "si", 67: "tg", 68: "te", 69: "km", 70: "mn", 71: "kn", 72: "ta",
  73: "mr"
};

// ISO 639-3 codes.
var ISO_639_3 = {
  2: "afr", 3: "aze", 4: "sqi", 5: "ara", 6: "hye", 7: "eus", 8: "bel", 9: "bul", 10: "cat",
  11: "zho", 12: "zho", 13: "hrv", 14: "ces", 15: "dan", 16: "nld", 17: "eng", 18: "est",
  19: "fin", 20: "tgl", 21: "fra", 22: "glg", 23: "deu", 24: "ell", 25: "hat", 26: "heb",
  27: "hin", 28: "hun", 29: "isl", 30: "ind", 31: "ita", 32: "gle", 33: "jpn", 34: "kat",
  35: "kor", 36: "lav", 37: "lit", 38: "mkd", 39: "msa", 40: "mlt", 41: "nob", 42: "fas",
  43: "pol", 44: "por", 45: "ron", 46: "rus", 47: "srp", 48: "slk", 49: "slv", 50: "spa",
  51: "swa", 52: "swe", 53: "tha", 54: "tur", 55: "ukr", 56: "urd", 57: "vie", 58: "cym",
  59: "yid", 60: "epo", 61: "hmn", 62: "lat", 63: "lao", 64: "kaz", 65: "uzb", 66: "sin",
  67: "tgk", 68: "tel", 69: "khm", 70: "mon", 71: "kan", 72: "tam", 73: "mar"
};

// Other ISO 639-3 codes that name one of the languages above.
var ISO_639_3_ALIASES = {
  nno: 41, nor: 41, pes: 42, zlm: 39, zsm: 39, cmn: 11, als: 4, arb: 5, ekk: 18,
  lvs: 36, uzn: 65, khk: 70, swh: 51, fil: 20, ydd: 59, azj: 3, yue: 12
};

function codeOf(table, id) {
  return hasMember(table, id) ? table[id] : "-1";
}

// The LanguageId of a code of the table, 0 when none has it.
function languageOf(table, code) {
  code = String(code);
  for (var id = 2; id <= 73; ++id) {
    if (hasMember(table, id) && table[id] == code) return id;
  }
  return 0;
}

// The LanguageId of an ISO 639-3 code, with regional variants ("por_BR",
// "hbs_HR") reduced to their language.
function languageOf639_3(code) {
  code = String(code).toLowerCase();
  if (code == "hbs_hr" || code == "hbs_bs") return 13;
  if (code == "hbs_sr") return 47;
  if (code == "zho_hant") return 12;
  var base = code.split("_")[0].split("-")[0];
  if (hasMember(ISO_639_3_ALIASES, base)) return ISO_639_3_ALIASES[base];
  return languageOf(ISO_639_3, base);
}

// ---------------------------------------------------------------------------
// Detection by writing system: a text written mostly in a script that only
// one supported language uses is settled without asking a service.

// [first code point, last code point, script key]
var SCRIPT_RANGES = [
  [0x0370, 0x03FF, "greek"], [0x1F00, 0x1FFF, "greek"],
  [0x0530, 0x058F, "armenian"], [0x10A0, 0x10FF, "georgian"], [0x2D00, 0x2D2F, "georgian"],
  [0x0E00, 0x0E7F, "thai"], [0x0E80, 0x0EFF, "lao"], [0x1780, 0x17FF, "khmer"],
  [0x0D80, 0x0DFF, "sinhala"], [0x0C00, 0x0C7F, "telugu"], [0x0C80, 0x0CFF, "kannada"],
  [0x0B80, 0x0BFF, "tamil"], [0x1100, 0x11FF, "hangul"], [0x3130, 0x318F, "hangul"],
  [0xAC00, 0xD7AF, "hangul"], [0x3040, 0x309F, "kana"], [0x30A0, 0x30FF, "kana"],
  [0x31F0, 0x31FF, "kana"], [0xFF66, 0xFF9F, "kana"], [0x4E00, 0x9FFF, "han"],
  [0x3400, 0x4DBF, "han"]
];

var SCRIPT_LANGUAGES = {greek: 24, armenian: 6, georgian: 34, thai: 53, lao: 63, khmer: 69,
                        sinhala: 66, telugu: 68, kannada: 71, tamil: 72, hangul: 35, kana: 33};

function scriptOf(point) {
  for (var i = 0; i < SCRIPT_RANGES.length; ++i) {
    if (point >= SCRIPT_RANGES[i][0] && point <= SCRIPT_RANGES[i][1]) return SCRIPT_RANGES[i][2];
  }
  if ((point >= 0x41 && point <= 0x5A) || (point >= 0x61 && point <= 0x7A) ||
      (point >= 0xC0 && point <= 0x24F))
    return "latin";
  if (point >= 0x0400 && point <= 0x052F) return "cyrillic";
  if (point >= 0x0590 && point <= 0x08FF) return "rtl";
  if (point >= 0x0900 && point <= 0x0B7F) return "indic";
  return "";
}

// The LanguageId the writing settles, or 0.
function detectByScript(text) {
  text = String(text);
  var counts = {};
  var letters = 0;
  for (var i = 0; i < text.length && i < 4000;) {
    var point = codePointAt(text, i);
    i += codePointLength(point);
    var script = scriptOf(point);
    if (!script) continue;
    ++letters;
    counts[script] = (counts[script] || 0) + 1;
  }
  if (!letters) return 0;
  // Kanji with kana is Japanese; kanji alone may as well be Chinese.
  var kana = counts.kana || 0;
  if (kana && (kana + (counts.han || 0)) * 2 > letters) return 33;
  for (var key in SCRIPT_LANGUAGES) {
    if (hasMember(counts, key) && counts[key] * 2 > letters) return SCRIPT_LANGUAGES[key];
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Apertium's language identification, shared by the services that detect
// through it.

var APERTIUM_HOST = "https://apertium.org";
var APERTIUM_PATH = "/apy/";
var DETECTION_MAX_CHARS = 1000;

// The language settled locally by the last detection request, 0 when the
// service is asked.
var localDetection = 0;

function apertiumDetectRequest(text) {
  localDetection = detectByScript(text);
  if (localDetection) return noRequest();
  var sample = String(text).substr(0, DETECTION_MAX_CHARS);
  return makeRequest(2, APERTIUM_PATH + "identifyLang", "q=" + urlEncode(sample), FORM_HEADERS);
}

// Nothing to send for a locally settled detection, so no host either.
function apertiumDetectHost() {
  return localDetection ? "" : APERTIUM_HOST;
}

// Scores by ISO 639-3 code; the best known language wins. The server's
// answer when it has no idea is a lone Norwegian guess, which counts as none.
function apertiumDetectResponse(responseText) {
  if (localDetection) return localDetection;
  var scores = parseJson(responseText);
  if (scores === null || typeof scores != "object" || isArray(scores)) return 0;
  var count = 0;
  var best = 0;
  var bestScore = -1;
  var only = "";
  for (var code in scores) {
    if (!hasMember(scores, code)) continue;
    ++count;
    only = code;
    var score = scores[code];
    if (typeof score != "number") continue;
    var id = languageOf639_3(code);
    if (id && score > bestScore) {
      best = id;
      bestScore = score;
    }
  }
  if (count == 1 && only == "nob") return 0;
  return best;
}
