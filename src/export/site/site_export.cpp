#include "export/site/site_export.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "export/comment_text.h"
#include "export/page_pool.h"
#include "export/page_writer.h"
#include "export/site/markdown.h"
#include "export/site/search_index.h"
#include "export/site/search_script.h"
#include "export/site/site_frame.h"
#include "export/site/site_layout.h"
#include "export/site/site_pages.h"
#include "export/site/site_search.h"
#include "export/site/source_pages.h"
#include "export/site/tag_pages.h"
#include "export/site/theme_script.h"
#include "export/site/type_links.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// The folder of the site that holds the home text's images.
constexpr std::string_view kImageFolder = "images";

// An image address of the home text as a path below the home file's
// folder: relative, "%XX" decoded, each segment of letters, digits, ".",
// "_", "-" and blanks and none starting with "." (so no ".."), ending in an
// image's extension; nothing else is a file the site copies.
std::optional<std::vector<std::string>> ImageSegments(std::string_view address) {
  std::string decoded;
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (address[i] == '%' && i + 2 < address.size() && hex(address[i + 1]) >= 0 &&
        hex(address[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(address[i + 1]) * 16 + hex(address[i + 2]));
      i += 2;
    } else {
      decoded += address[i];
    }
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= decoded.size()) {
    std::size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    std::string segment = decoded.substr(start, end - start);
    if (segment.empty() || segment.front() == '.' || segment.front() == ' ' ||
        segment.back() == ' ') {
      return std::nullopt;
    }
    for (const char c : segment) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == ' ';
      if (!allowed) return std::nullopt;
    }
    segments.push_back(std::move(segment));
    start = end + 1;
  }
  const std::string& name = segments.back();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string extension = FoldedAscii(name.substr(dot + 1));
  for (const char* image : {"png", "jpg", "jpeg", "gif", "svg", "webp", "bmp", "ico"}) {
    if (extension == image) return segments;
  }
  return std::nullopt;
}

// Copies into the site each image the home text names that lies inside the
// project's folder (the main file's, links resolved) and can be read;
// returns their addresses as written with their paths in the site. Any
// other image stays a link to its address.
std::unordered_map<std::string, std::string> CopyHomeImages(const std::string& homeFile,
                                                            const std::string& mainFile,
                                                            std::string_view homeText,
                                                            PageWriter& writer) {
  std::unordered_map<std::string, std::string> copies;
  const auto folderOf = [](const std::string& file) {
    const std::size_t cut = file.find_last_of(platform::kPathSeparators);
    return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
  };
  const std::string project = platform::ComparablePath(folderOf(mainFile));
  const std::string homeFolder = folderOf(homeFile);
  std::unordered_set<std::string> names;  // folded: no two differ in case only
  for (const std::string& address : MarkdownImages(homeText)) {
    if (copies.contains(address)) continue;
    const std::optional<std::vector<std::string>> segments = ImageSegments(address);
    if (!segments) continue;
    std::string file = homeFolder;
    // The site's folders are one level deep: the image's folders become
    // part of its name, told apart from another's by a number if need be.
    std::string flat;
    for (std::size_t k = 0; k < segments->size(); ++k) {
      if (k > 0) {
        file += platform::kPathSeparator;
        flat += '_';
      }
      file += (*segments)[k];
      flat += (*segments)[k];
    }
    const std::string real = platform::ComparablePath(file);
    if (!real.starts_with(project.ends_with('/') ? project : project + "/")) continue;
    std::string bytes;
    if (platform::FileSize(file) <= 0 || !platform::ReadWholeFile(file, bytes)) continue;
    for (std::size_t n = 2; !names.insert(FoldedAscii(flat)).second; ++n) {
      flat = std::to_string(n) + "-" + flat;
    }
    if (names.size() == 1) writer.MakeDirectory(std::string(kImageFolder));
    const std::string inSite = std::string(kImageFolder) + "/" + flat;
    writer.Write(SiteLayout::FilePath(inSite), bytes);
    copies.emplace(address, inSite);
  }
  return copies;
}

}  // namespace

void MakeSiteFolders(const SiteFacts& facts, const SiteLayout& layout, PageWriter& writer) {
  for (const KindTraits& traits : kKinds) {
    if (SiteFacts::IsDeclarationKind(traits.kind) && CountOf(facts.model(), traits.kind) > 0) {
      writer.MakeDirectory(SiteLayout::KindFolder(traits.kind));
    }
  }
  for (const std::string& folder : layout.SourceFolders()) {
    writer.MakeDirectory(SiteLayout::FilePath(folder));
  }
  if (!facts.records().Modules().empty()) writer.MakeDirectory(std::string(kSiteModuleFolder));
}

void WriteSitePages(const SiteContext& site, const Diagnostics& diagnostics, PageWriter& writer) {
  const SiteFacts& facts = site.facts;
  const SiteLayout& layout = site.layout;
  const Catalog& catalog = facts.catalog();

  // In the order one thread writes them, the declaration pages kind by kind
  // (start[k] is the place of kind k's first), the index of each kind that
  // has one and the module pages.
  std::array<std::size_t, kKindCount + 1> start{};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    start[k + 1] = start[k] + catalog.Order(kKinds[k].kind).size();
  }
  std::vector<Kind> indexed;
  for (const KindTraits& traits : kKinds) {
    if (facts.HasIndexPage(traits.kind)) indexed.push_back(traits.kind);
  }
  const std::size_t indexes = start[kKindCount];
  const std::size_t modules = indexes + indexed.size();
  std::array<std::size_t, kKindCount + 2> groups{};
  std::copy(start.begin(), start.end() - 1, groups.begin());
  groups[kKindCount] = indexes;
  groups[kKindCount + 1] = modules;
  WritePages(
      writer, modules + site.records.Modules().size(),
      [&](std::size_t index, PageWriter& own) {
        if (index >= modules) {
          const ModuleFacts& module = site.records.Modules()[index - modules];
          own.Write(SiteLayout::FilePath(layout.ModulePath(module.name)),
                    ModulePage(site, &module));
        } else if (index >= indexes) {
          const Kind kind = indexed[index - indexes];
          own.Write(SiteLayout::IndexPath(kind), IndexPage(site, kind));
        } else {
          const std::size_t k =
              static_cast<std::size_t>(std::upper_bound(start.begin(), start.end(), index) -
                                       start.begin()) -
              1;
          const Kind kind = kKinds[k].kind;
          const RecordRef ref{kind, catalog.Order(kind)[index - start[k]]};
          if (!facts.HasPage(ref)) return;
          WriteItemPage(site, ref, own, SiteLayout::FilePath(layout.ItemPath(ref)));
        }
      },
      groups);
  writer.Write(std::string(kSiteTopLevel), ModulePage(site, nullptr));
  writer.Write(std::string(kSiteCoverage), ReportPage(site, diagnostics));
  if (!facts.Tags().deprecated.empty()) {
    writer.Write(std::string(kSiteDeprecated), DeprecatedPage(site));
  }
  if (!facts.Tags().todos.empty()) writer.Write(std::string(kSiteTodo), TodoPage(site));
  writer.Write(std::string(kSiteHome), HomePage(site));
  if (!site.helpViewer) {
    // The help viewer's engine needs a stylesheet of its own.
    writer.Write(std::string(kSiteStyle), WithBuildLineEnds(SiteStylesheet()));
    writer.Write(std::string(kSiteSearchIndex), SearchIndexScript(SearchEntriesOf(site)));
    writer.Write(std::string(kSiteSearchScript), WithBuildLineEnds(kSearchScript));
    writer.Write(std::string(kSiteSearchPage), SearchPage(site));
    writer.Write(std::string(kSiteThemeScript), WithBuildLineEnds(kThemeScript));
  }
}

ExportStatus Scrivel_HTML_Export(ExportContext& context, const ExportTarget& target) {
  const OutputPlace& place = target.Output;
  std::string root = place.Path();
  if (!root.empty() && !platform::IsPathSeparator(root.back())) root += platform::kPathSeparator;
  context.log(">> Create Directory (" + root + ")");
  // The directory holding the site is the user's choice; the site's own
  // folder and everything in it are checked as the CHM target's are.
  platform::OutputDirectory parent;
  platform::OutputDirectory made;
  const bool opened =
      parent.Open(place.directory) && (place.name.empty() || parent.MakeChild(place.name, made));
  if (!opened) {
    context.log.CouldNotWrite(root);
    return ExportStatus::kIncomplete;
  }
  // The site's folder is named as the project file wrote it; the page
  // names below it are UTF-8, as their links ask for them.
  platform::OutputDirectory& siteRoot = place.name.empty() ? parent : made;
  siteRoot.UseUtf8Names();

  bool complete = true;
  std::string home;
  if (!target.Home.empty()) {
    context.log(">> Read File (" + target.Home + ")");
    if (!platform::ReadWholeFile(target.Home, home)) {
      context.log("ERROR : <" + target.Home + "> could not be read");
      complete = false;
    }
  }

  context.log(">> Scrivel_HTML_GenerateSite");
  const SiteFacts facts(context.facts);
  const SiteLayout layout(facts);
  const SiteNames names(facts);
  PageWriter writer(siteRoot, context.log, /*listWritten=*/false);
  MakeSiteFolders(facts, layout, writer);
  SourcePages sources = WriteSourcePages(facts, layout, /*helpViewer=*/false, writer, context.log);
  std::string homeText = RecordFacts::Utf8(home);
  std::unordered_map<std::string, std::string> images =
      CopyHomeImages(target.Home, facts.records().ReadPathOf(-1), homeText, writer);
  const SiteContext site(facts, layout, names, std::move(homeText), std::move(sources.lines),
                         /*helpViewer=*/false, RecordFacts::Utf8(target.SourceURL),
                         std::move(images));
  WriteSitePages(site, context.diagnostics, writer);
  const WriteReport report = writer.TakeReport();
  context.log("> HTML : " + std::to_string(site.DocumentedPublicCount()) + " of " +
              std::to_string(site.PublicCount()) + " public declarations documented");
  if (report.interrupted) return ExportStatus::kStopped;
  complete = complete && sources.unread == 0;
  return report.Ok() && complete ? ExportStatus::kWritten : ExportStatus::kIncomplete;
}

}  // namespace scrivel
