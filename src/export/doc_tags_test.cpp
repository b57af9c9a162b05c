#include "export/doc_tags.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(DocTags, TagsStartLinesAndContinuationsJoinTheTagBefore) {
  const DocTags doc = ParseDocTags(
      "@desc Plans a route.\r\n@+ Kept until the next call.\n"
      "@param *from: the start\n@param mode - how to travel\n  on foot or by car\n"
      "@return the length\n@author Ann\n@sample x = Plan()\n@link Point\n@see Route::Find\n"
      "@unknown stays with the tag before\nmail a@b.c");
  EXPECT_EQ(doc.description, "Plans a route.\nKept until the next call.");
  ASSERT_EQ(doc.parameters.size(), 2u);
  EXPECT_EQ(doc.parameters[0], (std::pair<std::string, std::string>{"*from", "the start"}));
  EXPECT_EQ(doc.parameters[1],
            (std::pair<std::string, std::string>{"mode", "how to travel\non foot or by car"}));
  EXPECT_EQ(doc.returns, "the length");
  EXPECT_EQ(doc.author, "Ann");
  EXPECT_EQ(doc.sample, "x = Plan()");
  // Each link line names one link; a line after them is another.
  EXPECT_EQ(doc.links, (std::vector<std::string>{"Point", "Route::Find",
                                                 "stays with the tag before", "mail a@b.c"}));
  // An "@" inside a sentence is text.
  EXPECT_EQ(ParseDocTags("@desc Mail the author at a@b.com").description,
            "Mail the author at a@b.com");
  EXPECT_TRUE(ParseDocTags("").Empty());
  EXPECT_EQ(ParseDocTags("text before any tag").description, "text before any tag");
}

TEST(DocTags, SummariesAndSeparatorLines) {
  const std::pair<const char*, const char*> summaries[] = {
      {"Plans a route. Then more.", "Plans a route."},
      {"Version 1.5 is\n  current! Yes", "Version 1.5 is current!"},
      {"First paragraph\n\nSecond", "First paragraph"},
      {"  no stop at all  ", "no stop at all"},
      {"", ""},
  };
  for (const auto& [text, summary] : summaries) EXPECT_EQ(Summary(text), summary) << text;
  EXPECT_EQ(WithoutSeparatorLines("-----\nText\n  ==== \n- item\n#+#+"), "Text\n- item");
}

}  // namespace
}  // namespace scrivel
