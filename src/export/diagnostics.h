// Diagnostics: what is wrong with a project's documentation, in the form
// compilers give it ("path:line:column: warning: text [name]"), worked out
// once a run from the record facts and read by every output that shows
// them: standard error and the log, the site's report page, the JSON
// document and the SARIF file.
//
// Paths are those the run read the files by, relative to the current
// directory where they lie in it, with their bytes as they are: an editor
// reads "path:line:column:" from its right end, so blanks, ":" and bytes
// beyond ASCII in a path still name the file. Lines count from 1; columns
// count characters from 1 (UTF-8 code points in a line that is UTF-8,
// bytes otherwise; a tab is one). Texts are UTF-8; a name longer than
// kLongestName bytes is cut there (at a character's start) and ends in
// "...".
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/record_facts.h"

namespace scrivel {

enum class DiagnosticName : std::uint8_t {
  kUndocumented,
  kBrokenLink,
  kParam,
  kInclude,
  kDuplicate,
  kDeclare,
};
inline constexpr std::size_t kDiagnosticNameCount = 6;
inline constexpr std::array<DiagnosticName, kDiagnosticNameCount> kDiagnosticNames = {
    DiagnosticName::kUndocumented, DiagnosticName::kBrokenLink, DiagnosticName::kParam,
    DiagnosticName::kInclude,      DiagnosticName::kDuplicate,  DiagnosticName::kDeclare};

// "undocumented", "broken-link", ...; a one-line description of the rule.
std::string_view NameText(DiagnosticName name);
std::string_view DescriptionOf(DiagnosticName name);
// The name a text gives (as written, small letters), if any.
std::optional<DiagnosticName> DiagnosticNamed(std::string_view text);
constexpr std::uint32_t BitOf(DiagnosticName name) {
  return std::uint32_t{1} << static_cast<std::uint32_t>(name);
}
inline constexpr std::uint32_t kAllDiagnostics = (std::uint32_t{1} << kDiagnosticNameCount) - 1;

inline constexpr std::size_t kLongestName = 200;

struct Diagnostic {
  DiagnosticName name;
  std::int32_t fileIndex = -1;  // of the file it stands in
  std::string path;
  std::int64_t line = 0;
  std::int64_t column = 1;
  std::string text;
};

// "path:line:column: warning: text [name]", without a line end.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// The names of a record's documentation meant as links: each ";@link" and
// "@see" line but an address ("://").
std::vector<std::string> LinkNamesOf(const RecordFacts::Documentation& documentation);

// The names its prose (the description, the return and parameter texts,
// its own comment) means as links beyond doubt: "Module::Name", with or
// without "()", each once. A plain word or a call of a name the project
// does not declare may be the language's own (`Len()`), so none is taken.
std::vector<std::string> ProseLinkNamesOf(const RecordFacts::Documentation& documentation);

class Diagnostics {
 public:
  Diagnostics() = default;  // none
  // Reads facts and its model, and the lines of the files that hold a
  // diagnostic (for its column); holds nothing of either afterwards.
  explicit Diagnostics(const RecordFacts& facts);

  // Sorted by path, line, column, name and text; each once.
  const std::vector<Diagnostic>& All() const { return all_; }

 private:
  std::vector<Diagnostic> all_;
};

}  // namespace scrivel
