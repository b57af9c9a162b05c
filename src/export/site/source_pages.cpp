#include "export/site/source_pages.h"

#include <algorithm>
#include <map>
#include <vector>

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

std::optional<SourcePageText> SourcePage(const SiteContext& site, std::int32_t fileIndex) {
  const SiteFacts& facts = site.facts;
  const RecordFacts& records = site.records;
  const std::string path = site.layout.SourcePath(fileIndex);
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
          {LinkedWord(records, ref), SiteLayout::Relative(path, site.layout.ItemPath(ref))});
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
  return SourcePageText{ComposeSitePage({path, title, records.ProjectName(), site.helpViewer},
                                        Markup::Raw(std::move(body))),
                        number};
}

}  // namespace scrivel
