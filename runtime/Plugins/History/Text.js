// History export as plain text: each entry's text, then one line per result
// with the service, the languages and the translation, and a blank line.

function historyFileDescription() {
  return "Text file";
}

function historyFileExtension() {
  return "txt";
}

function historyHeader() {
  return "";
}

// Line breaks inside a text are kept, indented like the line they continue.
function indented(text, indent) {
  return String(text).replace(/\r\n|\r|\n/g, "\r\n" + indent);
}

function historyItemBegin(text, sourceLanguage) {
  return indented(text, "") + "\r\n";
}

function historyItem(service, text, sourceLanguage, translation, targetLanguage, count, index) {
  return "  [" + service + ", " + sourceLanguage + " - " + targetLanguage + "] " +
         indented(translation, "  ") + "\r\n";
}

function historyItemEnd(count, index) {
  return "\r\n";
}

function historyFooter() {
  return "";
}
