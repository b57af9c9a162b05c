#include "source/patterns.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace scrivel {

namespace {

// Compile order. The Dim pattern also allows "#" so an array sized by a constant
// keeps its whole size ("Dim Grid.l(#MAX)"). A keyword counts only as a word of
// its own: a character that can belong to a name or a name access ("_", "#",
// "*", "@", "$", ".", "\", the ":" of "::") may not stand before it, so
// "PB_Procedure" and "InitEnumeration" open nothing; "XIncludeFile" and "ReDim"
// are words of their own. Names may hold digits after their first character.
constexpr std::array<PatternSpec, kPatternCount> kDefaultPatterns{{
    {kPatternIncFile, "REGEX : IncFile > ",
     R"((?:(?<=(?i:includefile)\s")(?<![A-Za-z0-9_#*@$.\\:](?i:includefile)\s")|)"
     R"((?<=(?i:xincludefile)\s")(?<![A-Za-z0-9_#*@$.\\:](?i:xincludefile)\s"))[^\"]+(?="))"},
    {kPatternIncPath, "REGEX : IncPath > ",
     R"((?<=(?i:includepath)\s")(?<![A-Za-z0-9_#*@$.\\:](?i:includepath)\s")[^\"]+(?="))"},
    {kPatternStructure, "REGEX : Structure > ",
     R"((?<=(?i:structure))(?<![A-Za-z0-9_#*@$.\\:](?i:structure))\s+)"
     R"([A-Za-z\_][A-Za-z0-9\_]*)"},
    {kPatternEnumeration, "REGEX : Enumeration > ",
     R"((?<=(?i:enumeration))(?<![A-Za-z0-9_#*@$.\\:](?i:enumeration)))"
     R"((?=(?i:binary)?(?![A-Za-z0-9_])))"},
    {kPatternMacro, "REGEX : Macro > ",
     R"((?<=(?i:macro))(?<![A-Za-z0-9_#*@$.\\:](?i:macro))\s+[A-Za-z\_][A-Za-z0-9\_]*)"},
    {kPatternArray, "REGEX : Array > ",
     R"((?:(?<=(?i:dim))(?<![A-Za-z0-9_#*@$.\\:](?i:dim))|)"
     R"((?<=(?i:redim))(?<![A-Za-z0-9_#*@$.\\:](?i:redim)))\s+[A-Za-z0-9\_\(\)\.#]+)"},
    {kPatternLinkedList, "REGEX : Linked List > ",
     R"((?<=(?i:newlist))(?<![A-Za-z0-9_#*@$.\\:](?i:newlist)))"
     R"(\s+[A-Za-z\_\(\)\.][A-Za-z0-9\_\(\)\.]*)"},
    {kPatternConstant, "REGEX : Constant > ", R"(#[A-Za-z\_][A-Za-z0-9\_]*\$?(?=\s{0,}=))"},
    {kPatternConstantValue, "REGEX : ConstantValue > ", R"((?<==\s).+)"},
    {kPatternProcedure, "REGEX : Procedure > ",
     R"((?<=(?i:procedure))(?<![A-Za-z0-9_#*@$.\\:](?i:procedure))(?![A-Za-z0-9_]).+)"},
    {kPatternProcedureC, "REGEX : ProcedureC > ",
     R"((?<=(?i:procedurec))(?<![A-Za-z0-9_#*@$.\\:](?i:procedurec)))"
     R"((?![A-Za-z0-9_]).+)"},
    {kPatternProcedureCDLL, "REGEX : ProcedureCDLL > ",
     R"((?<=(?i:procedurecdll))(?<![A-Za-z0-9_#*@$.\\:](?i:procedurecdll)))"
     R"((?![A-Za-z0-9_]).+)"},
    {kPatternProcedureDLL, "REGEX : ProcedureDLL > ",
     R"((?<=(?i:proceduredll))(?<![A-Za-z0-9_#*@$.\\:](?i:proceduredll)))"
     R"((?![A-Za-z0-9_]).+)"},
    // A procedure's declaration text runs to the end of its code part. Its name
    // and parameters are split by the scanner, which must see strings and
    // brackets; the name and parameter patterns stay in the table.
    // A return type keeps its digits and its module ("Vec3", "Node::Object").
    {kPatternProcedureType, "REGEX : ProcedureType > ",
     R"((?<=^\.)[A-Za-z\_][A-Za-z0-9\_]*(?:::[A-Za-z\_][A-Za-z0-9\_]*)?)"},
    {kPatternProcedureName, "REGEX : ProcedureName > ", R"((?<=\s)[A-Za-z0-9\_]{1,}(?=\())"},
    {kPatternParameter, "REGEX : Parameter > ",
     R"((?<=(\(|\,))[A-Za-z0-9\*\_\$\.]+(?=(\)|\,|\=)))"},
    {kPatternParameterName, "REGEX : ParameterName > ", R"([A-Za-z0-9\*\_\$]+(?=(\.|\$|\s|$)))"},
    {kPatternParameterType, "REGEX : ParameterType > ", R"((?<=(\.))[A-Za-z0-9\_]{0,})"},
    {kPatternDoc, "REGEX : Doc > ", R"((?<=(;@)).+)"},
    {kPatternCommentBefore, "REGEX : CommentBefore > ", R"(^[^;]+(?=(;{0,})))"},
    {kPatternEndGroup, "REGEX : EndGroup > ", R"((?i)end[A-Za-z]+)"},
    {kPatternIsGlobal, "REGEX : IsGlobal > ", R"((?i)Global)"},
}};

// Large enough for a 10 MB line on every pattern of the table.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 8 * 1024 * 1024;

std::string ErrorText(int code) {
  std::array<PCRE2_UCHAR, 256> buffer{};
  // Negative means unknown code (nothing written) or truncated (kept).
  if (pcre2_get_error_message(code, buffer.data(), buffer.size()) == PCRE2_ERROR_BADDATA) {
    return std::string();
  }
  return std::string(reinterpret_cast<const char*>(buffer.data()));
}

}  // namespace

std::span<const PatternSpec> DefaultPatterns() { return kDefaultPatterns; }

// Each library object is held with the call that frees it.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* object) const { Free(object); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

struct PatternTable::Compiled {
  Owned<pcre2_code, pcre2_code_free> code;
  bool jit = false;
};

struct PatternMatcher::Scratch {
  Owned<pcre2_match_data, pcre2_match_data_free> matchData;
  Owned<pcre2_jit_stack, pcre2_jit_stack_free> jitStack;
  Owned<pcre2_match_context, pcre2_match_context_free> context;  // freed first
};

PatternTable::PatternTable() : compiled_(kPatternCount) {}
PatternTable::~PatternTable() { ReleaseAll(); }

bool PatternTable::CompileAll(std::span<const PatternSpec> specs, std::string& failure) {
  ReleaseAll();
  failure.clear();
  for (const PatternSpec& entry : specs) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(entry.text),
                                     PCRE2_ZERO_TERMINATED, 0, &errorCode, &errorOffset, nullptr);
    if (code == nullptr) {
      failure = std::string(entry.failurePrefix) + ErrorText(errorCode);
      return false;
    }
    auto compiled = std::make_unique<Compiled>();
    compiled->code.reset(code);
    // Without JIT the interpreter gives the same results, only slower.
    compiled->jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    std::uint32_t captures = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures) == 0 &&
        captures + 1 > maxPairs_) {
      maxPairs_ = captures + 1;
    }
    if (entry.id >= 0 && entry.id < kPatternCount) compiled_[entry.id] = std::move(compiled);
  }
  return true;
}

void PatternTable::ReleaseAll() {
  for (std::unique_ptr<Compiled>& compiled : compiled_) compiled.reset();
  maxPairs_ = 1;
}

PatternMatcher::PatternMatcher(const PatternTable& table)
    : table_(table), scratch_(std::make_unique<Scratch>()) {
  // Room for every pattern's captures; a smaller buffer would still hold the
  // whole match, which is all that is read.
  scratch_->matchData.reset(pcre2_match_data_create(table.maxPairs_, nullptr));
  scratch_->context.reset(pcre2_match_context_create(nullptr));
  scratch_->jitStack.reset(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
  if (scratch_->context != nullptr) {
    // The default limit stops a long backtrack (a 10 MB name that fails before
    // a later match on the same line) with an error, which would lose the match.
    pcre2_set_match_limit(scratch_->context.get(), UINT32_MAX);
    pcre2_set_depth_limit(scratch_->context.get(), UINT32_MAX);
    if (scratch_->jitStack != nullptr) {
      pcre2_jit_stack_assign(scratch_->context.get(), nullptr, scratch_->jitStack.get());
    }
  }
}

PatternMatcher::~PatternMatcher() = default;

bool PatternMatcher::Find(const PatternTable::Compiled& compiled, std::string_view subject,
                          std::size_t& begin, std::size_t& end) {
  pcre2_match_data* matchData = scratch_->matchData.get();
  if (matchData == nullptr) return false;
  // PCRE2 does not take a null subject, even of length 0.
  static const char kEmpty[1] = {0};
  const char* data = subject.data() != nullptr ? subject.data() : kEmpty;
  pcre2_match_context* context = scratch_->context.get();
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(data);
  pcre2_code* code = compiled.code.get();
  // 0 means the buffer was too small for every capture; the whole match is there.
  const int rc = compiled.jit
                     ? pcre2_jit_match(code, bytes, subject.size(), 0, 0, matchData, context)
                     : pcre2_match(code, bytes, subject.size(), 0, 0, matchData, context);
  if (rc < 0) return false;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
  begin = ovector[0];
  end = ovector[1];
  // Guards the views against an inverted pair (possible only with \K).
  if (end < begin || end > subject.size()) return false;
  return true;
}

bool PatternMatcher::Match(PatternId id, std::string_view text) {
  if (id < 0 || id >= kPatternCount || table_.compiled_[id] == nullptr) return false;
  std::size_t begin = 0;
  std::size_t end = 0;
  return Find(*table_.compiled_[id], text, begin, end);
}

bool PatternMatcher::Next(PatternId id, Cursor& cursor, std::string_view& match) {
  if (cursor.ended || id < 0 || id >= kPatternCount || table_.compiled_[id] == nullptr) {
    return false;
  }
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!Find(*table_.compiled_[id], cursor.rest, begin, end)) {
    cursor.ended = true;
    return false;
  }
  match = cursor.rest.substr(begin, end - begin);
  // The rest is a subject of its own: look-behinds see nothing before it.
  // An empty match ends the search.
  cursor.ended = end == begin;
  cursor.rest = cursor.rest.substr(end);
  return true;
}

int PatternMatcher::Extract(PatternId id, std::string_view text,
                            std::vector<std::string_view>& matches, std::size_t limit) {
  matches.clear();
  Cursor cursor(text);
  std::string_view match;
  while (matches.size() < limit && Next(id, cursor, match)) matches.push_back(match);
  return static_cast<int>(matches.size());
}

}  // namespace scrivel
