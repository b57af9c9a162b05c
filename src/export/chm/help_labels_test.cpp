/*
 * Runs DistinctLabels over a table of small lists and compares every label in order, then checks
 * the count of labels still shared.
 */
#include "export/chm/help_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel {
namespace {

TEST(HelpLabels, SharedLabelsGetTheFirstDetailThatTellsThemApart) {
  struct Case {
    const char* what;
    std::vector<HelpLabel> labels;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"alone", {{"A", {"a.pbi"}}, {"B", {"a.pbi"}}}, {"A", "B"}},
      {"by file",
       {{"A", {"a.pbi", "line 1"}}, {"A", {"b.pbi", "line 1"}}},
       {"A (a.pbi)", "A (b.pbi)"}},
      // The file is the same for both: the line alone tells them apart.
      {"same file skipped",
       {{"A", {"a.pbi", "line 1"}}, {"A", {"a.pbi", "line 7"}}},
       {"A (line 1)", "A (line 7)"}},
      {"step by step",
       {{"A", {"a.pbi", "line 1"}}, {"A", {"a.pbi", "line 2"}}, {"A", {"b.pbi", "line 1"}}},
       {"A (a.pbi, line 1)", "A (a.pbi, line 2)", "A (b.pbi)"}},
      {"no detail left", {{"A", {}}, {"A", {}}}, {"A", "A"}},
      {"one detail short", {{"A", {"x"}}, {"A", {"x", "y"}}}, {"A", "A (y)"}},
  };
  // In "step by step" the file parts the third entry from the others in the first round; the first
  // two still share "A (a.pbi)" and get their lines in the second.
  for (const Case& c : cases) {
    const std::vector<std::string> shown = DistinctLabels(c.labels);
    EXPECT_EQ(shown, c.shown) << c.what;
    // Converting to std::string compares the characters; two plain pointers would compare
    // addresses.
    EXPECT_EQ(SharedLabelCount(shown), c.what == std::string("no detail left") ? 1u : 0u) << c.what;
  }
}

}  // namespace
}  // namespace scrivel
