#include "export/site/source_pages.h"

#include <algorithm>
#include <map>
#include <vector>

#include "export/page_pool.h"
#include "export/site/highlight.h"
#include "export/site/site_frame.h"
#include "export/site/type_links.h"
#include "platform/platform.h"

namespace scrivel {

// A file the parse could not open has no page, as it has no records; one it
// read and that cannot be read now is a failure.
bool ReadByTheParse(const Model& model, std::int32_t fileIndex) {
  if (fileIndex == -1) return true;
  const auto at = static_cast<std::size_t>(fileIndex);
  return fileIndex >= 0 && at < model.IncludeRead.size() && model.IncludeRead[at] != 0 &&
         at < model.IncludePaths.size() && !model.IncludePaths[at].empty();
}

namespace {

// The word of its line that links a record: its name; for an enumeration
// its own name, else its keyword ("Enumeration", "EnumerationBinary").
std::string LinkedWord(const RecordFacts& records, RecordRef ref) {
  if (ref.kind != Kind::kEnumeration) return records.DisplayNameOf(ref);
  std::string name = records.NameOf(ref);
  if (!name.empty()) return name;
  std::string signature = records.SignatureOf(ref);
  signature.resize(std::min(signature.find_first_of(" \t\n"), signature.size()));
  return signature;
}

// A page past this size goes to its file in pieces, as the described pages
// do: a file of millions of lines is never composed whole.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// The source lines of one file as the page shows them, highlighted and
// linked, composed a line at a time.
class SourceLineComposer {
 public:
  SourceLineComposer(const SiteFacts& facts, const SiteLayout& layout, std::int32_t fileIndex,
                     const std::string& path, bool helpViewer)
      : helpViewer_(helpViewer) {
    const RecordFacts& records = facts.records();
    for (const KindTraits& traits : kKinds) {
      for (const std::uint32_t position : facts.catalog().InFile(traits.kind, fileIndex)) {
        const RecordRef ref{traits.kind, position};
        const std::int64_t line = records.FirstLineOf(ref);
        const std::optional<RecordRef> page = facts.PageOf(ref);
        if (!page || line <= 0) continue;
        // A folded record's word links the page that shows it.
        links_[line].push_back(
            {LinkedWord(records, ref), SiteLayout::Relative(path, layout.ItemPath(*page))});
        // Each member on its own line links its row of the page.
        if (ref.kind != Kind::kEnumeration && ref.kind != Kind::kStructure &&
            ref.kind != Kind::kInterface) {
          continue;
        }
        for (const MemberFacts& member : records.MembersOf(ref)) {
          const std::string name = MemberName(member.text);
          if (member.line <= line || name.empty()) continue;
          links_[member.line].push_back({name.front() == '*' ? name.substr(1) : name,
                                         SiteLayout::Relative(path, layout.ItemPath(*page)),
                                         MemberAnchor(name), helpViewer});
        }
      }
    }
  }

  // Appends line number's text to out.
  void Add(std::string& out, std::size_t number, std::string_view line) const {
    static const std::vector<LineLink> kNone;
    const std::string n = std::to_string(number);
    const auto found = links_.find(static_cast<std::int64_t>(number));
    if (helpViewer_) {
      // The viewer has no address to copy: the number is the line's anchor,
      // named as its oldest engines look anchors up too.
      out += "<span class=\"line\"><a class=\"n\" id=\"L";
      out += n;
      out += "\" name=\"L";
    } else {
      out += "<span class=\"line\" id=\"L";
      out += n;
      out += "\"><a class=\"n\" href=\"#L";
    }
    out += n;
    out += "\">";
    out += n;
    out += "</a>";
    out += HighlightLine(line, found == links_.end() ? kNone : found->second);
    out += "</span>";
    out += platform::kLineEnd;
  }

 private:
  // The declarations read from each line of the file.
  std::map<std::int64_t, std::vector<LineLink>> links_;
  bool helpViewer_;
};

// What became of one file's page.
struct SourceOutcome {
  enum class State : std::uint8_t { kWritten, kUnread, kStopped } state = State::kWritten;
  std::size_t lines = 0;
};

// Writes the page of the file of fileIndex to relative (its file path)
// through writer. The count of lines comes before them on the page, so a
// file whose lines pass kPieceBytes is read twice: once to count them, once
// to write them in pieces.
SourceOutcome WriteSourcePage(const SiteFacts& facts, const SiteLayout& layout, bool helpViewer,
                              std::int32_t fileIndex, PageWriter& writer,
                              const std::string& relative) {
  using State = SourceOutcome::State;
  const RecordFacts& records = facts.records();
  const std::string path = layout.SourcePath(fileIndex);
  const std::string file = records.ReadPathOf(fileIndex);
  if (path.empty() || file.empty()) return {State::kUnread};
  platform::LineReader reader;
  if (!reader.Open(file)) return {State::kUnread};
  const SourceLineComposer composer(facts, layout, fileIndex, path, helpViewer);

  std::string lines;
  std::string line;
  std::size_t number = 0;
  std::size_t composed = 0;  // lines in lines
  while (reader.ReadLine(line)) {
    ++number;
    if (lines.size() > kPieceBytes) continue;
    // A page under way at a stop is not written.
    if (platform::Interrupted()) return {State::kStopped};
    composer.Add(lines, number, line);
    composed = number;
  }
  // After a read that failed part way the page would show part of the file.
  if (reader.Failed()) return {State::kUnread};
  reader.Close();

  const std::string title = records.WrittenPathOf(fileIndex);
  const SiteFrame frame = SiteFrameOf(facts, layout, path, title, helpViewer);
  const std::string_view nl = platform::kLineEnd;
  std::string page = SitePageHead(frame);
  page += "<main class=\"wide\">";
  page += nl;
  page += "<h1>" + EscapeHtmlText(title) + "</h1>";
  page += nl;
  page +=
      "<p class=\"facts\">" + std::to_string(number) + (number == 1 ? " line" : " lines") + "</p>";
  page += nl;
  page += "<div class=\"source\"><code>";
  page += nl;
  std::string end = "</code></div>";
  end += nl;
  end += "</main>";
  end += nl;
  end += SitePageTail(frame);

  PageWriter::Pieces pieces(writer, relative);
  if (composed < number) {
    pieces.Write(page);
    pieces.Write(lines);
    page.clear();
    lines.clear();
    if (!reader.Open(file)) return {State::kUnread};
    std::size_t again = 0;
    while (reader.ReadLine(line)) {
      if (++again <= composed) continue;
      if (platform::Interrupted()) return {State::kStopped};
      composer.Add(lines, again, line);
      if (lines.size() > kPieceBytes) {
        pieces.Write(lines);
        lines.clear();
      }
    }
    // A file changed between the two reads: its page is dropped (removed
    // with its pieces) rather than shown inconsistent.
    if (reader.Failed() || again != number) return {State::kUnread};
  }
  page += lines;
  page += end;
  pieces.Finish(page);
  return {State::kWritten, number};
}

}  // namespace

SourcePages WriteSourcePages(const SiteFacts& facts, const SiteLayout& layout, bool helpViewer,
                             PageWriter& writer, const MainLog& log) {
  // Each page's count of lines waits in its slot until all are written, so
  // that what could not be read is logged in page order.
  const std::vector<std::int32_t> files = facts.records().SourceFiles();
  constexpr std::size_t kNoPage = static_cast<std::size_t>(-1);
  constexpr std::size_t kUnread = static_cast<std::size_t>(-2);
  std::vector<std::size_t> counts(files.size(), kNoPage);
  WritePages(writer, files.size(), [&](std::size_t index, PageWriter& own) {
    const std::string path = SiteLayout::FilePath(layout.SourcePath(files[index]));
    if (path.empty() || !ReadByTheParse(facts.model(), files[index])) return;
    const SourceOutcome source =
        WriteSourcePage(facts, layout, helpViewer, files[index], own, path);
    if (source.state == SourceOutcome::State::kUnread) counts[index] = kUnread;
    if (source.state == SourceOutcome::State::kWritten) counts[index] = source.lines;
  });
  SourcePages pages;
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (counts[index] == kUnread) {
      log("ERROR : <" + facts.records().ReadPathOf(files[index]) + "> could not be read");
      ++pages.unread;
    } else if (counts[index] != kNoPage) {
      pages.lines[files[index]] = counts[index];
    }
  }
  return pages;
}

}  // namespace scrivel
