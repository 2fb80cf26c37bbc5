// History export as comma-separated values (RFC 4180): a header row, then one
// row per result; an entry without results still gets a row of its own.

function historyFileDescription() {
  return "CSV file";
}

function historyFileExtension() {
  return "csv";
}

// A field is quoted when it holds a comma, a quote or a line break; quotes
// inside are doubled.
function csvField(text) {
  text = String(text);
  if (!/[",\r\n]/.test(text)) return text;
  return "\"" + text.replace(/"/g, "\"\"") + "\"";
}

function csvRow(fields) {
  var out = [];
  for (var i = 0; i < fields.length; ++i) out.push(csvField(fields[i]));
  return out.join(",") + "\r\n";
}

var entryText = "";
var entrySource = "";
var entryRows = 0;

function historyHeader() {
  return csvRow(["Text", "Source language", "Service", "Translation", "Target language"]);
}

function historyItemBegin(text, sourceLanguage) {
  entryText = text;
  entrySource = sourceLanguage;
  entryRows = 0;
  return "";
}

function historyItem(service, text, sourceLanguage, translation, targetLanguage, count, index) {
  ++entryRows;
  return csvRow([text, sourceLanguage, service, translation, targetLanguage]);
}

function historyItemEnd(count, index) {
  if (entryRows) return "";
  return csvRow([entryText, entrySource, "", "", ""]);
}

function historyFooter() {
  return "";
}
