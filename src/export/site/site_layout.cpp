/*
 * Turns the names given by the site's addresses into "/"-separated paths from the site's root, and
 * such paths into links. Item, source, source folder and module paths pass through Spelled, which
 * rewrites them part by part when names are to be ASCII, so a file and the links to it agree as
 * long as both paths are asked for here. Relative and RootFrom work on finished paths; FilePath
 * changes the separator last.
 */
#include "export/site/site_layout.h"

#include <algorithm>

#include "export/page_identities.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace scrivel {

namespace {

// A name Windows takes for a device, whatever follows its first ".".
bool IsDeviceName(std::string_view stem) {
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  // The blanks at the end are gone by now and the case is folded, so "prn " and "PRN" both compare
  // as "prn".
  const std::string folded = FoldedAscii(std::string(stem));
  if (folded == "con" || folded == "prn" || folded == "aux" || folded == "nul") return true;
  return folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt")) &&
         folded[3] >= '1' && folded[3] <= '9';
}

}  // namespace

std::string SiteLayout::SitePageName(std::string_view name) {
  std::string page = FitPageName(SourceTextUtf8(name));
  const std::size_t dot = std::min(page.find('.'), page.size());
  // The "_"s before the dot are skipped for the test and stay in the name: "nul__.pbi" has its dot
  // at 5 and its stem ends at 3, so one more "_" goes in at 5.
  std::size_t stem = dot;
  while (stem > 0 && page[stem - 1] == '_') --stem;
  if (IsDeviceName(std::string_view(page).substr(0, stem))) page.insert(dot, "_");
  return page;
}

std::string SiteLayout::Spelled(std::string_view path) const {
  if (names_ == Names::kUtf8) return std::string(path);
  std::string spelled;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    if (begin > 0) spelled += '/';
    // A part is spelled alone, so the "/" between parts stays a separator.
    spelled += AsciiPageName(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return spelled;
}

SiteLayout::SiteLayout(const SiteFacts& facts, Names names) : addresses_(facts), names_(names) {}

std::string SiteLayout::KindFolder(Kind kind) {
  std::string folder = TraitsOf(kind).name;
  for (char& c : folder) c = c == ' ' ? '-' : c;
  return folder + "s";
}

std::string SiteLayout::KindHeading(Kind kind) {
  std::string heading = std::string(TraitsOf(kind).name) + "s";
  if (!heading.empty() && heading[0] >= 'a' && heading[0] <= 'z') heading[0] -= 'a' - 'A';
  return heading;
}

std::string SiteLayout::ItemPath(RecordRef ref) const {
  return KindFolder(ref.kind) + "/" + Spelled(addresses_.ItemName(ref)) + ".html";
}

std::string SiteLayout::SourcePath(std::int32_t fileIndex) const {
  const std::string& name = addresses_.SourceName(fileIndex);
  // An empty path tells the page builders to show text in place of a link.
  if (name.empty()) return {};
  return std::string(kSiteSourceFolder) + "/" + Spelled(name) + ".html";
}

std::vector<std::string> SiteLayout::SourceFolders() const {
  std::vector<std::string> folders{std::string(kSiteSourceFolder)};
  for (const std::string& folder : addresses_.SourceFolders()) {
    folders.push_back(std::string(kSiteSourceFolder) + "/" + Spelled(folder));
  }
  return folders;
}

std::string SiteLayout::ModulePath(std::string_view module) const {
  if (module.empty()) return std::string(kSiteTopLevel);
  return std::string(kSiteModuleFolder) + "/" + Spelled(SitePart(module)) + ".html";
}

std::string SiteLayout::RootFrom(std::string_view from) {
  std::string root;
  for (const char c : from) {
    // "source/Includes/Window.pbi.html" has two "/" and gives "../../".
    if (c == '/') root += "../";
  }
  return root;
}

std::string SiteLayout::Relative(std::string_view from, std::string_view to) {
  return RootFrom(from) + std::string(to);
}

std::string SiteLayout::FilePath(std::string_view path) {
  std::string file(path);
  for (char& c : file) c = c == '/' ? platform::kPathSeparator : c;
  return file;
}

}  // namespace scrivel
