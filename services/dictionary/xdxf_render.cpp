// Rendering of found articles to HTML through the platform's XSLT processor.
#include <windows.h>
#include <msxml.h>

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "services/dictionary/xdxf_dictionary.h"
#include "services/dictionary/xdxf_text.h"

namespace dictionary {
namespace {

// Holds COM open on this thread for one scope. It is not copyable, since a copy would uninitialize
// a second time for a single initialization.
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    // S_FALSE, for a thread already initialized in this mode, counts as success and needs its own
    // CoUninitialize. A failure, such as a thread set up with another mode, must not be balanced.
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }

 private:
  HRESULT result_;
};

// A document that never loads anything beyond what it is given.
platform::ComPtr<IXMLDOMDocument> NewDocument() {
  platform::ComPtr<IXMLDOMDocument> document;
  if (FAILED(::CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_SERVER, IID_IXMLDOMDocument,
                                document.put_void())))
    return {};
  // Synchronous loading matters to Transform, which uses the document as soon as the load call
  // returns.
  if (FAILED(document->put_async(VARIANT_FALSE)) ||
      FAILED(document->put_validateOnParse(VARIANT_FALSE)) ||
      FAILED(document->put_resolveExternals(VARIANT_FALSE)))
    return {};
  return document;
}

// Writes the output only when every step worked, so the caller can fall back to plain text after
// false.
bool Transform(const std::wstring& stylesheet_path, const std::wstring& text, std::wstring& html) {
  platform::ComPtr<IXMLDOMDocument> article = NewDocument();
  if (!article) return false;
  platform::Bstr xml(text);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // Malformed XML is reported as S_FALSE, which FAILED does not catch, so the loaded flag is
  // tested as well.
  if (FAILED(article->loadXML(xml.get(), &loaded)) || loaded != VARIANT_TRUE) return false;

  platform::ComPtr<IXMLDOMDocument> stylesheet = NewDocument();
  if (!stylesheet) return false;
  platform::Variant source(stylesheet_path);
  loaded = VARIANT_FALSE;
  if (FAILED(stylesheet->load(*source.get(), &loaded)) || loaded != VARIANT_TRUE) return false;

  platform::ComPtr<IXMLDOMNode> sheet_node;
  if (FAILED(stylesheet.As(sheet_node, IID_IXMLDOMNode))) return false;
  platform::Bstr output;
  if (FAILED(article->transformNode(sheet_node.get(), output.put()))) return false;
  html = output.str();
  return true;
}

}  // namespace

std::wstring XdxfDictionary::TransformArticle(const std::wstring& stylesheet_path,
                                              const std::wstring& article) {
  std::wstring html;
  {
    // Declared before Transform runs, so the documents are released while COM is still
    // initialized. The article goes in with its own markup intact, because it has to parse as XML.
    ComApartment apartment;
    if (Transform(stylesheet_path, ArticleWithLineBreaks(article), html)) return html;
  }
  return EscapedArticleWithLineBreaks(article);
}

std::wstring XdxfDictionary::RenderArticles(const DictionaryResults& results,
                                            const std::wstring& stylesheet_path) {
  std::wstring html;
  for (size_t i = 0; i < results.size(); ++i) {
    // The separator stands between articles only. Each article is transformed by itself, so one
    // that fails to parse is shown escaped without affecting the others.
    if (i > 0) html += L"<br/><br/>";
    html += TransformArticle(stylesheet_path, results[i].article);
  }
  return html;
}

}  // namespace dictionary
