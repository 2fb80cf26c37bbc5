// English Wiktionary definitions through the Wikimedia REST API. The
// definitions are English glosses of words of many languages, so English is
// the only target. Wikimedia asks every client to name itself in its
// User-Agent header; the browser-like one the program sends by default is
// what gets throttled.

var WIKTIONARY_HOST = "https://en.wiktionary.org";
var WIKTIONARY_USER_AGENT = "User-Agent: Verbalynx/1.0.0 (https://www.verbalynx.com/)";
var ENGLISH = 17;

function serviceHeader() {
  return {
    id: 3,
    name: "Wiktionary",
    info: "English definitions from Wiktionary (en.wiktionary.org), the free dictionary. " +
          "Content under CC BY-SA; each result links to its entry.",
    capabilities: 8
  };
}

function serviceHost(capability, source, target) {
  return WIKTIONARY_HOST;
}

// Wiktionary titles: blanks become underscores, everything else is encoded.
function titlePath(term) {
  return urlEncode(String(term).replace(/ /g, "_"));
}

function entryAddress(term) {
  return WIKTIONARY_HOST + "/wiki/" + titlePath(term);
}

function serviceLink(text, source, target, isDictionary) {
  return entryAddress(trimText(text));
}

// Words of every language have entries; the target is checked per request.
function codeFromLanguage(language) {
  return codeOf(ISO_639_1, language);
}

function usesAutoDetectCode() {
  return false;
}

// The term the last request asked for and whether it is the lower-case retry.
var requestedTerm = "";
var lowerCaseRetry = false;

function definitionRequest(term) {
  requestedTerm = term;
  return makeRequest(1, "/api/rest_v1/page/definition/" + titlePath(term), "",
                     WIKTIONARY_USER_AGENT);
}

function serviceDictionaryRequest(text, source, target) {
  lowerCaseRetry = false;
  var term = trimText(text);
  if (!term || target != ENGLISH) {
    requestedTerm = "";
    return noRequest();
  }
  return definitionRequest(term);
}

function lowerCaseRequest(text, source, target) {
  lowerCaseRetry = true;
  return definitionRequest(requestedTerm.toLowerCase());
}

function serviceDictionaryResponse(text, responseText, source, target) {
  if (!requestedTerm) return makeResponse("", source, target);
  var reply = parseJson(responseText);
  var html = definitionsHtml(reply, source, requestedTerm);
  if (!html) {
    // Titles are case-sensitive: "Cat" may only exist as "cat".
    var lower = requestedTerm.toLowerCase();
    if (!lowerCaseRetry && lower != requestedTerm)
      return makeResponse("", source, target, "", "lowerCaseRequest");
    return makeResponse("", source, target);
  }
  return makeResponse(html, source, target, entryAddress(requestedTerm));
}

// Wiktionary's own section codes where they differ from the language's tag.
var SECTION_CODES = {11: ["zh"], 12: ["zh"], 13: ["hr", "sh"], 41: ["nb", "no", "nn"],
                     47: ["sr", "sh"]};

// The language sections of a reply: the source language's alone when the
// entry has one, else every section.
function pickSections(reply, source) {
  var picked = [];
  if (reply === undefined || reply === null || typeof reply != "object" || isArray(reply))
    return picked;
  var codes = hasMember(SECTION_CODES, source) ? SECTION_CODES[source] : [codeOf(ISO_639_1, source)];
  for (var c = 0; c < codes.length; ++c) {
    var own = member(reply, codes[c]);
    if (isArray(own) && own.length) return [own];
  }
  for (var key in reply) {
    var list = member(reply, key);
    if (isArray(list) && list.length) picked.push(list);
  }
  return picked;
}

// Links to other entries become look-ups in the dictionary window; other
// links are dropped with their text kept.
function wikiLink(href) {
  var title = "";
  if (startsWith(href, "/wiki/")) title = href.substr(6);
  else if (startsWith(href, "./")) title = href.substr(2);
  else return "";
  title = urlDecode(title.split("#")[0].split("?")[0]).replace(/_/g, " ");
  if (!title || title.indexOf(":") >= 0) return "";
  return "vxdp:" + title;
}

function definitionsHtml(reply, source, term) {
  var sections = pickSections(reply, source);
  var showLanguage = sections.length > 1;
  var out = [];
  for (var s = 0; s < sections.length; ++s) {
    var usages = sections[s];
    var languageShown = false;
    for (var u = 0; u < usages.length; ++u) {
      var usage = usages[u];
      var items = definitionItems(member(usage, "definitions"));
      if (!items) continue;
      var language = member(usage, "language");
      if (showLanguage && !languageShown && typeof language == "string") {
        out.push("<h4>" + htmlEscape(language) + "</h4>");
        languageShown = true;
      }
      var part = member(usage, "partOfSpeech");
      out.push("<p><b>" + htmlEscape(term) + "</b>" +
               (typeof part == "string" && part ? " <i>" + htmlEscape(part) + "</i>" : "") +
               "</p>");
      out.push("<ol>" + items + "</ol>");
    }
  }
  return out.join("");
}

function definitionItems(definitions) {
  if (!isArray(definitions)) return "";
  var items = [];
  for (var d = 0; d < definitions.length; ++d) {
    var definition = member(definitions[d], "definition");
    if (typeof definition != "string") continue;
    var body = trimText(sanitizeHtml(definition, wikiLink));
    if (!body) continue;
    var examples = member(definitions[d], "examples");
    var exampleItems = [];
    if (isArray(examples)) {
      for (var e = 0; e < examples.length; ++e) {
        if (typeof examples[e] != "string") continue;
        var example = trimText(sanitizeHtml(examples[e], wikiLink));
        if (example) exampleItems.push("<li><i>" + example + "</i></li>");
      }
    }
    items.push("<li>" + body + (exampleItems.length ? "<ul>" + exampleItems.join("") + "</ul>" : "") +
               "</li>");
  }
  return items.join("");
}
