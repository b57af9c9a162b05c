/*
 * Checks the lexical rules with tables of short texts and the positions expected in them, worked
 * out by hand. Where an unclosed quote matters, the same text is run under both UnclosedQuote
 * readings, so a case shows how far they differ. Split results are turned into one string by
 * Shown, which lets a table row state text and offsets together.
 */
#include "syntax/lexis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel::syntax {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The parts as "text@offset", joined with "|".
std::string Shown(const std::vector<Part>& parts) {
  std::string shown;
  for (const Part& part : parts) {
    if (!shown.empty()) shown += '|';
    // The offset is written even for an empty part, so shown is not empty after the first one and
    // the "|" count stays right: ": a :" gives "@0| a @1|@5".
    shown += std::string(part.text) + "@" + std::to_string(part.offset);
  }
  return shown;
}

TEST(Lexis, SkipString) {
  struct Case {
    std::string text;
    std::size_t at;
    std::size_t closing;  // ClosingQuote
    std::size_t after;    // SkipString, the string running to the line end
    std::size_t afterOpensNothing;
  };
  // The position at is that of the quote, which is 1 when a "~" stands before it. The last two
  // columns differ only where closing is npos: for the open string of 9 characters the scan goes
  // on at 9 or at 1.
  const Case cases[] = {
      {R"("a;b" x)", 0, 4, 5, 5},
      {R"("a\" x")", 0, 3, 4, 4},   // no escapes in a plain string
      {R"(~"a\" x")", 1, 7, 8, 8},  // a backslash escapes the quote
      {R"(~"a\\" x)", 1, 5, 6, 6},  // and itself
      {R"('"' x)", 0, 2, 3, 3},     // a character constant holds a quote
      {R"("it's")", 0, 5, 6, 6},    // and a string an apostrophe
      {R"("open ; x)", 0, npos, 9, 1},
      {"\"open\nnext\"", 0, npos, 5, 1},  // never past a line end
      {"~\"a\\\nb\"", 1, npos, 4, 2},     // not even an escaped one
      {R"(~"ends in \)", 1, npos, 11, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClosingQuote(c.text, c.at), c.closing) << c.text;
    EXPECT_EQ(SkipString(c.text, c.at), c.after) << c.text;
    EXPECT_EQ(SkipString(c.text, c.at, UnclosedQuote::kOpensNoString), c.afterOpensNothing)
        << c.text;
  }
}

TEST(Lexis, CodeEnd) {
  struct Case {
    std::string line;
    std::size_t end;
    std::size_t endOpensNothing;
  };
  // In the unclosed case the quote stands at 4 and the ";" at 6. When the string runs on, the ";"
  // belongs to it and the code ends at the size, 16; when the quote opens nothing, the code ends
  // at 6.
  const Case cases[] = {
      {"x = 1 ; note", 6, 6},
      {"no comment", 10, 10},
      {R"(s$ = "a;b" ; c)", 11, 11},
      {R"(c = ';' ; c)", 8, 8},
      {R"(s$ = ~"\";" ; c)", 12, 12},
      {R"(q = " ; unclosed)", 16, 6},
      {";", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeEnd(c.line), c.end) << c.line;
    EXPECT_EQ(CodeEnd(c.line, UnclosedQuote::kOpensNoString), c.endOpensNothing) << c.line;
  }
}

TEST(Lexis, SplitStatements) {
  struct Case {
    std::string text;
    std::string parts;
  };
  // Offsets count from the start of the text and parts keep their blanks, so the part after the
  // ":" at 7 begins at 8 with a space. In the last case the open string stops at the line end,
  // which is why the ":" in the second line still splits.
  const Case cases[] = {
      {"a = 1", "a = 1@0"},
      {"#A = 1 : #B = 2", "#A = 1 @0| #B = 2@8"},
      {"x = M::Y : z", "x = M::Y @0| z@10"},
      {"a:::b", "a:::b@0"},  // a run of colons separates nothing
      {R"(s$ = "a:b" : t)", R"(s$ = "a:b" @0| t@12)"},
      {R"(c = ':' : d)", R"(c = ':' @0| d@9)"},
      {"::", "::@0"},
      {"a::", "a::@0"},
      {": a :", "@0| a @1|@5"},
      {"\"open : x\nb : c", "\"open : x\nb @0| c@13"},
  };
  // One vector serves all the cases, so parts left over from an earlier call would show up here.
  std::vector<Part> parts;
  for (const Case& c : cases) {
    SplitStatements(c.text, parts);
    EXPECT_EQ(Shown(parts), c.parts) << c.text;
  }
  // The same text under both readings: the ":" at 6 is part of the string in the first and
  // separates in the second.
  SplitStatements(R"(x = " : y)", parts);
  EXPECT_EQ(Shown(parts), R"(x = " : y@0)");
  SplitStatements(R"(x = " : y)", parts, UnclosedQuote::kOpensNoString);
  EXPECT_EQ(Shown(parts), R"(x = " @0| y@7)");
}

TEST(Lexis, SplitListListEndAndDefault) {
  struct Case {
    std::string text;
    std::string parts;
  };
  // An empty list still gives one empty part, so callers that count items must look at its text.
  const Case cases[] = {
      {"a, b", "a@0| b@2"},
      {"f(a, b), c", "f(a, b)@0| c@8"},
      {"g[1, 2], {x, y}, z", "g[1, 2]@0| {x, y}@8| z@16"},
      {R"(s$ = ",", t)", R"(s$ = ","@0| t@9)"},
      {R"(c = ',', d)", R"(c = ','@0| d@8)"},
      {"a), b", "a)@0| b@3"},  // a stray closing bracket opens nothing
      {"", "@0"},
  };
  std::vector<Part> parts;
  for (const Case& c : cases) {
    SplitList(c.text, parts);
    EXPECT_EQ(Shown(parts), c.parts) << c.text;
  }

  struct EndCase {
    std::string text;
    std::size_t open;
    std::size_t end;
  };
  // The third text holds a bracket followed by a quote, which would end a plain raw string; hence
  // the x delimiters, which are not part of it. Its closing bracket at 8 is inside the string, so
  // the list ends at 10.
  const EndCase ends[] = {
      {"P(a, b) x", 1, 6},
      {"P(a(1), b[2]) x", 1, 12},
      {R"x(P(s$ = ")") x)x", 1, 10},
      {"P(a, b", 1, 6},
      {"P(a]", 1, 3},  // any closing bracket ends the list
  };
  for (const EndCase& c : ends) EXPECT_EQ(ListEnd(c.text, c.open), c.end) << c.text;

  struct DefaultCase {
    std::string text;
    std::size_t at;
  };
  // In "a(x = 1) = 2" the "=" at 4 is inside brackets, so the one at 9 is found.
  const DefaultCase defaults[] = {
      {"a = 5", 2},           {"a", npos},          {"a(x = 1) = 2", 9}, {R"(s$ = "=")", 3},
      {R"(c.c('=') = 1)", 9}, {R"(s$ ~"=")", npos},
  };
  for (const DefaultCase& c : defaults) EXPECT_EQ(DefaultAt(c.text), c.at) << c.text;
}

TEST(Lexis, ContinuesOnNextLine) {
  struct Case {
    std::string code;
    bool continues;
  };
  // "Band" and "land" end in the letters of an operator but are read as whole words, so they do
  // not match.
  const Case cases[] = {
      {"Procedure P(a,", true}, {"x = a +", true},  {"x = a |", true},   {"If a And", true},
      {"If a or", true},        {"If a XOR", true}, {"x = Band", false}, {"x = land", false},
      {"And", false},           {"x = 1", false},   {"x = f()", false},  {"", false},
      {"x = f(", true},         {"x = a \\", true}, {"x = a.l", false},  {"x = \"a,\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContinuesOnNextLine(c.code), c.continues) << c.code;
}

TEST(Lexis, WordsCursor) {
  // The calls share one cursor, so their order matters. QualifiedName stops before the "$", which
  // Name then picks up, and Next leaves the "(" in place for Rest.
  Words words("  Procedure.l  Module::Make$ (a) \t");
  EXPECT_EQ(words.Word(), "Procedure");
  EXPECT_EQ(words.Suffix(), "l");
  EXPECT_EQ(words.Suffix(), "");  // only right after the word
  EXPECT_EQ(words.QualifiedName(), "Module::Make");
  EXPECT_EQ(words.Name(), "$");
  EXPECT_TRUE(words.Next('('));
  EXPECT_FALSE(words.Next(')'));
  EXPECT_EQ(words.Rest(), "(a)");

  Words names("\n  name$ = 1");
  EXPECT_EQ(names.Word(), "name");
  // One line end, two spaces and four letters; the "$" is not a word character and stays unread.
  EXPECT_EQ(names.at(), 7u);
  Words empty("   ");
  EXPECT_EQ(empty.Word(), "");
  EXPECT_EQ(empty.Rest(), "");
  EXPECT_FALSE(empty.Next('x'));
}

TEST(Lexis, WordCharacters) {
  const std::string word = "azAZ09_";
  for (const char c : word) EXPECT_TRUE(IsWordChar(c)) << c;
  // The byte 0x80 is outside the ranges whether char is signed or not.
  for (const char c : std::string(".$:#*( \t\x80")) EXPECT_FALSE(IsWordChar(c)) << c;
  EXPECT_TRUE(IsNameStart('_'));
  EXPECT_FALSE(IsNameStart('1'));
}

}  // namespace
}  // namespace scrivel::syntax
