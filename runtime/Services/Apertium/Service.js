// Apertium, the rule-based machine translator (apertium.org): translates
// between the language pairs the server has installed and identifies
// languages. The installed pairs are asked first (the answer is kept for the
// session), and nothing is sent for a pair the server lacks.

function serviceHeader() {
  return {
    id: 2,
    name: "Apertium",
    info: "Apertium free/open-source machine translation (apertium.org). It covers the " +
          "language pairs the public server has installed, mostly Romance, Nordic and some " +
          "Slavic and Turkic languages.",
    capabilities: 1 | 2
  };
}

function serviceHost(capability, source, target) {
  return capability == 2 ? apertiumDetectHost() : APERTIUM_HOST;
}

function serviceLink(text, source, target, isDictionary) {
  return "https://www.apertium.org/index.eng.html?dir=" + urlEncode(codeOf(ISO_639_3, source)) + "-" +
         urlEncode(codeOf(ISO_639_3, target)) + "&q=" + urlEncode(trimText(text).substr(0, 500)) +
         "#translation";
}

function codeFromLanguage(language) {
  return codeOf(ISO_639_3, language);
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

// The pair the server names for the request's languages, e.g. "por|spa" or
// "cat_valencia|spa"; its own codes go into the translate request.
var chosenPair = "";

function serviceTranslateRequest(text, source, target) {
  chosenPair = "";
  return makeRequest(1, APERTIUM_PATH + "listPairs", "", "", "pairsResponse");
}

// Among the installed pairs, the one whose codes are exactly the languages'
// wins; else the first whose codes are variants of them.
function findPair(reply, source, target) {
  var pairs = member(reply, "responseData");
  if (!isArray(pairs)) return "";
  var wantedSource = codeOf(ISO_639_3, source);
  var wantedTarget = codeOf(ISO_639_3, target);
  var variant = "";
  for (var i = 0; i < pairs.length; ++i) {
    var from = member(pairs[i], "sourceLanguage");
    var to = member(pairs[i], "targetLanguage");
    if (typeof from != "string" || typeof to != "string") continue;
    if (from == wantedSource && to == wantedTarget) return from + "|" + to;
    if (!variant && languageOf639_3(from) == source && languageOf639_3(to) == target)
      variant = from + "|" + to;
  }
  return variant;
}

function pairsResponse(text, responseText, source, target) {
  chosenPair = findPair(parseJson(responseText), source, target);
  return makeResponse("", source, target, "", chosenPair ? "translateRequest" : "");
}

function translateRequest(text, source, target) {
  var body = "langpair=" + urlEncode(chosenPair) + "&q=" + urlEncode(text) +
             "&format=txt&markUnknown=no";
  return makeRequest(2, APERTIUM_PATH + "translate", body, FORM_HEADERS);
}

function serviceTranslateResponse(text, responseText, source, target) {
  var reply = parseJson(responseText);
  var status = member(reply, "responseStatus");
  var translation = member(member(reply, "responseData"), "translatedText");
  if (!(status === 200 || status === "200") || typeof translation != "string")
    return makeResponse("", source, target);
  return makeResponse(translation, source, target);
}
