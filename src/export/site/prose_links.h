// Names in prose: the words of a comment or a doc text that name one
// declaration (or enumeration member) seen from where the text is written,
// as SiteNames::ResolveUnique finds it, and the links they get.
//
// A word is taken only when it is written as code or cannot be a word of
// English: "Name()" (or "Name(" with arguments; never a variable's or a
// constant's name), "Module::Name", "#NAME",
// a name of two words or more joined CamelCase ("CountItems") or by "_"
// ("Event_Undo"), or any name alone in backticks. So "the point of" never
// links a structure Point, while "`Point`" does. Parts of addresses and
// file names ("src/Main_Window.pbi", "https://x.org/A_B") are no names.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "export/site/type_links.h"

namespace scrivel {

struct ProseSpan {
  std::size_t begin;
  std::size_t end;
  std::string url;  // percent-escaped, with its fragment; not yet escaped as an attribute
};

class ProseLinks {
 public:
  // The address of a target from the page the text is on, a path as the
  // site's layout gives it (not yet percent-escaped).
  using Href = std::function<std::string(RecordRef)>;
  // names must outlive the links; a name of self (the page's own record)
  // links nothing.
  ProseLinks(const SiteNames& names, std::string module, std::int32_t fileIndex, Href href,
             std::optional<RecordRef> self = std::nullopt);
  // Names the text speaks of that hide declarations of their name: the
  // parameters of the page's procedure ("count", "*Buffer"), which a word
  // names before anything declared elsewhere does.
  void Shadow(std::string_view name);
  // Links reach pages, not places on them: the help compiler cannot check
  // a place on another page of a link written in prose.
  void PagesOnly() { pagesOnly_ = true; }

  // The names linked in a run of UTF-8 text, in order, not overlapping.
  std::vector<ProseSpan> In(std::string_view text) const;
  // The address of a code span's whole text ("Name", "Name()", "#NAME",
  // "Module::Name") when it names one thing.
  std::optional<std::string> OfCode(std::string_view code) const;
  // text escaped as HTML text with its names linked.
  std::string LinkedHtml(std::string_view text) const;

 private:
  // called: written as a call, which names no variable or constant.
  std::optional<std::string> UrlOf(std::string_view name, bool called) const;

  const SiteNames& names_;
  std::string module_;
  std::int32_t fileIndex_;
  Href href_;
  std::optional<RecordRef> self_;
  std::unordered_set<std::string> shadowed_;  // folded
  bool pagesOnly_ = false;
};

}  // namespace scrivel
