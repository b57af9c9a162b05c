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

TEST(DocTags, ToDosNotesAndDeprecationsAreTagsOfTheirOwn) {
  const DocTags doc = ParseDocTags(
      "@desc Plans a route.\n@todo Cache the result.\n  Per mode.\n@todo Walk too\n"
      "@note Slow on big maps.\n@deprecated: use Route::Plan\n@return the length");
  EXPECT_EQ(doc.description, "Plans a route.");
  EXPECT_EQ(doc.todos, (std::vector<std::string>{"Cache the result.\nPer mode.", "Walk too"}));
  EXPECT_EQ(doc.notes, (std::vector<std::string>{"Slow on big maps."}));
  EXPECT_TRUE(doc.deprecated);
  EXPECT_EQ(doc.deprecation, "use Route::Plan");
  EXPECT_EQ(doc.returns, "the length");
  // A deprecation without text, and a to-do alone, still make tags.
  EXPECT_TRUE(ParseDocTags("@deprecated").deprecated);
  EXPECT_FALSE(ParseDocTags("@deprecated").Empty());
  EXPECT_FALSE(ParseDocTags("@todo").Empty());
}

TEST(DocTags, PlainCommentLinesThatLabelThemselves) {
  using K = CommentLabel::Kind;
  struct Case {
    const char* comment;
    const char* rest;
    std::vector<std::pair<K, std::string>> labels;
  };
  const Case cases[] = {
      {"Plans a route.\nTODO: cache it", "Plans a route.", {{K::kTodo, "cache it"}}},
      // Letter case, the marks after the word and a bare word.
      {"todo - walk\nToDo! bike\nTODO\nTODO!!! Log it",
       "",
       {{K::kTodo, "walk"}, {K::kTodo, "bike"}, {K::kTodo, ""}, {K::kTodo, "Log it"}}},
      {"FIXME: flickers", "", {{K::kTodo, "FIXME: flickers"}}},
      {"NOTE: kept in sync\nnote: twice", "", {{K::kNote, "kept in sync"}, {K::kNote, "twice"}}},
      {"Deprecated: use Plan\n", "", {{K::kDeprecated, "use Plan"}}},
      {"DEPRECATED", "", {{K::kDeprecated, ""}}},
      // A label takes the lines that read as more of it, up to an empty line
      // or the next label; a sentence of its own is the comment's again.
      {"TODO: fix\n  And test\nit well\n\nafter",
       "\nafter",
       {{K::kTodo, "fix\nAnd test\nit well"}}},
      {"Todo:\nOne\n- two\nNote: last", "", {{K::kTodo, "One\n- two"}, {K::kNote, "last"}}},
      {"TODO: cache it\nPlans a route.", "Plans a route.", {{K::kTodo, "cache it"}}},
      // Prose that merely starts with the word, and words that only begin alike.
      {"Note that the map is cached.", "Note that the map is cached.", {}},
      {"Note however it is slow", "Note however it is slow", {}},
      {"Todos are kept apart\nNotes too\nDeprecatedness",
       "Todos are kept apart\nNotes too\nDeprecatedness",
       {}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    const LabelledComment split = SplitCommentLabels(c.comment);
    EXPECT_EQ(split.rest, c.rest) << c.comment;
    std::vector<std::pair<K, std::string>> labels;
    for (const CommentLabel& label : split.labels) labels.emplace_back(label.kind, label.text);
    EXPECT_EQ(labels, c.labels) << c.comment;
  }
  // Where each label starts, for a reader that places it in its file.
  const LabelledComment placed = SplitCommentLabels("Text\nTODO: a\nmore\nNote: b");
  ASSERT_EQ(placed.labels.size(), 2u);
  EXPECT_EQ(placed.labels[0].line, 1u);
  EXPECT_EQ(placed.labels[1].line, 3u);

  DocTags tags = ParseDocTags("@todo own\n@deprecated");
  AddCommentLabels(SplitCommentLabels("TODO: theirs\nDeprecated: use Plan\nNote: n").labels, tags);
  EXPECT_EQ(tags.todos, (std::vector<std::string>{"own", "theirs"}));
  EXPECT_EQ(tags.notes, (std::vector<std::string>{"n"}));
  // A deprecation without text takes the comment's.
  EXPECT_EQ(tags.deprecation, "use Plan");
}

}  // namespace
}  // namespace scrivel
