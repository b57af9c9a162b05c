/*
 * Pins what the compiled patterns find, against the real regular expression library. Most checks
 * are table-driven: a case gives a pattern id, a line and the texts expected, and one
 * parameterised test runs it through Extract and then Match. The remaining tests cover the table
 * as a whole: a broken pattern stops compilation with an exact message, the compile order is
 * fixed, several threads can share one table, and very long lines give normal results. In each
 * test the table is compiled first and outlives the matchers that read it.
 */
#include "source/patterns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace scrivel {
namespace {

// An empty expected list means no match at all, while {""} means one match of zero length; the two
// differ for Match and for the count.
struct ExtractCase {
  int id;  // by number, so the cases also pin each pattern's id
  std::string text;
  std::vector<std::string> expected;
};

// GoogleTest finds this through the type's namespace and uses it to print the case when a test
// fails, so the id and the line can be read at once.
std::ostream& operator<<(std::ostream& out, const ExtractCase& c) {
  return out << "pattern " << c.id << " on \"" << c.text << "\"";
}

// Each INSTANTIATE_TEST_SUITE_P below forms a suite of its own, so the table is compiled once per
// group of cases, not once per case. The cases share it for reading only, and each makes its own
// matcher.
class PatternExtract : public ::testing::TestWithParam<ExtractCase> {
 protected:
  static void SetUpTestSuite() {
    table_ = std::make_unique<PatternTable>();
    std::string failure;
    // A fatal failure leaves table_ set but holding only the patterns compiled before the failing
    // one; the message then names that pattern.
    ASSERT_TRUE(table_->CompileAll(failure)) << failure;
  }
  static void TearDownTestSuite() { table_.reset(); }
  static std::unique_ptr<PatternTable> table_;
};
std::unique_ptr<PatternTable> PatternExtract::table_;

TEST_P(PatternExtract, GivesTheseTexts) {
  const ExtractCase& c = GetParam();
  std::vector<std::string_view> matches;
  PatternMatcher matcher(*table_);
  const int count = matcher.Extract(static_cast<PatternId>(c.id), c.text, matches);
  // The matches are views into c.text, so they are copied to strings to compare with the expected
  // ones.
  std::vector<std::string> got(matches.begin(), matches.end());
  EXPECT_EQ(got, c.expected);
  EXPECT_EQ(count, static_cast<int>(c.expected.size()));
  // Match has to agree with Extract. A lone empty match counts as a match, so "Enumeration" with
  // {""} must give true.
  EXPECT_EQ(matcher.Match(static_cast<PatternId>(c.id), c.text), !c.expected.empty());
}

// In "x = 1 ; note ; more" the code part is "x = 1 "; the rest then begins with ";", where pattern
// 1 finds nothing, so later pieces of the comment are not reported. "Endpoint" shows that pattern
// 5 also takes a name that merely begins with "End".
INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, PatternExtract,
    ::testing::Values(ExtractCase{6, "Enumeration", {""}},  // the empty match ends the search
                      ExtractCase{17, "Sum(a.l,b)", {"a.l", "b"}}, ExtractCase{1, ";comment", {}},
                      ExtractCase{1, "x = 1 ; note ; more", {"x = 1 "}},
                      ExtractCase{5, "Endpoint.l", {"Endpoint"}},
                      ExtractCase{2, "#A = 1 : #B = 2", {"#A", "#B"}},
                      ExtractCase{12, "ProcedureCDLL Run()", {}}));

// The rest after a match is a subject of its own: "^" matches at its start
// again, and a look-behind does not see the text of the previous match.
INSTANTIATE_TEST_SUITE_P(
    RestIsNewSubject, PatternExtract,
    ::testing::Values(ExtractCase{20, ".s.t", {"s", "t"}}, ExtractCase{0, "Dim xdim y", {" xdim"}},
                      ExtractCase{21, "Structure astructure b", {" astructure"}},
                      ExtractCase{0, "Dim a(1) : Dim b(2)", {" a(1)", " b(2)"}}));

// Keywords match in any case, but "MyIncludeFile" is not one of them. Exactly one blank may stand
// before the opening quote, the closing quote is required and an empty path gives no match. The
// scanner's kIncludeTrail of 2 counts on that one blank plus the quote.
INSTANTIATE_TEST_SUITE_P(
    IncludeLines, PatternExtract,
    ::testing::Values(ExtractCase{7, R"(IncludeFile "lib/util.pbi")", {"lib/util.pbi"}},
                      ExtractCase{7, R"(XIncludeFile "common.pbi")", {"common.pbi"}},
                      ExtractCase{7, R"(MyIncludeFile "a.pbi")", {}},
                      ExtractCase{
                          7, R"(includefile "a.pbi" : IncludeFile "b.pbi")", {"a.pbi", "b.pbi"}},
                      ExtractCase{7, R"(IncludeFile  "two-spaces.pbi")", {}},
                      ExtractCase{7, R"(IncludeFile "unterminated)", {}},
                      ExtractCase{8, R"(IncludePath "include/")", {"include/"}},
                      ExtractCase{8, R"(INCLUDEPATH "x")", {"x"}},
                      ExtractCase{8, R"(IncludePath "")", {}}));

// Structure and macro names keep the blank before them, which the scanner trims off. Pattern 6
// only reports that the keyword is there, hence the empty text. Closing keywords, and longer names
// that merely contain a keyword, must not open a block.
INSTANTIATE_TEST_SUITE_P(
    BlockOpeners, PatternExtract,
    ::testing::Values(ExtractCase{21, "Structure Point", {" Point"}},
                      ExtractCase{21, "Structure Vec3", {" Vec3"}},
                      ExtractCase{21, "StructureUnion", {}}, ExtractCase{21, "EndStructure", {}},
                      ExtractCase{6, "Enumeration 5", {""}}, ExtractCase{6, "EndEnumeration", {}},
                      ExtractCase{6, "Procedure InitEnumeration()", {}},
                      ExtractCase{6, "EnumerationBinary", {""}},
                      ExtractCase{6, "Enumerations = 2", {}}, ExtractCase{6, "x = 1", {}},
                      ExtractCase{11, "Macro Square(x)", {" Square"}},
                      ExtractCase{11, "Macro Max2(a, b)", {" Max2"}},
                      ExtractCase{11, "UndefineMacro Max2", {}}, ExtractCase{11, "EndMacro", {}}));

// A keyword after "::" or a backslash is part of a qualified name and declares nothing. Pattern 2
// needs an "=" after the name, so "If x = #Max" gives none. Pattern 3 keeps trailing blanks ("5
// "), starts at the first "=", and finds nothing in "#Max=5".
INSTANTIATE_TEST_SUITE_P(
    Declarations, PatternExtract,
    ::testing::Values(
        ExtractCase{0, "Dim a.l(10)", {" a.l(10)"}},
        ExtractCase{0, "Global Dim Items2.s(5)", {" Items2.s(5)"}},
        ExtractCase{0, "ReDim a(20)", {" a(20)"}}, ExtractCase{0, "Node::Dim a(20)", {}},
        ExtractCase{0, "*p\\Dim x", {}}, ExtractCase{0, "Dim Grid.l(#MAX)", {" Grid.l(#MAX)"}},
        ExtractCase{10, "NewList Items.s()", {" Items.s()"}},
        ExtractCase{10, "NewList Items2.s()", {" Items2.s()"}},
        ExtractCase{10, "Global NewList Points.Point()", {" Points.Point()"}},
        ExtractCase{2, "#Max = 5", {"#Max"}}, ExtractCase{2, "#Max=5", {"#Max"}},
        ExtractCase{2, "#Max_Items = 100", {"#Max_Items"}}, ExtractCase{2, "#Max2 = 5", {"#Max2"}},
        ExtractCase{2, "#DEG2RAD = #PI / 180", {"#DEG2RAD"}},
        ExtractCase{2, R"(#Title$ = "x")", {"#Title$"}}, ExtractCase{2, "If x = #Max", {}},
        ExtractCase{3, "#Max = 5 ", {"5 "}}, ExtractCase{3, "#Max=5", {}},
        ExtractCase{3, R"(#Name = "a = b")", {R"("a = b")"}},
        ExtractCase{9, "Global Dim a(1)", {"Global"}},
        ExtractCase{9, "global NewList x()", {"global"}}, ExtractCase{9, "Dim a(1)", {}}));

// Patterns 12 to 15 exclude one another: "ProcedureCDLL Run()" is found by 14 alone, which the
// scanner relies on when it tries them in turn. Their match starts right after the keyword, and
// that text is the input of 16 and 20. Pattern 16 wants "(" directly after the name, so "Sum (a)"
// gives none; 20 gives the return type but not the type of a parameter such as "a.s".
INSTANTIATE_TEST_SUITE_P(
    Procedures, PatternExtract,
    ::testing::Values(
        ExtractCase{12, "Procedure.s Join(a.s, b)", {".s Join(a.s, b)"}},
        ExtractCase{12, "Procedure Sum(a.l, b = 5) ", {" Sum(a.l, b = 5) "}},
        ExtractCase{12, "ProcedureReturn x", {}},
        ExtractCase{12, R"(Procedure F(a$, s.s = "x"))", {R"( F(a$, s.s = "x"))"}},
        ExtractCase{12, "Declare Log(Module.s, PB_Procedure.s)", {}},
        ExtractCase{12, "Defined(Log, #PB_Procedure)", {}}, ExtractCase{12, "EndProcedure", {}},
        ExtractCase{13, "ProcedureC Callback(*data)", {" Callback(*data)"}},
        ExtractCase{13, "ProcedureCDLL Run()", {}}, ExtractCase{13, "Procedure Run()", {}},
        ExtractCase{14, "ProcedureCDLL.l Run(x)", {".l Run(x)"}},
        ExtractCase{15, "ProcedureDLL Init()", {" Init()"}},
        ExtractCase{15, "ProcedureCDLL Init()", {}}, ExtractCase{20, ".s Join(a.s, b)", {"s"}},
        ExtractCase{20, " Run()", {}}, ExtractCase{20, ".Vec3 Make()", {"Vec3"}},
        ExtractCase{20, ".Node::Object Make()", {"Node::Object"}},
        ExtractCase{16, ".s Join(a.s, b)", {"Join"}}, ExtractCase{16, "CDLL Run()", {"Run"}},
        ExtractCase{16, ".l Sum (a)", {}}));

// Pattern 17 drops default values, so "x.l=5" gives "x.l". Pattern 18 finds both halves of "a.l",
// which is why the scanner asks it for the first match only. "a." has an empty type, which still
// counts as a match, unlike "b".
INSTANTIATE_TEST_SUITE_P(
    Parameters, PatternExtract,
    ::testing::Values(ExtractCase{17, ".sJoin(a.s,b)", {"a.s", "b"}}, ExtractCase{17, "Run()", {}},
                      ExtractCase{17, "Add(x.l=5,*p)", {"x.l", "*p"}},
                      ExtractCase{17, "Name(s$,n)", {"s$", "n"}},
                      ExtractCase{18, "a.l", {"a", "l"}}, ExtractCase{18, "*p", {"*p"}},
                      ExtractCase{18, "s$", {"s$"}}, ExtractCase{19, "a.l", {"l"}},
                      ExtractCase{19, "p.Point", {"Point"}}, ExtractCase{19, "a.", {""}},
                      ExtractCase{19, "b", {}}));

// Pattern 1 cuts at the first ";" even inside a string, so it is no judge of where a comment
// really starts. A ";@" with nothing after it gives no doc text.
INSTANTIATE_TEST_SUITE_P(
    CommentsAndEnds, PatternExtract,
    ::testing::Values(ExtractCase{4, ";@desc Adds two numbers", {"desc Adds two numbers"}},
                      ExtractCase{4, "#Max = 5 ;@ limit", {" limit"}},
                      ExtractCase{4, "; plain", {}}, ExtractCase{4, ";@", {}},
                      ExtractCase{1, R"(MessageRequester("a;b", "c"))", {R"(MessageRequester("a)"}},
                      ExtractCase{1, "\t;@desc Sum", {"\t"}},
                      ExtractCase{5, "EndProcedure", {"EndProcedure"}},
                      ExtractCase{5, "#EndMarker", {"EndMarker"}}, ExtractCase{5, "END", {}},
                      ExtractCase{5, "x = 1", {}}));

// One line that each pattern matches, by id.
const char* const kMatchingLine[kPatternCount] = {"Dim a",
                                                  "x",
                                                  "#a=1",
                                                  "= 1",
                                                  ";@x",
                                                  "EndIf",
                                                  "Enumeration",
                                                  R"(IncludeFile "x")",
                                                  R"(IncludePath "x")",
                                                  "Global",
                                                  "NewList a()",
                                                  "Macro m",
                                                  "Procedure a()",
                                                  "ProcedureC a()",
                                                  "ProcedureCDLL a()",
                                                  "ProcedureDLL a()",
                                                  " a(",
                                                  "(a)",
                                                  "a",
                                                  ".a",
                                                  ".a",
                                                  "Structure s"};

// For each case one default pattern is replaced by text that cannot compile, and the table is then
// checked on both sides of the break.
TEST(PatternTable, FailureNamesThePatternAndStopsThere) {
  struct Case {
    int brokenId;
    const char* text;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {kPatternDoc, "(?<=(;@).+", "REGEX : Doc > missing closing parenthesis"},
      {kPatternIncFile, "(?<=a+)b", "REGEX : IncFile > lookbehind assertion is not fixed length"},
      // Compiled last, after the other 21.
      {kPatternIsGlobal, "[Global", "REGEX : IsGlobal > missing terminating ] for character class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    std::vector<PatternSpec> specs(DefaultPatterns().begin(), DefaultPatterns().end());
    // A position in compile order, not an id: kPatternDoc has id 4 but stands at index 18, so 18
    // patterns still work and 4 do not. kPatternIncFile comes first, so there none works.
    std::size_t brokenAt = 0;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      if (specs[i].id == c.brokenId) {
        specs[i].text = c.text;
        brokenAt = i;
      }
    }
    PatternTable table;
    std::string failure;
    EXPECT_FALSE(table.CompileAll(specs, failure));
    // The whole message is compared, the library's own wording included, so a library that words
    // its errors differently fails here.
    EXPECT_EQ(failure, c.failure);
    PatternMatcher matcher(table);
    // Patterns before the broken one work; none after it was compiled.
    for (std::size_t i = 0; i < specs.size(); ++i) {
      // kMatchingLine is indexed by id, whereas i counts in compile order.
      EXPECT_EQ(matcher.Match(specs[i].id, kMatchingLine[specs[i].id]), i < brokenAt)
          << "id " << specs[i].id;
    }
  }
}

TEST(PatternTable, DefaultTableCompilesInOrder) {
  // Ids in compile order, each of the 22 once. The order decides which failure is reported first,
  // so a new or moved pattern must be entered here too.
  const std::vector<int> order = {7,  8,  21, 6,  11, 0,  10, 2, 3, 12, 13,
                                  14, 15, 20, 16, 17, 18, 19, 4, 1, 5,  9};
  std::vector<int> ids;
  for (const PatternSpec& entry : DefaultPatterns()) ids.push_back(entry.id);
  EXPECT_EQ(ids, order);
  PatternTable table;
  // Filled beforehand to show that a successful compile empties it.
  std::string failure = "stale";
  EXPECT_TRUE(table.CompileAll(failure));
  EXPECT_EQ(failure, "");
  PatternMatcher matcher(table);
  // Global is compiled last, so a match here shows that the run reached the end of the table.
  EXPECT_TRUE(matcher.Match(kPatternIsGlobal, "Global"));
  table.ReleaseAll();
  EXPECT_FALSE(matcher.Match(kPatternIsGlobal, "Global"));
}

// One compiled table serves several threads at once, each with its matcher;
// a match buffer shared between them would mix up their results.
TEST(PatternTable, ThreadsShareOneTable) {
  PatternTable table;
  std::string failure;
  ASSERT_TRUE(table.CompileAll(failure)) << failure;
  const std::vector<std::string> lines = {"#Max_Items = 100 : #B = 2", "Dim a(1) : Dim bb(22)",
                                          "x = 1 ; note", "Sum(a.l,b,c.s)"};
  const std::vector<PatternId> ids = {kPatternConstant, kPatternArray, kPatternCommentBefore,
                                      kPatternParameter};
  // Extracts each line with the id at the same index and joins the texts into one list. It writes
  // only to its own locals and to the matcher passed in, so threads may run it together.
  auto results = [&](PatternMatcher& matcher) {
    std::vector<std::string> out;
    std::vector<std::string_view> matches;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      matcher.Extract(ids[i], lines[i], matches);
      out.insert(out.end(), matches.begin(), matches.end());
    }
    return out;
  };
  PatternMatcher alone(table);
  // The reference result, taken on one thread before the others start.
  const std::vector<std::string> expected = results(alone);
  constexpr int kThreads = 4;
  // One counter per thread, so no two threads write the same element and no lock is needed.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it; everything else is captured by reference
    // and lives until the joins.
    threads.emplace_back([&, t] {
      PatternMatcher matcher(table);
      for (int round = 0; round < 2000; ++round) {
        if (results(matcher) != expected) ++mismatches[t];
      }
    });
  }
  // The counters may be read only after every thread has been joined.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

// A 10 MB line must give the same results as a short one, with no library
// error (which would show as a missing match).
TEST(PatternTable, TenMegabyteLine) {
  PatternTable table;
  std::string failure;
  ASSERT_TRUE(table.CompileAll(failure)) << failure;
  PatternMatcher matcher(table);
  const std::string filler(10 * 1024 * 1024, 'a');
  // firstSize is the filler plus the fixed characters in the match: "x = " adds 4, the blank and
  // "(x)" add 4, "#" adds 1. In the "#b" case the long name is followed by "#" instead of "=", so
  // the first match is just the 2 characters "#b".
  struct Case {
    PatternId id;
    std::string text;
    std::size_t count;
    std::size_t firstSize;
  };
  const std::vector<Case> cases = {
      {kPatternCommentBefore, "x = " + filler + "; note", 1, filler.size() + 4},
      {kPatternCommentBefore, filler, 1, filler.size()},
      {kPatternDoc, ";@" + filler, 1, filler.size()},
      {kPatternProcedure, "Procedure " + filler + "(x)", 1, filler.size() + 4},
      {kPatternArray, "Dim " + filler + "(1)", 1, filler.size() + 4},
      {kPatternParameterName, filler, 1, filler.size()},
      {kPatternConstant, "#" + filler + " = 1", 1, filler.size() + 1},
      // Caught the library's default match limit dropping the later "#b".
      {kPatternConstant, "#" + filler + "#b = 1", 1, 2},
      {kPatternEndGroup, filler + "End", 0, 0},
      {kPatternParameter, "(" + filler, 0, 0},
  };
  for (const Case& c : cases) {
    // Traces the id, since printing the text would put megabytes into the log.
    SCOPED_TRACE(c.id);
    std::vector<std::string_view> matches;
    // Fatal, because matches[0] below would not exist if the count fell short.
    ASSERT_EQ(static_cast<std::size_t>(matcher.Extract(c.id, c.text, matches)), c.count);
    if (c.count > 0) {
      EXPECT_EQ(matches[0].size(), c.firstSize);
    }
  }
}

}  // namespace
}  // namespace scrivel
