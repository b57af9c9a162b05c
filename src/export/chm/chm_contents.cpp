#include "export/chm/chm_contents.h"

#include "export/chm/page_list.h"
#include "html/markup.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// Collects the contents text; with a sink it hands each full chunk to the
// file, so a large project's contents never sit in memory whole.
class ContentsText {
 public:
  static constexpr std::size_t kChunk = 1 << 20;

  explicit ContentsText(platform::ReplacingFile* sink = nullptr) : sink_(sink) {}
  void Line(int indent, std::string_view text) {
    out_.append(static_cast<std::size_t>(indent), ' ');
    out_ += text;
    out_ += platform::kLineEnd;
    if (sink_ != nullptr && out_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (sink_ != nullptr) sink_->Write(out_);
    out_.clear();
  }
  // The shown name is head + rest.
  void Entry(int indent, std::string_view head, std::string_view rest, std::string_view page) {
    Line(indent, "<li> <object type=\"text/sitemap\">");
    Parameter(indent + 1, "<param name=\"Name\" value=\"", head, rest);
    Parameter(indent + 1, "<param name=\"Local\" value=\"HTML\\", page);
    Line(indent + 1, "</object>");
  }
  void Entry(int indent, std::string_view name, std::string_view page) {
    Entry(indent, name, {}, page);
  }
  void Book(std::string_view head, std::string_view rest, std::string_view page) {
    Entry(3, head, rest, page);
    Line(4, "<ul>");
  }
  void Item(std::string_view head, std::string_view rest, std::string_view page) {
    Entry(5, head, rest, page);
    Line(5, "</li>");
  }
  void BookEnd() {
    Line(4, "</ul>");
    Line(3, "</li>");
  }
  std::string Take() { return std::move(out_); }

 private:
  // A line of start, value + more escaped as an attribute, and "\">": a
  // slice at a time, so a long page name is not copied whole.
  void Parameter(int indent, std::string_view start, std::string_view value,
                 std::string_view more = {}) {
    out_.append(static_cast<std::size_t>(indent), ' ');
    out_ += start;
    Escaped(value);
    Escaped(more);
    out_ += "\">";
    out_ += platform::kLineEnd;
    if (sink_ != nullptr && out_.size() >= kChunk) Flush();
  }

  void Escaped(std::string_view value) {
    constexpr std::size_t kSlice = std::size_t{64} << 10;
    while (!value.empty()) {
      const std::string_view slice = value.substr(0, kSlice);
      out_ += EscapeHtmlAttributeKeepingBytes(slice);
      value.remove_prefix(slice.size());
      if (sink_ != nullptr && out_.size() >= kChunk) Flush();
    }
  }

  platform::ReplacingFile* sink_;
  std::string out_;
};

}  // namespace

bool Scrivel_IsNumeric(std::string_view text) {
  if (text.empty()) return false;
  std::string_view rest = TrimSpaces(text);
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  for (const char c : rest) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

namespace {

// The shown name of a page path without its ".html": the directory part
// dropped, a numeric "_" suffix cut off, the first letter in upper case,
// as head (that letter) and rest (a view of name).
void DisplayParts(std::string_view name, std::string& head, std::string_view& rest) {
  const std::size_t slash = name.find('\\');
  if (slash != std::string_view::npos && name.find('\\', slash + 1) == std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  const std::size_t underscore = name.rfind('_');
  const std::size_t partStart = underscore == std::string_view::npos ? 0 : underscore + 1;
  if (Scrivel_IsNumeric(name.substr(partStart))) {
    // Without a "_" the whole name is the number and nothing is left.
    name = name.substr(0, underscore == std::string_view::npos ? 0 : underscore);
  }
  head.clear();
  rest = {};
  if (name.empty()) return;
  // ASCII only: texts are 8-bit and carry no known encoding.
  const char first = name[0];
  head.push_back(first >= 'a' && first <= 'z' ? static_cast<char>(first - 32) : first);
  rest = name.substr(1);
}

}  // namespace

bool ContentsDisplayParts(std::string_view page, std::string& head, std::string_view& rest) {
  std::string_view name = page;
  const std::size_t html = page.find(".html");
  if (html != std::string_view::npos) {
    if (html + 5 != page.size()) return false;
    name.remove_suffix(5);
  }
  DisplayParts(name, head, rest);
  return true;
}

std::string ContentsDisplayName(std::string_view page) {
  // Every ".html" goes, not only the last.
  std::string name;
  name.reserve(page.size());
  for (std::size_t at = 0; at < page.size();) {
    if (page.compare(at, 5, ".html") == 0) {
      at += 5;
    } else {
      name += page[at++];
    }
  }
  std::string head;
  std::string_view rest;
  DisplayParts(name, head, rest);
  return head.append(rest);
}

namespace {

// A renamed page shows what its plain page would show, so a suffix that
// tells records apart never reaches the contents. The name is head + rest,
// rest a view of page or of its plain page.
void ShownName(const std::string& page, const RenamedPages& renamed, std::string& head,
               std::string_view& rest) {
  const auto found = renamed.find(page);
  const std::string& shown = found == renamed.end() ? page : found->second;
  if (!ContentsDisplayParts(shown, head, rest)) {
    head = ContentsDisplayName(shown);
    rest = {};
  }
}

void ComposeContents(const PageList& pages, const RenamedPages& renamed, ContentsText& text) {
  text.Line(0, "<!DOCTYPE HTML PUBliC \"-//IETF//DTD HTML//EN\">");
  text.Line(0, "<html>");
  text.Line(1, "<head>");
  text.Line(2, "<!-- Sitemap 1.0 -->");
  text.Line(1, "</head>");
  text.Line(1, "<body>");
  text.Line(2, "<object type=\"text/site properties\">");
  text.Line(3, "<param name=\"Window Styles\" value=\"0x800025\">");
  text.Line(2, "</object>");
  text.Line(2, "<ul>");
  text.Entry(3, "Home", "index.html");
  text.Line(3, "</li>");

  // Each page is written one step late: the next page tells whether it opens
  // a book (a page in a subdirectory follows), closes one or is a plain item.
  std::string held;
  std::string page;
  std::string head;
  std::string_view rest;
  bool bookOpen = false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    page.clear();
    pages[i].AppendPath(page);
    if (page == "index.html") continue;
    ShownName(held, renamed, head, rest);
    const bool inDirectory = page.find('\\') != std::string::npos;
    if (inDirectory && !bookOpen) {
      text.Book(head, rest, held);
      bookOpen = true;
    } else if (!inDirectory && bookOpen) {
      text.Item(head, rest, held);
      text.BookEnd();
      bookOpen = false;
    } else if (!held.empty()) {
      text.Item(head, rest, held);
    }
    held.swap(page);
  }
  if (!held.empty()) {
    ShownName(held, renamed, head, rest);
    text.Item(head, rest, held);
  }
  if (bookOpen) text.BookEnd();

  text.Line(2, "</ul>");
  text.Line(1, "</body>");
  text.Line(0, "</html>");
}

}  // namespace

std::string ComposeContentsFile(const PageList& pages, const RenamedPages& renamed) {
  ContentsText text;
  ComposeContents(pages, renamed, text);
  return text.Take();
}

bool Scrivel_CHM_GenerateHHC(const MainLog& log, const std::string& outputDirectory,
                             const std::string& fileOutput, const PageList& pages,
                             const RenamedPages& renamed) {
  const std::string stem = FileOutputStem(fileOutput);
  const std::string path = outputDirectory + stem + "_TOC.hhc";
  if (stem.empty()) {
    log.CouldNotWrite(path);
    return false;
  }
  // Written beside the old file and renamed over it once whole.
  platform::ReplacingFile file;
  if (!file.Begin(path)) {
    log.CouldNotWrite(path);
    return false;
  }
  ContentsText text(&file);
  ComposeContents(pages, renamed, text);
  text.Flush();
  if (!file.Commit()) {
    log.CouldNotWrite(path);
    return false;
  }
  return true;
}

}  // namespace scrivel
