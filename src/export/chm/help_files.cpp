#include "export/chm/help_files.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "export/chm/help_labels.h"
#include "export/chm/page_list.h"
#include "html/markup.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// A site path ("procedures/Find.html") as the help file names it.
std::string HelpPath(std::string_view sitePath) {
  std::string path = "HTML\\";
  for (const char c : sitePath) path += c == '/' ? '\\' : c;
  return path;
}

// The sitemap text both files are written in.
class Sitemap {
 public:
  explicit Sitemap(bool contents) {
    Line(0, "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">");
    Line(0, "<html>");
    Line(0, "<head>");
    Line(0, "<meta name=\"generator\" content=\"Scrivel\">");
    Line(0, "<!-- Sitemap 1.0 -->");
    Line(0, "</head>");
    Line(0, "<body>");
    if (contents) {
      Line(0, "<object type=\"text/site properties\">");
      Line(1, "<param name=\"Window Styles\" value=\"0x800025\">");
      Line(0, "</object>");
    }
    Open();
  }
  // An entry without a page when local is empty; left out when a text
  // holds a control character.
  void Entry(const std::string& name, const std::string& local) {
    if (!Writable(name, local)) return;
    Line(depth_, "<li><object type=\"text/sitemap\">");
    Line(depth_ + 1, "<param name=\"Name\" value=\"" + EscapeHtmlAttribute(name) + "\">");
    if (!local.empty()) {
      Line(depth_ + 1, "<param name=\"Local\" value=\"" + EscapeHtmlAttribute(local) + "\">");
    }
    Line(depth_ + 1, "</object>");
    ++entries_;
  }
  void Open() {
    Line(depth_, "<ul>");
    ++depth_;
  }
  void Close() {
    --depth_;
    Line(depth_, "</ul>");
  }
  // An entry with the entries until the matching EndBook below it; false
  // when Entry leaves it out, and then nothing of the book may be written.
  [[nodiscard]] bool Book(const std::string& name, const std::string& local) {
    if (!Writable(name, local)) return false;
    Entry(name, local);
    Open();
    return true;
  }
  void EndBook() { Close(); }
  HelpFileText Finish(std::size_t shared) {
    Close();
    Line(0, "</body>");
    Line(0, "</html>");
    return {std::move(out_), entries_, shared};
  }

 private:
  static bool Writable(const std::string& name, const std::string& local) {
    return !HoldsControlCharacter(name) && !HoldsControlCharacter(local);
  }
  void Line(int indent, std::string_view text) {
    out_.append(static_cast<std::size_t>(indent) * 2, ' ');
    out_ += text;
    out_ += platform::kLineEnd;
  }
  std::string out_;
  int depth_ = 0;
  std::size_t entries_ = 0;
};

// Where a record is, as label details: its file, its line (where the kind
// has lines), and last its page's name, which no other record of its kind
// has.
std::vector<std::string> WhereDetails(const SiteContext& site, RecordRef ref) {
  const Model& model = site.facts.model();
  std::vector<std::string> details{site.records.WrittenPathOf(FileIndexOf(model, ref))};
  const std::int64_t line = site.records.FirstLineOf(ref);
  if (line > 0) details.push_back("line " + std::to_string(line));
  std::string page = site.layout.ItemPath(ref);
  page.erase(0, page.rfind('/') + 1);
  if (page.ends_with(".html")) page.resize(page.size() - 5);
  details.push_back(std::move(page));
  return details;
}

// The declarations of one module's (or the top level's) book: a book per
// kind, each entry's label told apart from the module's others by its file
// and line. Returns the labels the module still shares.
std::size_t ModuleBook(const SiteContext& site, std::string_view module, Sitemap& map) {
  const KindGroups& groups = site.GroupsOf(module);
  std::vector<HelpLabel> labels;
  for (const KindTraits& traits : kKinds) {
    for (const RecordRef ref : groups[IndexOf(traits.kind)]) {
      labels.push_back({site.facts.DisplayNameOf(ref), WhereDetails(site, ref)});
    }
  }
  const std::vector<std::string> shown = DistinctLabels(labels);
  std::size_t next = 0;
  for (const KindTraits& traits : kKinds) {
    const std::vector<RecordRef>& refs = groups[IndexOf(traits.kind)];
    if (refs.empty()) continue;
    const bool open = map.Book(SiteLayout::KindHeading(traits.kind), "");
    for (const RecordRef ref : refs) {
      const std::string& label = shown[next++];
      if (open) map.Entry(label, HelpPath(site.layout.ItemPath(ref)));
    }
    if (open) map.EndBook();
  }
  return SharedLabelCount(shown);
}

}  // namespace

std::string HelpContentsName(const std::string& stem) { return stem + "_TOC.hhc"; }
std::string HelpIndexName(const std::string& stem) { return stem + "_Index.hhk"; }

HelpFileText ComposeHelpContents(const SiteContext& site) {
  Sitemap map(true);
  std::size_t shared = 0;
  map.Entry("Home", HelpPath(kSiteHome));
  for (const ModuleFacts& module : site.records.Modules()) {
    if (!map.Book(module.name, HelpPath(site.layout.ModulePath(module.name)))) continue;
    shared += ModuleBook(site, module.name, map);
    map.EndBook();
  }
  if (map.Book("Top level", HelpPath(kSiteTopLevel))) {
    shared += ModuleBook(site, "", map);
    map.EndBook();
  }

  std::vector<HelpLabel> labels;
  std::vector<std::string> paths;
  for (const std::int32_t file : site.records.SourceFiles()) {
    const std::string path = site.layout.SourcePath(file);
    if (path.empty() || !site.sourceLines.contains(file)) continue;
    labels.push_back({site.records.WrittenPathOf(file), {site.records.ReadPathOf(file)}});
    paths.push_back(HelpPath(path));
  }
  if (!paths.empty() && map.Book("Source files", "")) {
    const std::vector<std::string> shown = DistinctLabels(labels);
    for (std::size_t i = 0; i < shown.size(); ++i) map.Entry(shown[i], paths[i]);
    map.EndBook();
  }

  if (map.Book("Categories", "")) {
    for (const KindTraits& traits : kKinds) {
      if (!site.facts.HasIndexPage(traits.kind)) continue;
      map.Entry(SiteLayout::KindHeading(traits.kind), HelpPath(SiteLayout::IndexPath(traits.kind)));
    }
    map.Entry("Coverage", HelpPath(kSiteCoverage));
    if (!site.facts.Tags().deprecated.empty()) map.Entry("Deprecated", HelpPath(kSiteDeprecated));
    if (!site.facts.Tags().todos.empty()) map.Entry("To do", HelpPath(kSiteTodo));
    map.EndBook();
  }
  return map.Finish(shared);
}

HelpFileText ComposeHelpIndex(const SiteContext& site) {
  struct Keyed {
    HelpLabel label;
    std::string local;
  };
  // Keywords in the order the viewer lists them: letter case ignored first.
  const auto before = [](const std::string& a, const std::string& b) {
    const std::string fa = FoldedAscii(a);
    const std::string fb = FoldedAscii(b);
    return fa != fb ? fa < fb : a < b;
  };
  std::map<std::string, std::vector<Keyed>, decltype(before)> keywords(before);
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : site.facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      if (!site.facts.HasPage(ref)) continue;
      const std::string name = site.facts.DisplayNameOf(ref);
      const std::string module(site.facts.ModuleOf(ref));
      const std::vector<std::string> where = WhereDetails(site, ref);
      const std::string local = HelpPath(site.layout.ItemPath(ref));
      std::vector<std::string> details{traits.name};
      details.insert(details.end(), where.begin(), where.end());
      keywords[name].push_back({{module.empty() ? "Top level" : module, details}, local});
      if (!module.empty()) {
        keywords[module + "::" + name].push_back({{traits.name, where}, local});
      }
    }
  }
  for (const ModuleFacts& module : site.records.Modules()) {
    keywords[module.name].push_back(
        {{"module", {}}, HelpPath(site.layout.ModulePath(module.name))});
  }
  keywords["Top level"].push_back({{"page", {}}, HelpPath(kSiteTopLevel)});
  keywords["Coverage"].push_back({{"page", {}}, HelpPath(kSiteCoverage)});
  if (!site.facts.Tags().deprecated.empty()) {
    keywords["Deprecated"].push_back({{"page", {}}, HelpPath(kSiteDeprecated)});
  }
  if (!site.facts.Tags().todos.empty()) {
    keywords["To do"].push_back({{"page", {}}, HelpPath(kSiteTodo)});
  }
  for (const KindTraits& traits : kKinds) {
    if (!site.facts.HasIndexPage(traits.kind)) continue;
    keywords[SiteLayout::KindHeading(traits.kind)].push_back(
        {{"category", {}}, HelpPath(SiteLayout::IndexPath(traits.kind))});
  }

  Sitemap map(false);
  for (auto& [keyword, entries] : keywords) {
    if (entries.size() == 1) {
      map.Entry(keyword, entries.front().local);
      continue;
    }
    // The keyword alone, its entries below it, labelled by module.
    if (!map.Book(keyword, "")) continue;
    std::vector<HelpLabel> labels;
    for (const Keyed& entry : entries) labels.push_back(entry.label);
    const std::vector<std::string> shown = DistinctLabels(labels);
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(shown[a], shown[b]); });
    for (const std::size_t i : order) map.Entry(shown[i], entries[i].local);
    map.EndBook();
  }
  return map.Finish(0);
}

bool WriteHelpFile(const MainLog& log, const std::string& path, const std::string& text) {
  platform::ReplacingFile file;
  if (!file.Begin(path) || !file.Write(text) || !file.Commit()) {
    log.CouldNotWrite(path);
    return false;
  }
  return true;
}

}  // namespace scrivel
