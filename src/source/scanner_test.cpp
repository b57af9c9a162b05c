#include "source/scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "source/scan_test_support.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testing::CompiledPatterns;
using testing::DumpRecords;
using testing::Escaped;

struct Captured {
  std::vector<std::string> messages;
  platform::MessageBoxFn box = [this](const std::string& title, const std::string& text) {
    messages.push_back(title + ": " + text);
  };
};

// Scans source as a file of its own and returns the dump of the records.
std::string ScanText(const std::string& source, bool keywordFilter = true,
                     std::int32_t fileIndex = -1) {
  testing::TempDir dir;
  const std::string path = dir / "source.pb";
  testing::WriteFile(path, source);
  Model model;
  Captured captured;
  ScanContext context{CompiledPatterns(), model, captured.box, keywordFilter};
  ScanFile(context, path, fileIndex);
  return DumpRecords(model);
}

// "{LE}" stands for the build's line end between doc lines.
std::string WithLineEnd(std::string expected) {
  const std::string lineEnd = Escaped(platform::kLineEnd);
  for (std::size_t at = expected.find("{LE}"); at != std::string::npos;
       at = expected.find("{LE}", at + lineEnd.size())) {
    expected.replace(at, 4, lineEnd);
  }
  return expected;
}

// A literal with its embedded NUL bytes.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

struct ScanCase {
  const char* name;
  std::string source;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ScanCase& c) { return out << c.name; }

const std::vector<ScanCase>& ScanCases() {
  static const std::vector<ScanCase> cases = {
      {"ProcedureWithReturnTypeAndBody",
       "Procedure.s Join(a.s, b)\n  ProcedureReturn a + b ; joined\nEndProcedure\n",
       "Procedure C=0 DLL=0 Decl=[.s Join(a.s, b)] Name=[Join] Return=[s] Names=[a|b] "
       "Types=[s| ] Doc=[] Body=[\\r\\nProcedureReturn a + b \\r\\nEndProcedure] File=-1\n"},
      {"ProcedureWithoutParameters", "Procedure Run()\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Run()] Name=[Run] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] File=-1\n"},
      {"ProcedureKindsMostSpecificFirst",
       "ProcedureCDLL.l Mul(x.l, *p)\nEndProcedure\nProcedureDLL Init()\nEndProcedure\n"
       "ProcedureC Cb(v.d = 1.5)\nEndProcedure\n",
       "Procedure C=1 DLL=1 Decl=[.l Mul(x.l, *p)] Name=[Mul] Return=[l] Names=[x|*p] "
       "Types=[l| ] Doc=[] Body=[\\r\\nEndProcedure] File=-1\n"
       "Procedure C=0 DLL=1 Decl=[ Init()] Name=[Init] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] File=-1\n"
       "Procedure C=1 DLL=0 Decl=[ Cb(v.d = 1.5)] Name=[Cb] Return=[] Names=[v] Types=[d] "
       "Doc=[] Body=[\\r\\nEndProcedure] File=-1\n"},
      {"DocLinesJoinedForTheNextDeclaration",
       ";@desc Adds\n;@return The sum\nx = 1\nProcedure Sum(a.l, b)\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Sum(a.l, b)] Name=[Sum] Return=[] Names=[a|b] Types=[l| ] "
       "Doc=[@desc Adds{LE}@return The sum] Body=[\\r\\nEndProcedure] File=-1\n"},
      {"TabIndentedDocIsLost", "\t;@desc Sum\nProcedure Sum()\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ Sum()] Name=[Sum] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nEndProcedure] File=-1\n"},
      {"TwoConstantsOnOneLine", "#A = 1 : #B = 2",
       "Constant Name=[#A] Value=[1] Doc=[] Line=1 File=-1\n"
       "Constant Name=[#B] Value=[2] Doc=[] Line=1 File=-1\n"},
      {"ConstantWithoutBlankAfterEquals", "#Max=5",
       "Constant Name=[#Max] Value=[] Doc=[] Line=1 File=-1\n"},
      {"ConstantWithSameLineDoc", "#Max = 5 ;@ limit",
       "Constant Name=[#Max] Value=[5 ] Doc=[ limit] Line=1 File=-1\n"},
      {"ConstantLineCountsEveryLine", "; header\n\n;@desc The limit\n#Max = 5 ;@ inline",
       "Constant Name=[#Max] Value=[5 ] Doc=[@desc The limit{LE} inline] Line=4 File=-1\n"},
      {"SemicolonInStringCutsCodePart", "#Sep = \";\" ; separator",
       "Constant Name=[#Sep] Value=[\"] Doc=[] Line=1 File=-1\n"},
      {"ConstantNameWithDigit", "#Max2 = 5",
       "Constant Name=[#Max2] Value=[5] Doc=[] Line=1 File=-1\n"},
      {"ReDimIsAnArray", "ReDim a(20)", "Array Name=[a(20)] Doc=[] Global=0 File=-1\n"},
      {"ArraysAndLists",
       "NewList Items2.s()\nDim Items2.s(5)\nGlobal Dim g.l(#MAX) ;@ grid\n"
       "Global NewList Points.Point()",
       "Array Name=[Items2.s(5)] Doc=[] Global=0 File=-1\n"
       "Array Name=[g.l(#MAX)] Doc=[ grid] Global=1 File=-1\n"
       "List Name=[Items2.s()] Doc=[] Global=0 File=-1\n"
       "List Name=[Points.Point()] Doc=[] Global=1 File=-1\n"},
      {"IncludeLinesWithPath",
       ";@desc Kept\nXIncludeFile \"common.pbi\"\nIncludePath \"lib/\"\nIncludeFile \"a.pbi\"\n"
       "IncludeFile  \"two-spaces.pbi\"\n#C = 1",
       "Include Path=[] File=[common.pbi]\nInclude Path=[lib/] File=[a.pbi]\n"
       "Constant Name=[#C] Value=[1] Doc=[@desc Kept] Line=6 File=-1\n"},
      {"StructureMembersAndDocs",
       ";@desc A vector\nStructure Vec3\n  x.f ;@ the x\n  ;@ doc only\n  y.f\nEndStructure",
       "Structure Name=[Vec3] Doc=[@desc A vector] Fields=[x.f |y.f] FieldDocs=[ the x| doc only] "
       "File=-1\n"},
      {"StructureUnion",
       "Structure U\n  StructureUnion\n    a.l ;@ as long\n    b.w\n  EndStructureUnion\n"
       "  c.b\nEndStructure",
       "Structure Name=[U] Doc=[] Fields=[StructureUnion|a.l |b.w|EndStructureUnion|c.b] "
       "FieldDocs=[ as long|] File=-1\n"},
      {"EndpointMemberEndsStructure", "Structure P\n  Endpoint.l\n  other.l\nEndStructure",
       "Structure Name=[P] Doc=[] Fields=[] FieldDocs=[] File=-1\n"},
      // The closing line, now outside the block, opens nothing.
      {"EndMarkerEndsEnumeration", "Enumeration\n  #First\n  #EndMarker\n  #Other\nEndEnumeration",
       "Enumeration Doc=[] Members=[#First] MemberDocs=[] File=-1\n"},
      {"EnumerationDocs",
       ";@desc Colors\nEnumeration ;@ palette\n  #Red ;@ warm\n  #Blue\nEndEnumeration",
       "Enumeration Doc=[@desc Colors{LE} palette] Members=[#Red |#Blue] MemberDocs=[ warm] "
       "File=-1\n"},
      {"MacroCodeAndInnerDocs",
       ";@desc Squares\nMacro Square(x) ;@ not taken\n  ;@+ more\n  ((x) * (x))\nEndMacro",
       "Macro Name=[Square] Doc=[@desc Squares+ more] "
       "Code=[Macro Square(x) \\r\\n((x) * (x))\\r\\nEndMacro] File=-1\n"},
      {"KeywordEndingAProcedureNameOpensNothing",
       ";@desc Init\nProcedure InitEnumeration()\n  x = 1\nEndProcedure",
       "Procedure C=0 DLL=0 Decl=[ InitEnumeration()] Name=[InitEnumeration] Return=[] Names=[] "
       "Types=[] Doc=[@desc Init] Body=[\\r\\nx = 1\\r\\nEndProcedure] File=-1\n"},
      {"UnclosedBlockSwallowsTheRest", "Procedure A()\n  x = 1\n#Max = 2\n;@desc lost",
       "Procedure C=0 DLL=0 Decl=[ A()] Name=[A] Return=[] Names=[] Types=[] Doc=[] "
       "Body=[\\r\\nx = 1\\r\\n#Max = 2] File=-1\n"},
      // A line that ends one block leaves the other flag set; its handler
      // takes the lines of the next block.
      {"LeftOverBlockFlagRunsWithTheNextBlock",
       "Procedure Enumeration()\n  EndIf\n#Outside = 1\nStructure S\n  a.l\nEndStructure\n"
       "x = 2\nEndProcedure",
       "Structure Name=[S] Doc=[] Fields=[a.l] FieldDocs=[] File=-1\n"
       "Enumeration Doc=[] Members=[] MemberDocs=[] File=-1\n"
       "Constant Name=[#Outside] Value=[1] Doc=[] Line=3 File=-1\n"
       "Procedure C=0 DLL=0 Decl=[ Enumeration()] Name=[Enumeration] Return=[] Names=[] "
       "Types=[] Doc=[] Body=[\\r\\nEndIf\\r\\na.l\\r\\nEndStructure] File=-1\n"},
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

class ScanSource : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanSource, GivesRecords) {
  EXPECT_EQ(ScanText(GetParam().source), WithLineEnd(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Sources, ScanSource, ::testing::ValuesIn(ScanCases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Scanner, FileIndexGoesIntoEveryDeclaration) {
  const std::string source =
      "Structure S\nEndStructure\nEnumeration\nEndEnumeration\nMacro M\nEndMacro\n"
      "Dim a(1)\nNewList l()\n#K = 1\nProcedure P()\nEndProcedure\n";
  const std::string dump = ScanText(source, true, 7);
  EXPECT_EQ(dump.find("File=-1"), std::string::npos) << dump;
  std::size_t records = 0;
  for (std::size_t at = dump.find("File=7"); at != std::string::npos;
       at = dump.find("File=7", at + 1)) {
    ++records;
  }
  EXPECT_EQ(records, 7u) << dump;
}

TEST(Scanner, UnopenableFileShowsMessageAndAddsNothing) {
  testing::TempDir dir;
  const std::vector<std::string> paths = {dir / "missing.pb", dir.str()};
  for (const std::string& path : paths) {
    Model model;
    Captured captured;
    ScanFile(ScanContext{CompiledPatterns(), model, captured.box}, path, -1);
    EXPECT_EQ(captured.messages,
              std::vector<std::string>{"Scrivel: Can't open the file : \"" + path + "\""});
    EXPECT_EQ(DumpRecords(model), "");
  }
}

TEST(Scanner, TenMegabyteLines) {
  const std::string filler(10 * 1024 * 1024, 'a');
  const std::string source = "x = " + filler + "\n#Big = " + filler + " ;@ big\n" +
                             "Procedure P()\n  y = " + filler + "\nEndProcedure\n#After = 1";
  const std::string dump = ScanText(source);
  EXPECT_EQ(dump, "Constant Name=[#Big] Value=[" + filler + " ] Doc=[ big] Line=2 File=-1\n" +
                      "Constant Name=[#After] Value=[1] Doc=[] Line=6 File=-1\n" +
                      "Procedure C=0 DLL=0 Decl=[ P()] Name=[P] Return=[] Names=[] Types=[] "
                      "Doc=[] Body=[\\r\\ny = " +
                      filler + "\\r\\nEndProcedure] File=-1\n");
}

// The keyword test may only skip patterns that cannot match: every source
// we have gives the same records with and without it.
TEST(Scanner, KeywordFilterGivesIdenticalRecords) {
  std::vector<std::string> sources;
  for (const ScanCase& c : ScanCases()) sources.push_back(c.source);
  for (const char* folder : {"tests/fixtures", "examples/demo"}) {
    const std::filesystem::path root = std::filesystem::path(SCRIVEL_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
      const std::string extension = item.path().extension().string();
      if (item.is_regular_file() && (extension == ".pb" || extension == ".pbi")) {
        sources.push_back(testing::ReadFile(item.path().string()));
      }
    }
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
  ASSERT_GT(sources.size(), ScanCases().size());
  for (const std::string& source : sources) {
    EXPECT_EQ(ScanText(source, true), ScanText(source, false)) << source.substr(0, 200);
  }
}

}  // namespace
}  // namespace scrivel
