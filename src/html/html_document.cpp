/*
 * Keeps page records in two tables, fills their head fields through integer identifiers and turns
 * a record into page text. Each call resolves its identifier through Find, whose null result
 * stands for no document. HtmlHeadPieces alone fixes the order and markup of the head; it feeds
 * either a string or a sink, so both outputs stay the same. A document is created, filled in any
 * order and then written, and writing also releases it.
 */
#include "html/html_document.h"

#include "platform/platform.h"

namespace scrivel {

namespace {

// Handles for -1 start above every 32-bit slot number, so the two kinds of
// identifier never meet; they are not reused, so a stale handle stays dead.
constexpr std::int64_t kFirstNewHandle = std::int64_t{1} << 32;

// Numbered slots above this are refused: growing the table to an arbitrary
// caller-chosen number could exhaust memory.
constexpr std::int64_t kSlotLimit = std::int64_t{1} << 20;

// The body line's end and the closing lines, with no line end after "</html>".
constexpr std::string_view kPageTail = "\r\n</body>\r\n</html>";
constexpr std::string_view kDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n";

// A number outside the list gives an empty name, not a missing element: 3 still produces a
// Content-Type element ending in "charset=", because HtmlHeadPieces tests only that the number is
// positive.
std::string_view Charset(std::int32_t encoding) {
  switch (encoding) {
    case 2:
      return "UTF-8";
    case 4:
    case 6:
      return "UTF-16BE";
    case 5:
    case 9:
      return "UTF-16";
    case 8:
      return "ISO-8859-1";
    default:
      return "";
  }
}

// The counts are public fields; a count outside the table must not read past it.
std::int32_t UsedEntries(std::int32_t count) {
  constexpr std::int32_t kEntries = 100;
  // 1000 becomes 100 and -4 becomes 0, so the loops over the file arrays need no check of their
  // own.
  return count < 0 ? 0 : (count > kEntries ? kEntries : count);
}

}  // namespace

// Everything before the body text: the document type, the head and "<body>",
// given to out piece by piece, each of the document's texts a piece of its own.
template <typename Out>
void HtmlHeadPieces(const HtmlDocument& document, Out&& out) {
  const std::int32_t scripts = UsedEntries(document.ScriptCount);
  const std::int32_t styles = UsedEntries(document.StyleCount);
  out(kDoctype);
  out("<html>\r\n<head>\r\n");
  if (!document.Title.empty()) {
    out("<title>");
    out(document.Title);
    out("</title>\r\n");
  }
  // An empty value drops the whole element, so a property that was never set and one set to ""
  // give the same page.
  const auto meta = [&out](std::string_view name, const std::string& value) {
    if (value.empty()) return;
    out("<meta name=\"");
    out(name);
    out("\" content=\"");
    out(value);
    out("\" />\r\n");
  };
  meta("author", document.Author);
  meta("description", document.Description);
  meta("keywords", document.Keywords);
  meta("generator", document.Generator);
  // Zero is the field's initial value and, like a negative number, leaves the element out.
  if (document.Encoding > 0) {
    out("<meta name=\"Content-Type\" content=\"text/html; charset=");
    out(Charset(document.Encoding));
    out("\" />\r\n");
  }
  for (std::int32_t i = 0; i < scripts; ++i) {
    out("<script src=\"");
    out(document.ScriptFiles[i]);
    out("\" type=\"text/javascript\">\r\n</script>\r\n");
  }
  for (std::int32_t i = 0; i < styles; ++i) {
    out("<link href=\"");
    out(document.StyleFiles[i]);
    out("\" rel=\"stylesheet\" type=\"text/css\">\r\n");
  }
  if (!document.InlineScript.empty()) {
    out("<script language=\"javascript\">\r\n");
    // No line end is added after the text, so the closing tag follows its last character directly
    // unless the text brings its own.
    out(document.InlineScript);
    out("</script>\r\n");
  }
  if (!document.InlineStyle.empty()) {
    out("<style type=\"text/css\">\r\n");
    out(document.InlineStyle);
    out("</style>\r\n");
  }
  out("</head>\r\n<body>\r\n");
}

static std::string ComposeHtmlHead(const HtmlDocument& document) {
  const std::int32_t scripts = UsedEntries(document.ScriptCount);
  const std::int32_t styles = UsedEntries(document.StyleCount);
  // An estimate for reserve only: 512 for the fixed markup and 64 for the markup around each
  // reference. If it falls short the string reallocates, but the result is the same.
  std::size_t size = 512 + document.Title.size() + document.Author.size() +
                     document.Description.size() + document.Keywords.size() +
                     document.Generator.size() + document.InlineScript.size() +
                     document.InlineStyle.size();
  for (std::int32_t i = 0; i < scripts; ++i) size += 64 + document.ScriptFiles[i].size();
  for (std::int32_t i = 0; i < styles; ++i) size += 64 + document.StyleFiles[i].size();

  std::string page;
  page.reserve(size);
  HtmlHeadPieces(document, [&page](std::string_view piece) { page += piece; });
  return page;
}

void WriteHtmlHead(const HtmlDocument& document, HtmlSink& sink) {
  // Pieces taken from the document are views of its own strings, so the document must stay
  // unchanged until this returns.
  HtmlHeadPieces(document, [&sink](std::string_view piece) { sink.Write(piece); });
}

std::string_view HtmlPageTail() { return kPageTail; }

std::string ComposeHtmlPage(const HtmlDocument& document) {
  std::string page = ComposeHtmlHead(document);
  // With the exact final size reserved, neither append below has to reallocate.
  page.reserve(page.size() + document.Body.size() + kPageTail.size());
  page += document.Body;
  page += kPageTail;
  return page;
}

HtmlWriter::HtmlWriter() = default;
HtmlWriter::~HtmlWriter() = default;

// The identifier's range selects the table: 3 looks at slots_[3], 2^32 + 5 at dynamic_[5]. An
// entry that was released, or a slot that was skipped, holds a null pointer and so gives the same
// answer as an index past the end.
HtmlDocument* HtmlWriter::Find(std::int64_t id) {
  if (id >= kFirstNewHandle) {
    const std::int64_t index = id - kFirstNewHandle;
    if (index >= static_cast<std::int64_t>(dynamic_.size())) return nullptr;
    return dynamic_[static_cast<std::size_t>(index)].get();
  }
  if (id < 0 || id >= static_cast<std::int64_t>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(id)].get();
}

std::int64_t HtmlWriter::HTML_CreateDocument(std::int64_t id, const std::string& outputPath) {
  auto document = std::make_unique<HtmlDocument>();
  document->OutputPath = outputPath;
  if (id == -1) {
    dynamic_.push_back(std::move(document));
    // The handle encodes the index of the entry just added, so the size is read after the push:
    // the first handle is 2^32, the second 2^32 + 1.
    return kFirstNewHandle + static_cast<std::int64_t>(dynamic_.size() - 1);
  }
  if (id < 0 || id >= kSlotLimit) return 0;
  const auto slot = static_cast<std::size_t>(id);
  // Slots skipped over are filled with null pointers. Growth moves only the owning pointers, so an
  // HtmlDocument* obtained from Find earlier stays valid.
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  slots_[slot] = std::move(document);  // releases a document already there
  return 1;
}

int HtmlWriter::HTML_FreeDocument(std::int64_t id) {
  if (Find(id) == nullptr) return 0;
  if (id >= kFirstNewHandle) {
    // The entry is emptied but not erased: erasing would shift the later ones and make their
    // handles name other documents.
    dynamic_[static_cast<std::size_t>(id - kFirstNewHandle)].reset();
  } else {
    slots_[static_cast<std::size_t>(id)].reset();
  }
  return 1;
}

namespace {
// The member pointer selects which text to replace, which lets the five text setters share one
// null check.
int SetText(HtmlDocument* document, std::string HtmlDocument::*field, const std::string& text) {
  if (document == nullptr) return 0;
  document->*field = text;
  return 1;
}
}  // namespace

int HtmlWriter::HTML_SetTitle(std::int64_t id, const std::string& text) {
  return SetText(Find(id), &HtmlDocument::Title, text);
}
int HtmlWriter::HTML_SetAuthor(std::int64_t id, const std::string& text) {
  return SetText(Find(id), &HtmlDocument::Author, text);
}
int HtmlWriter::HTML_SetDescription(std::int64_t id, const std::string& text) {
  return SetText(Find(id), &HtmlDocument::Description, text);
}
int HtmlWriter::HTML_SetKeywords(std::int64_t id, const std::string& text) {
  return SetText(Find(id), &HtmlDocument::Keywords, text);
}
int HtmlWriter::HTML_SetGenerator(std::int64_t id, const std::string& text) {
  return SetText(Find(id), &HtmlDocument::Generator, text);
}

int HtmlWriter::HTML_SetEncoding(std::int64_t id, std::int32_t encoding) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  document->Encoding = encoding;
  return 1;
}

int HtmlWriter::HTML_AddHeadLink(std::int64_t id, std::int32_t kind, const std::string& path) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  auto add = [&path](std::int32_t& count, std::array<std::string, 100>& files) {
    // A full table ignores further references rather than writing past it.
    if (count < 0 || count >= static_cast<std::int32_t>(files.size())) return;
    // The path is stored before the count moves, so entries below the count are filled. The
    // hundredth goes to index 99, after which the count equals the array size.
    files[static_cast<std::size_t>(count)] = path;
    ++count;
  };
  if (kind == 1) add(document->ScriptCount, document->ScriptFiles);
  if (kind == 2) add(document->StyleCount, document->StyleFiles);
  return 1;
}

int HtmlWriter::HTML_AddHeadCode(std::int64_t id, std::int32_t kind, const std::string& text) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  // Unlike the setters, this adds to what is there, with no separator between successive texts.
  if (kind == 1) document->InlineScript += text;
  if (kind == 2) document->InlineStyle += text;
  return 1;
}

std::string TakeHtmlPage(HtmlDocument& document) {
  std::string page = std::move(document.Body);
  // A moved-from string has no specified content, so it is cleared to make the body reliably
  // empty.
  document.Body.clear();
  // The head is composed after the body has been moved out, which is fine because it does not read
  // Body. Inserting it shifts the body text to the right.
  page.insert(0, ComposeHtmlHead(document));
  page += kPageTail;
  return page;
}

int HtmlWriter::HTML_WriteDocument(std::int64_t id) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  const std::string page = TakeHtmlPage(*document);
  const bool written = platform::WriteWholeFile(document->OutputPath, page);
  // The release comes last because the output path is read from the document, and it happens on
  // failure too: the body has already been taken, so the same identifier cannot be used to try
  // again.
  HTML_FreeDocument(id);
  return written ? 1 : 0;
}

// Useful only before HTML_WriteDocument, which releases the document whether or not the write
// succeeds.
std::string HtmlWriter::HTML_GetOutputPath(std::int64_t id) {
  const HtmlDocument* document = Find(id);
  return document == nullptr ? std::string() : document->OutputPath;
}

}  // namespace scrivel
