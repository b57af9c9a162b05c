#include "export/site/source_pages.h"

#include <algorithm>
#include <map>
#include <vector>

#include "export/page_pool.h"
#include "export/site/highlight.h"
#include "export/site/site_frame.h"
#include "platform/platform.h"

namespace scrivel {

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

}  // namespace

// A file the parse could not open has no page, as it has no records; one it
// read and that cannot be read now is a failure.
bool ReadByTheParse(const Model& model, std::int32_t fileIndex) {
  if (fileIndex == -1) return true;
  const auto at = static_cast<std::size_t>(fileIndex);
  return fileIndex >= 0 && at < model.IncludeRead.size() && model.IncludeRead[at] != 0 &&
         at < model.IncludePaths.size() && !model.IncludePaths[at].empty();
}

std::optional<SourcePageText> SourcePage(const SiteFacts& facts, const SiteLayout& layout,
                                         bool helpViewer, std::int32_t fileIndex) {
  const RecordFacts& records = facts.records();
  const std::string path = layout.SourcePath(fileIndex);
  const std::string file = records.ReadPathOf(fileIndex);
  if (path.empty() || file.empty()) return std::nullopt;
  platform::LineReader reader;
  if (!reader.Open(file)) return std::nullopt;

  // The declarations read from each line of the file.
  std::map<std::int64_t, std::vector<LineLink>> links;
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : facts.catalog().InFile(traits.kind, fileIndex)) {
      const RecordRef ref{traits.kind, position};
      const std::int64_t line = records.FirstLineOf(ref);
      if (!facts.HasPage(ref) || line <= 0) continue;
      links[line].push_back(
          {LinkedWord(records, ref), SiteLayout::Relative(path, layout.ItemPath(ref))});
    }
  }

  const std::string title = records.WrittenPathOf(fileIndex);
  std::string body;
  const std::string_view nl = platform::kLineEnd;
  std::string lines;
  std::string line;
  std::size_t number = 0;
  static const std::vector<LineLink> kNone;
  while (reader.ReadLine(line)) {
    ++number;
    const std::string n = std::to_string(number);
    const auto found = links.find(static_cast<std::int64_t>(number));
    lines +=
        "<span class=\"line\" id=\"L" + n + "\"><a class=\"n\" href=\"#L" + n + "\">" + n + "</a>";
    lines += HighlightLine(line, found == links.end() ? kNone : found->second);
    lines += "</span>";
    lines += nl;
  }
  // After a read that failed part way the page would show part of the file.
  if (reader.Failed()) return std::nullopt;
  reader.Close();

  body += "<main class=\"wide\">";
  body += nl;
  body += "<h1>" + EscapeHtmlText(title) + "</h1>";
  body += nl;
  body +=
      "<p class=\"facts\">" + std::to_string(number) + (number == 1 ? " line" : " lines") + "</p>";
  body += nl;
  body += "<div class=\"source\"><code>";
  body += nl;
  body += lines;
  body += "</code></div>";
  body += nl;
  body += "</main>";
  body += nl;
  return SourcePageText{ComposeSitePage({path, title, records.ProjectName(), helpViewer},
                                        Markup::Raw(std::move(body))),
                        number};
}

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
    const std::optional<SourcePageText> source =
        SourcePage(facts, layout, helpViewer, files[index]);
    if (!source) {
      counts[index] = kUnread;
      return;
    }
    counts[index] = source->lines;
    own.Write(path, source->page);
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
