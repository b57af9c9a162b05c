/*
 * Builds the HTML of the site's pages as Markup and puts the frame around it. SiteContext's
 * constructor walks the catalog and keeps summaries, documented flags, public counts and the
 * records grouped by module; the page builders read these. HomePage, ModulePage, IndexPage and
 * ReportPage return a whole page as a string, while WriteItemPage sends a declaration's page to a
 * PageWriter in pieces and gives up when the run is interrupted. Links are made from the layout's
 * paths as seen from the page's own path, and a source line is linked once its source page is
 * known to have it.
 */
#include "export/site/site_pages.h"

#include <algorithm>
#include <span>

#include "export/comment_text.h"
#include "export/doc_tags.h"
#include "export/site/comment_html.h"
#include "export/site/markdown.h"
#include "export/site/prose_links.h"
#include "export/site/signature_wrap.h"
#include "export/site/site_frame.h"
#include "export/site/site_sidebar.h"
#include "html/markup.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

Markup SourceLineLink(const SiteContext& site, std::string_view from, std::int32_t file,
                      std::int64_t line) {
  const Markup shown = Markup::Text("line " + std::to_string(line));
  const std::string source = site.layout.SourcePath(file);
  const auto lines = site.sourceLines.find(file);
  if (source.empty() || lines == site.sourceLines.end() || line <= 0 ||
      static_cast<std::size_t>(line) > lines->second) {
    return shown;
  }
  return PlaceLink(site, from, source, "L" + std::to_string(line), shown);
}

// Link writes the href, and the fragment is then put in before its closing quote. From
// "procedures/A.html" to "source/M.pb.html" with "L12", the href "../source/M.pb.html" becomes
// "../source/M.pb.html#L12". A link within one page starts from an empty href and ends as "#L12"
// alone. The fragment is not escaped here, so it must be made of plain characters, as line numbers
// and index letters are.
Markup PlaceLink(const SiteContext& site, std::string_view from, std::string_view to,
                 std::string_view fragment, const Markup& shown) {
  // The fragment is added after the path is escaped, which would take its "#".
  const bool self = from == to;
  // The bare file name of the page itself is not used in the href, but the src attribute below
  // needs it. For a page at the root rfind finds no "/", and npos + 1 wraps to 0, which takes the
  // whole name.
  const std::string page =
      self ? std::string(to.substr(to.rfind('/') + 1)) : SiteLayout::Relative(from, to);
  std::string link = Link(self ? std::string_view() : page, shown).Html();
  // The first quote followed by ">" ends the start tag, which stands before the shown text. The
  // replacement swaps that one quote for the tail, whose own quotes close the attributes, and
  // leaves the ">" in place. This needs the href to be the last attribute that Link writes.
  const std::size_t end = link.find("\">");
  std::string tail = "#" + std::string(fragment) + "\"";
  if (site.helpViewer) {
    // The help compiler keys an anchor by its page's file name but a link by
    // its path, so no link from a folder would find its anchor; given an
    // src, it checks the page the link opens and leaves the anchor be.
    tail += " src=\"" + EscapeHtmlAttribute(EscapeUrlPath(page)) + "\"";
  }
  link.replace(end, 1, tail);
  return Markup::Raw(std::move(link));
}

namespace {

const std::string_view kNl = platform::kLineEnd;

Markup Line() { return Markup::Raw(std::string(kNl)); }

// Wraps content in one element. The name and the attributes are written as they are given, so a
// caller builds attributes from constants, or from ids that SectionId and ParameterId have reduced
// to plain characters.
Markup Element(std::string_view name, const Markup& content, std::string_view attributes = {}) {
  std::string html = "<" + std::string(name);
  if (!attributes.empty()) html += " " + std::string(attributes);
  html += ">";
  html += content.Html();
  html += "</" + std::string(name) + ">";
  return Markup::Raw(std::move(html));
}

// The link to copy beside a place of a page with an id: shown on hover and
// focus (the stylesheet's "a.anchor"). The help viewer has no address to
// copy, and its compiler reads a link to "#id" as one to a missing file:
// there the id alone.
Markup SelfLink(std::string_view id, std::string_view what, bool helpViewer) {
  if (helpViewer) return Markup();
  return Markup::Raw("<a class=\"anchor\" href=\"#" + std::string(id) +
                     "\" aria-label=\"Link to this " + std::string(what) + "\">\xC2\xB6</a>");
}

// A heading; with an id, one a link can name, its link to copy beside it.
Markup Heading(int level, const Markup& content, std::string_view id = {},
               bool helpViewer = false) {
  if (id.empty()) return Element("h" + std::to_string(level), content) + Line();
  return Element("h" + std::to_string(level), content + SelfLink(id, "section", helpViewer),
                 "id=\"" + std::string(id) + "\"") +
         Line();
}

// The id of a section from its heading: "Return value" is "return-value".
std::string SectionId(std::string_view prefix, std::string_view heading) {
  // The prefix is taken as it stands. Of the heading, letters are lowered, digits and "_" are
  // kept, a run of blanks becomes one "-" and other bytes are dropped: "module-" with "My_App2"
  // gives "module-my_app2". A blank right after a "-" adds nothing, because the last byte written
  // is looked at first.
  std::string id(prefix);
  for (const char c : heading) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') id += c;
    if (c >= 'A' && c <= 'Z') id += static_cast<char>(c - 'A' + 'a');
    if (c == ' ' && !id.empty() && id.back() != '-') id += '-';
  }
  return id;
}

// Ids of one page, each given once: a second "member-x" is "member-x-2".
class PageIds {
 public:
  std::string Take(std::string id) {
    // The count is kept under the id as it was asked for, before the suffix: three calls with
    // "param-x" give "param-x", "param-x-2" and "param-x-3". The suffixed form is not counted
    // itself, so an id passed in should not look like one; ParameterId's cannot, since it keeps no
    // "-" of a name.
    const std::size_t seen = ++taken_[id];
    if (seen > 1) id += "-" + std::to_string(seen);
    return id;
  }

 private:
  std::unordered_map<std::string, std::size_t> taken_;
};

// A doc tag's text: CommonMark, as its author may have written it.
Markup Rendered(std::string_view utf8, const ProseLinks* prose = nullptr) {
  return Markup::Raw(WithBuildLineEnds(RenderCommentUtf8(utf8, prose)));
}

// A labelled block: a deprecation, a to-do or a note.
Markup Notice(std::string_view kind, const Markup& label, std::string_view text,
              const ProseLinks* prose = nullptr) {
  // The label does not depend on the text: a deprecation tag without a reason still gets its box.
  Markup content = Element("p", label, "class=\"label\"");
  if (!text.empty()) content += Rendered(text, prose);
  return Element("div", content, "class=\"notice " + std::string(kind) + "\"") + Line();
}

// What of a plain comment is documentation: shown as written.
Markup Written(std::string_view documentation, const ProseLinks* prose = nullptr) {
  return Markup::Raw(WithBuildLineEnds(RenderCommentDocumentationUtf8(documentation, prose)));
}

// A comment that documents the record from elsewhere, labelled with where.
Markup OtherComment(std::string_view label, std::string_view utf8,
                    const ProseLinks* prose = nullptr) {
  return Element("div",
                 Line() + Element("p", Markup::Text(label), "class=\"label\"") + Line() +
                     Written(utf8, prose),
                 "class=\"comment-of\"") +
         Line();
}

// The whole-page builders end here, with their content in the "main" element and the frame around
// it. The frame holds views of path and title, which need to live until the composed string is
// returned, so callers keep both in locals or constants.
std::string Page(const SiteContext& site, std::string_view path, std::string_view title,
                 const Markup& main, bool wide = false) {
  return ComposeSitePage(SiteFrameOf(site.facts, site.layout, path, title, site.helpViewer),
                         Element("main", Line() + main, wide ? "class=\"wide\"" : "") + Line());
}

// A record's link text and target from the page at from.
Markup RecordLink(const SiteContext& site, std::string_view from, RecordRef ref) {
  return Link(SiteLayout::Relative(from, site.layout.ItemPath(ref)),
              Markup::Text(site.QualifiedName(ref)));
}

// The segments of a path, "." gone and ".." taking the one before; false
// when a ".." goes above the path's start.
bool Segments(std::string_view path, std::vector<std::string_view>& segments) {
  // Both "/" and "\" part segments, and empty segments are dropped, so "/a//b/./c/../d" gives a, b
  // and d. The leading separator leaves no trace; a caller that must tell "/a" from "a" looks at
  // the path itself, as RepositoryUrl does. The segments are views into path, which has to outlive
  // them.
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty() || segments.back() == "..") return false;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return true;
}

// The address of a file's line in the project's repository, from the
// project's SourceURL: "{path}" the file's path below the main file's
// folder, each segment percent-escaped, "{line}" the line. "" without a
// SourceURL, and for a file outside that folder (the repository's layout
// above it is not known) or with no line.
std::string RepositoryUrl(const SiteContext& site, std::int32_t file, std::int64_t line) {
  const std::string& pattern = site.sourceUrl;
  if (pattern.empty() || line <= 0) return {};
  // Both strings stay in locals because folder and path hold views into them until the address is
  // built. Index -1 is the main source file.
  const std::string main = site.records.ReadPathOf(-1);
  const std::string read = site.records.ReadPathOf(file);
  std::vector<std::string_view> folder;
  std::vector<std::string_view> path;
  // A main file written without a folder gives an empty folder list: beside "App.pb", the file
  // "ui/Win.pbi" qualifies with its whole path. The size test asks for at least one segment more
  // than the folder has, the file's own name.
  const std::size_t cut = main.find_last_of("/\\");
  if (read.empty() ||
      !Segments(cut == std::string::npos ? "" : std::string_view(main).substr(0, cut), folder) ||
      !Segments(read, path) || path.size() <= folder.size()) {
    return {};
  }
  // Segments drops a leading separator, so "/src/a.pbi" and "src/a.pbi" come out the same. This
  // test keeps an absolute path from matching a relative folder, and the reverse.
  const bool absolute = !main.empty() && (main.front() == '/' || main.front() == '\\');
  if (absolute != (!read.empty() && (read.front() == '/' || read.front() == '\\'))) return {};
  // The file lies below the main file's folder when its first segments are the folder's. They are
  // compared without regard to ASCII case on Windows and byte for byte elsewhere.
  for (std::size_t k = 0; k < folder.size(); ++k) {
    const bool same =
        platform::kIsWindows ? EqualsIgnoringAsciiCase(folder[k], path[k]) : folder[k] == path[k];
    if (!same) return {};
  }
  // What follows the folder becomes "{path}": with the main file "src/Main.pb", the file
  // "src/ui/My Window.pbi" gives "ui/My%20Window.pbi". The "/" is added between segments here,
  // outside the escaping, so it stays a separator.
  std::string relative;
  for (std::size_t k = folder.size(); k < path.size(); ++k) {
    if (!relative.empty()) relative += '/';
    // Every byte but the unreserved ones as "%XX": a repository's address
    // reads each segment as one name.
    for (const char c : RecordFacts::Utf8(path[k])) {
      const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                              c == '~';
      if (unreserved) {
        relative += c;
      } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // A byte past 0x7F may be negative as a char; the cast keeps both indexes into kHex
        // between 0 and 15. A blank is 0x20, so its upper half gives "2" and its lower half "0".
        const auto byte = static_cast<unsigned char>(c);
        relative += '%';
        relative += kHex[byte >> 4];
        relative += kHex[byte & 15u];
      }
    }
  }
  std::string url;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 6, "{path}") == 0) {
      url += relative;
      i += 6;
    } else if (pattern.compare(i, 6, "{line}") == 0) {
      url += std::to_string(line);
      i += 6;
    } else {
      url += pattern[i++];
    }
  }
  return url;
}

// "Defined in <file>, line N", the file linked to its source page and line;
// another verb than "Defined" where asked, and a tail after the line.
Markup DefinedIn(const SiteContext& site, std::string_view from, std::int32_t file,
                 std::int64_t line, std::string_view verb = "Defined", std::string_view tail = {}) {
  const std::string name = site.records.WrittenPathOf(file);
  const std::string source = site.layout.SourcePath(file);
  const auto lines = site.sourceLines.find(file);
  Markup shown = Markup::Text(name);
  // The file's name has three forms: linked to the line when the source page has it, linked to the
  // top of the page when the line is out of range, and plain text when the file has no source page
  // on record. The repository link below has conditions of its own, so it can appear beside a
  // plain name.
  if (!source.empty() && lines != site.sourceLines.end()) {
    const bool lineExists = line > 0 && static_cast<std::size_t>(line) <= lines->second;
    shown = lineExists ? PlaceLink(site, from, source, "L" + std::to_string(line), shown)
                       : Link(SiteLayout::Relative(from, source), shown);
  }
  Markup text = Markup::Text(std::string(verb) + " in ") + shown;
  if (line > 0) text += Markup::Text(", line " + std::to_string(line));
  // An empty address leaves out the parentheses too. RepositoryUrl escapes the file's path but
  // copies the pattern's own characters, so an "&" in the pattern is escaped for the attribute
  // here.
  if (const std::string url = RepositoryUrl(site, file, line); !url.empty()) {
    text += Markup::Text(" (") +
            RawLink(EscapeHtmlAttribute(url), Markup::Text("in the repository")) +
            Markup::Text(")");
  }
  text += Markup::Text(tail);
  return Element("p", text, "class=\"defined\"") + Line();
}

// The id of a parameter's row: "param-" and its bare name.
std::string ParameterId(std::string_view name) {
  // The bytes kept are ASCII letters, digits and "_", so the id can go into an attribute without
  // escaping. Case is kept, unlike in SectionId. Names that differ just in dropped bytes share an
  // id, and a name made of such bytes alone leaves "param-", which is why the rows pass their ids
  // through PageIds.
  std::string id = "param-";
  for (const char c : DocParameterName(name)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      id += c;
    }
  }
  return id;
}

// Links a type to the page of its declaration when the name resolves in scope, and shows plain
// text when it does not. The lookup takes the name trimmed and without a final "()", while the
// cell keeps it as written: "Item()" is looked up as "Item" and shown as "Item()".
Markup TypeCell(const SiteContext& site, std::string_view from, std::string_view type,
                const NameScope& scope) {
  std::string_view bare = TrimSpaces(type);
  if (bare.ends_with("()")) bare.remove_suffix(2);
  const std::optional<RecordRef> target = site.names.ResolveType(bare, scope);
  if (!target) return Markup::Text(type);
  return Link(SiteLayout::Relative(from, site.layout.ItemPath(*target)), Markup::Text(type));
}

// Lists the records in the order given, with a dash and the summary where there is one. An empty
// refs would still give an empty list element, so Groups leaves such kinds out before it calls
// this.
Markup Entries(const SiteContext& site, std::string_view from, const std::vector<RecordRef>& refs) {
  Markup list = Markup::Raw("<ul class=\"entries\">") + Line();
  for (const RecordRef ref : refs) {
    Markup item = RecordLink(site, from, ref);
    const std::string& summary = site.SummaryOf(ref);
    if (!summary.empty()) item += Markup::Text(" \xE2\x80\x94 " + summary);
    list += Element("li", item) + Line();
  }
  return list + Markup::Raw("</ul>") + Line();
}

// The groups of a module page: a heading per kind that has records.
Markup Groups(const SiteContext& site, std::string_view from, const KindGroups& groups, int level,
              std::string_view visibility, bool (*keep)(const SiteContext&, RecordRef)) {
  // Kinds follow the order of kKinds, so module pages show their headings in one order. A kind
  // gets a heading when keep accepts at least one of its records. If none does for the whole
  // module the markup stays empty, and ModulePage relies on that to leave out "Public" or
  // "Private".
  Markup markup;
  for (const KindTraits& traits : kKinds) {
    std::vector<RecordRef> refs;
    for (const RecordRef ref : groups[IndexOf(traits.kind)]) {
      if (keep(site, ref)) refs.push_back(ref);
    }
    if (refs.empty()) continue;
    markup += Heading(level, Markup::Text(SiteLayout::KindHeading(traits.kind)),
                      SiteLayout::KindSection(traits.kind, visibility), site.helpViewer);
    markup += Entries(site, from, refs);
  }
  return markup;
}

// The filters for Groups. Public and Private split a module's records between them; Any serves the
// top-level page, which shows no such split.
bool Public(const SiteContext& site, RecordRef ref) { return site.records.IsPublic(ref); }
bool Private(const SiteContext& site, RecordRef ref) { return !site.records.IsPublic(ref); }
bool Any(const SiteContext&, RecordRef) { return true; }

}  // namespace

// Works out the documentation of the records that have a page, so that lists, totals and the
// report need not do it again. The counts and groups are complete once the constructor returns,
// and the page builders take the context as const.
SiteContext::SiteContext(const SiteFacts& facts_, const SiteLayout& layout_,
                         const SiteNames& names_, std::string homeText_, SourceLines sourceLines_,
                         bool helpViewer_, std::string sourceUrl_,
                         std::unordered_map<std::string, std::string> homeImages_)
    : facts(facts_),
      records(facts_.records()),
      layout(layout_),
      names(names_),
      homeText(std::move(homeText_)),
      sourceLines(std::move(sourceLines_)),
      helpViewer(helpViewer_),
      sourceUrl(std::move(sourceUrl_)),
      homeImages(std::move(homeImages_)) {
  const Catalog& catalog = facts.catalog();
  for (const KindTraits& traits : kKinds) {
    const std::size_t kind = IndexOf(traits.kind);
    const std::size_t count = CountOf(facts.model(), traits.kind);
    // These tables are indexed by a record's position in the model, not by its place in the
    // catalog's order, so they take their size from the model's count. A record without a page
    // keeps the empty values it gets here and is in neither the counts nor the groups.
    summaries_[kind].resize(count);
    documented_[kind].resize(count);
    for (const std::uint32_t position : catalog.Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      if (!facts.HasPage(ref)) continue;
      const RecordFacts::Documentation documentation = records.DocumentationOf(ref);
      summaries_[kind][position] = documentation.Summary();
      const bool documented = documentation.Documented();
      documented_[kind][position] = documented;
      if (records.IsPublic(ref)) {
        ++publicCount_;
        if (documented) ++documentedPublic_;
      }
      // Records are added in the catalog's order, so the pages list them without sorting.
      // Declarations outside a module have an empty module name and gather under "", the key that
      // ModulePage and ReportPage use for the top level.
      groups_[records.ModuleOf(ref)][kind].push_back(ref);
    }
  }
}

// A record outside a module is shown by its bare name; one inside reads "Window::Create".
std::string SiteContext::QualifiedName(RecordRef ref) const {
  const std::string name = records.DisplayNameOf(ref);
  const std::string module = records.ModuleOf(ref);
  return module.empty() ? name : module + "::" + name;
}

// A module without grouped records has no entry in the map. The empty none_ stands in for it, so a
// caller can loop over the result without a test, and the lookup adds nothing to the map.
const KindGroups& SiteContext::GroupsOf(std::string_view module) const {
  const auto found = groups_.find(std::string(module));
  return found == groups_.end() ? none_ : found->second;
}

// The author line and the home text are left out when they are empty. The module list is written
// even for a project without modules, since "Top level" is added to it after the loop.
std::string HomePage(const SiteContext& site) {
  const std::string_view path = kSiteHome;
  const RecordFacts& records = site.records;
  const std::string title = records.ProjectName().empty() ? "Documentation" : records.ProjectName();
  Markup main = Heading(1, Markup::Text(title));
  if (!records.ProjectAuthor().empty()) {
    main += Element("p", Markup::Text("By " + records.ProjectAuthor()), "class=\"facts\"") + Line();
  }
  if (!site.homeText.empty()) {
    // Names in the home text are resolved as seen from outside a module, in the main source file,
    // and the addresses are relative to the home page. The links object below points to prose, so
    // prose has to stay alive until the Markdown is rendered.
    ProseLinks prose(site.names, "", -1, [&](RecordRef target) {
      return SiteLayout::Relative(path, site.layout.ItemPath(target));
    });
    if (site.helpViewer) prose.PagesOnly();
    // An image's address is looked up as it is written in the home text. When homeImages has it,
    // the path found there is made relative to this page and escaped for a URL; nullopt tells the
    // renderer that there is no path for it.
    MarkdownLinks links{&prose, true, [&](std::string_view address) -> std::optional<std::string> {
                          const auto copy = site.homeImages.find(std::string(address));
                          if (copy == site.homeImages.end()) return std::nullopt;
                          return EscapeUrlPath(SiteLayout::Relative(path, copy->second));
                        }};
    main += Element("div", Markup::Raw(WithBuildLineEnds(RenderMarkdownUtf8(site.homeText, links))),
                    "class=\"home-text\"") +
            Line();
  }
  main += Heading(2, Markup::Text("Modules"), kHomeModulesId, site.helpViewer);
  Markup modules = Markup::Raw("<ul class=\"entries\">") + Line();
  for (const ModuleFacts* module : site.facts.ModulesByName()) {
    Markup item = Link(SiteLayout::Relative(path, site.layout.ModulePath(module->name)),
                       Markup::Text(module->name));
    const std::string summary = CommentSummary(CommentDocumentation(module->comment));
    if (!summary.empty()) item += Markup::Text(" \xE2\x80\x94 " + summary);
    modules += Element("li", item) + Line();
  }
  modules +=
      Element("li", Link(SiteLayout::Relative(path, kSiteTopLevel), Markup::Text("Top level")) +
                        Markup::Text(" \xE2\x80\x94 declarations outside every module")) +
      Line();
  main += modules + Markup::Raw("</ul>") + Line();

  main += Heading(2, Markup::Text("Declarations"), "declarations", site.helpViewer);
  Markup table = Markup::Raw("<table>") + Line() +
                 Markup::Raw("<tr><th>Kind</th><th>Count</th></tr>") + Line();
  for (const KindTraits& traits : kKinds) {
    // Modules are listed above; a kind the project does not use has no index.
    if (!site.facts.HasIndexPage(traits.kind)) continue;
    const std::size_t count = site.facts.IndexCount(traits.kind);
    const Markup name = Link(SiteLayout::Relative(path, SiteLayout::IndexPath(traits.kind)),
                             Markup::Text(SiteLayout::KindHeading(traits.kind)));
    table +=
        Element("tr", Element("td", name) + Element("td", Markup::Text(std::to_string(count)))) +
        Line();
  }
  main += table + Markup::Raw("</table>") + Line();
  // Both numbers are the context's, the same ones the report page opens with, so the link and the
  // page behind it agree.
  main += Element("p", Link(SiteLayout::Relative(path, kSiteCoverage),
                            Markup::Text(std::to_string(site.DocumentedPublicCount()) + " of " +
                                         std::to_string(site.PublicCount()) +
                                         " public declarations documented"))) +
          Line();
  return Page(site, path, title, main);
}

// A null module means the top-level page: its name is then "", for which ModulePath gives the
// top-level file and GroupsOf the declarations outside modules. That page has its kinds directly
// at level 2, with ids such as "procedures". A module's page has "Public" and "Private" at level 2
// and the kinds below them at level 3, with ids such as "public-procedures".
std::string ModulePage(const SiteContext& site, const ModuleFacts* module) {
  const std::string name = module == nullptr ? std::string() : module->name;
  const std::string path = site.layout.ModulePath(name);
  const std::string title = module == nullptr ? "Top level" : "Module " + name;
  Markup main = Heading(1, Markup::Text(title));
  const KindGroups& groups = site.GroupsOf(name);
  if (module == nullptr) {
    main += Element("p", Markup::Text("Declarations outside every module."), "class=\"facts\"") +
            Line();
    main += Groups(site, path, groups, 2, "", Any);
  } else {
    // Names in the module's comment are resolved from inside the module.
    ProseLinks prose(site.names, name, -1, [&](RecordRef target) {
      return SiteLayout::Relative(path, site.layout.ItemPath(target));
    });
    if (site.helpViewer) prose.PagesOnly();
    if (!module->comment.empty()) main += Written(module->comment, &prose);
    // A heading only over something.
    const Markup shown = Groups(site, path, groups, 3, "public", Public);
    if (!shown.empty())
      main += Heading(2, Markup::Text("Public"), "public", site.helpViewer) + shown;
    const Markup hidden = Groups(site, path, groups, 3, "private", Private);
    if (!hidden.empty()) {
      main += Heading(2, Markup::Text("Private"), "private", site.helpViewer) + hidden;
    }
  }
  return Page(site, path, title, main);
}

namespace {

// A page past this size goes to its file in pieces, as the described pages
// do: a page of a very long declaration is never held whole.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// A page's text as it is composed, handed to its file a piece at a time once
// it grows past kPieceBytes; a piece larger than that is not copied.
class PageOut {
 public:
  PageOut(PageWriter& writer, std::string relative) : pieces_(writer, std::move(relative)) {}
  void Add(std::string_view html) {
    // The buffer holds at most kPieceBytes, 1,048,576 bytes. With 900,000 held, another 200,000
    // would pass that, so the 900,000 are written and the new text starts the buffer again. What
    // is held goes out before a larger piece is written directly, which keeps the page in order.
    if (buffer_.size() + html.size() <= kPieceBytes) {
      buffer_ += html;
      return;
    }
    if (!buffer_.empty()) pieces_.Write(buffer_);
    buffer_.clear();
    if (html.size() > kPieceBytes) {
      pieces_.Write(html);
    } else {
      buffer_ += html;
    }
  }
  // Ends the file; an unfinished one (dropped at a stop) is removed.
  void Finish() { pieces_.Finish(buffer_); }

 private:
  PageWriter::Pieces pieces_;
  std::string buffer_;
};

}  // namespace

// Collects the page part by part in main, hands it to out at several points and empties main after
// it. Text reaches the file in the order of the Add calls, so a new section has to be added to
// main before the hand-over that should carry it. Sections without content are left out, heading
// and all. A return at an interruption leaves out without Finish, which drops the file.
void WriteItemPage(const SiteContext& site, RecordRef ref, PageWriter& writer,
                   const std::string& relative) {
  const RecordFacts& facts = site.records;
  const Model& model = facts.model();
  const std::string path = site.layout.ItemPath(ref);
  const std::string title = site.QualifiedName(ref);
  const std::string module = facts.ModuleOf(ref);
  const std::int32_t file = FileIndexOf(model, ref);
  // The scope reads module, so module is a local that lives as long as the page is composed.
  const NameScope scope{module, file};
  const auto href = [&](RecordRef target) {
    return SiteLayout::Relative(path, site.layout.ItemPath(target));
  };
  ProseLinks prose(site.names, module, file, href, ref);
  if (site.helpViewer) prose.PagesOnly();
  // The parameters' names are given to prose before a text is rendered through it; a description
  // rendered earlier would be linked without regard to them.
  for (const ParameterFacts& parameter : facts.ParametersOf(ref)) {
    prose.Shadow(DocParameterName(parameter.name));
  }
  PageIds ids;

  Markup trail = Link(SiteLayout::Relative(path, kSiteHome), Markup::Text("Home")) +
                 Markup::Text(" \xE2\x80\xBA ") +
                 Link(SiteLayout::Relative(path, site.layout.ModulePath(module)),
                      Markup::Text(module.empty() ? "Top level" : module)) +
                 Markup::Text(" \xE2\x80\xBA ") +
                 Link(SiteLayout::Relative(path, SiteLayout::IndexPath(ref.kind)),
                      Markup::Text(SiteLayout::KindHeading(ref.kind)));
  const RecordFacts::Documentation documentation = facts.DocumentationOf(ref);
  const DocTags& doc = documentation.tags;
  Markup main = Element("p", trail, "class=\"facts\"") + Line();
  main += Heading(1, Markup::Text(title));
  const bool inModule = !module.empty();
  // A declaration outside a module carries the badge "top level" in place of its visibility.
  main +=
      Element("p",
              Element("span", Markup::Text(TraitsOf(ref.kind).name), "class=\"badge\"") +
                  Markup::Text(" ") +
                  Element("span",
                          Markup::Text(!inModule             ? "top level"
                                       : facts.IsPublic(ref) ? "public"
                                                             : "private"),
                          "class=\"badge\"") +
                  (doc.deprecated ? Markup::Text(" ") + Element("span", Markup::Text("deprecated"),
                                                                "class=\"badge\"")
                                  : Markup()),
              "class=\"facts\"") +
      Line();
  if (doc.deprecated) main += Notice("deprecated", Markup::Text("Deprecated"), doc.deprecation);
  // The frame keeps views of path and pageTitle and is read twice, by SitePageHead now and by
  // SitePageTail at the end, so both strings must live through the whole method. The document's
  // title puts the name first, "Create — Window", where the heading on the page reads
  // "Window::Create".
  const std::string pageTitle =
      facts.DisplayNameOf(ref) + (module.empty() ? std::string() : " \xE2\x80\x94 " + module);
  SiteFrame frame = SiteFrameOf(site.facts, site.layout, path, pageTitle, site.helpViewer);
  // SiteFrameOf gives the sidebar of the general pages. It is replaced before the head is written,
  // so that head and tail are made from the same frame.
  frame.sidebar = ModuleSidebar(site, ref, path);
  PageOut out(writer, relative);
  out.Add(SitePageHead(frame));
  out.Add("<main>");
  out.Add(kNl);
  out.Add(main.Html());
  // The declaration goes to the page as it was linked, not copied again.
  out.Add("<pre class=\"signature\"><code>");
  // A declaration written over continued lines keeps them, ended as the page's.
  out.Add(WithBuildLineEnds(
      LinkTypes(WrapSignature(facts.SignatureOf(ref), kNl), site.names, scope, href).Html()));
  out.Add("</code></pre>");
  out.Add(kNl);
  // What main held is in out already; emptying it keeps the next hand-over from writing it twice.
  main = Markup();

  // The description from the doc tags comes first, and the plain comment stands in when there is
  // none. The comments at the Declare and over the group are added in either case, under labels
  // that say where they stand.
  if (!doc.description.empty()) {
    main += Rendered(doc.description, &prose);
  } else if (!documentation.comment.empty()) {
    main += Written(documentation.comment, &prose);
  }
  if (!documentation.declare.empty()) {
    main += OtherComment("At its Declare", documentation.declare, &prose);
  }
  if (!documentation.group.empty()) {
    main += OtherComment("Over its group", documentation.group, &prose);
  }
  for (const std::string& note : doc.notes) {
    main += Notice("note", Markup::Text("Note"), note, &prose);
  }
  for (const std::string& todo : doc.todos) {
    main += Notice("todo", Markup::Text("To do"), todo, &prose);
  }
  // A to-do in the body is passed over when the doc tags have one with exactly the same text, so
  // it does not show twice. One that differs in case or spacing is shown as well, with a link to
  // its line.
  for (const BodyLabel& todo : facts.BodyTodosOf(ref)) {
    if (std::find(doc.todos.begin(), doc.todos.end(), todo.text) != doc.todos.end()) continue;
    main += Notice("todo", Markup::Text("To do, ") + SourceLineLink(site, path, file, todo.line),
                   todo.text, &prose);
  }

  // Parameters: those of the declaration, each with its "@param" text, then
  // any "@param" that names none of them.
  const std::vector<ParameterFacts> parameters = facts.ParametersOf(ref);
  // Marks the "@param" lines that a declared parameter has taken; the others get rows of their own
  // below, so their text is not lost. For one parameter x and two "@param x" lines, the first
  // fills the row "param-x" and the second makes the row "param-x-2".
  std::vector<bool> used(doc.parameters.size(), false);
  // The default column only where some parameter has a default.
  const bool defaults =
      std::any_of(parameters.begin(), parameters.end(),
                  [](const ParameterFacts& p) { return !p.defaultValue.empty(); });
  const auto code = [](const Markup& text) { return text.empty() ? text : Element("code", text); };
  // Each name's "@param" lines in their order, the next one to take first:
  // a parameter takes the first not taken of its name.
  struct Described {
    std::vector<std::size_t> lines;
    std::size_t next = 0;
  };
  // The key is the bare name with ASCII case folded, so "@param Width" describes a parameter
  // written "width". The map also spares a search through the "@param" lines for each parameter of
  // a long declaration.
  std::unordered_map<std::string, Described> described;
  for (std::size_t k = 0; k < doc.parameters.size(); ++k) {
    described[FoldedAscii(DocParameterName(doc.parameters[k].first))].lines.push_back(k);
  }
  Markup rows;
  for (const ParameterFacts& parameter : parameters) {
    // A page under way at a stop is not written (PageWriter::Write).
    if (platform::Interrupted()) return;
    std::string text;
    const auto found = described.find(FoldedAscii(DocParameterName(parameter.name)));
    if (found != described.end() && found->second.next < found->second.lines.size()) {
      // Taking a line moves next on, so a second parameter of the same name gets the second line.
      // Past the last line the text stays empty, and the parameter's own comment is used.
      const std::size_t k = found->second.lines[found->second.next++];
      used[k] = true;
      text = doc.parameters[k].second;
    }
    // Declared parameters take their ids before the loop for the left-over "@param" lines runs, so
    // the plain "param-x" belongs to the declaration's own row.
    const std::string id = ids.Take(ParameterId(parameter.name));
    Markup row = Element("td", code(Markup::Text(parameter.name)) +
                                   SelfLink(id, "parameter", site.helpViewer)) +
                 Element("td", code(TypeCell(site, path, parameter.type, scope)));
    // The rows of both loops and the table's head go by the same flag, so their columns match. A
    // parameter without a default has an empty cell here.
    if (defaults) row += Element("td", code(Markup::Text(parameter.defaultValue)));
    // Without an "@param" line, the comment of its line in a list over lines.
    row +=
        Element("td", !text.empty() ? Rendered(text, &prose)
                                    : Written(LineCommentDocumentation(parameter.comment), &prose));
    rows += Element("tr", row, "id=\"" + id + "\"") + Line();
  }
  for (std::size_t k = 0; k < doc.parameters.size(); ++k) {
    if (used[k]) continue;
    if (platform::Interrupted()) return;
    const std::string id = ids.Take(ParameterId(doc.parameters[k].first));
    // No declared parameter belongs to this text, so its type is not known and the cell stays
    // empty, as does the default's where that column is shown.
    Markup row = Element("td", code(Markup::Text(doc.parameters[k].first)) +
                                   SelfLink(id, "parameter", site.helpViewer)) +
                 Element("td", Markup());
    if (defaults) row += Element("td", Markup());
    row += Element("td", Rendered(doc.parameters[k].second, &prose));
    rows += Element("tr", row, "id=\"" + id + "\"") + Line();
  }
  // Without rows there is neither heading nor table.
  if (!rows.empty()) {
    main += Heading(2, Markup::Text("Parameters"), "parameters", site.helpViewer);
    main += Markup::Raw("<table>") + Line() +
            Markup::Raw(
                defaults ? "<tr><th>Name</th><th>Type</th><th>Default</th><th>Description</th></tr>"
                         : "<tr><th>Name</th><th>Type</th><th>Description</th></tr>") +
            Line() + rows + Markup::Raw("</table>") + Line();
  }

  const std::string returnType = facts.ReturnTypeOf(ref);
  // A type or a "@return" text is enough for the section, and the missing one is left out.
  if (!returnType.empty() || !doc.returns.empty()) {
    main += Heading(2, Markup::Text("Return value"), "return-value", site.helpViewer);
    if (!returnType.empty()) {
      main += Element("p", Markup::Text("Type ") +
                               Element("code", TypeCell(site, path, returnType, scope))) +
              Line();
    }
    if (!doc.returns.empty()) main += Rendered(doc.returns, &prose);
  }

  // The parts so far go out before the member table is built, so main does not hold both at once.
  out.Add(main.Html());
  main = Markup();
  const std::vector<MemberFacts> members = facts.MembersOf(ref);
  if (!members.empty()) {
    // Changes just the wording of the copy link beside a row: functions of an interface or an
    // import are called "method" there.
    const bool methods = ref.kind == Kind::kInterface || ref.kind == Kind::kImport;
    main += Heading(2, Markup::Text("Members"), "members", site.helpViewer);
    Markup table = Markup::Raw("<table>") + Line();
    for (const MemberFacts& member : members) {
      if (platform::Interrupted()) return;
      // An import's function is a declaration of its own, found by its anchor.
      const std::string id =
          ids.Take(member.anchor.empty() ? MemberAnchor(MemberName(member.text)) : member.anchor);
      // Types in the member's text are linked as they resolve in the scope of the declaration that
      // holds it. The second cell takes the comment on the member's own line.
      table +=
          Element("tr",
                  Element("td", Element("code", LinkTypes(member.text, site.names, scope, href)) +
                                    SelfLink(id, methods ? "method" : "member", site.helpViewer)) +
                      Element("td", Written(LineCommentDocumentation(member.comment), &prose)),
                  "id=\"" + id + "\"") +
          Line();
    }
    main += table + Markup::Raw("</table>") + Line();
  }

  if (!doc.sample.empty()) {
    main += Heading(2, Markup::Text("Sample"), "sample", site.helpViewer);
    // The sample is put in as text, not rendered as CommonMark, so its characters and its layout
    // show as they are written.
    main += Element("pre", Element("code", Markup::Text(doc.sample))) + Line();
  }
  if (!doc.author.empty()) {
    main += Heading(2, Markup::Text("Author"), "author", site.helpViewer);
    main += Element("p", Markup::Text(doc.author)) + Line();
  }
  if (!doc.links.empty()) {
    main += Heading(2, Markup::Text("See also"), "see-also", site.helpViewer);
    Markup list = Markup::Raw("<ul>") + Line();
    for (const std::string& link : doc.links) {
      // A name that names several things stays text, as in prose.
      const std::optional<std::string> url = prose.OfCode(link);
      list += Element("li", url ? RawLink(EscapeHtmlAttribute(*url), Markup::Text(link))
                                : Markup::Text(link)) +
              Line();
    }
    main += list + Markup::Raw("</ul>") + Line();
  }
  main += DefinedIn(site, path, file, facts.FirstLineOf(ref));
  // PureBasic makes it global all the same; the reader learns where it is.
  if (const std::string procedure = facts.InProcedureOf(ref); !procedure.empty()) {
    main +=
        Element("p",
                Markup::Text("Declared in procedure ") + Element("code", Markup::Text(procedure)),
                "class=\"defined\"") +
        Line();
  }
  out.Add(main.Html());
  main = Markup();
  // What the page shows in the place of its own entries: the Declares of
  // the procedure (and of its variants), then the variants.
  const RecordFolds& folds = facts.Folds();
  const std::span<const std::uint32_t> variants = folds.VariantsOf(ref);
  // A variant or a Declare may lie in another module or file than the page's record, so its types
  // are resolved from its own place. The links still start from this page, as href uses the page's
  // path. The "signature" class gives the block the look of the page's main declaration.
  const auto signature = [&](RecordRef of) {
    const std::string module = facts.ModuleOf(of);  // the scope reads it
    const NameScope at{module, FileIndexOf(model, of)};
    return Element("pre",
                   Element("code", Markup::Raw(WithBuildLineEnds(
                                       LinkTypes(WrapSignature(facts.SignatureOf(of), kNl),
                                                 site.names, at, href)
                                           .Html()))),
                   "class=\"signature\"") +
           Line();
  };
  // A Declare is read beside the procedure of its name in its own file
  // (each branch of a CompilerIf may have its own), else the page's.
  std::unordered_map<std::int32_t, RecordRef> inFile;
  if (ref.kind == Kind::kProcedure) {
    // emplace leaves an entry that is already there. The page's own procedure goes in first and so
    // stands for its file even when a variant shares that file; among variants in one file the
    // first one stands. For kinds other than procedures the map stays empty.
    inFile.emplace(file, ref);
    for (const std::uint32_t position : variants) {
      const RecordRef variant{ref.kind, position};
      inFile.emplace(FileIndexOf(model, variant), variant);
    }
  }
  // Appends one "Declared in" line to main for each Declare of the given procedure. The
  // declaration itself is added when it differs from the one it is compared with; the tail ", as:"
  // then leads over to the block that follows. For a Declare in a file that has no entry in inFile
  // the comparison is with the page's own record, not with the procedure passed in.
  const auto declares = [&](RecordRef procedure) {
    for (const std::uint32_t position : folds.DeclaresOf(procedure)) {
      if (platform::Interrupted()) return;
      const RecordRef declare{Kind::kDeclare, position};
      const auto beside = inFile.find(FileIndexOf(model, declare));
      const bool differs =
          facts.DeclareDiffers(declare, beside == inFile.end() ? ref : beside->second);
      main += DefinedIn(site, path, FileIndexOf(model, declare), facts.FirstLineOf(declare),
                        "Declared", differs ? ", as:" : "");
      if (differs) main += signature(declare);
    }
  };
  declares(ref);
  for (const std::uint32_t position : variants) declares({ref.kind, position});
  if (!variants.empty()) {
    main += Heading(2, Markup::Text("Variants"), "variants", site.helpViewer);
    for (const std::uint32_t position : variants) {
      if (platform::Interrupted()) return;
      const RecordRef variant{ref.kind, position};
      main += signature(variant);
      main += DefinedIn(site, path, FileIndexOf(model, variant), facts.FirstLineOf(variant));
      // PageOut sees the text when it is handed over, not while main grows, so a long run of
      // variants is cut here. Once main passes kPieceBytes it goes out and starts empty; the
      // hand-over after the loop takes what is left.
      if (main.Html().size() > kPieceBytes) {
        out.Add(main.Html());
        main = Markup();
      }
    }
  }
  // The end has a fixed order: what main still holds, the closing tag, the frame's tail, then
  // Finish, which ends the file. Text added after Finish would come too late for it.
  out.Add(main.Html());
  out.Add("</main>");
  out.Add(kNl);
  out.Add(SitePageTail(frame));
  out.Finish();
}

// Gathers the kind's entries with a bare name and a letter, then sorts them by letter and name.
// The letter bar and the table both rely on that order: the bar finds "Other" at the end, and the
// table sets an anchor where the letter changes.
std::string IndexPage(const SiteContext& site, Kind kind) {
  const std::string path = SiteLayout::IndexPath(kind);
  const std::string title = SiteLayout::KindHeading(kind);
  const SiteFacts& facts = site.facts;
  const RecordFacts& records = site.records;
  struct Entry {
    RecordRef ref;
    std::string name;  // the display name, for the order and the letter
    std::string letter;
  };
  std::vector<Entry> entries;
  for (const std::uint32_t position : facts.catalog().Order(kind)) {
    const RecordRef ref{kind, position};
    // An include file is listed even without a declaration page, since its row leads to a source
    // page.
    if (!facts.HasPage(ref) && kind != Kind::kIncludeFile) continue;
    std::string name = records.DisplayNameOf(ref);
    // For the order and the letter, a leading "Enumeration " (eleven letters and a blank, so 12)
    // and then leading "#" and "*" are dropped: "Enumeration Colors" stands under C and "#Width"
    // under W. The table still shows the full name. The view reads name, so the entry takes a
    // copy.
    std::string_view bare = name;
    if (kind == Kind::kEnumeration && bare.starts_with("Enumeration ")) bare.remove_prefix(12);
    while (!bare.empty() && (bare.front() == '#' || bare.front() == '*')) bare.remove_prefix(1);
    // The blank stands in for the first character of an empty name, which front could not read.
    // Like a digit, a "_" or a byte past ASCII, it leaves the letter at "Other".
    const char first = bare.empty() ? ' ' : bare.front();
    std::string letter = "Other";
    if (first >= 'a' && first <= 'z') letter = std::string(1, static_cast<char>(first - 'a' + 'A'));
    if (first >= 'A' && first <= 'Z') letter = std::string(1, first);
    entries.push_back({ref, std::string(bare), std::move(letter)});
  }
  // "Other" has to come after Z; compared as plain text it would fall between "O" and "P". Names
  // that NameLess holds equal stay in the catalog's order, because the sort is stable.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.letter != b.letter)
      return b.letter == "Other" ? true : a.letter == "Other" ? false : a.letter < b.letter;
    return NameLess(a.name, b.name);
  });

  Markup main = Heading(1, Markup::Text(title));
  Markup bar;
  // A letter without entries stays in the bar as plain text, so the bar has its 27 places on each
  // index. The link goes from the page to itself, which leaves just the fragment, such as
  // "#letter-C", and matches the id set on a row below.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string letter(1, c);
    const bool present = std::any_of(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return e.letter == letter; });
    bar += present ? PlaceLink(site, path, path, "letter-" + letter, Markup::Text(letter))
                   : Element("span", Markup::Text(letter));
  }
  // The sort has put "Other" last, so the last entry tells whether there is one.
  const bool other = !entries.empty() && entries.back().letter == "Other";
  bar += other ? PlaceLink(site, path, path, "letter-Other", Markup::Text("Other"))
               : Element("span", Markup::Text("Other"));
  main += Element("nav", bar, "class=\"az\"") + Line();
  if (entries.empty()) {
    main += Element("p", Markup::Text("None.")) + Line();
    return Page(site, path, title, main, true);
  }
  Markup table = Markup::Raw("<table>") + Line() +
                 Markup::Raw("<tr><th>Name</th><th>Summary</th></tr>") + Line();
  if (kind == Kind::kIncludeFile) {
    // The file every include is read from comes first.
    const std::string source = site.layout.SourcePath(-1);
    // The main file, index -1, is not among the entries, so its row is made here. It stands above
    // the letters and carries no anchor.
    Markup name = Markup::Text(records.WrittenPathOf(-1));
    if (!source.empty() && site.sourceLines.contains(-1)) {
      name = Link(SiteLayout::Relative(path, source), name);
    }
    table += Element("tr", Element("td", name) + Element("td", Markup::Text("Main source file."))) +
             Line();
  }
  // Starts empty, so the first entry gets an anchor. Since the entries are sorted, a letter
  // changes once, and its id stands on one row. The view reads the letter of the entry before,
  // which holds because entries no longer changes.
  std::string_view previous;
  for (const Entry& entry : entries) {
    const std::string attributes =
        entry.letter != previous ? "id=\"letter-" + entry.letter + "\"" : std::string();
    previous = entry.letter;
    Markup name;
    std::string summary;
    if (kind == Kind::kIncludeFile) {
      // An include without a source page on record gets the reason as its summary: a file that the
      // parse did not read is "not found", and one that it did read but that has no page "could
      // not be read". RecordsOf is the file's index for the source pages.
      const IncludeEntry& include = facts.model().IncludeList[entry.ref.position];
      const std::string source = site.layout.SourcePath(include.RecordsOf);
      name = Markup::Text(records.DisplayNameOf(entry.ref));
      // Only a source page that was written is linked.
      if (!source.empty() && site.sourceLines.contains(include.RecordsOf)) {
        name = Link(SiteLayout::Relative(path, source), name);
      } else if (!ReadByTheParse(facts.model(), include.RecordsOf)) {
        summary = "File not found.";
      } else {
        summary = "File could not be read.";
      }
    } else {
      name = RecordLink(site, path, entry.ref);
      summary = site.SummaryOf(entry.ref);
    }
    table += Element("tr", Element("td", name) + Element("td", Markup::Text(summary)), attributes) +
             Line();
  }
  main += table + Markup::Raw("</table>") + Line();
  return Page(site, path, title, main, true);
}

// Writes coverage by module, then the undocumented public declarations, then the diagnostics. One
// walk of the groups does the counting and also collects the lists that the second part prints.
std::string ReportPage(const SiteContext& site, const Diagnostics& diagnostics) {
  const std::string_view path = kSiteCoverage;
  const std::string title = "Documentation report";
  Markup main = Heading(1, Markup::Text(title));
  main += Element("p", Markup::Text(std::to_string(site.DocumentedPublicCount()) + " of " +
                                    std::to_string(site.PublicCount()) +
                                    " public declarations documented.")) +
          Line();
  std::vector<std::string> modules;
  for (const ModuleFacts* module : site.facts.ModulesByName()) modules.push_back(module->name);
  // The empty name stands for the declarations outside modules and comes last in both lists.
  // moduleName turns it into the plain words "Top level", without a link.
  modules.push_back(std::string());
  const auto moduleName = [&](const std::string& module) {
    return module.empty() ? Markup::Text("Top level")
                          : Link(SiteLayout::Relative(path, site.layout.ModulePath(module)),
                                 Markup::Text(module));
  };

  main += Heading(2, Markup::Text("Coverage by module"));
  Markup table = Markup::Raw("<table>") + Line() +
                 Markup::Raw("<tr><th>Module</th><th>Documented</th><th>Public</th></tr>") + Line();
  std::vector<std::vector<RecordRef>> undocumented;
  for (const std::string& module : modules) {
    // The list is added before a module without public records is passed over, so undocumented[m]
    // belongs to modules[m]; added after that test, the two would drift apart. The reference holds
    // until the next list is added, which may move them.
    std::vector<RecordRef>& refs = undocumented.emplace_back();
    std::size_t publicCount = 0;
    for (const auto& kind : site.GroupsOf(module)) {
      for (const RecordRef ref : kind) {
        if (!site.records.IsPublic(ref)) continue;
        ++publicCount;
        if (!site.IsDocumented(ref)) refs.push_back(ref);
      }
    }
    // A module with nothing public has no row, as 0 of 0 says nothing. Its list is empty, so the
    // next section passes over it too.
    if (publicCount == 0) continue;
    // refs holds the public records without documentation, so 10 public records with 3 in refs
    // show as 7 documented of 10.
    table +=
        Element("tr", Element("td", moduleName(module)) +
                          Element("td", Markup::Text(std::to_string(publicCount - refs.size()))) +
                          Element("td", Markup::Text(std::to_string(publicCount)))) +
        Line();
  }
  main += table + Markup::Raw("</table>") + Line();

  main += Heading(2, Markup::Text("Undocumented public declarations"));
  bool any = false;
  for (std::size_t m = 0; m < modules.size(); ++m) {
    if (undocumented[m].empty()) continue;
    any = true;
    const std::string& module = modules[m];
    // The prefix "module-" keeps the modules' ids apart from the top level's.
    main += Heading(3, moduleName(module),
                    module.empty() ? std::string("top-level") : SectionId("module-", module),
                    site.helpViewer);
    Markup list = Markup::Raw("<ul class=\"entries\">") + Line();
    for (const RecordRef ref : undocumented[m]) {
      list += Element("li", RecordLink(site, path, ref) +
                                Markup::Text(" (" + std::string(TraitsOf(ref.kind).name) + ")")) +
              Line();
    }
    main += list + Markup::Raw("</ul>") + Line();
  }
  if (!any) main += Element("p", Markup::Text("Every public declaration is documented.")) + Line();

  // By file and line, as they are sorted; each file named as the sources
  // name it, as on every page.
  main += Heading(2, Markup::Text("Diagnostics"));
  if (diagnostics.All().empty()) main += Element("p", Markup::Text("None.")) + Line();
  // Points to the path of the group under way, null before the first. A new path closes the list
  // of the group before and opens its own, which gives one heading per file because the
  // diagnostics are sorted; out of order, a file's heading would come again.
  const std::string* file = nullptr;
  Markup list;
  for (const Diagnostic& diagnostic : diagnostics.All()) {
    if (file == nullptr || *file != diagnostic.path) {
      if (file != nullptr) main += list + Markup::Raw("</ul>") + Line();
      file = &diagnostic.path;
      main += Heading(3, Markup::Text(site.records.WrittenPathOf(diagnostic.fileIndex)));
      list = Markup::Raw("<ul class=\"diagnostics\">") + Line();
    }
    // A diagnostic whose line has no anchor still shows "line N", since SourceLineLink then
    // returns the text alone.
    list += Element("li", SourceLineLink(site, path, diagnostic.fileIndex, diagnostic.line) +
                              Markup::Text(", column " + std::to_string(diagnostic.column) + ": " +
                                           diagnostic.text + " [" +
                                           std::string(NameText(diagnostic.name)) + "]")) +
            Line();
  }
  // The loop closes a list when the next file begins, so the last one is closed here. Without
  // diagnostics file is still null and no list was opened.
  if (file != nullptr) main += list + Markup::Raw("</ul>") + Line();
  return Page(site, path, title, main);
}

}  // namespace scrivel
