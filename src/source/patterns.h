// The pattern table: the 22 regular expressions that recognise source text,
// compiled once at start-up and kept for the whole run. Patterns are matched
// on 8-bit subjects of explicit length, without UTF mode. A table owns its
// compiled patterns only; what a match writes (the match buffer, the JIT
// stack) belongs to a PatternMatcher, one per caller.
//
// Thread safety: once compiled, a table may be read by several threads at
// once, each matching through a PatternMatcher of its own; CompileAll and
// ReleaseAll need the table to themselves, with no matcher of it alive.
// A PatternMatcher is used from one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

enum PatternId : int {
  kPatternArray = 0,          // Dim
  kPatternCommentBefore = 1,  // code part before the first ";"
  kPatternConstant = 2,
  kPatternConstantValue = 3,
  kPatternDoc = 4,  // text after ";@"
  kPatternEndGroup = 5,
  kPatternEnumeration = 6,
  kPatternIncFile = 7,
  kPatternIncPath = 8,
  kPatternIsGlobal = 9,
  kPatternLinkedList = 10,  // NewList
  kPatternMacro = 11,
  kPatternProcedure = 12,
  kPatternProcedureC = 13,
  kPatternProcedureCDLL = 14,
  kPatternProcedureDLL = 15,
  kPatternProcedureName = 16,
  kPatternParameter = 17,
  kPatternParameterName = 18,
  kPatternParameterType = 19,
  kPatternProcedureType = 20,
  kPatternStructure = 21,
};

inline constexpr int kPatternCount = 22;

struct PatternSpec {
  PatternId id;
  const char* failurePrefix;  // precedes the library's error text
  const char* text;
};

// The program's table, in compile order.
std::span<const PatternSpec> DefaultPatterns();

class PatternTable {
 public:
  PatternTable();
  ~PatternTable();
  PatternTable(const PatternTable&) = delete;
  PatternTable& operator=(const PatternTable&) = delete;

  // Compiles the specs in order and stops at the first that fails; then
  // failure holds its prefix followed by the library's error text.
  [[nodiscard]] bool CompileAll(std::span<const PatternSpec> specs, std::string& failure);
  [[nodiscard]] bool CompileAll(std::string& failure) {
    return CompileAll(DefaultPatterns(), failure);
  }

  // Frees every compiled pattern; the table can be compiled again.
  void ReleaseAll();

 private:
  friend class PatternMatcher;
  struct Compiled;

  // The compiled pattern of each id (null: not compiled), kPatternCount of them.
  std::vector<std::unique_ptr<Compiled>> compiled_;
  // Capture pairs of the pattern that has most (the whole match counted).
  std::uint32_t maxPairs_ = 1;
};

// Matches the patterns of a table, which must outlive it. Holds what a match
// writes: one match buffer, the JIT stack and the match limits. The table's
// patterns are read at each call, so a matcher may be made before the table
// is compiled.
class PatternMatcher {
 public:
  explicit PatternMatcher(const PatternTable& table);
  ~PatternMatcher();
  PatternMatcher(const PatternMatcher&) = delete;
  PatternMatcher& operator=(const PatternMatcher&) = delete;

  // True when the pattern matches anywhere in text; false for an id that is
  // not compiled, and when the library reports an error for the match.
  [[nodiscard]] bool Match(PatternId id, std::string_view text);
  // The texts matched in order: after a non-empty match the search goes on
  // over the rest of the text as a subject of its own; an empty match ends
  // it. matches is cleared first; the views point into text. Returns the
  // count (0 for an id that is not compiled).
  // With a limit, the search stops once that many texts are found: a test
  // for exactly one match needs two, the first match one, and a line that
  // matches a million times then costs no million views.
  int Extract(PatternId id, std::string_view text, std::vector<std::string_view>& matches,
              std::size_t limit = SIZE_MAX);

  // Extract one step at a time: a search starts with a cursor on the whole
  // text; each call gives the next text in match and returns true, or
  // returns false once there is none.
  struct Cursor {
    explicit Cursor(std::string_view text) : rest(text) {}
    std::string_view rest;
    bool ended = false;
  };
  bool Next(PatternId id, Cursor& cursor, std::string_view& match);

 private:
  struct Scratch;
  // Runs one compiled pattern on a subject; true with [begin, end) of the
  // match, false when it does not match or the library reports an error.
  bool Find(const PatternTable::Compiled& compiled, std::string_view subject, std::size_t& begin,
            std::size_t& end);

  const PatternTable& table_;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace scrivel
