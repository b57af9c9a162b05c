#include "source/include_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "source/scan_test_support.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::CompiledMatcher;
using testutil::DumpRecords;

std::vector<std::int32_t> RecordsOf(const Model& model) {
  std::vector<std::int32_t> records;
  for (const IncludeEntry& entry : model.IncludeList) records.push_back(entry.RecordsOf);
  return records;
}

// Names and file indexes of the procedures found, in scan order.
std::vector<std::string> Procedures(const Model& model) {
  std::vector<std::string> found;
  for (const ProcedureEntry& p : model.ProcedureList) {
    found.push_back(p.Name.str() + "@" + std::to_string(p.FileIndex));
  }
  return found;
}

// A parse phase with a logger writing into a private directory.
class Parse {
 public:
  explicit Parse(const std::string& mainFile) {
    model_.Settings.Filename = mainFile;
    handle_ = logging_.CreateLogger(-1);
    logging_.SetLoggerFile(handle_, logDir_ / "LogFile.log");
  }

  void Run() {
    ScanContext context{CompiledMatcher(), model_, box_};
    ParseSources(context, MainLog(logging_, handle_));
  }

  std::vector<std::string> Logged() const {
    std::vector<std::string> lines;
    for (const LogMessage& message : logging_.MessageList()) lines.push_back(message.Content);
    return lines;
  }

  Model& model() { return model_; }
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  testutil::TempDir logDir_;
  Logging logging_;
  std::int64_t handle_ = 0;
  Model model_;
  std::vector<std::string> messages_;
  platform::MessageBoxFn box_ = [this](const std::string&, const std::string& text) {
    messages_.push_back(text);
  };
};

// Three levels, an IncludePath in each file, a file included twice by the
// main file, a cycle back to the first level, a self-include, a missing
// file and a directory. Each file is read once; every entry stays, with its
// own log line and the file index of its file's records.
TEST(IncludeWalk, FixtureProjectOfThreeLevels) {
  const std::string dir = std::string(SCRIVEL_SOURCE_DIR) + "/tests/fixtures/include_walk/";
  Parse parse(dir + "main.pb");
  parse.Run();

  const std::string first = dir + "level1/first.pbi";
  const std::string second = dir + "level1/level2/second.pbi";
  const std::string third = dir + "level1/level2/level3/third.pbi";
  EXPECT_EQ(parse.Logged(), (std::vector<std::string>{
                                "Parsing Files",
                                "> Parser : " + dir + "main.pb",
                                "> Parser : " + dir + "missing.pbi",
                                "> Parser : " + dir + "level1",
                                "> Parser : " + first,
                                "> Parser : " + first + " (already scanned)",
                                "> Parser : " + second,
                                "> Parser : " + third,
                                "> Parser : " + first + " (already scanned)",
                                "> Parser : " + third + " (already scanned)",
                            }));
  EXPECT_EQ(parse.messages(),
            (std::vector<std::string>{"Can't open the file : \"" + dir + "missing.pbi\"",
                                      "Can't open the file : \"" + dir + "level1\""}));
  EXPECT_EQ(DumpRecords(parse.model()),
            "Include Path=[] File=[missing.pbi]\n"
            "Include Path=[] File=[level1]\n"
            "Include Path=[level1/] File=[first.pbi]\n"
            "Include Path=[level1/] File=[first.pbi]\n"
            "Include Path=[level1/level2/] File=[second.pbi]\n"
            "Include Path=[level1/level2/level3/] File=[third.pbi]\n"
            "Include Path=[level1/] File=[first.pbi]\n"
            "Include Path=[level1/level2/level3/] File=[third.pbi]\n"
            "Structure Name=[Second] Doc=[] Fields=[value.l] FieldDocs=[] Line=6 File=4\n"
            "Constant Name=[#MainValue] Value=[1] Doc=[@desc Entry point] Line=8 File=-1\n"
            "Constant Name=[#ThirdValue] Value=[3] Doc=[] Line=4 File=5\n"
            "Procedure C=0 DLL=0 Decl=[ First()] Name=[First] Return=[] Names=[] Types=[] "
            "Doc=[@desc First level] Body=[\\r\\nProcedureReturn 1\\r\\nEndProcedure] "
            "Line=5 File=2\n");
  EXPECT_EQ(RecordsOf(parse.model()), (std::vector<std::int32_t>{0, 1, 2, 2, 4, 5, 2, 5}));
}

// Without a file beside the including one, paths come from the main file's
// directory, the entry's own IncludePath (as written, even without a
// trailing separator) and its name; the main file's IncludePath does not
// reach into included files.
TEST(IncludeWalk, PathsFormedFromTheMainFileDirectory) {
  testutil::TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  testutil::WriteFile(dir / "main.pb",
                      "IncludePath \"lib\"\nIncludeFile \"a.pbi\"\nIncludePath \"sub/\"\n"
                      "IncludeFile \"inner.pbi\"\n");
  testutil::WriteFile(dir / "liba.pbi", "Procedure A()\nEndProcedure\n");
  testutil::WriteFile(dir / "sub/inner.pbi", "IncludeFile \"x.pbi\"\n");
  testutil::WriteFile(dir / "x.pbi", "Procedure X()\nEndProcedure\n");
  Parse parse(dir / "main.pb");
  parse.Run();
  EXPECT_EQ(parse.Logged(),
            (std::vector<std::string>{"Parsing Files", "> Parser : " + (dir / "main.pb"),
                                      "> Parser : " + dir.str() + "liba.pbi",
                                      "> Parser : " + dir.str() + "sub/inner.pbi",
                                      "> Parser : " + dir.str() + "x.pbi"}));
  EXPECT_TRUE(parse.messages().empty());
  ASSERT_EQ(parse.model().ProcedureList.size(), 2u);
  EXPECT_EQ(parse.model().ProcedureList[0].FileIndex, 0);
  EXPECT_EQ(parse.model().ProcedureList[1].FileIndex, 2);
}

TEST(IncludeWalk, MainFileThatCannotBeOpened) {
  testutil::TempDir dir;
  Parse parse(dir / "absent.pb");
  parse.Run();
  EXPECT_EQ(parse.Logged(),
            (std::vector<std::string>{"Parsing Files", "> Parser : " + (dir / "absent.pb")}));
  EXPECT_EQ(parse.messages(),
            std::vector<std::string>{"Can't open the file : \"" + (dir / "absent.pb") + "\""});
  EXPECT_EQ(DumpRecords(parse.model()), "");
}

TEST(IncludeWalk, ChainOfAThousandLevelsEnds) {
  testutil::TempDir dir;
  constexpr int kLevels = 1000;
  testutil::WriteFile(dir / "main.pb", "IncludeFile \"f1.pbi\"\n");
  for (int level = 1; level <= kLevels; ++level) {
    std::string text = "Procedure P()\nEndProcedure\n";
    if (level < kLevels) text += "IncludeFile \"f" + std::to_string(level + 1) + ".pbi\"\n";
    // Every file also includes the main one: passed over each time.
    text += "IncludeFile \"main.pb\"\n";
    testutil::WriteFile(dir / ("f" + std::to_string(level) + ".pbi"), text);
  }
  Parse parse(dir / "main.pb");
  parse.Run();
  const Model& model = parse.model();
  ASSERT_EQ(model.ProcedureList.size(), static_cast<std::size_t>(kLevels));
  EXPECT_EQ(model.IncludeList.size(), static_cast<std::size_t>(2 * kLevels));
  // File fK is the entry added by f(K-1), after that file's own entries.
  for (int level = 1; level <= kLevels; ++level) {
    const std::int32_t index = level == 1 ? 0 : 2 * (level - 1) - 1;
    ASSERT_EQ(model.IncludeList[index].File, "f" + std::to_string(level) + ".pbi");
    ASSERT_EQ(model.ProcedureList[level - 1].FileIndex, index);
  }
  const std::vector<std::string> logged = parse.Logged();
  ASSERT_EQ(logged.size(), static_cast<std::size_t>(2 + 2 * kLevels));
  EXPECT_EQ(logged.back(), "> Parser : " + (dir / "main.pb") + " (already scanned)");
}

// A nested include is looked for beside its including file, then beside the
// main file, and nowhere else; a name written on Windows is found on Linux;
// the same file reached through ".." is read once.
TEST(IncludeWalk, FixtureProjectOfNestedAndWindowsWrittenIncludes) {
  const std::string dir = std::string(SCRIVEL_SOURCE_DIR) + "/tests/fixtures/include_resolution/";
  Parse parse(dir + "main.pb");
  parse.Run();
  // Windows finds the name as written; Linux reads the file on disk.
  const std::string module =
      platform::kIsWindows ? "modules\\bit_module.PB" : "Modules/Bit_Module.pb";
  EXPECT_EQ(parse.Logged(), (std::vector<std::string>{
                                "Parsing Files",
                                "> Parser : " + dir + "main.pb",
                                "> Parser : " + dir + "sub/a.pbi",
                                "> Parser : " + dir + module,
                                "> Parser : " + dir + "shared.pbi",
                                "> Parser : " + dir + "sub/b.pbi",
                                "> Parser : " + dir + "c.pbi",
                                "> Parser : " + dir + "sub/../shared.pbi (already scanned)",
                                "> Parser : " + dir + "sub/inner/d.pbi",
                                "> Parser : " + dir + "e.pbi",
                            }));
  EXPECT_EQ(parse.messages(),
            std::vector<std::string>{"Can't open the file : \"" + dir + "e.pbi\""});
  EXPECT_EQ(Procedures(parse.model()),
            (std::vector<std::string>{"A@0", "Bit@1", "Shared@2", "NestedB@3", "C@4", "D@6"}));
  EXPECT_EQ(RecordsOf(parse.model()), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 2, 6, 7}));
}

// Every include form the compiler takes reads its file: brackets, blanks or
// none around the name, strings joined with "+", names from the including
// file's folder (and only from there) or its own name. A name the run cannot
// know is logged with its file and line and reads nothing, and the include
// lines after it, in a module too, keep their places.
TEST(IncludeWalk, FixtureProjectOfEveryIncludeForm) {
  const std::string dir = std::string(SCRIVEL_SOURCE_DIR) + "/tests/fixtures/include_forms/";
  Parse parse(dir + "main.pb");
  parse.Run();
  EXPECT_EQ(
      parse.Logged(),
      (std::vector<std::string>{
          "Parsing Files",
          "> Parser : " + dir + "main.pb",
          "WARNING : <" + dir + "main.pb> line 9: IncludeFile #PB_Compiler_Home + " +
              "\"examples/sources/Screen.pb\" is not followed: the run does not know the file it "
              "names",
          "WARNING : <" + dir + "main.pb> line 12: XIncludeFile #PB_Compiler_Home + " +
              "\"residents/shapes.pbi\" is not followed: the run does not know the file it names",
          "> Parser : " + dir + "brackets.pbi",
          "> Parser : " + dir + "close.pbi",
          "> Parser : " + dir + "spaced.pb",
          "> Parser : " + dir + "nospace.pb",
          "> Parser : " + dir + "twoblanks.pbi",
          "> Parser : " + dir + "parts/nested.pb",
          "> Parser : " + dir + "inmodule.pbi",
          "> Parser : " + dir + "parts/here.pbi",
          "> Parser : " + dir + "parts/onlytop.pbi",
          "> Parser : " + dir + "parts/deeper/deep.pbi",
          "> Parser : " + dir + "parts/nested.pbi",
      }));
  EXPECT_EQ(parse.messages(),
            std::vector<std::string>{"Can't open the file : \"" + dir + "parts/onlytop.pbi\""});
  EXPECT_EQ(
      Procedures(parse.model()),
      (std::vector<std::string>{"Brackets@0", "Close@1", "Spaced@2", "NoSpace@3", "TwoBlanks@4",
                                "Nested@5", "Here@7", "Deep@9", "NestedI@10"}));
  ASSERT_EQ(parse.model().ConstantList.size(), 1u);
  EXPECT_EQ(parse.model().ConstantList[0].Written->Module, "Shapes");
  EXPECT_EQ(parse.model().IncludeList[5].File, "parts/nested.pb");
  EXPECT_EQ(parse.model().IncludeList[5].FromHoldingFile, 1);
  EXPECT_EQ(parse.model().IncludeList[10].File, "nested.pbi");
}

// An absolute File is taken as written, in the main file too; an absolute
// IncludePath is tried on its own after the main file's directory.
TEST(IncludeWalk, AbsoluteNamesTakenAsWritten) {
  testutil::TempDir dir;
  testutil::TempDir elsewhere;
  std::filesystem::create_directory(elsewhere.path() / "lib");
  const std::string lib = elsewhere.str() + "lib" + std::string(1, platform::kPathSeparator);
  testutil::WriteFile(lib + "abs.pbi", "Procedure Abs()\nEndProcedure\n");
  testutil::WriteFile(lib + "path.pbi", "Procedure ByPath()\nEndProcedure\n");
  testutil::WriteFile(dir / "main.pb", "IncludeFile \"" + lib + "abs.pbi\"\nIncludePath \"" + lib +
                                           "\"\nIncludeFile \"path.pbi\"\n");
  Parse parse(dir / "main.pb");
  parse.Run();
  EXPECT_EQ(parse.Logged(),
            (std::vector<std::string>{"Parsing Files", "> Parser : " + (dir / "main.pb"),
                                      "> Parser : " + lib + "abs.pbi",
                                      "> Parser : " + lib + "path.pbi"}));
  EXPECT_TRUE(parse.messages().empty());
  EXPECT_EQ(Procedures(parse.model()), (std::vector<std::string>{"Abs@0", "ByPath@1"}));
}

// A file is read once however many entries name it, the main file included,
// and by whatever spelling; every entry keeps its log line. The log grows by
// one line per include line, not by their product.
TEST(IncludeWalk, EachFileReadOnce) {
  testutil::TempDir dir;
  constexpr int kLines = 1000;
  std::filesystem::create_directory(dir.path() / "sub");
  std::string main = "Procedure Main()\nEndProcedure\n";
  for (int i = 0; i < kLines; ++i) main += "IncludeFile \"main.pb\"\n";
  for (int i = 0; i < kLines; ++i) main += "IncludeFile \"a.pbi\"\n";
  main += "IncludeFile \"./a.pbi\"\nIncludeFile \"sub/../a.pbi\"\n";
  main += "IncludeFile \"gone.pbi\"\nIncludeFile \"sub/../gone.pbi\"\n";
  testutil::WriteFile(dir / "main.pb", main);
  testutil::WriteFile(dir / "a.pbi",
                      "IncludeFile \"a.pbi\"\nIncludeFile \"main.pb\"\n"
                      "Procedure A()\nEndProcedure\n");
  Parse parse(dir / "main.pb");
  parse.Run();

  const Model& model = parse.model();
  EXPECT_EQ(Procedures(model), (std::vector<std::string>{"Main@-1", "A@1000"}));
  ASSERT_EQ(model.IncludeList.size(), static_cast<std::size_t>(2 * kLines + 6));
  std::vector<std::int32_t> expected(2 * kLines + 6, kLines);
  std::fill(expected.begin(), expected.begin() + kLines, -1);
  expected[2 * kLines + 2] = 2 * kLines + 2;  // gone.pbi, tried once
  expected[2 * kLines + 3] = 2 * kLines + 2;
  expected[2 * kLines + 5] = -1;  // a.pbi's own lines come last
  EXPECT_EQ(RecordsOf(model), expected);

  const std::vector<std::string> logged = parse.Logged();
  ASSERT_EQ(logged.size(), static_cast<std::size_t>(2 * kLines + 8));
  std::vector<std::string> read;
  for (const std::string& line : logged) {
    if (!line.ends_with(" (already scanned)")) read.push_back(line);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"Parsing Files", "> Parser : " + (dir / "main.pb"),
                                            "> Parser : " + dir.str() + "a.pbi",
                                            "> Parser : " + dir.str() + "gone.pbi"}));
  EXPECT_EQ(parse.messages(),
            std::vector<std::string>{"Can't open the file : \"" + dir.str() + "gone.pbi\""});
}

// Files that include one another through ".." come back to paths already
// read, whichever directory each include line is resolved from.
TEST(IncludeWalk, CycleThroughParentDirectoriesEnds) {
  testutil::TempDir dir;
  std::filesystem::create_directory(dir.path() / "x");
  std::filesystem::create_directory(dir.path() / "y");
  testutil::WriteFile(dir / "main.pb", "IncludeFile \"x/one.pbi\"\n");
  testutil::WriteFile(dir / "x/one.pbi",
                      "IncludeFile \"../y/two.pbi\"\nProcedure One()\nEndProcedure\n");
  testutil::WriteFile(dir / "y/two.pbi",
                      "IncludeFile \"../x/one.pbi\"\nProcedure Two()\nEndProcedure\n");
  Parse parse(dir / "main.pb");
  parse.Run();
  EXPECT_EQ(Procedures(parse.model()), (std::vector<std::string>{"One@0", "Two@1"}));
  EXPECT_EQ(RecordsOf(parse.model()), (std::vector<std::int32_t>{0, 1, 0}));
}

}  // namespace
}  // namespace scrivel
