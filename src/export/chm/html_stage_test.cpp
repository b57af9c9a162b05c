#include "export/chm/html_stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "export/chm/html_stage_test_support.h"

namespace scrivel {
namespace {

using testutil::StageOutput;

// Every file below root with its bytes.
std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[entry.path().lexically_relative(root).generic_string()] =
          testutil::ReadFile(entry.path().string());
    }
  }
  return files;
}

// Caught: the stage sorted the model's lists in place and stored doc
// sections in the records, so a second output of the same run read a
// changed model (a constant of z.pbi credited to a.pbi).
TEST(HtmlStage, LeavesTheModelAsItWasAndWritesTheSameTwice) {
  Model model;
  model.Settings.Filename = "main.pb";
  model.IncludeList = {{"", "z.pbi", 0}, {"", "a.pbi", 1}};
  ConstantEntry fromZ;
  fromZ.Name = "#Size";
  fromZ.Value = "1";
  fromZ.FileIndex = 0;
  ConstantEntry fromA = fromZ;
  fromA.Value = "2";
  fromA.FileIndex = 1;
  model.ConstantList = {fromZ, fromA};
  ProcedureEntry zeta;
  zeta.Name = "Zeta";
  zeta.Doc = "@desc line one\r\nline two";
  ProcedureEntry alpha = zeta;
  alpha.Name = "alpha";
  alpha.FileIndex = 1;
  model.ProcedureList = {zeta, alpha};
  model.EnumerationList.emplace_back().Members = "#One|#Two";
  const Model before = model;

  StageOutput first;
  first.Run(model);
  EXPECT_TRUE(model == before);
  StageOutput second;
  second.Run(model);
  EXPECT_TRUE(model == before);

  const auto tree = Tree(first.HtmlRoot());
  EXPECT_EQ(tree, Tree(second.HtmlRoot()));
  EXPECT_NE(first.Body("IncludeFiles/z.pbi.html").find("Constants/Size_0.html"), std::string::npos);
  EXPECT_NE(first.Body("IncludeFiles/a.pbi.html").find("Constants/Size_1.html"), std::string::npos);
  EXPECT_NE(first.Body("Functions/Zeta.html").find("<p>line one<br />line two</p>"),
            std::string::npos);

  EXPECT_TRUE(first.Report().Ok());
}

}  // namespace
}  // namespace scrivel
