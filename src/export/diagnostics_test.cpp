/*
 * Pins down which names in a record's documentation count as links, in link tags and in prose, and
 * how diagnostics are named and printed.
 */
#include "export/diagnostics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scrivel {
namespace {

TEST(Diagnostics, LinksAreTheLinkTagsButAddresses) {
  RecordFacts::Documentation documentation;
  // The blank entry and the address drop out, and the name in the description is not picked up
  // here.
  documentation.tags.links = {"Draw", "https://example.org/draw", "  ", "Pen::Draw"};
  documentation.tags.description = "Draws with Pen::Draw.";
  EXPECT_EQ(LinkNamesOf(documentation), (std::vector<std::string>{"Draw", "Pen::Draw"}));
}

// Prose means a link beyond doubt only by a module's name and "::".
TEST(Diagnostics, ProseLinksAreQualifiedNames) {
  RecordFacts::Documentation documentation;
  documentation.tags.description = "Calls Pen::Draw() and Pen::Draw, then Ink::Dry.";
  documentation.tags.returns = "as Len() does";
  documentation.tags.parameters = {{"p", "a Pen::Colour"}};
  // Only std::vector comes from this text: the name stops at "<", and the address, x.M::N and the
  // unqualified Draw() yield nothing.
  documentation.comment =
      "See https://example.org/a::b, std::vector<int>::size, x.M::N and Draw().";
  EXPECT_EQ(ProseLinkNamesOf(documentation),
            (std::vector<std::string>{"Pen::Draw", "Ink::Dry", "Pen::Colour", "std::vector"}));
}

TEST(Diagnostics, NamesAndTheirForm) {
  for (const DiagnosticName name : kDiagnosticNames) {
    EXPECT_EQ(DiagnosticNamed(NameText(name)), name);
    EXPECT_FALSE(DescriptionOf(name).empty());
  }
  // Capitals in the text make no difference.
  EXPECT_EQ(DiagnosticNamed("Broken-Link"), DiagnosticName::kBrokenLink);
  EXPECT_EQ(DiagnosticNamed("typo"), std::nullopt);
  const Diagnostic d{DiagnosticName::kParam, -1, "my dir: x/main.pb", 12, 3, "text"};
  EXPECT_EQ(FormatDiagnostic(d), "my dir: x/main.pb:12:3: warning: text [param]");
}

}  // namespace
}  // namespace scrivel
