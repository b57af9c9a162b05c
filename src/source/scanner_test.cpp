/*
 * Feeds short source texts through ParseFile and compares the records they leave in a Model with
 * expected ones. The main path writes a text to a temporary file, scans it into a fresh Model and
 * turns that into one dump string, so a lost, cut or invented record shows up as a text
 * difference. Three tables of named cases share one parameterized test and are scanned again to
 * compare runs with the keyword filter on and off. Single tests read the Model itself where the
 * dump leaves something out, and cover include forms, file indexes, files that cannot be opened
 * and very long lines.
 */
#include "source/scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "source/file_parse.h"
#include "source/scan_test_support.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::CompiledMatcher;
using testutil::DumpRecords;
using testutil::Escaped;

// Collects what the scanner would show in a message box, one "title: text" string per call. The
// function in box holds a pointer to this object, so a copy's box would still write into the
// messages of the first one. ScanContext keeps a reference to box, so the object must also outlive
// the context made from it.
struct Captured {
  std::vector<std::string> messages;
  platform::MessageBoxFn box = [this](const std::string& title, const std::string& text) {
    messages.push_back(title + ": " + text);
  };
};

// Scans source as a file of its own and returns the records.
Model ScanModel(const std::string& source, bool keywordFilter = true, std::int32_t fileIndex = -1) {
  // The directory object stays alive until the function returns, after the scan has read the file.
  // The Model is returned by value and can be used when the directory object is gone.
  testutil::TempDir dir;
  const std::string path = dir / "source.pb";
  testutil::WriteFile(path, source);
  Model model;
  Captured captured;
  // The context holds references to the matcher, the model and the box, so all three have to exist
  // before it and last through the call. Model and Captured are new for each scan, so records of
  // one source cannot appear in the next one's dump.
  ScanContext context{CompiledMatcher(), model, captured.box, keywordFilter};
  // The result is dropped because a file that could not be opened adds no records: a test that
  // expects some then fails on its comparison. A caller that expects an empty dump would not
  // notice, which is why failed opening has a test of its own.
  static_cast<void>(ParseFile(context, path, fileIndex));
  return model;
}

// The same, as the dump of the records.
std::string ScanText(const std::string& source, bool keywordFilter = true,
                     std::int32_t fileIndex = -1) {
  return DumpRecords(ScanModel(source, keywordFilter, fileIndex));
}

// "{LE}" stands for the build's line end between doc lines.
std::string WithLineEnd(std::string expected) {
  // The dump shows control characters as escapes, so the line end has to go through Escaped as
  // well before it is put into an expected text. A raw line end here would match no dump.
  const std::string lineEnd = Escaped(platform::kLineEnd);
  // The search goes on behind the text just inserted, so inserted text is not searched again and
  // the loop ends after as many rounds as there are marks. With a line end that dumps as \r\n,
  // "a{LE}b" becomes "a\r\nb" in escaped form, and the next search starts at "b".
  for (std::size_t at = expected.find("{LE}"); at != std::string::npos;
       at = expected.find("{LE}", at + lineEnd.size())) {
    // The 4 is the length of "{LE}"; the two have to change together.
    expected.replace(at, 4, lineEnd);
  }
  return expected;
}

// A literal with its embedded NUL bytes.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the NUL that ends the literal, so N - 1 leaves it out while NUL bytes in the middle
  // stay. For the literal "a\0b", N is 4 and the string has 3 bytes; building it from the pointer
  // alone would stop after "a".
  return std::string(text, N - 1);
}

// One source and the dump it must give. The name becomes part of a GoogleTest test name, so it may
// hold just ASCII letters, digits and underscores and must be unique within its table. source is a
// std::string because some cases hold NUL bytes, which Bytes keeps. expected may use "{LE}" where
// doc lines are joined.
struct ScanCase {
  const char* name;
  std::string source;
  std::string expected;
};

// GoogleTest prints a parameter with this operator, so a test is listed with its case name.
// Without it the parameter would be printed as a dump of the object's raw bytes.
std::ostream& operator<<(std::ostream& out, const ScanCase& c) { return out << c.name; }

// The table is built on the first call and then shared by the parameterized test and the filter
// comparison. A static inside a function does not depend on the order in which globals are set up,
// which matters because tests are registered through globals too.
const std::vector<ScanCase>& ScanCases() {
  static const std::vector<ScanCase> cases = {
      {"ProcedureWithReturnTypeAndBody",
       "Procedure.s Join(a.s, b)\n  ProcedureReturn a + b ; joined\nEndProcedure\n",
       "Procedure C=0 DLL=0 Decl=[.s Join(a.s, b)] Name=[Join] Return=[s] Names=[a|b] "
       "Types=[s| ] Doc=[] Body=[\\r\\nProcedureReturn a + b \\r\\nEndProcedure] Line=1 File=-1\n"},
      {"ProcedureWithoutParameters", "Procedure Run()\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Run()] Name=[Run] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=1 File=-1\n"},
      {"ProcedureKindsMostSpecificFirst",
       "ProcedureCDLL.l Mul(x.l, *p)\nEndProcedure\nProcedureDLL Init()\nEndProcedure\n"
       "ProcedureC Cb(v.d = 1.5)\nEndProcedure\n",
       "Procedure C=1 DLL=1 Decl=[.l Mul(x.l, *p)] Name=[Mul] Return=[l] Names=[x|*p] "
       "Types=[l| ] Doc=[] Body=[\\r\\nEndProcedure] Line=1 File=-1\n"
       "Procedure C=0 DLL=1 Decl=[ Init()] Name=[Init] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=3 File=-1\n"
       "Procedure C=1 DLL=0 Decl=[ Cb(v.d = 1.5)] Name=[Cb] Return=[] Names=[v] Types=[d] "
       "Doc=[] Body=[\\r\\nEndProcedure] Line=5 File=-1\n"},
      {"DocLinesJoinedForTheNextDeclaration",
       ";@desc Adds\n;@return The sum\nx = 1\nProcedure Sum(a.l, b)\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Sum(a.l, b)] Name=[Sum] Return=[] Names=[a|b] Types=[l| ] "
       "Doc=[@desc Adds{LE}@return The sum] Body=[\\r\\nEndProcedure] Line=4 File=-1\n"},
      {"TabIndentedDocIsLost", "\t;@desc Sum\nProcedure Sum()\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Sum()] Name=[Sum] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=2 File=-1\n"},
      {"TwoConstantsOnOneLine", "#A = 1 : #B = 2",
       "Constant Name=[#A] Value=[1] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#B] Value=[2] Doc=[] Line=1 File=-1\n"},
      // The value follows "=" without its leading blanks, however they are written.
      {"ConstantValueBlanksOptional",
       "#yres=480\n#A =  1\n#B=\t2\n#C=Bool(x = 1)\n#D =\n#E=\"a\" ;@ doc\n#F\t=\t\t3",
       "Constant Name=[#yres] Value=[480] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#A] Value=[1] Doc=[] Line=2 File=-1\n"
       "Constant Name=[#B] Value=[2] Doc=[] Line=3 File=-1\n"
       "Constant Name=[#C] Value=[Bool(x = 1)] Doc=[] Line=4 File=-1\n"
       "Constant Name=[#D] Value=[] Doc=[] Line=5 File=-1\n"
       "Constant Name=[#E] Value=[\"a\" ] Doc=[ doc] Line=6 File=-1\n"
       "Constant Name=[#F] Value=[3] Doc=[] Line=7 File=-1\n"},
      {"ConstantWithSameLineDoc", "#Max = 5 ;@ limit",
       "Constant Name=[#Max] Value=[5 ] Doc=[ limit] Line=1 File=-1\n"},
      {"ConstantLineCountsEveryLine", "; header\n\n;@desc The limit\n#Max = 5 ;@ inline",
       "Constant Name=[#Max] Value=[5 ] Doc=[@desc The limit{LE} inline] Line=4 File=-1\n"},
      {"SemicolonInStringCutsCodePart", "#Sep = \";\" ; separator",
       "Constant Name=[#Sep] Value=[\"] Doc=[] Line=1 File=-1\n"},
      {"ConstantNameWithDigit", "#Max2 = 5",
       "Constant Name=[#Max2] Value=[5] Doc=[] Line=1 File=-1\n"},
      {"ReDimIsAnArray", "ReDim a(20)", "Array Name=[a(20)] Doc=[] Global=0 Line=1 File=-1\n"},
      {"ArraysAndLists",
       "NewList Items2.s()\nDim Items2.s(5)\nGlobal Dim g.l(#MAX) ;@ grid\n"
       "Global NewList Points.Point()",
       "Array Name=[Items2.s(5)] Doc=[] Global=0 Line=2 File=-1\n"
       "Array Name=[g.l(#MAX)] Doc=[ grid] Global=1 Line=3 File=-1\n"
       "List Name=[Items2.s()] Doc=[] Global=0 Line=1 File=-1\n"
       "List Name=[Points.Point()] Doc=[] Global=1 Line=4 File=-1\n"},
      {"IncludeLinesWithPath",
       ";@desc Kept\nXIncludeFile \"common.pbi\"\nIncludePath \"lib/\"\nIncludeFile \"a.pbi\"\n"
       "IncludeFile  \"two-spaces.pbi\"\n#C = 1",
       "Include Path=[] File=[common.pbi]\nInclude Path=[lib/] File=[a.pbi]\n"
       "Include Path=[lib/] File=[two-spaces.pbi]\n"
       "Constant Name=[#C] Value=[1] Doc=[@desc Kept] Line=6 File=-1\n"},
      {"StructureMembersAndDocs",
       ";@desc A vector\nStructure Vec3\n  x.f ;@ the x\n  ;@ doc only\n  y.f\nEndStructure",
       "Structure Name=[Vec3] Doc=[@desc A vector] Fields=[x.f |y.f] FieldDocs=[ the x| doc only] "
       "Line=2 File=-1\n"},
      {"StructureUnion",
       "Structure U\n  StructureUnion\n    a.l ;@ as long\n    b.w\n  EndStructureUnion\n"
       "  c.b\nEndStructure",
       "Structure Name=[U] Doc=[] Fields=[StructureUnion|a.l |b.w|EndStructureUnion|c.b] "
       "FieldDocs=[ as long|] Line=1 File=-1\n"},
      {"EnumerationDocs",
       ";@desc Colors\nEnumeration ;@ palette\n  #Red ;@ warm\n  #Blue\nEndEnumeration",
       "Enumeration Doc=[@desc Colors{LE} palette] Members=[#Red |#Blue] MemberDocs=[ warm] "
       "File=-1\n"},
      {"MacroCodeAndInnerDocs",
       ";@desc Squares\nMacro Square(x) ;@ not taken\n  ;@+ more\n  ((x) * (x))\nEndMacro",
       "Macro Name=[Square] Doc=[@desc Squares+ more] "
       "Code=[Macro Square(x) \\r\\n((x) * (x))\\r\\nEndMacro] Line=2 File=-1\n"},
      {"KeywordEndingAProcedureNameOpensNothing",
       ";@desc Init\nProcedure InitEnumeration()\n  x = 1\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ InitEnumeration()] Name=[InitEnumeration] Return=[] Names=[] "
       "Types=[] Doc=[@desc Init] Body=[\\r\\nx = 1\\r\\nEndProcedure] Line=2 File=-1\n"},
      {"UnclosedBlockSwallowsTheRest", "Procedure A()\n  x = 1\n#Max = 2\n;@desc lost",
       "Procedure C=0 DLL=0 Decl=[ A()] Name=[A] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nx = 1\\r\\n#Max = 2] Line=1 File=-1\n"},
      // A line that ends one block leaves the other flag set; its handler
      // takes the lines of the next block.
      {"LeftOverBlockFlagRunsWithTheNextBlock",
       "Procedure Enumeration()\n  EndIf\n#Outside = 1\nStructure S\n  a.l\nEndStructure\n"
       "x = 2\nEndProcedure",
       "Structure Name=[S] Doc=[] Fields=[a.l] FieldDocs=[] Line=4 File=-1\n"
       "Enumeration Doc=[] Members=[] MemberDocs=[] File=-1\n"
       "Constant Name=[#Outside] Value=[1] Doc=[] Line=3 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ Enumeration()] Name=[Enumeration] Return=[] Names=[] "
       "Types=[] Doc=[] Body=[\\r\\nEndIf\\r\\na.l\\r\\nEndStructure] Line=1 File=-1\n"},
      {"SpacesTrimmedTabsKept", "  #Max = 5  \n\t#Tab = 1\t",
       "Constant Name=[#Max] Value=[5] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#Tab] Value=[1\\t] Doc=[] Line=2 File=-1\n"},
      {"OrphanDocDropped", "x = 1\n;@desc nobody", ""},
      {"BinaryBytesIgnored", Bytes("\x01\x02\xFF\0\x80;@\0\xFE#\x7F=\x01\r\r"), ""},
      {"LineEndsNulBomAndLatin1",
       Bytes("\xEF\xBB\xBF#A = 1\r#B = 2\0#C = 3\r\n#\xE9t\xE9 = 4\n\n#D = \xE9 ;@\xE9t\xE9"),
       "Constant Name=[#A] Value=[1] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#B] Value=[2] Doc=[] Line=2 File=-1\n"
       "Constant Name=[#C] Value=[3] Doc=[] Line=3 File=-1\n"
       "Constant Name=[#D] Value=[\\xE9 ] Doc=[\\xE9t\\xE9] Line=6 File=-1\n"},
  };
  return cases;
}

// Lines shaped as real projects write them. Each source holds lines that
// lost, cut or invented declarations, beside lines that were always read
// right and must keep their records.
const std::vector<ScanCase>& RealShapedCases() {
  // A line that opens a block is split, so "Macro C_long : i : EndMacro" gives three code lines,
  // while a line already inside a block is taken whole and "If x : y = 1 : EndIf" stays one body
  // line. In SameLineDocOfSeveralStatements, TakeDoc empties the line's doc targets at each new
  // declaring statement: "NewList l() : Dim c(2) ;@ last" leaves c(2) alone as target. A procedure
  // empties them too but adds none, so "Dim e(1) : Procedure P() ;@ procedure" documents neither.
  static const std::vector<ScanCase> cases = {
      // A keyword inside a longer name opens no block, so the include line and the procedure after
      // it are kept.
      {"KeywordInsideAParameterName",
       "Declare Log_Add(Module.s, Message.s, PB_Procedure.s)\n"
       "Prototype.i Hook(*Data, PB_Procedure.s)\n"
       "CompilerIf Defined(Log_Add, #PB_Procedure)\n"
       "CompilerEndIf\n"
       "IncludeFile \"a.pbi\"\n"
       ";@desc Kept\n"
       "Procedure Log_Add(Module.s, PB_Procedure.s)\n"
       "EndProcedure",
       "Include Path=[] File=[a.pbi]\n"
       "Procedure C=0 DLL=0 Decl=[ Log_Add(Module.s, PB_Procedure.s)] Name=[Log_Add] Return=[] "
       "Names=[Module|PB_Procedure] Types=[s|s] Doc=[@desc Kept] Body=[\\r\\nEndProcedure] "
       "Line=7 File=-1\n"},
      // ProcedureReturn is no declaration.
      {"ProcedureReturnOutsideAProcedure",
       "ProcedureReturn Foo(x)\n"
       "#K = 1\n"
       "Procedure Foo(x)\n"
       "  ProcedureReturn x\n"
       "EndProcedure",
       "Constant Name=[#K] Value=[1] Doc=[] Line=2 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ Foo(x)] Name=[Foo] Return=[] Names=[x] Types=[ ] Doc=[] "
       "Body=[\\r\\nProcedureReturn x\\r\\nEndProcedure] Line=3 File=-1\n"},
      // A stray EndEnumeration opens nothing; EnumerationBinary opens an enumeration.
      {"EnumerationKeywordInsideWords",
       "EndEnumeration\n"
       "#K = 1\n"
       "EnumerationBinary\n"
       "  #F1\n"
       "EndEnumeration\n"
       "Enumeration\n"
       "  #A\n"
       "EndEnumeration",
       "Enumeration Doc=[] Members=[#F1] MemberDocs=[] File=-1\n"
       "Enumeration Doc=[] Members=[#A] MemberDocs=[] File=-1\n"
       "Constant Name=[#K] Value=[1] Doc=[] Line=2 File=-1\n"},
      // A procedure without a name declares nothing, but its lines are still its body.
      {"ProcedureWithoutName",
       ";@desc Not for the next one\nProcedure (a.l)\n  #Inner = 1\nEndProcedure\n#After = 2\n"
       "ProcedureC.l (b)\nEndProcedure\nProcedure Real()\nEndProcedure",
       "Constant Name=[#After] Value=[2] Doc=[] Line=5 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ Real()] Name=[Real] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=8 File=-1\n"},
      // A keyword after a name access is a field or member name, not a declaration.
      {"KeywordAfterNameAccess",
       "x = *p\\Structure Foo\n"
       "y = Node::Macro Bar\n"
       "UndefineMacro Baz\n"
       "MyIncludeFile \"x.pbi\"\n"
       "XIncludeFile \"y.pbi\"\n"
       "ReDim a(2)",
       "Include Path=[] File=[y.pbi]\n"
       "Array Name=[a(2)] Doc=[] Global=0 Line=6 File=-1\n"},
      // One-line blocks close on their line.
      {"OneLineBlocks",
       "Macro C_long : i : EndMacro\n"
       "Structure Empty2 : EndStructure\n"
       "Procedure P() : EndProcedure\n"
       "Enumeration : #A : #B : EndEnumeration\n"
       "#After = 1\n"
       "Macro Square(x)\n"
       "  ((x) * (x))\n"
       "EndMacro",
       "Structure Name=[Empty2] Doc=[] Fields=[] FieldDocs=[] Line=2 File=-1\n"
       "Enumeration Doc=[] Members=[#A|#B] MemberDocs=[] File=-1\n"
       "Macro Name=[C_long] Doc=[] Code=[Macro C_long\\r\\ni\\r\\nEndMacro] Line=1 File=-1\n"
       "Macro Name=[Square] Doc=[] Code=[Macro Square(x)\\r\\n((x) * (x))\\r\\nEndMacro] "
       "Line=6 File=-1\n"
       "Constant Name=[#After] Value=[1] Doc=[] Line=5 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ P()] Name=[P] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=3 File=-1\n"},
      // After a one-line block closes, the rest of the line is outside it again.
      {"OneLineBlockThenStatementsOutside",
       "Structure X : a.l : EndStructure : #K = 1 ;@ after\n"
       "Macro DQuote : \" : EndMacro\n"
       "Structure Y : b.l ;@ field\n"
       "EndStructure",
       "Structure Name=[X] Doc=[] Fields=[a.l] FieldDocs=[] Line=1 File=-1\n"
       "Structure Name=[Y] Doc=[] Fields=[b.l ] FieldDocs=[ field] Line=3 File=-1\n"
       "Macro Name=[DQuote] Doc=[] Code=[Macro DQuote\\r\\n\" : EndMacro] Line=2 File=-1\n"
       "Constant Name=[#K] Value=[1 ] Doc=[ after] Line=1 File=-1\n"},
      // Statements after a closing keyword inside a block are taken outside it.
      {"ClosingLineThenStatementsOutside",
       "Procedure A()\n"
       "EndProcedure : Procedure B()\n"
       "EndProcedure\n"
       "Structure S\n"
       "  a.l\n"
       "EndStructure : #K = 1\n"
       "Procedure C()\n"
       "  If x : y = 1 : EndIf\n"
       "EndProcedure",
       "Structure Name=[S] Doc=[] Fields=[a.l] FieldDocs=[] Line=4 File=-1\n"
       "Constant Name=[#K] Value=[1] Doc=[] Line=6 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ A()] Name=[A] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure : Procedure B()] Line=1 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ B()] Name=[B] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=2 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ C()] Name=[C] Return=[] Names=[] Types=[] Doc=[] Body=[\\r\\nIf "
       "x : y = 1 : EndIf\\r\\nEndProcedure] Line=7 File=-1\n"},
      // Statements split at ":" outside strings and "::".
      {"SeveralDeclarationsOnOneLine",
       "#xscr = 800 : #yscr = 600 ;@ window size\n"
       "IncludeFile \"a.pbi\" : IncludeFile \"b.pbi\"\n"
       "Dim a(1) : Global Dim b(2)\n"
       "#Max = 5 ;@ limit\n"
       "x = Node::Value : #Mod = 2\n"
       "#Title$ = \"a: b\" ;@ title\n"
       "Label:\n"
       "x = 1 : ;@desc not taken\n"
       "Procedure P() :\n"
       "EndProcedure",
       "Include Path=[] File=[a.pbi]\n"
       "Include Path=[] File=[b.pbi]\n"
       "Array Name=[a(1)] Doc=[] Global=0 Line=3 File=-1\n"
       "Array Name=[b(2)] Doc=[] Global=1 Line=3 File=-1\n"
       "Constant Name=[#xscr] Value=[800] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#yscr] Value=[600 ] Doc=[ window size] Line=1 File=-1\n"
       "Constant Name=[#Max] Value=[5 ] Doc=[ limit] Line=4 File=-1\n"
       "Constant Name=[#Mod] Value=[2] Doc=[] Line=5 File=-1\n"
       "Constant Name=[#Title$] Value=[\"a: b\" ] Doc=[ title] Line=6 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ P()] Name=[P] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=9 File=-1\n"},
      // A constant is declared only by a statement that begins with it; other
      // constants after it, as in a comparison, do not count.
      {"ConstantsStartTheirStatement",
       "#A = 1\n"
       "\t#B = 1\n"
       "#A$ = \"x\"\n"
       "#Cmp = Bool(#N2 = 3)\n"
       "#UseStr = Bool(#Mode$ = \"x\")\n"
       "If #Level2 = 3 : EndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\n"
       "x = 1 : If #Mode = 1\n"
       "#Last = 2 : y = 1",
       "Constant Name=[#A] Value=[1] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#B] Value=[1] Doc=[] Line=2 File=-1\n"
       "Constant Name=[#A$] Value=[\"x\"] Doc=[] Line=3 File=-1\n"
       "Constant Name=[#Cmp] Value=[Bool(#N2 = 3)] Doc=[] Line=4 File=-1\n"
       "Constant Name=[#UseStr] Value=[Bool(#Mode$ = \"x\")] Doc=[] Line=5 File=-1\n"
       "Constant Name=[#Last] Value=[2] Doc=[] Line=9 File=-1\n"},
      // The doc comment of a line documents the last of its statements that
      // declares something.
      {"SameLineDocOfSeveralStatements",
       "Dim a(10) ;@ doc\n"
       "Dim b(10) : x = 1 ;@ doc\n"
       "NewList l() : Dim c(2) ;@ last\n"
       "Dim d(1) : ;@ after\n"
       "Enumeration : #E : EndEnumeration ;@ one\n"
       "Dim e(1) : Procedure P() ;@ procedure\nEndProcedure\n"
       ";@desc pending\nDim f(1) : Dim g(1) ;@ same",
       "Enumeration Doc=[ one] Members=[#E] MemberDocs=[] File=-1\n"
       "Array Name=[a(10)] Doc=[ doc] Global=0 Line=1 File=-1\n"
       "Array Name=[b(10)] Doc=[ doc] Global=0 Line=2 File=-1\n"
       "Array Name=[c(2)] Doc=[ last] Global=0 Line=3 File=-1\n"
       "Array Name=[d(1)] Doc=[ after] Global=0 Line=4 File=-1\n"
       "Array Name=[e(1)] Doc=[] Global=0 Line=6 File=-1\n"
       "Array Name=[f(1)] Doc=[@desc pending] Global=0 Line=9 File=-1\n"
       "Array Name=[g(1)] Doc=[ same] Global=0 Line=9 File=-1\n"
       "List Name=[l()] Doc=[] Global=0 Line=3 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ P() ] Name=[P] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=6 File=-1\n"},
      // An opening keyword inside a string opens nothing.
      {"KeywordsInsideStrings",
       "MessageRequester(\"Error\", \"Procedure failed\")\n"
       "Debug \"Structure Foo\"\n"
       "Debug ~\"a \\\"Macro M\\\" b\"\n"
       "t$ = \"Enumeration\" + \"ReDim q(1)\" + \"NewList z()\"\n"
       "Debug \"IncludePath \" + \"p/\" + \"XIncludeFile \" + \"x.pbi\"\n"
       "IncludeFile \"Procedure.pbi\"\n"
       "Dim names.s(2) : t$ = \"Dim\"\n"
       "Procedure F(s.s = \"x\")\n"
       "EndProcedure\n"
       "Procedure G(s.s = \"ProcedureC\")\n"
       "EndProcedure",
       "Include Path=[] File=[Procedure.pbi]\n"
       "Array Name=[names.s(2)] Doc=[] Global=0 Line=7 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ F(s.s = \"x\")] Name=[F] Return=[] Names=[s] Types=[s] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=8 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ G(s.s = \"ProcedureC\")] Name=[G] Return=[] Names=[s] "
       "Types=[s] Doc=[] Body=[\\r\\nEndProcedure] Line=10 File=-1\n"},
      // Names keep their digits after the first character.
      {"NamesWithDigits",
       "Structure jl_fielddesc8_t\n"
       "EndStructure\n"
       "NewList Items2.s()\n"
       "#DEG2RAD = #PI / 180\n"
       "Macro Max2(a, b)\n"
       "EndMacro\n"
       "Dim Items2.s(5)\n"
       "NewList Pool.Vec3()\n"
       "Structure 3D\n"
       "EndStructure",
       "Structure Name=[jl_fielddesc8_t] Doc=[] Fields=[] FieldDocs=[] Line=1 File=-1\n"
       "Macro Name=[Max2] Doc=[] Code=[Macro Max2(a, b)\\r\\nEndMacro] Line=5 File=-1\n"
       "Array Name=[Items2.s(5)] Doc=[] Global=0 Line=7 File=-1\n"
       "List Name=[Items2.s()] Doc=[] Global=0 Line=3 File=-1\n"
       "List Name=[Pool.Vec3()] Doc=[] Global=0 Line=8 File=-1\n"
       "Constant Name=[#DEG2RAD] Value=[#PI / 180] Doc=[] Line=4 File=-1\n"},
      // Parameters are split at top-level commas and kept whole; defaults are dropped.
      {"ParametersKeptWhole",
       "Procedure Align(*Object.Node::Object)\n"
       "EndProcedure\n"
       "Procedure F(a$, flags = #PB_Any, s.s = \"x\", d = -1)\n"
       "EndProcedure\n"
       "Procedure L(List x.s(), Array a.l(1), Map m.s(), List u())\n"
       "EndProcedure\n"
       "Procedure.s Pad(t$, c$ = Chr(9), n = Len(\"a, b\"), ch = ',')\n"
       "EndProcedure\n"
       "Procedure Spaced (a.l,\tb.s{4})\n"
       "EndProcedure\n"
       "Procedure Sum(a.l, b = 5)\n"
       "EndProcedure\n"
       "ProcedureC.l Cb(x.l, *p)\n"
       "EndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Align(*Object.Node::Object)] Name=[Align] Return=[] "
       "Names=[*Object] Types=[Node::Object] Doc=[] Body=[\\r\\nEndProcedure] Line=1 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ F(a$, flags = #PB_Any, s.s = \"x\", d = -1)] Name=[F] Return=[] "
       "Names=[a$|flags|s|d] Types=[ | |s| ] Doc=[] Body=[\\r\\nEndProcedure] Line=3 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ L(List x.s(), Array a.l(1), Map m.s(), List u())] Name=[L] "
       "Return=[] Names=[List x|Array a|Map m|List u()] Types=[s()|l(1)|s()| ] Doc=[] "
       "Body=[\\r\\nEndProcedure] Line=5 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[.s Pad(t$, c$ = Chr(9), n = Len(\"a, b\"), ch = ',')] Name=[Pad] "
       "Return=[s] Names=[t$|c$|n|ch] Types=[ | | | ] Doc=[] Body=[\\r\\nEndProcedure] "
       "Line=7 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ Spaced (a.l,\\tb.s{4})] Name=[Spaced] Return=[] Names=[a|b] "
       "Types=[l|s{4}] Doc=[] Body=[\\r\\nEndProcedure] Line=9 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ Sum(a.l, b = 5)] Name=[Sum] Return=[] Names=[a|b] Types=[l| ] "
       "Doc=[] Body=[\\r\\nEndProcedure] Line=11 File=-1\n"
       "Procedure C=1 DLL=0 Decl=[.l Cb(x.l, *p)] Name=[Cb] Return=[l] Names=[x|*p] Types=[l| ] "
       "Doc=[] Body=[\\r\\nEndProcedure] Line=13 File=-1\n"},
  };
  return cases;
}

// Block bodies with "end" in comments, strings and names, against the
// statements that really close their block.
const std::vector<ScanCase>& BlockEndCases() {
  static const std::vector<ScanCase> cases = {
      {"EndInMemberComments",
       "Structure Client\n  buf.s ; Sendebuffer\n  mode.l ; depends on the mode\n"
       "  cmd.l ; Bearbeitende\n  u.l ; no EndStructureUnion here\n  x.l\nEndStructure\n#K = 1",
       "Structure Name=[Client] Doc=[] Fields=[buf.s |mode.l |cmd.l |u.l |x.l] FieldDocs=[] "
       "Line=1 File=-1\n"
       "Constant Name=[#K] Value=[1] Doc=[] Line=8 File=-1\n"},
      {"EndInsideMemberNames",
       "Structure P\n  Endpoint.l\n  *EndNode.P\n  other.l\nEndStructure\n"
       "Enumeration\n  #CC_CMD_Start\n  #CC_CMD_EndEnumeration\n  #EndMarker\n"
       "  #Label = \"EndEnumeration\"\nEndEnumeration\n#After = 1",
       "Structure Name=[P] Doc=[] Fields=[Endpoint.l|*EndNode.P|other.l] FieldDocs=[] Line=1 "
       "File=-1\n"
       "Enumeration Doc=[] Members=[#CC_CMD_Start|#CC_CMD_EndEnumeration|#EndMarker|"
       "#Label = \"EndEnumeration\"] MemberDocs=[] File=-1\n"
       "Constant Name=[#After] Value=[1] Doc=[] Line=12 File=-1\n"},
      {"EndInBodyCommentsAndStrings",
       "Procedure A()\n  x = 1 ; EndProcedure here\n  s$ = \"EndProcedure\" : Endtime = 2\n"
       "EndProcedure\nMacro M\n  y ; EndMacro\n  Debug \"a : EndMacro\"\nEndMacro\n#K = 1",
       "Macro Name=[M] Doc=[] Code=[Macro M\\r\\ny \\r\\nDebug \"a : EndMacro\"\\r\\nEndMacro] "
       "Line=5 File=-1\n"
       "Constant Name=[#K] Value=[1] Doc=[] Line=9 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ A()] Name=[A] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nx = 1 \\r\\ns$ = \"EndProcedure\" : Endtime = 2\\r\\nEndProcedure] "
       "Line=1 File=-1\n"},
      // Indented, in any case, with a comment or after other statements.
      {"RealClosingStatements",
       "Structure S\n\tx.l\n\tEndStructure ; done\nEnumeration\n  #A\nendenumeration\n"
       "Procedure P()\n  x = 1 : EndProcedure : #K = 2\n"
       "Structure U\n  StructureUnion\n    a.l\n  EndStructureUnion ; union\nEndStructure",
       "Structure Name=[S] Doc=[] Fields=[\\tx.l] FieldDocs=[] Line=1 File=-1\n"
       "Structure Name=[U] Doc=[] Fields=[StructureUnion|a.l|EndStructureUnion] FieldDocs=[] "
       "Line=9 File=-1\n"
       "Enumeration Doc=[] Members=[#A] MemberDocs=[] File=-1\n"
       "Constant Name=[#K] Value=[2] Doc=[] Line=8 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ P()] Name=[P] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nx = 1 : EndProcedure : #K = 2] Line=7 File=-1\n"},
  };
  return cases;
}

// Holds no state: each case makes its own file and Model, so the cases can run in any order or
// alone. A new table needs one more instantiation and no new test body.
class ScanSource : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanSource, GivesRecords) {
  // The whole dump is compared, so an extra record fails a case just as a lost one does. Line end
  // marks are replaced on the expected side, and the dump is compared as it was made.
  EXPECT_EQ(ScanText(GetParam().source), WithLineEnd(GetParam().expected));
}

// The function at the end turns the case name into the last part of the test name, giving
// Sources/ScanSource.GivesRecords/ReDimIsAnArray where GoogleTest would otherwise use a number.
// One case can then be run through a filter, and adding a case in the middle does not rename those
// after it.
INSTANTIATE_TEST_SUITE_P(Sources, ScanSource, ::testing::ValuesIn(ScanCases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           return std::string(info.param.name);
                         });
// The prefix is part of the full test name, so a case here may share its name with one in another
// table without a clash.
INSTANTIATE_TEST_SUITE_P(RealShaped, ScanSource, ::testing::ValuesIn(RealShapedCases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(BlockEnds, ScanSource, ::testing::ValuesIn(BlockEndCases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           return std::string(info.param.name);
                         });

// Include lines as the compiler reads them: each source gives its entries
// (path, file, whether named from the holding file's directory, line) and
// the lines the run cannot follow. The file scanned is "source.pb".
TEST(Scanner, IncludeFormsAsTheCompilerReadsThem) {
  // Plain C strings are enough here, since no source in this table holds a NUL byte. The expected
  // text is in a format of its own, built in the loop below, and does not follow DumpRecords.
  struct Case {
    const char* source;
    const char* expected;
  };
  // An include reads as [path][file], then 1 or 0 for the holding file's directory, then its line.
  // ScanModel names the file "source.pb", so #PB_Compiler_File + "i" gives source.pbi with 1 and
  // an empty path, although "lib/" is in force; the later y.pbi still gets "lib/". An IncludePath
  // that itself comes from the holding file's directory passes its 1 on to the includes after it,
  // until "p/" sets it back to 0. An unfollowed IncludePath leaves the path in force unchanged.
  const Case cases[] = {
      {"XIncludeFile(\"a.pbi\")\nXIncludeFile ( \"b.pbi\" ) ; two\nIncludeFile\"c.pb\"",
       "[][a.pbi] 0 1|[][b.pbi] 0 2|[][c.pb] 0 3|"},
      {"IncludePath (\"lib/\")\nIncludeFile \"lib\" + \"/\" + \"d.pbi\"", "[lib/][lib/d.pbi] 0 2|"},
      // A name from the holding file's place is whole: IncludePath stays out.
      {"IncludePath \"lib/\"\nXIncludeFile #PB_Compiler_FilePath + \"sub/x.pbi\"\n"
       "IncludeFile #PB_Compiler_File + \"i\"\nIncludeFile \"y.pbi\"",
       "[][sub/x.pbi] 1 2|[][source.pbi] 1 3|[lib/][y.pbi] 0 4|"},
      {"IncludePath #PB_Compiler_FilePath + \"lib/\"\nIncludeFile \"a.pbi\"\n"
       "IncludePath \"p/\"\nIncludeFile \"b.pbi\"",
       "[lib/][a.pbi] 1 2|[p/][b.pbi] 0 4|"},
      {"CompilerIf #True : XIncludeFile(\"a.pbi\") : CompilerEndIf", "[][a.pbi] 0 1|"},
      // Lines the compiler would not take as include statements keep the
      // patterns' reading.
      {"x = 1 XIncludeFile \"a.pbi\"\nIncludeFile \"\"", "[][a.pbi] 0 1|"},
      {"IncludeFile #PB_Compiler_Home + \"x.pb\" ; home\nIncludePath #Dir\n"
       "IncludeFile \"c.pbi\"",
       "unfollowed 1 [IncludeFile #PB_Compiler_Home + \"x.pb\"]|"
       "unfollowed 2 [IncludePath #Dir]|[][c.pbi] 0 3|"},
      {"; IncludeFile #PB_Compiler_Home + \"x.pb\"\nDebug \"IncludeFile #X\"\n"
       "IncludeBinary #PB_Compiler_Home + \"a.png\"",
       ""},
  };
  for (const Case& c : cases) {
    // The Model is read directly because the dump shows an include's path and file but neither its
    // line nor FromHoldingFile, and both are checked here.
    const Model model = ScanModel(c.source);
    std::string got;
    // Position in the list of unfollowed lines, kept over all includes of the source. The scanner
    // fills two lists, each in line order, and this index lets the loop merge them back into one
    // sequence by line while writing each unfollowed line once.
    std::size_t unfollowed = 0;
    for (const IncludeEntry& e : model.IncludeList) {
      for (; unfollowed < model.UnfollowedIncludes.size() &&
             model.UnfollowedIncludes[unfollowed].Line < e.Line;
           ++unfollowed) {
        const UnfollowedInclude& u = model.UnfollowedIncludes[unfollowed];
        got += "unfollowed " + std::to_string(u.Line) + " [" + u.Statement + "]|";
      }
      got += "[" + e.Path + "][" + e.File + "] " + std::to_string(e.FromHoldingFile) + " " +
             std::to_string(e.Line) + "|";
    }
    // Takes up what is left behind the last include. When a source has no followed include at all,
    // the loop above never runs and every unfollowed line is written here.
    for (; unfollowed < model.UnfollowedIncludes.size(); ++unfollowed) {
      const UnfollowedInclude& u = model.UnfollowedIncludes[unfollowed];
      got += "unfollowed " + std::to_string(u.Line) + " [" + u.Statement + "]|";
    }
    EXPECT_EQ(got, c.expected) << c.source;
  }
}

TEST(Scanner, FileIndexGoesIntoEveryDeclaration) {
  // One declaration of each kind that carries a file index: structure, enumeration, macro, array,
  // list, constant and procedure. Includes are left out because their entries keep the file in
  // another field, InFile. A new kind of declaration needs a line here and a higher count below.
  const std::string source =
      "Structure S\nEndStructure\nEnumeration\nEndEnumeration\nMacro M\nEndMacro\n"
      "Dim a(1)\nNewList l()\n#K = 1\nProcedure P()\nEndProcedure\n";
  // The index is 7 because it must differ from the default of -1: a record that was not given its
  // index could then not pass unnoticed.
  const std::string dump = ScanText(source, true, 7);
  EXPECT_EQ(dump.find("File=-1"), std::string::npos) << dump;
  std::size_t records = 0;
  for (std::size_t at = dump.find("File=7"); at != std::string::npos;
       at = dump.find("File=7", at + 1)) {
    ++records;
  }
  // This 7 is the number of declarations in the source and equals the file index by chance.
  // Without the count, a kind of record that was lost altogether would still pass the check for
  // -1.
  EXPECT_EQ(records, 7u) << dump;
}

TEST(Scanner, UnopenableFileShowsMessageAndAddsNothing) {
  testutil::TempDir dir;
  // A path that does not exist and a directory, here the temporary one itself. The directory is a
  // case of its own because some platforms let a program open one for reading and fail just when
  // it is read.
  const std::vector<std::string> paths = {dir / "missing.pb", dir.str()};
  for (const std::string& path : paths) {
    // Made anew for each path, so the message list compared below holds what this one call showed.
    Model model;
    Captured captured;
    // The context is a temporary and leaves out keywordFilter, which is then true by its default.
    // It lives until the call is over, and what it refers to lives until the end of the loop body.
    EXPECT_FALSE(ParseFile(ScanContext{CompiledMatcher(), model, captured.box}, path, -1));
    // Comparing the whole list demands exactly one message, so both silence and a repeated message
    // fail. The path must appear as the caller gave it.
    EXPECT_EQ(captured.messages,
              std::vector<std::string>{"Scrivel: Can't open the file : \"" + path + "\""});
    EXPECT_EQ(DumpRecords(model), "");
  }
}

TEST(Scanner, TenMegabyteLines) {
  // Ten times the size up to which the scanner searches a copy in small letters, so these lines
  // are searched in place. The letter "a" alone spells no keyword, and the first line must give no
  // record.
  const std::string filler(10 * 1024 * 1024, 'a');
  const std::string source = "x = " + filler + "\n#Big = " + filler + " ;@ big\n" +
                             "Procedure P()\n  y = " + filler + "\nEndProcedure\n#After = 1";
  const std::string dump = ScanText(source);
  EXPECT_EQ(dump, "Constant Name=[#Big] Value=[" + filler + " ] Doc=[ big] Line=2 File=-1\n" +
                      "Constant Name=[#After] Value=[1] Doc=[] Line=6 File=-1\n" +
                      "Procedure C=0 DLL=0 Decl=[ P()] Name=[P] Return=[] Names=[] Types=[] "
                      "Doc=[] Body=[\\r\\ny = " +
                      filler + "\\r\\nEndProcedure] Line=3 File=-1\n");
}

// Lines past the size whose keywords are searched in place, not in a copy
// in small letters: keywords in any case still open what they open, and a
// procedure's long name is held once, cut out of its declaration.
TEST(Scanner, LinesLongerThanAMebibyteFindKeywordsInAnyCase) {
  // 2 MiB is twice the limit of 1 << 20 bytes. The limit applies to the code of one statement, not
  // to the physical line: the procedure's statement is over it because of its name and is searched
  // in place, while "DIM Grid.l(3)" and "sTrUcTuRe S" are short once split off or cut at the ";"
  // and go through the copy in small letters.
  const std::string name(2 * 1024 * 1024, 'n');
  const std::string filler(2 * 1024 * 1024, 'x');
  const std::string source = "PROCEDURE.l " + name + "(a.l)\nEndProcedure\n" +
                             "x = 1 : DIM Grid.l(3) : y = " + filler + "\n" + "sTrUcTuRe S ; " +
                             filler + "\nEndStructure\n" + "z = \"" + filler +
                             "\" ; no keyword here\n";
  const std::string dump = ScanText(source);
  // With the filter off the patterns run without asking for a keyword first. Equal dumps therefore
  // mean that the keyword search, in place or in the copy, did not hold back a pattern that would
  // have matched.
  EXPECT_EQ(dump, ScanText(source, false));
  EXPECT_NE(dump.find("Structure Name=[S]"), std::string::npos);
  EXPECT_NE(dump.find("Array Name=[Grid.l(3)]"), std::string::npos);

  // Scanned once more for the Model, because the dump prints the declaration with the name put
  // back in and so cannot show that the name is held apart from it.
  const Model model = ScanModel(source);
  ASSERT_EQ(model.ProcedureList.size(), 1u);
  const ProcedureEntry& procedure = model.ProcedureList[0];
  EXPECT_EQ(procedure.Name, name);
  EXPECT_EQ(procedure.Declaration, ".l (a.l)");
  // What follows the keyword is ".l ", then the name, then "(a.l)", so the name begins at position
  // 3. Declaration is the text on both sides of it, and DeclarationOf must give the original again
  // by putting Name in at NameAt.
  EXPECT_EQ(procedure.NameAt, 3);
  EXPECT_EQ(DeclarationOf(procedure), ".l " + name + "(a.l)");
}

// A long line of declarations with one long comment: the comment is copied
// once, not once per statement.
TEST(Scanner, LineOfManyDeclarationsCopiesItsDocOnce) {
  const std::string doc(10000, 'd');
  std::string source;
  // All thousand declarations stand on one physical line, and each is a statement of its own. The
  // " : " after the last one makes the comment a statement by itself, which declares nothing, so
  // a999 stays the last declaring statement and receives the doc.
  for (int i = 0; i < 1000; ++i) source += "Dim a" + std::to_string(i) + "(1) : ";
  source += ";@" + doc;
  const Model model = ScanModel(source);
  ASSERT_EQ(model.ArrayList.size(), 1000u);
  // Summing over all entries shows where copies would go: one copy is 10,000 bytes, while one for
  // each declaration would be 10,000,000. The check on the last entry then shows that the single
  // copy is in the right place.
  std::size_t docBytes = 0;
  for (const ArrayEntry& entry : model.ArrayList) docBytes += entry.Doc.size();
  EXPECT_EQ(docBytes, doc.size());
  EXPECT_EQ(model.ArrayList.back().Doc, doc);
}

// The keyword test may only skip patterns that cannot match: every source
// we have gives the same records with and without it.
TEST(Scanner, KeywordFilterGivesIdenticalRecords) {
  // Holds the sources of all three case tables, the project files found below and two texts
  // written for this test. The expected dumps of the tables play no part here, since each source
  // is compared with itself.
  std::vector<std::string> sources;
  for (const ScanCase& c : ScanCases()) sources.push_back(c.source);
  for (const ScanCase& c : RealShapedCases()) sources.push_back(c.source);
  for (const ScanCase& c : BlockEndCases()) sources.push_back(c.source);
  // A folder that moved or lost its sources fails here rather than leaving
  // the comparison with fewer inputs.
  for (const char* folder : {"tests/fixtures", "tests/golden", "examples/demo"}) {
    const std::filesystem::path root = std::filesystem::path(SCRIVEL_SOURCE_DIR) / folder;
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    std::size_t found = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
      const std::string extension = item.path().extension().string();
      // The extension is compared with its case, so a file ending in ".PB" is passed over.
      // ReadFile takes the file's contents into memory, and ScanText later writes them to a
      // temporary file for each of its two scans.
      if (item.is_regular_file() && (extension == ".pb" || extension == ".pbi")) {
        sources.push_back(testutil::ReadFile(item.path().string()));
        ++found;
      }
    }
    EXPECT_GT(found, 0u) << "no .pb or .pbi file below " << root;
  }
  // Keywords in other letter cases, inside words, in comments and strings.
  sources.push_back(
      "x = DIM + newLIST ; Structure S\nredim q(1)\nMyMacro x\nENDPROCEDURE\n"
      "a$ = \"IncludeFile \\\"x\\\"\"\nprocedurecdll.s Q()\nENDMACRO\nprocedure\n#x=1 #y\n"
      "StRuCtUrE s\n  EnDiF\nENUMERATION\n  #Q\nEndEnumeration\nMacro M ;@d\n  ;@e\nEndMacro");
  // Keywords only after the ";", only in capitals, next to non-ASCII bytes.
  sources.push_back(
      "x = 1 ; Dim a(1) #A = 2 Procedure P() ;@ d\nINCLUDEPATH \"p/\"\nINCLUDEFILE \"a.pbi\"\n"
      "GLOBAL DIM\tg(2)\nNEWLIST\xC4l()\n\xC4"
      "dim q(3)\nDimension = 4 ;@ e\n#\xC4 = 1\n"
      "PROCEDURE.S..T Up(A.S)\nENDPROCEDURE\nMACRO m\n  ;@ f\nENDMACRO\n");
  for (const std::string& source : sources) {
    // Running with the filter off is the reference: a difference means that a quick test refused a
    // line its pattern matches, so its keyword no longer fits the pattern. The message shows at
    // most the first 200 characters, enough to recognise a source without printing a whole project
    // file.
    EXPECT_EQ(ScanText(source, true), ScanText(source, false)) << source.substr(0, 200);
  }
}

}  // namespace
}  // namespace scrivel
