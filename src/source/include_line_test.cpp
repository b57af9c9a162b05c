/*
 * Checks ReadIncludeStatement on single statements, without reading any file. A table covers the
 * keyword, form, holding-file flag and name together; two further tests cover the written text and
 * the limit on nested brackets.
 */
#include "source/include_line.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivel {
namespace {

using Keyword = IncludeStatement::Keyword;
using Form = IncludeStatement::Form;

// One row of the table: a statement and the four results expected from it.
struct Case {
  // Given to the reader as it stands, with its blanks and, in one row, a byte order mark.
  const char* code;
  Keyword keyword;
  // Kept apart from keyword because a recognised keyword may still have kNone or kUnknown, as with
  // IncludeFile "" and IncludeFile "open.
  Form form;
  // Also false in the row where #PB_Compiler_FilePath comes second: the failed read must not leave
  // the flag set.
  bool fromHoldingFile;
  // Empty for every kUnknown row, even where a string was read before the failure, as in "a.pbi" +
  // with nothing after it. Part of a name must not leak out.
  const char* name;
};

// The holding file is "main.pb" throughout.
TEST(IncludeStatement, ReadsEveryFormOfTheName) {
  // Backslashes and quotes are escaped once more for C++: the row starting with ~ reaches the
  // reader as ~"lib\\c\".pbi" and must give lib\c".pbi.
  const Case cases[] = {
      {"IncludeFile \"a.pbi\"", Keyword::kFile, Form::kNamed, false, "a.pbi"},
      {"XIncludeFile \"a.pbi\"  ", Keyword::kFile, Form::kNamed, false, "a.pbi"},
      {"  xincludefile\t\"a.pbi\"", Keyword::kFile, Form::kNamed, false, "a.pbi"},
      {"IncludeFile  \"two.pbi\"", Keyword::kFile, Form::kNamed, false, "two.pbi"},
      {"IncludeFile\"close.pb\"", Keyword::kFile, Form::kNamed, false, "close.pb"},
      {"XIncludeFile(\"b.pbi\")", Keyword::kFile, Form::kNamed, false, "b.pbi"},
      {"XIncludeFile ( \"b.pbi\" )", Keyword::kFile, Form::kNamed, false, "b.pbi"},
      {"IncludeFile ((\"b.pbi\"))", Keyword::kFile, Form::kNamed, false, "b.pbi"},
      {"\xEF\xBB\xBFXIncludeFile \"bom.pbi\"", Keyword::kFile, Form::kNamed, false, "bom.pbi"},
      {"IncludeFile \"lib/\" + \"c.pbi\"", Keyword::kFile, Form::kNamed, false, "lib/c.pbi"},
      {"IncludeFile ~\"lib\\\\c\\\".pbi\"", Keyword::kFile, Form::kNamed, false, "lib\\c\".pbi"},
      {"XIncludeFile #PB_Compiler_FilePath + \"sub/x.pbi\"", Keyword::kFile, Form::kNamed, true,
       "sub/x.pbi"},
      {"XIncludeFile(#pb_compiler_filepath+\"sub/\"+\"x.pbi\")", Keyword::kFile, Form::kNamed, true,
       "sub/x.pbi"},
      {"XIncludeFile (#PB_Compiler_FilePath) + \"x.pbi\"", Keyword::kFile, Form::kNamed, true,
       "x.pbi"},
      {"IncludeFile #PB_Compiler_File + \".inc\"", Keyword::kFile, Form::kNamed, true,
       "main.pb.inc"},
      {"IncludePath \"lib/\"", Keyword::kPath, Form::kNamed, false, "lib/"},
      {"IncludePath(\"lib/\")", Keyword::kPath, Form::kNamed, false, "lib/"},
      {"IncludePath #PB_Compiler_FilePath + \"lib/\"", Keyword::kPath, Form::kNamed, true, "lib/"},
      {"IncludePath #PB_Compiler_FilePath", Keyword::kPath, Form::kNamed, true, ""},
      // What the run cannot know.
      {"IncludeFile #PB_Compiler_Home + \"x.pb\"", Keyword::kFile, Form::kUnknown, false, ""},
      {"XIncludeFile #Dir$ + \"x.pbi\"", Keyword::kFile, Form::kUnknown, false, ""},
      {"XIncludeFile \"x/\" + #PB_Compiler_FilePath", Keyword::kFile, Form::kUnknown, false, ""},
      {"IncludeFile GetPath() + \"x.pb\"", Keyword::kFile, Form::kUnknown, false, ""},
      {"IncludeFile \"a.pbi\" + ", Keyword::kFile, Form::kUnknown, false, ""},
      {"IncludeFile (\"a.pbi\"", Keyword::kFile, Form::kUnknown, false, ""},
      {"IncludeFile \"open", Keyword::kFile, Form::kUnknown, false, ""},
      {"IncludePath #PB_Compiler_Home", Keyword::kPath, Form::kUnknown, false, ""},
      // No include statement, or one that names nothing.
      {"IncludeFile \"\"", Keyword::kFile, Form::kNone, false, ""},
      {"IncludeFile", Keyword::kFile, Form::kNone, false, ""},
      {"IncludeBinary \"logo.png\"", Keyword::kNone, Form::kNone, false, ""},
      {"IncludeFileX \"a.pbi\"", Keyword::kNone, Form::kNone, false, ""},
      {"MyIncludeFile \"a.pbi\"", Keyword::kNone, Form::kNone, false, ""},
      {"Debug \"IncludeFile x\"", Keyword::kNone, Form::kNone, false, ""},
      {"x = 1 XIncludeFile \"a.pbi\"", Keyword::kNone, Form::kNone, false, ""},
  };
  // The checks do not stop at a failure, so one run shows each row that is wrong, and the
  // statement printed with it tells which.
  for (const Case& c : cases) {
    const IncludeStatement statement = ReadIncludeStatement(c.code, "main.pb");
    EXPECT_EQ(statement.keyword, c.keyword) << c.code;
    EXPECT_EQ(statement.form, c.form) << c.code;
    EXPECT_EQ(statement.fromHoldingFile, c.fromHoldingFile) << c.code;
    EXPECT_EQ(statement.name, c.name) << c.code;
  }
}

// The blanks around the statement are dropped and those inside it kept. The first statement names
// something unknown, which shows that the text is there even when the name is not.
TEST(IncludeStatement, WrittenIsTheKeywordAndItsArgument) {
  EXPECT_EQ(ReadIncludeStatement("  IncludeFile #PB_Compiler_Home + \"x\"  ", "m.pb").written,
            "IncludeFile #PB_Compiler_Home + \"x\"");
  // With no argument the text ends at the keyword, so the tab after it is left out.
  EXPECT_EQ(ReadIncludeStatement("\tIncludeFile\t", "m.pb").written, "IncludeFile");
}

// Brackets deeper than any real line stop the reading instead of the stack.
TEST(IncludeStatement, DeepBracketsAreNotKnown) {
  // The brackets are balanced around a valid string, so nothing but the depth limit of 64 can
  // refuse the statement. With fewer than 64 pairs the same shape would be read as the name a.
  const std::string code =
      "IncludeFile " + std::string(100000, '(') + "\"a\"" + std::string(100000, ')');
  // Reaching this check at all is half of the test: recursion that followed all 100000 brackets
  // could overflow the stack before any result came back.
  EXPECT_EQ(ReadIncludeStatement(code, "m.pb").form, Form::kUnknown);
}

}  // namespace
}  // namespace scrivel
