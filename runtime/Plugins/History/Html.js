// History export as a web page (UTF-8): one section per entry with a table
// of its results. Every text is escaped.

function historyFileDescription() {
  return "Web page";
}

function historyFileExtension() {
  return "html";
}

function escapeHtml(text) {
  return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
      .replace(/"/g, "&quot;").replace(/'/g, "&#39;").replace(/\r\n|\r|\n/g, "<br>");
}

function historyHeader() {
  return "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n" +
         "<title>Verbalynx history</title>\r\n<style>\r\n" +
         "body{font-family:Segoe UI,Tahoma,Arial,sans-serif;font-size:10pt;margin:16px}\r\n" +
         "h2{font-size:11pt;margin:16px 0 4px 0}\r\n" +
         "table{border-collapse:collapse;width:100%}\r\n" +
         "th,td{border:1px solid #c8c8c8;padding:3px 6px;text-align:left;vertical-align:top}\r\n" +
         "th{background:#eeeeee;font-weight:normal;white-space:nowrap}\r\n" +
         "</style>\r\n</head>\r\n<body>\r\n<h1>Verbalynx history</h1>\r\n";
}

function historyItemBegin(text, sourceLanguage) {
  return "<h2>" + escapeHtml(text) + " <small>(" + escapeHtml(sourceLanguage) + ")</small></h2>\r\n" +
         "<table>\r\n";
}

function historyItem(service, text, sourceLanguage, translation, targetLanguage, count, index) {
  return "<tr><th>" + escapeHtml(service) + "</th><th>" + escapeHtml(sourceLanguage) + " - " +
         escapeHtml(targetLanguage) + "</th><td>" + escapeHtml(translation) + "</td></tr>\r\n";
}

function historyItemEnd(count, index) {
  return "</table>\r\n";
}

function historyFooter() {
  return "</body>\r\n</html>\r\n";
}
