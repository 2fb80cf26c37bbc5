// MyMemory (translation memory with machine translation) for translating;
// detection through Apertium's language identification after the local
// pass by writing system. No account and no key.
//
// MyMemory reports its errors inside HTTP 200 replies: a status text such as
// "403", or the daily quota warning in place of the translation. Those give
// an empty result, never a translation.

var MYMEMORY_HOST = "https://api.mymemory.translated.net";
// The service takes at most 500 bytes of text per request.
var MYMEMORY_MAX_BYTES = 500;

function serviceHeader() {
  return {
    id: 1,
    name: "MyMemory",
    info: "MyMemory translation memory (mymemory.translated.net). Texts are sent to Translated " +
          "S.r.l., which keeps them. Anonymous use is limited to a few thousand characters a " +
          "day. Languages are detected by Apertium (apertium.org).",
    capabilities: 1 | 2
  };
}

function serviceHost(capability, source, target) {
  return capability == 2 ? apertiumDetectHost() : MYMEMORY_HOST;
}

function serviceLink(text, source, target, isDictionary) {
  return "https://mymemory.translated.net/search.php?q=" + urlEncode(trimText(text).substr(0, 200)) +
         "&sl=" + urlEncode(codeOf(ISO_639_1, source)) + "&tl=" + urlEncode(codeOf(ISO_639_1, target));
}

function codeFromLanguage(language) {
  return codeOf(ISO_639_1, language);
}

function usesAutoDetectCode() {
  return false;
}

function serviceDetectLanguageRequest(text) {
  return apertiumDetectRequest(text);
}

function serviceDetectLanguageResponse(responseText) {
  return apertiumDetectResponse(responseText);
}

// The pieces of the text being translated and the blanks that followed
// each, and the piece the next request sends.
var pieces = [];
var gaps = [];
var nextPiece = 0;

function pieceRequest(source, target) {
  var uri = "/get?q=" + urlEncode(pieces[nextPiece]) + "&langpair=" +
            urlEncode(codeOf(ISO_639_1, source)) + "|" + urlEncode(codeOf(ISO_639_1, target));
  return makeRequest(1, uri);
}

function serviceTranslateRequest(text, source, target) {
  splitIntoPieces(String(text), MYMEMORY_MAX_BYTES);
  nextPiece = 0;
  if (!pieces.length) return noRequest();
  return pieceRequest(source, target);
}

function nextPieceRequest(text, source, target) {
  return pieceRequest(source, target);
}

// The translation of a reply, or "" for every kind of refusal.
function acceptedTranslation(reply) {
  if (reply === undefined || reply === null || typeof reply != "object") return "";
  var status = member(reply, "responseStatus");
  if (!(status === 200 || status === "200")) return "";
  if (member(reply, "quotaFinished") === true) return "";
  var data = member(reply, "responseData");
  var translation = member(data, "translatedText");
  if (typeof translation != "string") return "";
  if (/^\s*MYMEMORY WARNING/i.test(translation)) return "";
  return translation;
}

// The pieces' translations are handed over together after the last one, so
// a piece refused on the way leaves no translation rather than a part of
// one that looks whole.
var translatedPieces = [];

function serviceTranslateResponse(text, responseText, source, target) {
  if (nextPiece == 0) translatedPieces = [];
  if (!pieces.length) return makeResponse("", source, target);
  var translation = acceptedTranslation(parseJson(responseText));
  if (!translation) {
    nextPiece = pieces.length;
    translatedPieces = [];
    return makeResponse("", source, target);
  }
  translatedPieces.push(htmlUnescape(translation) + gaps[nextPiece]);
  ++nextPiece;
  if (nextPiece < pieces.length) return makeResponse("", source, target, "", "nextPieceRequest");
  return makeResponse(translatedPieces.join(""), source, target);
}

// Splits the text into pieces of whole sentences of at most maxBytes UTF-8
// bytes, each line on its own; a sentence longer than that is cut at a blank, or
// between characters when it has none.
function splitIntoPieces(text, maxBytes) {
  pieces = [];
  gaps = [];
  var sentences = splitSentences(text);
  var current = "";
  for (var i = 0; i < sentences.length; ++i) {
    var sentence = sentences[i];
    if (!sentence) continue;
    if (utf8Length(current + sentence) <= maxBytes) {
      current += sentence;
      // Each line goes on its own, so line breaks stay where they were.
      if (/[\r\n]\s*$/.test(current)) {
        addPiece(current);
        current = "";
      }
      continue;
    }
    if (current) addPiece(current);
    current = "";
    while (utf8Length(sentence) > maxBytes) {
      var cut = cutPoint(sentence, maxBytes);
      addPiece(sentence.substr(0, cut));
      sentence = sentence.substr(cut);
    }
    current = sentence;
  }
  if (current) addPiece(current);
}

// Sentences with the blanks that follow them; a sentence ends after ".",
// "!", "?" and their kin followed by a blank, and at a line break.
function splitSentences(text) {
  var sentences = [];
  var start = 0;
  var i = 0;
  while (i < text.length) {
    var c = text.charAt(i);
    var end = c == "\r" || c == "\n" ||
              ("\u3002\uff01\uff1f".indexOf(c) >= 0) ||
              (".!?\u2026".indexOf(c) >= 0 && (i + 1 >= text.length || /\s/.test(text.charAt(i + 1))));
    ++i;
    if (!end) continue;
    while (i < text.length && /\s/.test(text.charAt(i))) ++i;
    sentences.push(text.substring(start, i));
    start = i;
  }
  if (start < text.length) sentences.push(text.substring(start));
  return sentences;
}

function addPiece(piece) {
  var body = piece.replace(/\s+$/, "");
  var gap = piece.substr(body.length);
  var lead = body.match(/^\s*/)[0];
  body = body.substr(lead.length);
  if (!body) {
    if (gaps.length) gaps[gaps.length - 1] += lead + gap;
    return;
  }
  if (lead && gaps.length) gaps[gaps.length - 1] += lead;
  pieces.push(body);
  gaps.push(gap);
}

// Where to cut a text so that its head has at most maxBytes bytes: after the
// last blank that fits, else after the last whole character that fits.
function cutPoint(text, maxBytes) {
  var bytes = 0;
  var lastFit = 0;
  var lastBlank = 0;
  for (var i = 0; i < text.length;) {
    var point = codePointAt(text, i);
    var size = utf8Bytes(point).length;
    if (bytes + size > maxBytes) break;
    bytes += size;
    i += codePointLength(point);
    lastFit = i;
    if (point == 32 || point == 9) lastBlank = i;
  }
  if (lastFit == 0) return codePointLength(codePointAt(text, 0));
  return lastBlank > 0 ? lastBlank : lastFit;
}
