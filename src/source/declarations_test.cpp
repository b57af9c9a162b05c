/*
 * Runs small PureBasic sources through the parser with the declaration reader attached and checks
 * the records that come back. Scan writes a source to a temporary file, parses it and calls Finish
 * before the model is looked at, so the tests see linked declares, public marks and the appended
 * records. Blocks and Recorded flatten a model into text, so a table of sources can be compared
 * with expected strings, where a missing record and a surplus one both show. One test instead
 * scans the source files of the repository with and without the reader and requires the scanner's
 * part to match. Line numbers in the expectations count from 1 within each source.
 */
#include "source/declarations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "source/file_parse.h"
#include "source/scan_test_support.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::CompiledMatcher;

// Scans source as a file of its own, with or without the declaration reader.
Model Scan(const std::string& source, bool readDeclarations = true) {
  testutil::TempDir dir;
  const std::string path = dir / "source.pb";
  testutil::WriteFile(path, source);
  Model model;
  // Does nothing with what it is given, so a message the parse sends here is dropped instead of
  // shown; a failed parse is reported by the check on ParseFile's result.
  const platform::MessageBoxFn box = [](const std::string&, const std::string&) {};
  // The reader keeps a reference to the model, so the model is declared first and outlives it.
  DeclarationReader declarations(model);
  EXPECT_TRUE(ParseFile(ScanContext{CompiledMatcher(), model, box}, path, -1,
                        readDeclarations ? &declarations : nullptr));
  // Must come after the parse and before any check: Declare links, public marks and the records
  // marked NotScanned reach the model only here. With readDeclarations false the reader was handed
  // no lines, so it has nothing to add.
  declarations.Finish();
  return model;
}

// The reader leaves every record of the scanner as it was: each source of
// the fixtures and examples, scanned with and without it.
TEST(DeclarationReader, DescribedRecordsOfEveryFixtureAreUnchanged) {
  namespace fs = std::filesystem;
  // Counts the sources compared, for the check after the loops.
  int files = 0;
  for (const char* folder : {"tests/golden", "tests/fixtures", "examples", "tests/fuzz/seeds"}) {
    const fs::path root = fs::path(SCRIVEL_SOURCE_DIR) / folder;
    // The iterator below throws on a missing directory, so a folder that is absent is passed over.
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      // The comparison below respects letter case: "a.pb" is taken, "a.PB" is not.
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() ||
          (extension != ".pb" && extension != ".pbi" && extension != ".pbf")) {
        continue;
      }
      const std::string source = testutil::ReadFile(entry.path().string());
      const Model with = Scan(source, true);
      const Model without = Scan(source, false);
      // Described is applied only to the model made with the reader; the other is compared as it
      // is. The dumps come first because they show in text which record differs, while the
      // comparison of whole models after them gives only true or false.
      EXPECT_EQ(testutil::DumpRecords(testutil::Described(with)), testutil::DumpRecords(without))
          << entry.path();
      EXPECT_TRUE(testutil::Described(with) == without) << entry.path();
      ++files;
    }
  }
  // Missing folders are skipped, so without this the test would pass having compared nothing.
  EXPECT_GT(files, 0);
}

// A name counts as public outside any module or when the DeclareModule block declares it; a Module
// block's own names are private otherwise. Keywords and the module's name change letter case on
// purpose between the two blocks.
TEST(DeclarationReader, ModulesAndWhatIsPublic) {
  const Model model = Scan(
      "#Top = 1\n"
      "DeclareModule Shop\n"
      "  #Open = 1\n"
      "  Declare Sell(n)\n"
      "EndDeclareModule\n"
      "module shop\n"
      "  Procedure Sell(n) : EndProcedure\n"
      "  Procedure Hidden() : EndProcedure\n"
      "  Declare Later()\n"
      "  Procedure Later() : EndProcedure\n"
      "ENDMODULE\n"
      "Procedure Outside() : EndProcedure\n");
  // "DeclareModule Shop" and "module shop" make one entry, as module names are matched without
  // regard to ASCII case. The entry keeps the spelling met first.
  ASSERT_EQ(model.ModuleList.size(), 1u);
  const ModuleEntry& shop = model.ModuleList[0];
  EXPECT_EQ(shop.Name, "Shop");
  EXPECT_EQ(shop.Line, 2);
  EXPECT_EQ(shop.LastLine, 5);
  EXPECT_EQ(shop.ModuleLine, 6);
  EXPECT_EQ(shop.ModuleLastLine, 11);
  ASSERT_EQ(model.ConstantList.size(), 2u);
  // An empty Module means the declaration stands outside any module, and such a declaration is
  // public.
  EXPECT_EQ(model.ConstantList[0].Written->Module, "");
  EXPECT_EQ(model.ConstantList[0].Written->IsPublic, 1);
  EXPECT_EQ(model.ConstantList[1].Written->Module, "Shop");
  EXPECT_EQ(model.ConstantList[1].Written->IsPublic, 1);
  ASSERT_EQ(model.ProcedureList.size(), 4u);
  const auto procedure = [&](std::size_t i) {
    const ProcedureEntry& p = model.ProcedureList[i];
    return p.Name.str() + "@" + p.Written->Module + "=" + std::to_string(p.Written->IsPublic);
  };
  EXPECT_EQ(procedure(0), "Sell@Shop=1");
  EXPECT_EQ(procedure(1), "Hidden@Shop=0");
  EXPECT_EQ(procedure(2), "Later@Shop=0");  // a private forward declaration
  EXPECT_EQ(procedure(3), "Outside@=1");
  ASSERT_EQ(model.DeclareList.size(), 2u);
  // Procedure is a position in ProcedureList: the Declare of Sell points to 0, the one of Later to
  // 2, although Later's Declare comes before its procedure.
  EXPECT_EQ(model.DeclareList[0].Procedure, 0);
  EXPECT_EQ(model.DeclareList[1].Procedure, 2);
  EXPECT_EQ(model.DeclareList[1].Written->IsPublic, 0);
}

// Covers where a comment is taken from: the block directly above a declaration, else the first
// comments in a procedure's body, and for members and constants the end of the line.
TEST(DeclarationReader, CommentsAboveOpeningAndAtTheEndOfLines) {
  const Model model = Scan(
      "; far away\n"
      "\n"
      "; ==== \n"
      "; First line\n"
      ";@desc a doc line, not a comment\n"
      "; -------\n"
      ";   Second, indented\n"
      "Procedure A()\n"
      "  ; not taken: A has one above\n"
      "EndProcedure\n"
      "; above a section\n"
      ";- Section\n"
      "Procedure B()\n"
      "\n"
      "  ; NAME: B\n"
      "  ; DESC: opens the body\n"
      "\n"
      "  ; after a blank: not taken\n"
      "EndProcedure\n"
      "Structure S\n"
      "  a.l ; the a ; with a second ';'\n"
      "  b.s = \"x;y\" ; after a string\n"
      "EndStructure\n"
      "#K = 1;tight\n");
  ASSERT_EQ(model.ProcedureList.size(), 2u);
  // One space after the ";" is dropped and the rest kept, so ";   Second" keeps two spaces and ";
  // ==== " its trailing one. The blank line cuts off "far away", while the ";@" line is left out
  // without breaking the block.
  EXPECT_EQ(model.ProcedureList[0].Written->Comment,
            "==== \nFirst line\n-------\n  Second, indented");
  // The section line ";- Section" parts "above a section" from B, so B has no comment above and
  // takes the one that opens its body. The blank line before NAME does no harm; the one after DESC
  // ends the comment.
  EXPECT_EQ(model.ProcedureList[1].Written->Comment, "NAME: B\nDESC: opens the body");
  ASSERT_EQ(model.StructureList.size(), 1u);
  const std::vector<MemberAsWritten>& members = model.StructureList[0].Written->Members;
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].Name, "a");
  EXPECT_EQ(members[0].Type, "l");
  // The comment starts at the first ";" outside a string and runs to the end of the line, so a
  // second ";" belongs to it. In the next member the ";" within "x;y" starts nothing.
  EXPECT_EQ(members[0].Comment, "the a ; with a second ';'");
  EXPECT_EQ(members[1].Comment, "after a string");
  ASSERT_EQ(model.ConstantList.size(), 1u);
  // Neither a space before the ";" nor one after it is needed.
  EXPECT_EQ(model.ConstantList[0].Written->LineComment, "tight");
}

// Packs the statement rules into seven lines: a parameter list continued after a comma, a ":"
// inside a string, several statements on one line, keywords in mixed case, and a macro opened and
// closed on one line.
TEST(DeclarationReader, StatementsContinuedLinesAndParameters) {
  const Model model = Scan(
      "Procedure.s Join(List items.s(), *sep.Module::Sep = #Null,  ; the items\n"
      "                 name$ = \"a:b\", Array grid.l(2))               ; the grid\n"
      "  ProcedureReturn \"\"\n"
      "EndProcedure\n"
      "Global Globals = 1 : define.l a, b = Bool(1 = 2) : GLOBAL x$\n"
      "Prototype.i Handler(value, *data.Context)\n"
      "Macro Add(a, b = 1) : ((a) + (b)) : EndMacro\n");
  ASSERT_EQ(model.ProcedureList.size(), 1u);
  const AsWritten& join = model.ProcedureList[0].Written;
  // The text keeps the line break and the indentation of the second line, but drops each line's
  // comment with the spaces before it. The ":" inside "a:b" does not end the statement.
  EXPECT_EQ(join.Text,
            "Procedure.s Join(List items.s(), *sep.Module::Sep = #Null,\n"
            "                 name$ = \"a:b\", Array grid.l(2))");
  EXPECT_EQ(join.LastLine, 4);
  EXPECT_EQ(join.Body, "  ProcedureReturn \"\"");
  ASSERT_EQ(join.Parameters.size(), 4u);
  const auto parameter = [&](std::size_t i) {
    const ParameterAsWritten& p = join.Parameters[i];
    return p.Name + "|" + p.Type + "|" + p.Default + "|" + p.Comment;
  };
  // Name and type part at the first ".", so "List items.s()" gives "List items" and "s()". A
  // line's comment goes to the last parameter on that line: "the items" belongs to *sep, not to
  // items, and "the grid" to grid, not to name$.
  EXPECT_EQ(parameter(0), "List items|s()||");
  EXPECT_EQ(parameter(1), "*sep|Module::Sep|#Null|the items");
  // The "$" stays in the name, and the type stays empty.
  EXPECT_EQ(parameter(2), "name$||\"a:b\"|");
  EXPECT_EQ(parameter(3), "Array grid|l(2)||the grid");
  ASSERT_EQ(model.VariableList.size(), 4u);
  const auto variable = [&](std::size_t i) {
    const VariableEntry& v = model.VariableList[i];
    return v.Keyword + " " + v.Name + "." + v.Type + "=" + v.Value;
  };
  // "Globals" begins with the letters of a keyword but is a name of its own, since keywords match
  // whole words only.
  EXPECT_EQ(variable(0), "Global Globals.=1");
  // The type on the keyword, "define.l", goes to both names of the statement. Keyword holds the
  // word as written, without that type.
  EXPECT_EQ(variable(1), "define a.l=");
  // The value starts after the first "=" outside the call, so the "=" within Bool(1 = 2) stays
  // part of it.
  EXPECT_EQ(variable(2), "define b.l=Bool(1 = 2)");
  EXPECT_EQ(variable(3), "GLOBAL x$.=");
  ASSERT_EQ(model.PrototypeList.size(), 1u);
  EXPECT_EQ(model.PrototypeList[0].ReturnType, "i");
  ASSERT_EQ(model.PrototypeList[0].Written->Parameters.size(), 2u);
  EXPECT_EQ(model.PrototypeList[0].Written->Parameters[1].Type, "Context");
  ASSERT_EQ(model.MacroList.size(), 1u);
  EXPECT_EQ(model.MacroList[0].Written->LastLine, 7);
  ASSERT_EQ(model.MacroList[0].Written->Parameters.size(), 2u);
  EXPECT_EQ(model.MacroList[0].Written->Parameters[1].Default, "1");
}

// What the reader made of a source: each procedure with its parameters as
// written and its lines, each enumeration with its name, line and members,
// each variable.
std::string Blocks(const Model& model) {
  // Lists records by kind and not by source order: procedures, then enumerations, then variables.
  // Names local to a procedure should not appear, so a block wrongly opened or closed shows up as
  // an extra or a missing "var" line.
  std::string shown;
  for (const ProcedureEntry& p : model.ProcedureList) {
    shown += "proc " + p.Name.str() + "(";
    for (const ParameterAsWritten& parameter : p.Written->Parameters) {
      shown += parameter.Name + "=" + parameter.Default + ",";
    }
    shown += ") " + std::to_string(p.Line) + "-" + std::to_string(p.Written->LastLine) + "\n";
  }
  for (const EnumerationEntry& e : model.EnumerationList) {
    shown += "enum " + e.Name + " " + std::to_string(e.Line) + ":";
    for (const MemberAsWritten& member : e.Written->Members) shown += " " + member.Name;
    shown += "\n";
  }
  for (const VariableEntry& v : model.VariableList) {
    shown += "var " + v.Name + " " + std::to_string(v.Line) + "\n";
  }
  return shown;
}

// The reader opens and closes its blocks from its own statements, and takes
// the scanner's record only where the scanner made one on that line.
TEST(DeclarationReader, FindsItsOwnBlocks) {
  struct Case {
    const char* source;
    const char* blocks;
  };
  const Case cases[] = {
      // The scanner's code part ends inside the string: it sees no procedure.
      {"s$ = \"a;b\" : Procedure P()\n"
       "  Define x\n"
       "EndProcedure\n"
       "Define y\n",
       "var y 4\n"},
      // A line continued into a procedure's line ends there.
      {"#Mask = 1 |\n"
       "Procedure R(a = 5)\n"
       "  Define x\n"
       "EndProcedure\n",
       "proc R(a=5,) 2-4\n"},
      // An enumeration the scanner does not see takes no later one's record.
      {"s$ = \"a;b\" : Enumeration\n"
       "  #Hidden\n"
       "EndEnumeration\n"
       "Enumeration Colors\n"
       "  #Red\n"
       "EndEnumeration\n",
       "enum Colors 4: #Red\n"},
      // Blocks in the bodies of blocks without a record stay inside them.
      {"Macro M(a) : EndMacro : s$ = \"x;y\" : Macro N(b)\n"
       "  Global inMacro\n"
       "EndMacro\n"
       "Global after\n",
       "var after 4\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Blocks(Scan(c.source)), c.blocks) << c.source;
}

// Blocks never closed end at the last line; nothing hangs or is lost.
TEST(DeclarationReader, BadInputGivesClearRecords) {
  {
    const Model model = Scan(
        "DeclareModule Open\n"
        "  Declare Missing()\n");
    ASSERT_EQ(model.ModuleList.size(), 1u);
    EXPECT_EQ(model.ModuleList[0].LastLine, 2);
    ASSERT_EQ(model.DeclareList.size(), 1u);
    // -1 stands for no procedure of that name, since 0 is a valid position.
    EXPECT_EQ(model.DeclareList[0].Procedure, -1);
    EXPECT_EQ(model.DeclareList[0].Written->Module, "Open");
  }
  {
    const Model model = Scan(
        "Module Alone\n"
        "Interface Endless\n"
        "  Run()\n"
        "  Stop()\n");
    ASSERT_EQ(model.ModuleList.size(), 1u);
    // Line is 0 because the module has no DeclareModule block; its Module block alone creates the
    // entry.
    EXPECT_EQ(model.ModuleList[0].Line, 0);
    EXPECT_EQ(model.ModuleList[0].ModuleLine, 1);
    EXPECT_EQ(model.ModuleList[0].ModuleLastLine, 4);
    ASSERT_EQ(model.InterfaceList.size(), 1u);
    EXPECT_EQ(model.InterfaceList[0].Written->LastLine, 4);
    EXPECT_EQ(model.InterfaceList[0].Methods.size(), 2u);
  }
  {
    // 1 << 20 makes a comment of 1,048,576 characters, used once above the statement and once at
    // its end; both must arrive whole.
    const std::string comment(1 << 20, 'c');
    const Model model = Scan("; " + comment + "\nGlobal g ; " + comment + "\n");
    ASSERT_EQ(model.VariableList.size(), 1u);
    EXPECT_EQ(model.VariableList[0].Written->Comment, comment);
    EXPECT_EQ(model.VariableList[0].Written->LineComment, comment);
  }
  {
    // Every line continues the one before, to the end of the file.
    std::string source = "Global a = 1 +\n";
    // The first line and 20,000 more all end with "+", so one statement runs over 20,001 lines and
    // is ended by the end of the file, with its last operator still open.
    for (int i = 0; i < 20000; ++i) source += "  1 +\n";
    const Model model = Scan(source);
    ASSERT_EQ(model.VariableList.size(), 1u);
    EXPECT_EQ(model.VariableList[0].Written->LastLine, 20001);
  }
}

// The comment above a statement of many variables, its ";@" doc, and the
// comment of a line of many statements are each held once for all their
// records; each record reads it, and every one but the last made is marked
// as repeating it (the JSON document gives it to the last).
TEST(DeclarationReader, BlankCommentLinesKeepTheParagraphsOfAComment) {
  // A line holding only ";" is still a comment line: it parts paragraphs, where a truly empty line
  // would end the block. The same holds for a comment above a procedure and for one that opens its
  // body.
  const Model model = Scan(
      ";\n"
      "; Opens a shop.\n"
      ";\n"
      ";   \n"
      "; ------\n"
      "; Call it once.\n"
      ";\n"
      "Procedure Open()\n"
      "EndProcedure\n"
      "Procedure Close()\n"
      "  ; Closes it.\n"
      "  ;\n"
      "  ; Twice is harmless.\n"
      "EndProcedure\n");
  ASSERT_EQ(model.ProcedureList.size(), 2u);
  // Leading and trailing blank lines go; a run of them is one break; a rule
  // stays, for the outputs to tell it from documentation.
  EXPECT_EQ(model.ProcedureList[0].Written->Comment, "Opens a shop.\n\n------\nCall it once.");
  EXPECT_EQ(model.ProcedureList[1].Written->Comment, "Closes it.\n\nTwice is harmless.");
}

// A comment block above consecutive one-line declarations heads them all;
// a blank or comment line, a block or any other statement ends the run.
TEST(DeclarationReader, ACommentAboveARunOfDeclarationsIsTheGroups) {
  // A record's own Comment and its GroupComment are separate: only the first declaration of a run
  // has the Comment, while the members of the run share the GroupComment. A run needs at least two
  // records, so a comment above a single one heads no group.
  const Model model = Scan(
      "; Colours\n"
      "#Light = 1 ; light grey\n"
      "#Dark = 2\n"
      "Global Pen\n"
      "\n"
      "; Alone\n"
      "#Width = 3 ; in pixels\n"
      "\n"
      "; Where it stands\n"
      "Global X, Y\n"
      "; Next\n"
      "#Z = 1\n"
      "x = 2\n"
      "#After = 1\n"
      "; Above a block\n"
      "#Before = 1\n"
      "Structure S\n"
      "EndStructure\n");
  ASSERT_EQ(model.ConstantList.size(), 6u);
  const auto group = [](const AsWritten& w) { return std::string(w.GroupComment.view()); };
  EXPECT_EQ(model.ConstantList[0].Written->Comment, "Colours");
  // Light has the group's comment because Dark and Pen follow directly. Constants and variables
  // join in one run, and a comment at the end of a line does not end it.
  EXPECT_EQ(group(model.ConstantList[0].Written), "Colours");
  EXPECT_EQ(model.ConstantList[0].Written->LineComment, "light grey");
  EXPECT_EQ(model.ConstantList[1].Written->Comment, "");
  EXPECT_EQ(group(model.ConstantList[1].Written), "Colours");
  ASSERT_EQ(model.VariableList.size(), 3u);
  EXPECT_EQ(group(model.VariableList[0].Written), "Colours");
  // Width stands between blank lines, so it is a run of one: its comment stays its own.
  EXPECT_EQ(group(model.ConstantList[2].Written), "");
  EXPECT_EQ(model.ConstantList[2].Written->Comment, "Alone");
  // X and Y come from one Global line, and two records are enough for a group even on one line.
  EXPECT_EQ(group(model.VariableList[1].Written), "Where it stands");
  EXPECT_EQ(group(model.VariableList[2].Written), "Where it stands");
  // Z follows a comment line, which ends the run of X and Y, and "x = 2" after it ends its own.
  // After, on the next line, starts anew without any comment.
  EXPECT_EQ(group(model.ConstantList[3].Written), "");
  EXPECT_EQ(model.ConstantList[3].Written->Comment, "Next");
  EXPECT_EQ(group(model.ConstantList[4].Written), "");
  // The Structure on the next line ends the run, so Before remains alone and keeps its comment to
  // itself.
  EXPECT_EQ(group(model.ConstantList[5].Written), "");
  EXPECT_EQ(model.ConstantList[5].Written->Comment, "Above a block");
}

// FileComment is the first comment block of the file, if no statement comes before it. Blank lines
// ahead of it are allowed, a blank line ends it, and it may stand directly above DeclareModule, as
// in the second case.
TEST(DeclarationReader, AModuleKeepsTheHeaderCommentOfItsFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"\n; Shop: sells things.\n;\n; MIT licence\n\n; not the header\n"
       "DeclareModule Shop\nEndDeclareModule\n",
       "Shop: sells things.\n\nMIT licence"},
      {"; Shop\nDeclareModule Shop\nEndDeclareModule\n", "Shop"},
      {"#A = 1\n; after a statement\n\nDeclareModule Shop\nEndDeclareModule\n", ""},
      // The header is the first block, whatever it holds.
      {"; =====\n;- Title\n\n; above the module\n\nDeclareModule Shop\nEndDeclareModule\n", ""},
  };
  for (const auto& [source, header] : cases) {
    const Model model = Scan(source);
    ASSERT_EQ(model.ModuleList.size(), 1u) << source;
    EXPECT_EQ(model.ModuleList[0].FileComment, header) << source;
  }
}

// One comment can serve many records, and two things are checked: that they share one text in
// memory, and that just the last record made is left unmarked as repeating it.
TEST(DeclarationReader, CommentsOfManyRecordsAreHeldOnce) {
  const Model model = Scan(
      "; above\n"
      ";@ doc\n"
      "Global a, b, c ; after\n"
      "#X = 1 : #Y = 2 ; both\n"
      "Define d ; own\n");
  ASSERT_EQ(model.VariableList.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    const VariableEntry& v = model.VariableList[i];
    EXPECT_EQ(v.Written->Comment, "above") << i;
    EXPECT_EQ(v.Written->LineComment, "after") << i;
    // Doc loses only the ";", so the "@" stays in front.
    EXPECT_EQ(v.Doc, "@ doc") << i;
    // Of a, b and c at positions 0, 1 and 2, the first two are marked as repeating and c, the last
    // made, is not.
    const std::uint8_t repeats = i < 2 ? 1 : 0;
    EXPECT_EQ(v.Written->RepeatsComment, repeats) << i;
    EXPECT_EQ(v.Written->RepeatsLineComment, repeats) << i;
    EXPECT_EQ(v.Written->RepeatsDoc, repeats) << i;
    // Compares addresses, not characters: equal texts held in separate copies would pass the
    // checks above but fail here.
    EXPECT_EQ(v.Written->Comment.view().data(),
              model.VariableList[0].Written->Comment.view().data());
    EXPECT_EQ(v.Doc.view().data(), model.VariableList[0].Doc.view().data());
  }
  ASSERT_EQ(model.ConstantList.size(), 2u);
  EXPECT_EQ(model.ConstantList[0].Written->LineComment, "both");
  // Sharing reaches across statements on one line: X and Y come from two statements, and Y, made
  // last, is the one not marked.
  EXPECT_EQ(model.ConstantList[0].Written->RepeatsLineComment, 1);
  EXPECT_EQ(model.ConstantList[1].Written->LineComment.view().data(),
            model.ConstantList[0].Written->LineComment.view().data());
  EXPECT_EQ(model.ConstantList[1].Written->RepeatsLineComment, 0);
  const AsWritten& own = model.VariableList[3].Written;
  EXPECT_EQ(own.LineComment, "own");
  // d is the only record of its line, so neither mark is set and the sum is 0.
  EXPECT_EQ(own.RepeatsLineComment + own.RepeatsComment, 0);
}

// What the reader recorded beyond the scanner's records, one line each:
// "+" before a record the scanner does not make, "in P" after one a
// procedure's body declares.
std::string Recorded(const Model& model) {
  std::string shown;
  const auto place = [](const AsWritten& w, std::int64_t line) {
    std::string text = (w.NotScanned != 0 ? "+@" : "@") + std::to_string(line);
    if (w.LastLine != line) text += "-" + std::to_string(w.LastLine);
    if (!w.InProcedure.empty()) text += " in " + w.InProcedure;
    return text;
  };
  const auto members = [](const AsWritten& w) {
    std::string text;
    for (const MemberAsWritten& member : w.Members) text += " " + member.Name;
    return text;
  };
  for (const ConstantEntry& c : model.ConstantList) {
    shown += "const " + c.Name + " " + place(c.Written, c.Line) + " [" + c.Written->Text + "]\n";
  }
  for (const StructureEntry& e : model.StructureList) {
    shown += "struct " + e.Name + " " + place(e.Written, e.Line) + ":" + members(e.Written) + "\n";
  }
  for (const EnumerationEntry& e : model.EnumerationList) {
    shown += "enum " + e.Name + " " + place(e.Written, e.Line) + ":" + members(e.Written) + "\n";
  }
  for (const ArrayEntry& a : model.ArrayList) {
    shown += "dim " + a.Name + " " + place(a.Written, a.Line) + "\n";
  }
  for (const LinkedListEntry& l : model.LinkedListList) {
    shown += "list " + l.Name + " " + place(l.Written, l.Line) + "\n";
  }
  for (const MapEntry& m : model.MapList) {
    shown += "map " + m.Name + " " + place(m.Written, m.Line) + "\n";
  }
  for (const VariableEntry& v : model.VariableList) {
    shown += "var " + v.Name + " " + place(v.Written, v.Line) + "\n";
  }
  for (const UseModuleEntry& u : model.UseModuleList) {
    shown += "use " + u.Name + " @" + std::to_string(u.Line);
    if (!u.InProcedure.empty()) shown += " in " + u.InProcedure;
    shown += "\n";
  }
  for (const ImportEntry& i : model.ImportList) {
    shown += "import " + i.Name + " (" + i.Library + ") " + place(i.Written, i.Line) + ":";
    for (const MethodAsWritten& function : i.Functions) shown += " " + function.Name;
    shown += "\n";
  }
  for (const ProcedureEntry& p : model.ProcedureList) {
    // Procedures outside a module are left out, so cases about other records need not list the
    // procedures that hold them.
    if (p.Written->Module.empty()) continue;
    shown += "proc " + p.Written->Module + "::" + p.Name.str() + " @" + std::to_string(p.Line) +
             (p.Written->IsPublic != 0 ? " public" : " private") + "\n";
  }
  return shown;
}

// What PureBasic declares where the scanner does not look, and what the
// scanner's lines would make of it, read whole.
TEST(DeclarationReader, RecordsWhatTheScannerPassesOver) {
  struct Case {
    const char* what;
    const char* source;
    const char* recorded;
  };
  const Case cases[] = {
      {"global declarations in a procedure's body, no locals",
       "Procedure Setup()\n"
       "  #Local = 5 : #Text$ = \"a;b\"\n"
       "  Structure Point\n"
       "    x.l\n"
       "  EndStructure\n"
       "  Enumeration Steps\n"
       "    #First\n"
       "  EndEnumeration\n"
       "  Global count.i, Dim grid.l(4), NewList items.s(), NewMap names.s()\n"
       "  Protected p : Static s : Shared count : Define d : Dim local(3) : NewList mine()\n"
       "EndProcedure\n"
       "#After = 1\n",
       "const #After @12 [#After = 1]\n"
       "const #Local +@2 in Setup [#Local = 5]\n"
       "const #Text$ +@2 in Setup [#Text$ = \"a;b\"]\n"
       "struct Point +@3-5 in Setup: x\n"
       "enum Steps +@6-8 in Setup: #First\n"
       "dim grid.l(4) +@9 in Setup\n"
       "list items.s() +@9 in Setup\n"
       "map names.s() @9 in Setup\n"
       "var count @9 in Setup\n"},
      // The scanner's code part ends at the first ";": it sees no procedure
      // and makes the body's records itself; the reader makes no second.
      {"a body the scanner does not see",
       "s$ = \"a;b\" : Procedure Hidden()\n"
       "  #Inner = 2\n"
       "  Structure Cell\n"
       "    v.l\n"
       "  EndStructure\n"
       "EndProcedure\n",
       "const #Inner @2 in Hidden [#Inner = 2]\n"
       "struct Cell @3-5 in Hidden: v\n"},
      {"UseModule in a procedure's body",
       "Procedure Draw()\n"
       "  UseModule Canvas\n"
       "  UnuseModule Canvas\n"
       "EndProcedure\n",
       "use Canvas @2 in Draw\n"
       "use Canvas @3 in Draw\n"},
      {"an Import line in each CompilerIf branch, named by its library's file",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "  ImportC \"lib\\win\\raylib.lib\"\n"
       "CompilerElse\n"
       "  ImportC \"/usr/lib/libraylib.so\"\n"
       "CompilerEndIf\n"
       "  InitWindow(w, h, title.p-utf8)\n"
       "  CompilerIf #Debug\n"
       "    DebugOnly()\n"
       "  CompilerEndIf\n"
       "EndImport\n"
       "Import \"one.lib\"\n"
       "  a()\n"
       "Import \"two.lib\"\n"
       "  b()\n"
       "EndImport\n",
       "import raylib.lib (lib\\win\\raylib.lib) @2-10: InitWindow DebugOnly\n"
       "import libraylib.so (/usr/lib/libraylib.so) @4-10: InitWindow DebugOnly\n"
       "import one.lib (one.lib) @11-12: a\n"
       "import two.lib (two.lib) @13-15: b\n"},
      {"every procedure of a declared name is what the Declare announces",
       "DeclareModule Win\n"
       "  Declare Open()\n"
       "EndDeclareModule\n"
       "Module Win\n"
       "  CompilerIf #A\n"
       "    Procedure Open() : EndProcedure\n"
       "  CompilerElse\n"
       "    Procedure open() : EndProcedure\n"
       "  CompilerEndIf\n"
       "  Procedure Helper() : EndProcedure\n"
       "EndModule\n",
       "proc Win::Open @6 public\n"
       "proc Win::open @8 public\n"
       "proc Win::Helper @10 private\n"},
      // The scanner makes an array of a line that holds one Dim only.
      {"each Dim and NewList of one Global statement",
       "Global Dim a.l(1), Dim b.s(2), NewList c()\n"
       "Global NewList d.i(), NewList e()\n",
       "dim a.l(1) +@1\n"
       "dim b.s(2) +@1\n"
       "list c() @1\n"
       "list d.i() +@2\n"
       "list e() +@2\n"},
      {"compiler directives are no members",
       "Structure S\n"
       "  a.l\n"
       "  CompilerIf #PB_Compiler_Processor = #PB_Processor_x64\n"
       "    b.q\n"
       "  CompilerElse\n"
       "    b.l\n"
       "  CompilerEndIf\n"
       "EndStructure\n",
       "struct S @1-8: a b b\n"},
      {"a constant's value continued, or holding \";\" in a string, whole",
       "#Mask = #A |\n"
       "        #B ; both\n"
       "#Path = \"a;b\" ; the path\n",
       "const #Mask @1-2 [#Mask = #A |\n        #B]\n"
       "const #Path @3 [#Path = \"a;b\"]\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Recorded(Scan(c.source)), c.recorded) << c.what;
}

// Deep and long shapes, and a name declared 100,000 times, cost one pass
// and lose nothing.
TEST(DeclarationReader, DeepCompilerIfAndLongBodiesLoseNothing) {
  // The only member lies under 1,000 nested CompilerIf directives, and the structure must still be
  // open when it is reached.
  std::string deep = "Structure Deep\n";
  for (int i = 0; i < 1000; ++i) deep += "CompilerIf #A\n";
  deep += "  x.l\n";
  for (int i = 0; i < 1000; ++i) deep += "CompilerEndIf\n";
  deep += "EndStructure\n";
  const Model nested = Scan(deep);
  ASSERT_EQ(nested.StructureList.size(), 1u);
  ASSERT_EQ(nested.StructureList[0].Written->Members.size(), 1u);
  EXPECT_EQ(nested.StructureList[0].Written->Members[0].Name, "x");

  std::string body = "Procedure Long()\n";
  for (int i = 0; i < 100000; ++i) {
    // Every thousandth line declares a constant, from #C0 to #C99000, which makes 100. The others
    // end in "1" and not in an operator, so each remains a statement of its own.
    body += i % 1000 == 0 ? "  #C" + std::to_string(i) + " = 1\n" : "  x + 1\n";
  }
  body += "EndProcedure\n";
  const Model model = Scan(body);
  ASSERT_EQ(model.ConstantList.size(), 100u);
  EXPECT_EQ(model.ConstantList[99].Name, "#C99000");
  EXPECT_EQ(model.ConstantList[99].Written->InProcedure, "Long");
  // One header, 100,000 body lines and EndProcedure.
  EXPECT_EQ(model.ProcedureList[0].Written->LastLine, 100002);

  // Many Declares of one name meet two procedures of that name, so linking has to work for
  // repeated names on both sides.
  std::string declares = "DeclareModule M\n";
  for (int i = 0; i < 100000; ++i) declares += "  Declare Twice()\n";
  declares +=
      "EndDeclareModule\n"
      "Module M\n"
      "  Procedure Twice() : EndProcedure\n"
      "  Procedure Twice() : EndProcedure\n"
      "EndModule\n";
  const Model declared = Scan(declares);
  ASSERT_EQ(declared.DeclareList.size(), 100000u);
  // With two procedures of the name, the Declare points to the first; the second is still marked
  // public, as the check below shows.
  EXPECT_EQ(declared.DeclareList[99999].Procedure, 0);
  ASSERT_EQ(declared.ProcedureList.size(), 2u);
  EXPECT_EQ(declared.ProcedureList[1].Written->IsPublic, 1);
}

}  // namespace
// A structure a body opens and never closes ends on the line before the
// EndProcedure; what that line said before it is the body's.
TEST(DeclarationReader, ABodysUnclosedStructureEndsBeforeTheLineThatEndsTheBody) {
  const Model model = Scan(
      "Procedure Outer()\n"
      "  Structure Kept\n"
      "    x.l\n"
      "Procedure Inner() : EndProcedure\n");
  ASSERT_EQ(model.StructureList.size(), 1u);
  const AsWritten& kept = model.StructureList[0].Written;
  EXPECT_EQ(kept.LastLine, 3);
  // "Procedure Inner()" stands before that EndProcedure while the structure is still open, and
  // must not be counted as a second member.
  ASSERT_EQ(kept.Members.size(), 1u);
  EXPECT_EQ(kept.Members[0].Text, "x.l");
}

}  // namespace scrivel
