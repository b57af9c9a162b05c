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
  void Entry(int indent, const std::string& name, const std::string& page) {
    Line(indent, "<li> <object type=\"text/sitemap\">");
    Line(indent + 1, "<param name=\"Name\" value=\"" + EscapeHtmlAttribute(name) + "\">");
    Line(indent + 1, "<param name=\"Local\" value=\"HTML\\" + EscapeHtmlAttribute(page) + "\">");
    Line(indent + 1, "</object>");
  }
  void Book(const std::string& name, const std::string& page) {
    Entry(3, name, page);
    Line(4, "<ul>");
  }
  void Item(const std::string& name, const std::string& page) {
    Entry(5, name, page);
    Line(5, "</li>");
  }
  void BookEnd() {
    Line(4, "</ul>");
    Line(3, "</li>");
  }
  std::string Take() { return std::move(out_); }

 private:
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

std::string ContentsDisplayName(std::string_view page) {
  std::string name;
  name.reserve(page.size());
  for (std::size_t at = 0; at < page.size();) {
    if (page.compare(at, 5, ".html") == 0) {
      at += 5;
    } else {
      name += page[at++];
    }
  }
  const std::size_t slash = name.find('\\');
  if (slash != std::string::npos && name.find('\\', slash + 1) == std::string::npos) {
    name.erase(0, slash + 1);
  }
  // ASCII only: texts are 8-bit and carry no known encoding.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);

  const std::size_t underscore = name.rfind('_');
  const std::size_t partStart = underscore == std::string::npos ? 0 : underscore + 1;
  if (Scrivel_IsNumeric(std::string_view(name).substr(partStart))) {
    // Without a "_" the whole name is the number and nothing is left.
    name.resize(underscore == std::string::npos ? 0 : underscore);
  }
  return name;
}

namespace {

// A renamed page shows what its plain page would show, so a suffix that
// tells records apart never reaches the contents.
std::string ShownName(const std::string& page, const RenamedPages& renamed) {
  const auto found = renamed.find(page);
  return ContentsDisplayName(found == renamed.end() ? page : found->second);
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
  bool bookOpen = false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string_view page = pages[i];
    if (page == "index.html") continue;
    const std::string name = ShownName(held, renamed);
    const bool inDirectory = page.find('\\') != std::string::npos;
    if (inDirectory && !bookOpen) {
      text.Book(name, held);
      bookOpen = true;
    } else if (!inDirectory && bookOpen) {
      text.Item(name, held);
      text.BookEnd();
      bookOpen = false;
    } else if (!held.empty()) {
      text.Item(name, held);
    }
    held = page;
  }
  if (!held.empty()) text.Item(ShownName(held, renamed), held);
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
