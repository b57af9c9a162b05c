#include "export/site/site_layout.h"

#include <algorithm>
#include <unordered_set>

#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace scrivel {

namespace {

// The characters a page name never holds (as the page identities make them).
std::string SafeName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F ||
        std::string_view("#?%<>:\"/\\|*").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return safe;
}

// A name Windows takes for a device, whatever follows its first ".".
bool IsDeviceName(std::string_view stem) {
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string folded = FoldedAscii(std::string(stem));
  if (folded == "con" || folded == "prn" || folded == "aux" || folded == "nul") return true;
  return folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt")) &&
         folded[3] >= '1' && folded[3] <= '9';
}

}  // namespace

std::string SiteLayout::SitePageName(std::string_view name) {
  std::string page = FitPageName(SourceTextUtf8(name));
  const std::size_t dot = std::min(page.find('.'), page.size());
  std::size_t stem = dot;
  while (stem > 0 && page[stem - 1] == '_') --stem;
  if (IsDeviceName(std::string_view(page).substr(0, stem))) page.insert(dot, "_");
  return page;
}

std::string SiteLayout::PageName(std::string_view name) const {
  std::string page = SitePageName(name);
  return names_ == Names::kAscii ? AsciiPageName(page) : page;
}

SiteLayout::SiteLayout(const PageIdentities& pages, const SiteFacts& facts, Names names)
    : pages_(pages), names_(names) {
  std::unordered_set<std::string> taken;
  for (const std::int32_t file : facts.records().SourceFiles()) {
    if (file < 0) continue;
    std::string name = PageName(pages.Name({Kind::kIncludeFile, static_cast<std::uint32_t>(file)}));
    taken.insert(FoldedAscii(name));
    sources_.emplace(file, std::move(name));
  }
  // The main source file's page is named for the file; where an include
  // page has that name already (case ignored), it takes a suffix.
  std::string main = SafeName(facts.records().WrittenPathOf(-1));
  if (main.empty()) main = "main";
  while (taken.count(FoldedAscii(PageName(main))) != 0) main += "_main";
  sources_.emplace(-1, PageName(main));
}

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
  return KindFolder(ref.kind) + "/" + PageName(pages_.Name(ref)) + ".html";
}

std::string SiteLayout::SourcePath(std::int32_t fileIndex) const {
  const auto found = sources_.find(fileIndex);
  if (found == sources_.end()) return {};
  return std::string(kSiteSourceFolder) + "/" + found->second + ".html";
}

std::string SiteLayout::ModulePath(std::string_view module) const {
  if (module.empty()) return std::string(kSiteTopLevel);
  return std::string(kSiteModuleFolder) + "/" + PageName(SafeName(module)) + ".html";
}

std::string SiteLayout::RootFrom(std::string_view from) {
  std::string root;
  for (const char c : from) {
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
