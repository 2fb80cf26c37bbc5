/*
 * Takes XDXF dictionaries from headword keys through indexing and lookup to HTML rendering, with
 * files written into a temporary folder. The dictionary cases write small UTF-8 files, open them
 * together with a path for the index, and mostly compare what a lookup returns with the article
 * text that went in. Opening is also what builds the index, so the cases on stale and corrupt
 * indexes change the files between one Open and the next. The render cases need no open
 * dictionary: they hand wide article text and a stylesheet path to static functions.
 */
#include "services/dictionary/xdxf_dictionary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/text/encoding.h"
#include "services/dictionary/xdxf_index_builder.h"
#include "services/dictionary/xdxf_text.h"
#include "tests/support/test_paths.h"

namespace {

using dictionary::DictionaryResults;
using dictionary::XdxfDictionary;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The root element stays open, so callers append their articles and, where they want it, the
// closing tag. The &amp; in the name is expected back undecoded from title().
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<xdxf lang_from=\"ENG\" lang_to=\"DEU\" format=\"visual\">\n"
    "<full_name>Test &amp; Words</full_name>\n"
    "<description>A small dictionary</description>\n";

// The headword goes in as raw markup, so callers write entities and tags themselves. An article
// followed by another one is expected back with the trailing newline, the last one before the
// root's closing tag without it.
std::string Article(const std::string& headword, const std::string& body) {
  return "<ar><k>" + headword + "</k>\n" + body + "</ar>\n";
}

std::wstring Wide(const std::string& utf8) {
  std::wstring text;
  Utf8ToWide(utf8, text);
  return text;
}

// Keeps the order of the results, so comparing the list checks the order as well as the words.
std::vector<std::wstring> Headwords(const DictionaryResults& results) {
  std::vector<std::wstring> words;
  for (const auto& r : results) words.push_back(r.headword);
  return words;
}

// Takes a FILETIME as one 64-bit count of 100-nanosecond units and splits it into its two 32-bit
// halves. A write to the file afterwards would move its time again, so call this last.
void SetWriteTime(const std::wstring& path, ULONGLONG ticks) {
  HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &time));
  ::CloseHandle(file);
}

TEST(XdxfTextTest, HeadwordKeys) {
  struct Case {
    const char* headword;
    const wchar_t* key;
  };
  // Keys are lower case, also beyond ASCII. The opt, sub and sup tags go while others such as <i>
  // stay, and so do unknown or unfinished entities. A lone &amp;lt; is decoded once, but the pair
  // with a space between becomes two real less-than signs. Removal has to look again at what it
  // joins: in "a<op<opt>t>b" taking out the inner <opt> forms a new <opt>, which must go too.
  const Case cases[] = {
      {"&amp;lt;", L"&lt;"},
      {"&amp;lt; &amp;lt;", L"< <"},
      {"a &quot;B&quot; &#39;c&#39; &gt;", L"a \"b\" 'c' >"},
      {"&nbsp;x &amp", L"&nbsp;x &amp"},
      {"Run <opt>out</opt>", L"run out"},
      {"H<sub>2</sub>O<sup>+</sup> <i>x</i>", L"h2o+ <i>x</i>"},
      {"<opt></opt><sup></sup><sub></sub>", L""},
      {"a<op<opt>t>b<</sub>/sup>c", L"abc"},
      {"<opt", L"<opt"},
      {"x<opt>>", L"x>"},
      {"\xc3\x9c"
       "bel",
       L"\u00fcbel"},
      {"", L""},
  };
  // Both strings are reused for every case, so text left over from an earlier headword would show
  // up in a later key.
  std::wstring key, scratch;
  for (const Case& c : cases) {
    dictionary::MakeHeadwordKey(c.headword, key, scratch);
    EXPECT_EQ(key, c.key) << c.headword;
  }
  // A key made of a megabyte of tags loses them all.
  std::string tags;
  // Each side gets 50,000 tags of five characters and 50,000 of six, 550,000 characters in all.
  // Shifting the remaining text once per tag would make this very slow.
  for (int i = 0; i < 100000; ++i) tags += i % 2 ? "</sup>" : "<opt>";
  dictionary::MakeHeadwordKey(tags + "word" + tags, key, scratch);
  EXPECT_EQ(key, L"word");
}

TEST(XdxfDictionaryTest, OpensBuildsAndLooksUp) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"words.xdxf");
  const std::wstring index_path = folder.Child(L"words.vdx");
  // The line break and the indentation show that an article comes back exactly as it stands in the
  // dictionary.
  const std::string run_body = "to move fast\n  on foot";
  // The headwords are deliberately out of order, and "run" and "Run" are kept apart by others, so
  // the lookups below depend on the sorting done by the index.
  ASSERT_TRUE(WriteFileBytes(path, std::string(kHeader) + Article("run", run_body) +
                                       Article("run <opt>out</opt>", "to end") +
                                       Article("zebra", "an animal") + Article("Run", "a trip") +
                                       Article("&amp;lt; &amp;lt;", "two less-than signs") +
                                       Article("apple", "a fruit") + "</xdxf>\n"));
  // These three bytes are no image: the icon path expected below depends on the file being there,
  // not on what it holds.
  ASSERT_TRUE(WriteFileBytes(folder.Child(L"icon32.png"), "png"));

  XdxfDictionary dict;
  ASSERT_TRUE(dict.Open(path, index_path));
  EXPECT_EQ(dict.source_language(), L"ENG");
  EXPECT_EQ(dict.target_language(), L"DEU");
  EXPECT_EQ(dict.title(), L"Test &amp; Words");
  EXPECT_EQ(dict.description(), L"A small dictionary");
  EXPECT_EQ(dict.icon_path(), folder.Child(L"icon32.png"));

  DictionaryResults results;
  // With true the whole key has to match. The word asked for is folded like the headwords, so
  // "Run" finds both articles, in the order they have in the dictionary.
  ASSERT_TRUE(dict.Lookup(L"Run", 10, true, results));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].headword, L"run");
  EXPECT_EQ(results[0].article, Wide(Article("run", run_body)));
  EXPECT_EQ(results[1].article, Wide(Article("Run", "a trip")));

  // With false the word is a prefix. The results carry the keys, not the headwords as written:
  // "Run" is reported as "run", and "run <opt>out</opt>" as "run out".
  ASSERT_TRUE(dict.Lookup(L"ru", 20, false, results));
  EXPECT_EQ(Headwords(results), (std::vector<std::wstring>{L"run", L"run", L"run out"}));
  ASSERT_TRUE(dict.Lookup(L"< <", 10, true, results));
  EXPECT_EQ(results[0].article, Wide(Article("&amp;lt; &amp;lt;", "two less-than signs")));
  // The last article runs to the end of its closing tag.
  ASSERT_TRUE(dict.Lookup(L"apple", 10, true, results));
  EXPECT_EQ(results[0].article, L"<ar><k>apple</k>\na fruit</ar>");
  // A miss also empties the results, which still held the apple article from the lookup before.
  EXPECT_FALSE(dict.Lookup(L"runs", 10, true, results));
  EXPECT_TRUE(results.empty());

  // Opened again, the index on disk serves: no icon image then.
  dict.Close();
  ASSERT_TRUE(dict.Open(path, index_path));
  EXPECT_EQ(dict.title(), L"Test &amp; Words");
  EXPECT_EQ(dict.icon_path(), L"");
  EXPECT_TRUE(dict.Lookup(L"zebra", 10, true, results));
}

TEST(XdxfDictionaryTest, ReplacedDictionaryIsIndexedAgain) {
  TempFolder folder;
  // The extension is in capitals here, and the dictionary must open all the same.
  const std::wstring path = folder.Child(L"words.XDXF");
  const std::wstring index_path = folder.Child(L"words.vdx");
  ASSERT_TRUE(WriteFileBytes(path, std::string(kHeader) + Article("old", "x") + "</xdxf>"));
  {
    // The inner block ends this dictionary before its index and its source are changed below.
    XdxfDictionary dict;
    ASSERT_TRUE(dict.Open(path, index_path));
  }
  // The times are set by hand so the outcome does not depend on how fast the test runs. The
  // dictionary ends up 10,000,000 units, one second, newer than its index, which makes the index
  // out of date.
  const ULONGLONG base = 130000000000000000ull;
  SetWriteTime(index_path, base);
  ASSERT_TRUE(WriteFileBytes(path, std::string(kHeader) + Article("new", "y") + "</xdxf>"));
  SetWriteTime(path, base + 10000000);

  XdxfDictionary dict;
  ASSERT_TRUE(dict.Open(path, index_path));
  DictionaryResults results;
  EXPECT_TRUE(dict.Lookup(L"new", 10, true, results));
  EXPECT_FALSE(dict.Lookup(L"old", 10, true, results));
}

TEST(XdxfDictionaryTest, ACorruptIndexIsBuiltAgainFromTheDictionary) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"words.xdxf");
  const std::wstring index_path = folder.Child(L"words.vdx");
  // Enough headwords for several leaf pages under a root.
  auto words = [](const char* meaning) {
    // The fixed width of five digits makes alphabetical order the same as numerical order, and a
    // prefix such as "w1199" covers exactly w11990 to w11999.
    std::string text = kHeader;
    char word[16];
    for (int i = 0; i < 12000; ++i) {
      std::snprintf(word, sizeof(word), "w%05d", i);
      text += Article(word, meaning);
    }
    return text + "</xdxf>";
  };
  // Both dictionaries have the same headwords, but the longer meaning puts the articles at other
  // offsets. The index of one is therefore well formed and still wrong for the other.
  ASSERT_TRUE(WriteFileBytes(folder.Child(L"other.xdxf"), words("another meaning")));
  ASSERT_TRUE(WriteFileBytes(path, words("a meaning")));
  std::string good, other;
  {
    XdxfDictionary dict;
    ASSERT_TRUE(dict.Open(folder.Child(L"other.xdxf"), folder.Child(L"other.vdx")));
    // Each index is read only after Close, so its bytes are the finished file. They serve as the
    // reference for every rebuild below.
    dict.Close();
    ASSERT_TRUE(testing_support::ReadFileBytes(folder.Child(L"other.vdx"), other));
    ASSERT_TRUE(dict.Open(path, index_path));
    dict.Close();
    ASSERT_TRUE(testing_support::ReadFileBytes(index_path, good));
  }
  // Bytes 16 and 17 hold the size of the user part, low byte first. Without the unsigned casts a
  // byte of 0x80 or more would be sign-extended and spoil the sum.
  const size_t user_size =
      static_cast<unsigned char>(good[16]) | static_cast<unsigned char>(good[17]) << 8;
  // The pages start after the fixed header and the user part, so the patch offsets 6 and 12 below
  // count from the start of the first page.
  const size_t page1 = DictionaryIndexFile::kHeaderSize + user_size;

  struct Patch {
    const char* what;
    size_t offset;
    std::string bytes;
  };
  // The lengths are given explicitly because the bytes contain zeros, which would otherwise end
  // the string early. The first patch reads as 0x8000, or 32768, low byte first. Empty bytes mark
  // the case that uses the other dictionary's whole index.
  const Patch patches[] = {
      {"page size halved", 12, std::string("\0\x80\0\0", 4)},
      {"a leaf with another number", page1 + 6, std::string("\x09\0", 2)},
      {"a leaf with a broken entry", page1 + 12, std::string("\x30", 1)},
      {"the index of another dictionary", 0, ""},
  };
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.what);
    std::string bytes = patch.bytes.empty() ? other : good;
    // As many bytes are replaced as are put in, so the file keeps its length and only its content
    // is wrong. For the empty patch this does nothing.
    bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
    // Written after the dictionary, so it passes for its current index.
    ASSERT_TRUE(WriteFileBytes(index_path, bytes));
    XdxfDictionary dict;
    ASSERT_TRUE(dict.Open(path, index_path));
    DictionaryResults results;
    ASSERT_TRUE(dict.Lookup(L"w00001", 10, true, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].article, Wide(Article("w00001", "a meaning")));
    ASSERT_TRUE(dict.Lookup(L"w1199", 20, false, results));
    // Ten words, w11990 to w11999, match the prefix, so the limit of 20 does not come into play.
    EXPECT_EQ(results.size(), 10u);
    std::string rebuilt;
    // The dictionary is still open at this point, so the rebuilt index has to be complete on disk
    // and readable by others while in use.
    ASSERT_TRUE(testing_support::ReadFileBytes(index_path, rebuilt));
    EXPECT_TRUE(rebuilt == good);
  }
}

TEST(XdxfDictionaryTest, FilesThatDoNotOpen) {
  TempFolder folder;
  const std::wstring index_path = folder.Child(L"x.vdx");
  struct Case {
    const char* what;
    const wchar_t* name;
    std::string content;
  };
  const Case cases[] = {
      {"no lang_from", L"a.xdxf", "<xdxf lang_to=\"DEU\">" + Article("a", "b") + "</xdxf>"},
      {"no lang_to", L"b.xdxf", "<xdxf lang_from=\"DEU\">" + Article("a", "b") + "</xdxf>"},
      {"no article", L"c.xdxf", std::string(kHeader) + "</xdxf>"},
      {"empty", L"d.xdxf", ""},
      {"other extension", L"e.xml", std::string(kHeader) + Article("a", "b")},
      {"no extension", L"xdxf", std::string(kHeader) + Article("a", "b")},
  };
  // All cases share one index path, so an index left behind by a refused dictionary would be
  // noticed at once.
  for (const Case& c : cases) {
    const std::wstring path = folder.Child(c.name);
    ASSERT_TRUE(WriteFileBytes(path, c.content));
    XdxfDictionary dict;
    EXPECT_FALSE(dict.Open(path, index_path)) << c.what;
    EXPECT_FALSE(dict.IsOpen());
    EXPECT_EQ(::GetFileAttributesW(index_path.c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
  }
  XdxfDictionary dict;
  EXPECT_FALSE(dict.Open(folder.Child(L"missing.xdxf"), index_path));
  EXPECT_FALSE(dict.Open(folder.Child(L"a.xdxf"), L""));
}

TEST(XdxfDictionaryTest, TitleFallsBackToTheFolder) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"t.xdxf");
  // There is no full_name here, so the title comes from full_title, and the missing description is
  // simply empty.
  ASSERT_TRUE(WriteFileBytes(path,
                             "<xdxf lang_from=\"a\" lang_to=\"b\">\n"
                             "<full_title>Full title</full_title>" +
                                 Article("w", "x")));
  XdxfDictionary dict;
  ASSERT_TRUE(dict.Open(path, folder.Child(L"t.vdx")));
  EXPECT_EQ(dict.title(), L"Full title");
  EXPECT_EQ(dict.description(), L"");
  dict.Close();

  // With neither kind of title, the path of the containing folder is used. The new index name
  // makes Open build from the new text, whether or not t.vdx would still count as current.
  ASSERT_TRUE(WriteFileBytes(path, "<xdxf lang_from=\"a\" lang_to=\"b\">\n" + Article("w", "x")));
  ASSERT_TRUE(dict.Open(path, folder.Child(L"t2.vdx")));
  EXPECT_EQ(dict.title(), folder.path());
}

TEST(XdxfDictionaryTest, ArticleCutByTheBlockEndIsKept) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"big.xdxf");
  const size_t block = dictionary::XdxfIndexBuilder::kBlockSize;
  std::string text = kHeader;
  // Stops at most 4096 bytes before the block's end, which leaves ample room for the next article
  // and the padding. Otherwise the subtraction below would wrap around.
  for (int i = 0; text.size() < block - 4096; ++i)
    text += Article("fill" + std::to_string(i), "filler text for the block");
  text += Article("before", "the article before the cut");
  // "<ar>" ends its line just before the block's end, its headword lies past it.
  const std::string opening = "<ar>\n";
  // Spaces, newline and opening together bring the text to exactly 10 bytes short of the block
  // size. The next ten bytes are "<k>boundar", so a block counted from the start of the file ends
  // inside the headword.
  text += std::string(block - 10 - text.size() - opening.size() - 1, ' ') + "\n";
  text += opening;
  ASSERT_LT(text.size(), block);
  text += "<k>boundary</k>\nacross the block</ar>\n";
  ASSERT_GT(text.size(), block);
  for (int i = 0; i < 2000; ++i) text += Article("tail" + std::to_string(i), "more text");
  text += "</xdxf>\n";
  ASSERT_TRUE(WriteFileBytes(path, text));

  XdxfDictionary dict;
  ASSERT_TRUE(dict.Open(path, folder.Child(L"big.vdx")));
  DictionaryResults results;
  ASSERT_TRUE(dict.Lookup(L"boundary", 10, true, results));
  EXPECT_EQ(results[0].article, L"<ar>\n<k>boundary</k>\nacross the block</ar>\n");
  ASSERT_TRUE(dict.Lookup(L"before", 10, true, results));
  // The article before the cut must end where the next <ar> begins, even though that one is
  // incomplete in the first block.
  EXPECT_EQ(results[0].article.find(L"across"), std::wstring::npos);
  EXPECT_TRUE(dict.Lookup(L"fill0", 10, true, results));
  EXPECT_TRUE(dict.Lookup(L"tail1999", 10, true, results));
  ASSERT_TRUE(dict.Lookup(L"tail1", 20, false, results));
  // The prefix fits tail1, tail10 to tail19, tail100 to tail199 and tail1000 to tail1999, 1111
  // words in all, so the limit cuts the list to 20.
  EXPECT_EQ(results.size(), 20u);
}

TEST(XdxfRenderTest, ArticlesThroughTheShippedStylesheet) {
  const std::wstring stylesheet =
      testing_support::ProgramFolder() + L"\\Resources\\XdxfArticle.xslt";
  const std::wstring article =
      L"  <ar><k>run</k>\n<tr>r\u028cn</tr> to move <b>fast</b>"
      L"<script>alert(1)</script><a href=\"javascript:x\" onclick=\"y\">link</a></ar>\n";
  std::wstring html = XdxfDictionary::TransformArticle(stylesheet, article);
  EXPECT_NE(html.find(L"<b class=\"xdxf-headword\">run</b>"), std::wstring::npos) << html;
  EXPECT_NE(html.find(L"[r\u028cn]"), std::wstring::npos) << html;
  EXPECT_NE(html.find(L"<b>fast</b>"), std::wstring::npos) << html;
  EXPECT_NE(html.find(L"<br"), std::wstring::npos) << html;
  // Only the markup of the script and the link is dropped. Their text stays in the output as plain
  // text, while the tags and attributes checked below must be gone.
  EXPECT_NE(html.find(L"alert(1)"), std::wstring::npos) << html;
  EXPECT_NE(html.find(L"link"), std::wstring::npos) << html;
  for (const wchar_t* unsafe : {L"<script", L"<a", L"href", L"onclick"})
    EXPECT_EQ(html.find(unsafe), std::wstring::npos) << unsafe << " in " << html;

  DictionaryResults results = {{L"a", L"<ar>one</ar>"}, {L"b", L"<ar>two</ar>"}};
  html = XdxfDictionary::RenderArticles(results, stylesheet);
  size_t join = html.find(L"<br/><br/>");
  ASSERT_NE(join, std::wstring::npos) << html;
  EXPECT_LT(html.find(L"one"), join);
  EXPECT_GT(html.find(L"two"), join);
  // The first and the last separator are the same one, so it stands between the articles and not
  // after each.
  EXPECT_EQ(html.rfind(L"<br/><br/>"), join);
}

TEST(XdxfRenderTest, WithoutStylesheetTheTextIsEscaped) {
  TempFolder folder;
  const std::wstring missing = folder.Child(L"none.xslt");
  // White space at both ends is trimmed, and each line break left inside becomes <br/>. The
  // article's own &amp; is escaped once more to &amp;amp;, so the reader sees the source text
  // literally.
  EXPECT_EQ(XdxfDictionary::TransformArticle(
                missing, L"\r\n <ar><k>a</k>\nline &amp; two\n<script>x</script></ar> \n"),
            L"&lt;ar&gt;&lt;k&gt;a&lt;/k&gt;<br/>line &amp;amp; two<br/>"
            L"&lt;script&gt;x&lt;/script&gt;&lt;/ar&gt;");
  // Text that is no XML falls back the same way, whatever the stylesheet.
  const std::wstring shipped = testing_support::ProgramFolder() + L"\\Resources\\XdxfArticle.xslt";
  EXPECT_EQ(XdxfDictionary::TransformArticle(shipped, L"a <b\nc"), L"a &lt;b<br/>c");
  DictionaryResults results = {{L"a", L"x"}, {L"b", L"y"}};
  EXPECT_EQ(XdxfDictionary::RenderArticles(results, missing), L"x<br/><br/>y");
}

}  // namespace
