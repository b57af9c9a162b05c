#include "export/chm/help_files.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "export/chm/help_labels.h"
#include "export/chm/page_list.h"
#include "export/site/site_frame.h"
#include "html/markup.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// A site path ("procedures/Find.html") as the help file names it.
std::string HelpPath(std::string_view sitePath) {
  // "procedures/Find.html" comes out as "HTML\procedures\Find.html".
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

// Names in the order the viewer lists them: letter case ignored first.
bool NameBefore(const std::string& a, const std::string& b) {
  const std::string fa = FoldedAscii(a);
  const std::string fb = FoldedAscii(b);
  return fa != fb ? fa < fb : a < b;
}

// The declarations of one module's (or the top level's) book: a book per
// kind, sorted by name, the public declarations first and the private ones
// in a "Private" book after them with a book per kind of their own; each
// entry's label told apart from the module's others by its file and line.
// Returns the labels the module still shares.
std::size_t ModuleBook(const SiteContext& site, std::string_view module, Sitemap& map) {
  const KindGroups& groups = site.GroupsOf(module);
  // Per part (public, private), per kind, the records in the order shown.
  std::array<KindGroups, 2> parts;
  for (const KindTraits& traits : kKinds) {
    for (const RecordRef ref : groups[IndexOf(traits.kind)]) {
      parts[site.records.IsPublic(ref) ? 0 : 1][IndexOf(traits.kind)].push_back(ref);
    }
  }
  std::vector<HelpLabel> labels;
  for (KindGroups& part : parts) {
    for (const KindTraits& traits : kKinds) {
      std::vector<RecordRef>& refs = part[IndexOf(traits.kind)];
      std::vector<std::string> names;
      for (const RecordRef ref : refs) names.push_back(site.facts.DisplayNameOf(ref));
      std::vector<std::size_t> order(refs.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&names](std::size_t a, std::size_t b) {
        return NameBefore(names[a], names[b]);
      });
      std::vector<RecordRef> sorted;
      for (const std::size_t i : order) {
        sorted.push_back(refs[i]);
        labels.push_back({names[i], WhereDetails(site, refs[i])});
      }
      refs = std::move(sorted);
    }
  }
  const std::vector<std::string> shown = DistinctLabels(labels);
  std::size_t next = 0;
  const auto kinds = [&](const KindGroups& part) {
    for (const KindTraits& traits : kKinds) {
      const std::vector<RecordRef>& refs = part[IndexOf(traits.kind)];
      if (refs.empty()) continue;
      const bool open = map.Book(SiteLayout::KindHeading(traits.kind), "");
      for (const RecordRef ref : refs) {
        const std::string& label = shown[next++];
        if (open) map.Entry(label, HelpPath(site.layout.ItemPath(ref)));
      }
      if (open) map.EndBook();
    }
  };
  kinds(parts[0]);
  if (std::any_of(parts[1].begin(), parts[1].end(),
                  [](const std::vector<RecordRef>& refs) { return !refs.empty(); })) {
    const bool open = map.Book("Private", "");
    if (open) {
      kinds(parts[1]);
      map.EndBook();
    }
  }
  return SharedLabelCount(shown);
}

// One entry of a keyword: its label in the keyword's list, the page it
// opens and, on the page of a keyword several entries share, what it is.
struct Keyed {
  HelpLabel label;
  std::string page;  // the site path
  std::optional<RecordRef> ref;
  std::string what;  // the kind's name, "module", "page" or "category"
  std::string name;  // shown on the keyword's page
};

// The page of a keyword that several entries share: a table of them.
std::string KeywordPage(const SiteContext& site, std::string_view path, const std::string& keyword,
                        const std::vector<const Keyed*>& entries) {
  const std::string_view nl = platform::kLineEnd;
  std::string main = "<main>";
  main += nl;
  main += "<h1>" + EscapeHtmlText(keyword) + "</h1>";
  main += nl;
  main += "<p class=\"facts\">" + std::to_string(entries.size()) +
          " entries of the index share this keyword.</p>";
  main += nl;
  main += "<table>";
  main += nl;
  main += "<tr><th>Name</th><th>Kind</th><th>Defined in</th><th>Summary</th></tr>";
  main += nl;
  for (const Keyed* entry : entries) {
    std::string defined;
    std::string summary;
    if (entry->ref) {
      const std::int64_t line = site.records.FirstLineOf(*entry->ref);
      defined = site.records.WrittenPathOf(FileIndexOf(site.facts.model(), *entry->ref));
      if (line > 0) defined += ", line " + std::to_string(line);
      summary = site.SummaryOf(*entry->ref);
    }
    main += "<tr><td>" +
            Link(SiteLayout::Relative(path, entry->page), Markup::Text(entry->name)).Html() +
            "</td><td>" + EscapeHtmlText(entry->what) + "</td><td>" + EscapeHtmlText(defined) +
            "</td><td>" + EscapeHtmlText(summary) + "</td></tr>";
    main += nl;
  }
  main += "</table>";
  main += nl;
  main += "</main>";
  main += nl;
  return ComposeSitePage(SiteFrameOf(site.facts, site.layout, path, keyword, /*helpViewer=*/true),
                         Markup::Raw(std::move(main)));
}

// The page name of a keyword: letters, digits, "_" and "-" (the rest "_",
// so nothing in it asks to be escaped in a link or the help file's lists),
// apart from every other keyword's with letter case ignored, as the file
// system takes names.
std::string KeywordPagePath(const std::string& keyword, std::unordered_set<std::string>& taken) {
  std::string plain = keyword;
  for (char& c : plain) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
    if (!kept) c = '_';
  }
  // A keyword with no name still gets a page name that no file hides.
  const std::string stem = SiteLayout::SitePageName(plain.empty() ? "_" : plain);
  std::string name = stem;
  for (int n = 2; !taken.insert(FoldedAscii(name)).second; ++n) {
    name = stem + "_" + std::to_string(n);
  }
  return std::string(kHelpKeywordFolder) + "/" + name + ".html";
}

}  // namespace

std::string HelpContentsName(const std::string& stem) { return stem + "_TOC.hhc"; }
std::string HelpIndexName(const std::string& stem) { return stem + "_Index.hhk"; }

HelpFileText ComposeHelpContents(const SiteContext& site) {
  Sitemap map(true);
  std::size_t shared = 0;
  map.Entry("Home", HelpPath(kSiteHome));
  std::vector<const ModuleFacts*> modules;
  for (const ModuleFacts& module : site.records.Modules()) modules.push_back(&module);
  std::stable_sort(modules.begin(), modules.end(), [](const ModuleFacts* a, const ModuleFacts* b) {
    return NameBefore(a->name, b->name);
  });
  for (const ModuleFacts* module : modules) {
    if (!map.Book(module->name, HelpPath(site.layout.ModulePath(module->name)))) continue;
    shared += ModuleBook(site, module->name, map);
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

HelpIndex ComposeHelpIndex(const SiteContext& site) {
  const auto before = [](const std::string& a, const std::string& b) { return NameBefore(a, b); };
  std::map<std::string, std::vector<Keyed>, decltype(before)> keywords(before);
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : site.facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      if (!site.facts.HasPage(ref)) continue;
      const std::string name = site.facts.DisplayNameOf(ref);
      const std::string module(site.facts.ModuleOf(ref));
      const std::vector<std::string> where = WhereDetails(site, ref);
      const std::string page = site.layout.ItemPath(ref);
      std::vector<std::string> details{traits.name};
      details.insert(details.end(), where.begin(), where.end());
      const std::string qualified = site.QualifiedName(ref);
      keywords[name].push_back(
          {{module.empty() ? "Top level" : module, details}, page, ref, traits.name, qualified});
      if (!module.empty()) {
        keywords[module + "::" + name].push_back(
            {{traits.name, where}, page, ref, traits.name, qualified});
      }
    }
  }
  for (const ModuleFacts& module : site.records.Modules()) {
    keywords[module.name].push_back(
        {{"module", {}}, site.layout.ModulePath(module.name), {}, "module", module.name});
  }
  const auto page = [&keywords](const std::string& keyword, std::string_view path) {
    keywords[keyword].push_back({{"page", {}}, std::string(path), {}, "page", keyword});
  };
  page("Top level", kSiteTopLevel);
  page("Coverage", kSiteCoverage);
  if (!site.facts.Tags().deprecated.empty()) page("Deprecated", kSiteDeprecated);
  if (!site.facts.Tags().todos.empty()) page("To do", kSiteTodo);
  for (const KindTraits& traits : kKinds) {
    if (!site.facts.HasIndexPage(traits.kind)) continue;
    const std::string heading = SiteLayout::KindHeading(traits.kind);
    keywords[heading].push_back(
        {{"category", {}}, SiteLayout::IndexPath(traits.kind), {}, "category", heading});
  }

  HelpIndex index;
  std::unordered_set<std::string> taken;
  Sitemap map(false);
  for (auto& [keyword, entries] : keywords) {
    if (entries.size() == 1) {
      map.Entry(keyword, HelpPath(entries.front().page));
      continue;
    }
    // The keyword opens the page that lists its entries; below it, each
    // entry opens its own, labelled by module.
    std::vector<HelpLabel> labels;
    for (const Keyed& entry : entries) labels.push_back(entry.label);
    const std::vector<std::string> shown = DistinctLabels(labels);
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(shown[a], shown[b]); });
    if (HoldsControlCharacter(keyword)) continue;
    const std::string path = KeywordPagePath(keyword, taken);
    if (!map.Book(keyword, HelpPath(path))) continue;
    std::vector<const Keyed*> listed;
    for (const std::size_t i : order) {
      // The page lists what the index shows.
      if (HoldsControlCharacter(shown[i]) || HoldsControlCharacter(entries[i].page)) continue;
      map.Entry(shown[i], HelpPath(entries[i].page));
      listed.push_back(&entries[i]);
    }
    map.EndBook();
    index.pages.push_back({path, KeywordPage(site, path, keyword, listed)});
  }
  index.file = map.Finish(0);
  return index;
}

bool WriteHelpFile(const MainLog& log, const std::string& path, const std::string& text) {
  platform::ReplacingFile file;
  // The chain stops at the first step that fails, so Commit is reached only after the whole text
  // was written, and a failed call is logged once.
  if (!file.Begin(path) || !file.Write(text) || !file.Commit()) {
    log.CouldNotWrite(path);
    return false;
  }
  return true;
}

}  // namespace scrivel
