// The pages of the site, composed from the frozen model: the
// home page, module pages (and the top-level page), a page per declaration,
// a category index per kind and the coverage page. Source pages are in
// source_pages.h. Every text of the sources is escaped; documentation texts
// are rendered as Markdown. Every text comes from the record facts, UTF-8
// already.
//
// Thread safety: a SiteContext is immutable once built; pages may be
// composed from several threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/diagnostics.h"
#include "export/kinds.h"
#include "export/page_identities.h"
#include "export/page_writer.h"
#include "export/site/site_facts.h"
#include "export/site/site_layout.h"
#include "export/site/source_pages.h"
#include "export/site/type_links.h"
#include "html/markup.h"

namespace scrivel {

// The declarations of one module (or of the top level), by kind in listing
// order.
using KindGroups = std::array<std::vector<RecordRef>, kKindCount>;

// Built once the source pages are written (the site's first phase), from
// what they gave, and never changed: the pages of the second phase read it.
class SiteContext {
 public:
  // Reads facts, layout and names, which must outlive the context. homeText
  // is the home page's Markdown (UTF-8); sourceLines what WriteSourcePages
  // gave; helpViewer frames the pages for the help viewer (site_frame.h).
  // sourceUrl is the project's SourceURL, homeImages the images of the
  // home text the site holds copies of (their addresses as written, and
  // their paths in the site).
  SiteContext(const SiteFacts& facts, const SiteLayout& layout, const SiteNames& names,
              std::string homeText, SourceLines sourceLines, bool helpViewer,
              std::string sourceUrl = {},
              std::unordered_map<std::string, std::string> homeImages = {});

  const SiteFacts& facts;
  const RecordFacts& records;  // facts.records()
  const SiteLayout& layout;
  const SiteNames& names;
  const std::string homeText;
  // The lines of each source page written: "Defined in" links only lines
  // that exist.
  const SourceLines sourceLines;
  const bool helpViewer;
  const std::string sourceUrl;
  const std::unordered_map<std::string, std::string> homeImages;

  // The first sentence of the record's documentation (UTF-8), worked out
  // once for every page that lists the record.
  const std::string& SummaryOf(RecordRef ref) const {
    return summaries_[IndexOf(ref.kind)][ref.position];
  }
  // The record has ";@" documentation or an author's comment.
  bool IsDocumented(RecordRef ref) const { return documented_[IndexOf(ref.kind)][ref.position]; }
  // "Module::Name", or the name at top level (UTF-8).
  std::string QualifiedName(RecordRef ref) const;
  // The declarations of a module ("" the top level).
  const KindGroups& GroupsOf(std::string_view module) const;
  // Public declarations in all, and those documented.
  std::size_t PublicCount() const { return publicCount_; }
  std::size_t DocumentedPublicCount() const { return documentedPublic_; }

 private:
  std::array<std::vector<std::string>, kKindCount> summaries_;
  std::array<std::vector<bool>, kKindCount> documented_;
  std::unordered_map<std::string, KindGroups> groups_;
  KindGroups none_;
  std::size_t publicCount_ = 0;
  std::size_t documentedPublic_ = 0;
};

// "line N" of a file (file index), linked from the page at from to that
// line of the file's source page where the page shows it.
Markup SourceLineLink(const SiteContext& site, std::string_view from, std::int32_t file,
                      std::int64_t line);

// A link from the page at from to the place fragment (an id) of the page at
// to, which may be from itself. In the help viewer's pages it names the page
// in an src too, for the help compiler's check (site_pages.cpp).
Markup PlaceLink(const SiteContext& site, std::string_view from, std::string_view to,
                 std::string_view fragment, const Markup& shown);

// Each returns the whole page text of the path the layout gives it.
std::string HomePage(const SiteContext& site);
std::string ModulePage(const SiteContext& site, const ModuleFacts* module);  // null: top level
// The declaration's page, written to relative through writer: in pieces
// past 1 MiB; not at all when the run is asked to stop while it is composed.
void WriteItemPage(const SiteContext& site, RecordRef ref, PageWriter& writer,
                   const std::string& relative);
std::string IndexPage(const SiteContext& site, Kind kind);
// The report page (coverage.html): coverage by module, the undocumented
// declarations, the diagnostics by file, each linked to its source line.
std::string ReportPage(const SiteContext& site, const Diagnostics& diagnostics);

}  // namespace scrivel
