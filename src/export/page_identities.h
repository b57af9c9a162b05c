// Page identities: the page name of every record of every kind, given once
// per run before any page is written, so every page and every link to it
// take the same name and no output computes one of its own. A record is
// known by its RecordRef; nothing is looked up by address.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/catalog.h"
#include "export/kinds.h"
#include "model/model.h"

namespace scrivel {

// Longest page name that fits one path component with ".html" after it.
inline constexpr std::size_t kMaxPageName = 250;

// name when it fits kMaxPageName, else its first 120 bytes, "~" and 16 hex
// digits of a hash of the whole name: the same name always gives the same
// page. Where those bytes end inside a whole UTF-8 sequence, the cut moves
// back to its start (the help compiler finds no page named by half a
// character); bytes that are no UTF-8 there are cut at 120 as they stand.
std::string FitPageName(std::string name);

// name when it is all ASCII, else with each character beyond ASCII made
// "_" (each byte beyond ASCII that does not go on a UTF-8 sequence), cut to
// leave room, and "~" with 16 hex digits of a hash of the whole name, as
// FitPageName ends a shortened one: a name that reads the same in every
// code page, for files that a program reading its lists in the ANSI code
// page must find. At most kMaxPageName bytes.
std::string AsciiPageName(std::string_view name);

// "~" and 16 hex digits of a hash of text, as FitPageName ends a shortened
// name: a mark that tells apart names made of different texts.
std::string HashMark(std::string_view text);

// The page names of one run. Each kind has its plain name: Name for
// procedures, macros and structures; Name up to its first "." for arrays and
// linked lists; Name without "#" for constants, plus "_" + FileIndex when the
// exact name occurs twice; "Enum_" + position for enumerations; Name (the library's file
// name) for imports, "Import_" + position for one that names none; for include
// entries File, or Path + "_" + File, with "/", "\", ":" and NUL made "_",
// plus "_" + RecordsOf where entries of that name read different files (a
// file whose name needed no change keeps it, else the one read last).
// In every name "#", "?", "%", the characters a Windows file name cannot
// hold ("<", ">", ":", '"', "/", "\", "|", "*") and control characters are
// made "_" (a record whose name needed no change keeps it before one whose
// name did). Every kind's names are then made unique (hidden constants,
// which get no page, take no part): records whose names are equal with
// ASCII case ignored form a group; the last of the group in listing order
// keeps the name (an include entry that read its file before those that
// name it again), each other gets the suffixes its name does not carry
// yet, "_" + FileIndex (include entries: RecordsOf), then "_" + Line (not
// for include entries), then "_" + a count, as far as needed to differ from
// every name of the kind. Include entries that read one file share the
// name the first of them got. Every name goes through FitPageName.
class PageIdentities {
 public:
  // Reads the catalog's model; both must outlive the identities.
  explicit PageIdentities(const Catalog& catalog);
  PageIdentities(const PageIdentities&) = delete;
  PageIdentities& operator=(const PageIdentities&) = delete;

  // The page name (the file name without ".html").
  std::string_view Name(RecordRef ref) const;
  // The plain name is another record's too (ASCII case ignored; constants:
  // the exact name occurs twice), so listings show where the record is from.
  bool Shared(RecordRef ref) const { return Bits(ref).shared; }
  // The page name is not the plain one (a suffix, a shortened name).
  bool Renamed(RecordRef ref) const { return Bits(ref).renamed; }
  // The page is the record's to write: false for an include entry whose
  // page is that of another entry reading the same file.
  bool WritesPage(RecordRef ref) const { return Bits(ref).writes; }
  // The plain name, as the rule above gives it before anything that tells
  // records apart (for include entries: without "_" + RecordsOf) and before
  // FitPageName.
  std::string PlainName(RecordRef ref) const;
  // The plain name as a view: of the record's own name for the kinds whose
  // plain name is that (a long name is not copied), else of storage, which
  // receives it.
  std::string_view PlainNameView(RecordRef ref, std::string& storage) const;

  // The structure a type name names (ASCII case ignored): the one of the
  // group that keeps the plain name. Nothing when there is none.
  std::optional<RecordRef> StructureOfType(std::string_view typeName) const;

 private:
  struct Flags {  // one byte a record
    bool shared : 1 = false;
    bool renamed : 1 = false;
    bool writes : 1 = true;
  };
  const Flags& Bits(RecordRef ref) const { return flags_[IndexOf(ref.kind)][ref.position]; }
  void Give(Kind kind, std::uint32_t position, std::string name, Flags flags);

  const Catalog& catalog_;
  // Every page name of a kind in one text, record i's from begin[i] to
  // begin[i + 1]: a few bytes a record beside the name itself.
  std::array<std::string, kKindCount> names_;
  std::array<std::vector<std::size_t>, kKindCount> begin_;
  std::array<std::vector<Flags>, kKindCount> flags_;
  // Structure plain names in name order with the position keeping each.
  std::vector<std::pair<std::string_view, std::uint32_t>> structureKeepers_;
  // Folded include page names that name several files, each with the
  // RecordsOf of the file that keeps the plain name.
  std::unordered_map<std::string, std::int32_t> includeKeepers_;
};

}  // namespace scrivel
