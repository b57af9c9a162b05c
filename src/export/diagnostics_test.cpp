#include "export/diagnostics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scrivel {
namespace {

TEST(Diagnostics, LinksAreTheLinkTagsButAddresses) {
  RecordFacts::Documentation documentation;
  documentation.tags.links = {"Draw", "https://example.org/draw", "  ", "Pen::Draw"};
  documentation.tags.description = "Draws with Pen::Draw.";
  EXPECT_EQ(LinkNamesOf(documentation), (std::vector<std::string>{"Draw", "Pen::Draw"}));
}

TEST(Diagnostics, NamesAndTheirForm) {
  for (const DiagnosticName name : kDiagnosticNames) {
    EXPECT_EQ(DiagnosticNamed(NameText(name)), name);
    EXPECT_FALSE(DescriptionOf(name).empty());
  }
  EXPECT_EQ(DiagnosticNamed("Broken-Link"), DiagnosticName::kBrokenLink);
  EXPECT_EQ(DiagnosticNamed("typo"), std::nullopt);
  const Diagnostic d{DiagnosticName::kParam, -1, "my dir: x/main.pb", 12, 3, "text"};
  EXPECT_EQ(FormatDiagnostic(d), "my dir: x/main.pb:12:3: warning: text [param]");
}

}  // namespace
}  // namespace scrivel
