// Runs the whole program in-process on tests/fixtures/real_shapes, a small
// project written the way real ones are (modules, one-line blocks, several
// statements on a line, digits in names, keywords inside longer names,
// module-qualified parameter types, defaults with calls and strings, List,
// Array and Map parameters), and checks that every declaration in it has its
// page, with its parameters whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_in_process.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

struct PageText {
  const char* page;  // below the HTML directory, "/" between parts
  const char* text;  // a part of the page
};

TEST(RealShapedSources, EveryDeclarationHasItsPageWithItsParametersWhole) {
  const fs::path fixture = fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "fixtures" / "real_shapes";
  testutil::TempDir temp;
  const std::string output = testutil::OutputDirectory(temp);
  const testutil::InProcessRun run = testutil::RunInProcess(
      temp, "[PROJECT]\nFilename = " + (fixture / "main.pb").string() +
                "\nName = Tiles\nAuthor = Tests\n[PROJECT_FORMAT]\nExportCHM = "
                "1\n[EXPORT_CHM]\nFileOutput = Tiles.chm\nPathOutput = " +
                output + "\nCHMCompiler =\n");
  EXPECT_EQ(run.messages, std::vector<std::string>{});

  const PageText pages[] = {
      // Keywords inside names and ProcedureReturn open nothing, so nothing
      // after them is swallowed.
      {"Functions/Log_Add.html", "Log_Add</span>(Module.s, Message.s, PB_Procedure.s)"},
      {"Functions/InitEnumeration.html", "<h1>InitEnumeration()</h1>"},
      {"Functions/Plugin_Load.html", "Plugin_Load</span>(Path$. , PB_Procedure.s)"},
      {"includefiles.html", "modules/common.pbi"},
      {"includefiles.html", "plugins/loader.pbi"},
      {"includefiles.html", "geometry.pbi"},
      {"includefiles.html", "tiles.pbi"},
      {"includefiles.html", "plugins/audio.pbi"},
      // Several statements on a line; names with digits and "$".
      {"Constants/xscr.html", "800"},
      {"Constants/yscr.html", "600"},
      {"Constants/DEG2RAD.html", "#PI / 180"},
      {"Constants/Title$.html", "Tile editor: 2"},
      {"Constants/Audio_Steps2.html", "16"},
      {"Structures/Vec3.html", "<h1>Vec3</h1>"},
      {"Structures/jl_fielddesc8_t.html", "offset.a"},
      {"Structures/Object.html", "*Parent.Object"},
      {"LinkedLists/Items2.html", "Items2.s()"},
      {"LinkedLists/Pool.html", "Pool.Vec3()"},
      {"Arrays/Grid4.html", "Grid4.l(16)"},
      {"Arrays/Grid8.html", "Grid8.l(64)"},
      // One-line blocks close on their line.
      {"Macros/C_long.html", "Macro C_long<br />i<br />EndMacro"},
      {"Macros/DQuote.html", "<h1>DQuote</h1>"},
      {"Structures/Empty2.html", "<h1>Empty2</h1>"},
      {"Functions/Nothing.html", "<h1>Nothing()</h1>"},
      {"Enumerations/Enum_0.html", "#ModeB"},
      {"Enumerations/Enum_1.html", "#Flag_Write"},
      // Parameters whole: "$" and "*", module-qualified types, List, Array
      // and Map; defaults are left out and never split or make a parameter.
      {"Functions/OpenMain.html", "OpenMain</span>(Title$. , Flags. , Width. )"},
      {"Functions/Join.html", "Join</span>(a$. , b$. , sep$. )"},
      {"Functions/PadLeft.html", "PadLeft</span>(Text$. , Length. , c$. )"},
      {"Functions/Clamp.html", "Clamp</span>(Value. , Min. , Max. )"},
      {"Functions/Align.html", "Align</span>(*Object.Node::Object)"},
      {"Functions/Move.html", "Move</span>(*Object.Node::Object, *By.Vec3, Speed.d)"},
      {"Functions/CountTiles.html", "CountTiles</span>(List Tiles.s())"},
      {"Functions/SumRow.html", "SumRow</span>(Array Cells.l(1), Row. )"},
      {"Functions/FindTile.html", "FindTile</span>(Map Names.s(), Key$. )"},
      {"Functions/WalkAll.html", "WalkAll</span>(List Tiles(). , *Visit.ProtoHook)"},
      {"Functions/Audio_Play.html", "Audio_Play</span>(Sound. , Volume.f, Loop. )"},
  };
  const fs::path html = temp.path() / "out" / "HTML";
  for (const PageText& expected : pages) {
    const fs::path path = html / fs::path(expected.page).make_preferred();
    ASSERT_TRUE(fs::exists(path)) << expected.page;
    EXPECT_NE(testutil::ReadFile(path.string()).find(expected.text), std::string::npos)
        << expected.page << " lacks " << expected.text;
  }
  // No procedure without a name: its page would be "Functions/.html".
  EXPECT_FALSE(fs::exists(html / "Functions" / ".html"));
}

}  // namespace
}  // namespace scrivel
