/*
 * Checks the page text and the identifier rules of HtmlWriter. Most head tests fill a document
 * through the writer, compose it in memory and compare the result with PageWithHead, which holds
 * the fixed lines. The tests that write files use a temporary directory and compare the file's
 * whole content, so extra, missing or converted bytes count as failures. The remaining tests
 * follow identifiers through creation, release and refusal.
 */
#include "html/html_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_util.h"

namespace scrivel {
namespace {

// Spelled out here independently of the writer's own constant, so a change to that constant makes
// the page comparisons fail.
constexpr char kDoctypeLine[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n";

// The page of an empty document with headText between <head> and </head>.
std::string PageWithHead(const std::string& headText, const std::string& body = "") {
  // The CR LF before "</body>" belongs to the fixed tail, so an empty body still leaves one blank
  // line between the two body tags.
  return std::string(kDoctypeLine) + "<html>\r\n<head>\r\n" + headText + "</head>\r\n<body>\r\n" +
         body + "\r\n</body>\r\n</html>";
}

// Composing leaves the document in place, so a test can call this before and after an operation.
// For an unknown identifier the marker text makes the comparison fail with a readable message
// instead of dereferencing null.
std::string Compose(HtmlWriter& writer, std::int64_t id) {
  HtmlDocument* document = writer.Find(id);
  return document == nullptr ? std::string("<no document>") : ComposeHtmlPage(*document);
}

TEST(HtmlDocument, NewDocumentWrittenAtOnceHoldsOnlyTheFixedLines) {
  testutil::TempDir dir;
  const std::string path = dir / "page.html";
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, path);
  ASSERT_NE(id, 0);
  EXPECT_EQ(writer.HTML_WriteDocument(id), 1);
  // The expected text is written out in full here, which also pins down the blank line that an
  // empty body leaves.
  EXPECT_EQ(testutil::ReadFile(path),
            std::string(kDoctypeLine) +
                "<html>\r\n<head>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>");
  EXPECT_EQ(writer.Find(id), nullptr);
}

// One row of the head table: fill performs the calls on a new document and head is the exact text
// they must produce. The name appears only in the failure message.
struct HeadCase {
  const char* name;
  std::function<void(HtmlWriter&, std::int64_t)> fill;
  std::string head;  // what the head holds between <head> and </head>
};

TEST(HtmlDocument, EachHeadPieceAppearsOnlyWhenSet) {
  const std::vector<HeadCase> cases = {
      {"nothing", [](HtmlWriter&, std::int64_t) {}, ""},
      {"title", [](HtmlWriter& w, std::int64_t id) { w.HTML_SetTitle(id, "A \"T\" <b>"); },
       "<title>A \"T\" <b></title>\r\n"},
      {"title set twice",
       [](HtmlWriter& w, std::int64_t id) {
         // The second call must replace the first text; a setter that appended would give
         // "firstsecond".
         w.HTML_SetTitle(id, "first");
         w.HTML_SetTitle(id, "second");
       },
       "<title>second</title>\r\n"},
      {"title emptied",
       [](HtmlWriter& w, std::int64_t id) {
         // Setting an empty text after a real one must remove the whole element, not leave an
         // empty title behind.
         w.HTML_SetTitle(id, "first");
         w.HTML_SetTitle(id, "");
       },
       ""},
      {"author", [](HtmlWriter& w, std::int64_t id) { w.HTML_SetAuthor(id, "Ann"); },
       "<meta name=\"author\" content=\"Ann\" />\r\n"},
      {"description", [](HtmlWriter& w, std::int64_t id) { w.HTML_SetDescription(id, "D&d"); },
       "<meta name=\"description\" content=\"D&d\" />\r\n"},
      {"keywords", [](HtmlWriter& w, std::int64_t id) { w.HTML_SetKeywords(id, "a,b"); },
       "<meta name=\"keywords\" content=\"a,b\" />\r\n"},
      {"generator", [](HtmlWriter& w, std::int64_t id) { w.HTML_SetGenerator(id, "Gen 1"); },
       "<meta name=\"generator\" content=\"Gen 1\" />\r\n"},
      {"script reference",
       [](HtmlWriter& w, std::int64_t id) { w.HTML_AddHeadLink(id, 1, "a.js"); },
       "<script src=\"a.js\" type=\"text/javascript\">\r\n</script>\r\n"},
      {"stylesheet reference",
       [](HtmlWriter& w, std::int64_t id) { w.HTML_AddHeadLink(id, 2, "s.css"); },
       "<link href=\"s.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"},
      {"inline script", [](HtmlWriter& w, std::int64_t id) { w.HTML_AddHeadCode(id, 1, "f();"); },
       "<script language=\"javascript\">\r\nf();</script>\r\n"},
      {"inline style",
       [](HtmlWriter& w, std::int64_t id) {
         // Two calls show that the texts are joined with nothing between them. Only the second
         // ends in CR LF, so the expected "p{}h1{}" stays on one line and the closing tag starts a
         // new one.
         w.HTML_AddHeadCode(id, 2, "p{}");
         w.HTML_AddHeadCode(id, 2, "h1{}\r\n");
       },
       "<style type=\"text/css\">\r\np{}h1{}\r\n</style>\r\n"},
      {"other kinds change nothing",
       [](HtmlWriter& w, std::int64_t id) {
         // Values on both sides of the valid kinds 1 and 2 are tried for links and for code, and
         // the head must stay empty after all four calls.
         w.HTML_AddHeadLink(id, 0, "x");
         w.HTML_AddHeadLink(id, 3, "x");
         w.HTML_AddHeadCode(id, -1, "x");
         w.HTML_AddHeadCode(id, 3, "x");
       },
       ""},
  };
  for (const HeadCase& c : cases) {
    // Each row gets its own writer, so no property set by one row can show up in the page of the
    // next.
    HtmlWriter writer;
    // The path is never opened, because this test only composes the page in memory.
    const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
    c.fill(writer, id);
    EXPECT_EQ(Compose(writer, id), PageWithHead(c.head)) << c.name;
  }
}

TEST(HtmlDocument, AllHeadPiecesComeInTheirFixedOrderWhateverTheCallOrder) {
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
  // The body comes first, and the head calls run roughly backwards from their place on the page,
  // so output that followed call order would not match. Script and stylesheet references are
  // interleaved to show that each kind is grouped, while "one" still precedes "two" within its
  // kind.
  writer.HTML_AddText(id, "body text", nullptr);
  writer.HTML_AddHeadCode(id, 2, "s{}");
  writer.HTML_AddHeadCode(id, 1, "j();");
  writer.HTML_AddHeadLink(id, 2, "one.css");
  writer.HTML_AddHeadLink(id, 1, "one.js");
  writer.HTML_AddHeadLink(id, 2, "two.css");
  writer.HTML_AddHeadLink(id, 1, "two.js");
  writer.HTML_SetEncoding(id, 2);
  writer.HTML_SetGenerator(id, "G");
  writer.HTML_SetKeywords(id, "K");
  writer.HTML_SetDescription(id, "D");
  writer.HTML_SetAuthor(id, "A");
  writer.HTML_SetTitle(id, "T");
  EXPECT_EQ(Compose(writer, id),
            PageWithHead("<title>T</title>\r\n"
                         "<meta name=\"author\" content=\"A\" />\r\n"
                         "<meta name=\"description\" content=\"D\" />\r\n"
                         "<meta name=\"keywords\" content=\"K\" />\r\n"
                         "<meta name=\"generator\" content=\"G\" />\r\n"
                         "<meta name=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r\n"
                         "<script src=\"one.js\" type=\"text/javascript\">\r\n</script>\r\n"
                         "<script src=\"two.js\" type=\"text/javascript\">\r\n</script>\r\n"
                         "<link href=\"one.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                         "<link href=\"two.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                         "<script language=\"javascript\">\r\nj();</script>\r\n"
                         "<style type=\"text/css\">\r\ns{}</style>\r\n",
                         "body text"));
}

TEST(HtmlDocument, EncodingNamesItsCharset) {
  struct Case {
    std::int32_t encoding;
    const char* charset;  // nullptr: no Content-Type element
  };
  // The rows cover three outcomes: a known number gives its charset, another positive number such
  // as 3 or 1000 gives an element with an empty charset, and zero or a negative number gives no
  // element at all.
  const std::vector<Case> cases = {
      {2, "UTF-8"},      {4, "UTF-16BE"}, {5, "UTF-16"}, {6, "UTF-16BE"},
      {8, "ISO-8859-1"}, {9, "UTF-16"},   {1, ""},       {3, ""},
      {7, ""},           {1000, ""},      {0, nullptr},  {-1, nullptr},
  };
  for (const Case& c : cases) {
    HtmlWriter writer;
    const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
    // The setter accepts any number for a known document; the choice of charset is made only when
    // the page is composed.
    EXPECT_EQ(writer.HTML_SetEncoding(id, c.encoding), 1);
    const std::string head =
        c.charset == nullptr
            ? ""
            : std::string("<meta name=\"Content-Type\" content=\"text/html; charset=") + c.charset +
                  "\" />\r\n";
    EXPECT_EQ(Compose(writer, id), PageWithHead(head)) << "encoding " << c.encoding;
  }
}

TEST(HtmlDocument, AReferenceBeyondTheHundredthIsIgnored) {
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
  // The loop goes one past the table size of 100. The last round must still return 1, since the
  // result reports a known identifier and not whether the reference was stored.
  for (int i = 1; i <= 101; ++i) {
    EXPECT_EQ(writer.HTML_AddHeadLink(id, 1, "s" + std::to_string(i) + ".js"), 1);
    EXPECT_EQ(writer.HTML_AddHeadLink(id, 2, "c" + std::to_string(i) + ".css"), 1);
  }
  const HtmlDocument* document = writer.Find(id);
  // The count must stop at 100 as well: it is what the composing loops run to, and the next index
  // to be filled.
  EXPECT_EQ(document->ScriptCount, 100);
  EXPECT_EQ(document->StyleCount, 100);
  const std::string page = ComposeHtmlPage(*document);
  // The quotes make the search match the complete attribute value, so the hundredth entry is
  // proved present under exactly its own name.
  EXPECT_NE(page.find("\"s100.js\""), std::string::npos);
  EXPECT_NE(page.find("\"c100.css\""), std::string::npos);
  // Searching for the bare name is the stricter choice for absence, as it would find the path
  // anywhere in the page.
  EXPECT_EQ(page.find("s101.js"), std::string::npos);
  EXPECT_EQ(page.find("c101.css"), std::string::npos);
}

TEST(HtmlDocument, CountsOutsideTheTableAreNotReadPastIt) {
  HtmlDocument document;
  // The fields are set directly, because HTML_AddHeadLink can never bring a count to these values.
  // 1000 must be cut to the 100 entries of the array and -4 must count as none.
  document.ScriptCount = 1000;
  document.StyleCount = -4;
  const std::string page = ComposeHtmlPage(document);
  std::size_t scripts = 0;
  // Each search resumes one character after the previous match, so every script element is counted
  // once. Their paths are empty strings, but the elements are still written.
  for (std::size_t at = page.find("<script src="); at != std::string::npos;
       at = page.find("<script src=", at + 1)) {
    ++scripts;
  }
  EXPECT_EQ(scripts, 100u);
  EXPECT_EQ(page.find("<link"), std::string::npos);
}

TEST(HtmlDocument, NumberedSlotsAndNewHandles) {
  HtmlWriter writer;
  EXPECT_NE(writer.HTML_CreateDocument(0, "zero.html"), 0);
  EXPECT_NE(writer.HTML_CreateDocument(3, "three.html"), 0);
  // The pointer is kept to check, after the table has grown, that slot 3 still holds the same
  // object.
  HtmlDocument* three = writer.Find(3);
  ASSERT_NE(three, nullptr);
  // Creating slot 3 also made room for 1 and 2, which must read as having no document.
  EXPECT_EQ(writer.Find(1), nullptr);
  EXPECT_EQ(writer.Find(2), nullptr);

  // The table grows without moving the documents it holds.
  EXPECT_NE(writer.HTML_CreateDocument(500, "big.html"), 0);
  EXPECT_EQ(writer.Find(3), three);
  EXPECT_EQ(writer.Find(0)->OutputPath, "zero.html");

  // Re-creating a slot releases the document there and starts an empty one.
  writer.HTML_SetTitle(3, "old");
  writer.HTML_AddText(3, "old body", nullptr);
  EXPECT_NE(writer.HTML_CreateDocument(3, "again.html"), 0);
  ASSERT_NE(writer.Find(3), nullptr);
  EXPECT_EQ(writer.Find(3)->OutputPath, "again.html");
  EXPECT_EQ(writer.Find(3)->Title, "");
  EXPECT_EQ(writer.Find(3)->Body, "");

  // New handles name their own documents, apart from every slot number.
  const std::int64_t a = writer.HTML_CreateDocument(-1, "a.html");
  const std::int64_t b = writer.HTML_CreateDocument(-1, "b.html");
  EXPECT_NE(a, b);
  EXPECT_GE(a, std::int64_t{1} << 32);
  EXPECT_GE(b, std::int64_t{1} << 32);
  EXPECT_EQ(writer.Find(a)->OutputPath, "a.html");
  EXPECT_EQ(writer.Find(b)->OutputPath, "b.html");
  EXPECT_EQ(writer.HTML_FreeDocument(a), 1);
  EXPECT_EQ(writer.Find(a), nullptr);
  // The released entry keeps its place in the table, so this handle is 2^32 + 2 and not the number
  // that a held.
  const std::int64_t c = writer.HTML_CreateDocument(-1, "c.html");
  EXPECT_NE(c, a);  // a stale handle must not come to name a later document
  EXPECT_EQ(writer.Find(b)->OutputPath, "b.html");

  // Releasing works for a numbered slot as it did for a handle, and slot 0 is an ordinary slot,
  // not a mark for "none".
  EXPECT_EQ(writer.HTML_FreeDocument(0), 1);
  EXPECT_EQ(writer.Find(0), nullptr);
}

TEST(HtmlDocument, IdentifiersThatCannotNameADocumentAreRefused) {
  HtmlWriter writer;
  // Negative numbers other than -1 have no meaning. 2^40 lies in the range of handles, but a
  // handle cannot be chosen by the caller, so creation refuses it and Find sees an index far past
  // the end.
  for (std::int64_t id : {std::int64_t{-2}, std::int64_t{-1000}, std::int64_t{1} << 40}) {
    EXPECT_EQ(writer.HTML_CreateDocument(id, "x.html"), 0) << id;
    EXPECT_EQ(writer.Find(id), nullptr) << id;
  }
}

TEST(HtmlDocument, OperationsOnUnknownIdentifiersChangeNothingAndReturnZero) {
  using Op = std::function<int(HtmlWriter&, std::int64_t)>;
  // Real style records are passed, so the styled operations meet an unknown identifier with
  // otherwise usable arguments.
  const HtmlFontStyle font;
  const HtmlBlockStyle block;
  // The operations are wrapped to one signature so that each can be run against each unknown
  // identifier below; a failure reports the operation by its index in this list.
  const std::vector<Op> ops = {
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_FreeDocument(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_SetTitle(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_SetAuthor(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_SetDescription(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_SetKeywords(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_SetGenerator(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_SetEncoding(id, 2); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeadLink(id, 1, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeadCode(id, 2, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_WriteDocument(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, 1, "t"); },
      [&](HtmlWriter& w, std::int64_t id) { return w.HTML_AddText(id, "t", &font); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddImage(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddListItem(id, "t"); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddLineBreak(id); },
      [&](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenSpan(id, &block, &font); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseSpan(id); },
      [&](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenParagraph(id, &block, &font); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseParagraph(id); },
      [&](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenDiv(id, &block, &font); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseDiv(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenList(id, 1); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseList(id, 1); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenTable(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseTable(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenRow(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseRow(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenCell(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseCell(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_OpenHeaderCell(id); },
      [](HtmlWriter& w, std::int64_t id) { return w.HTML_CloseHeaderCell(id); },
  };
  testutil::TempDir dir;
  HtmlWriter writer;
  ASSERT_NE(writer.HTML_CreateDocument(1, dir / "one.html"), 0);
  // This document is created and released at once, to give a handle that was valid once and now
  // names an empty entry.
  const std::int64_t released = writer.HTML_CreateDocument(-1, dir / "released.html");
  writer.HTML_FreeDocument(released);
  // The snapshot of the one live document shows afterwards whether any refused call reached it.
  const std::string before = Compose(writer, 1);
  // The values reach different branches of Find: 0 is an unused slot below the live one, 2 and 99
  // lie past the end of the slots, -1 and -7 are negative, 2^20 + 1 falls between slots and
  // handles, 2^32 + 5 is a handle not given out, and the last is a dead one.
  const std::vector<std::int64_t> unknown = {
      0, 2, 99, -1, -7, (std::int64_t{1} << 32) + 5, (std::int64_t{1} << 20) + 1, released};
  for (std::size_t i = 0; i < ops.size(); ++i) {
    for (std::int64_t id : unknown) {
      EXPECT_EQ(ops[i](writer, id), 0) << "operation " << i << " id " << id;
    }
  }
  EXPECT_EQ(Compose(writer, 1), before);
  // Among the operations is HTML_WriteDocument, so an empty directory proves that it created no
  // file, not even for the released document, whose path was inside it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(HtmlDocument, WritingReleasesTheDocumentSoASecondWriteDoesNothing) {
  testutil::TempDir dir;
  const std::string path = dir / "page.html";
  HtmlWriter writer;
  ASSERT_NE(writer.HTML_CreateDocument(4, path), 0);
  writer.HTML_AddText(4, "x", nullptr);
  EXPECT_EQ(writer.HTML_WriteDocument(4), 1);
  ASSERT_TRUE(std::filesystem::exists(path));
  // The file is removed so that a second write, if it happened, would show itself by creating the
  // file again.
  std::filesystem::remove(path);
  EXPECT_EQ(writer.HTML_WriteDocument(4), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(HtmlDocument, AShorterPageReplacesALongerFileCompletely) {
  testutil::TempDir dir;
  const std::string path = dir / "page.html";
  // The old content is much longer than the new page, so a write that failed to truncate the file
  // would leave a run of "z" after "</html>" and break the comparison.
  testutil::WriteFile(path, std::string(10000, 'z'));
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, path);
  writer.HTML_AddHeading(id, 1, "Short");
  EXPECT_EQ(writer.HTML_WriteDocument(id), 1);
  EXPECT_EQ(testutil::ReadFile(path), PageWithHead("", "<h1>Short</h1>"));
}

TEST(HtmlDocument, APageThatCannotBeCreatedIsDroppedAndSaysSo) {
  testutil::TempDir dir;
  // The directory "missing" is never made, so creating a file inside it has to fail.
  const std::string path = (dir.path() / "missing" / "page.html").string();
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, path);
  // The path is read before the write, since afterwards the identifier no longer leads to it.
  EXPECT_EQ(writer.HTML_GetOutputPath(id), path);
  EXPECT_EQ(writer.HTML_WriteDocument(id), 0);
  // The document is gone although nothing was written, so a caller that wants to name the path in
  // a message must have fetched it earlier.
  EXPECT_EQ(writer.HTML_GetOutputPath(id), "");
  EXPECT_EQ(writer.Find(id), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(HtmlDocument, PageBytesAreWrittenUnconverted) {
  testutil::TempDir dir;
  const std::string path = dir / "page.html";
  // Each part would expose a different conversion: the high bytes are not valid UTF-8, "<&>" would
  // change if it were escaped, and the lone LF would change if line ends were turned into CR LF.
  const std::string body = std::string("caf\xe9 \xff\xfe <&>\n");
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, path);
  // The encoding only selects the charset named in the head; the body bytes must come out as they
  // went in, even though they are not UTF-16.
  writer.HTML_SetEncoding(id, 5);
  writer.HTML_AddText(id, body, nullptr);
  EXPECT_EQ(writer.HTML_WriteDocument(id), 1);
  EXPECT_EQ(testutil::ReadFile(path),
            PageWithHead("<meta name=\"Content-Type\" content=\"text/html; charset=UTF-16\" />\r\n",
                         body));
}

}  // namespace
}  // namespace scrivel
