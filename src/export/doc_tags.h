// The documentation of a record as the new outputs (the site, the JSON
// document) read it: the one reader of ";@" tags for both, so that they show
// the same texts. Texts are the authors' own, CommonMark where they wrote
// any markup; nothing is added to them ("<br />" never), and an "@" inside a
// sentence is text: only a tag at the start of a line starts a section.
// The described pages have a reader of their own (chm/doc_markup.h).
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivel {

// A doc text's tags. Each tag starts a line ("@desc ...", after blanks);
// "@+" and lines without a known tag continue the tag before them (the
// description before any tag). Texts keep their line ends as "\n", trimmed
// of blanks at both ends.
struct DocTags {
  std::string description;
  std::vector<std::pair<std::string, std::string>> parameters;  // "@param name text"
  std::string returns;                                          // "@return", "@returns"
  std::string author;                                           // "@author"
  std::string sample;                                           // "@sample"
  std::vector<std::string> links;                               // "@link", "@see": one a line
  std::vector<std::string> todos;                               // "@todo": one a tag
  std::vector<std::string> notes;                               // "@note": one a tag
  bool deprecated = false;                                      // "@deprecated" given
  std::string deprecation;                                      // its text, "" for none
  bool Empty() const {
    return description.empty() && parameters.empty() && returns.empty() && author.empty() &&
           sample.empty() && links.empty() && todos.empty() && notes.empty() && !deprecated;
  }
};
DocTags ParseDocTags(std::string_view doc);

// The lines of a plain comment (UTF-8, lines joined by "\n") that label
// themselves: one that starts with the word "TODO" or "FIXME" (a to-do),
// "Note:" (a note) or "Deprecated" (the record is deprecated), letter case
// ignored, the word followed by ":", "!", "-", a blank or nothing ("Note"
// by ":" alone: "Note that ..." is prose). A label takes the lines after
// it that read as more of it (all of them up to an empty line when it has
// no text of its own, else those indented deeper, starting with a small
// letter or "- "), up to an empty line or the next label. "FIXME" stays in
// its to-do's text; the other words and the marks after them do not.
struct CommentLabel {
  enum class Kind { kTodo, kNote, kDeprecated };
  Kind kind;
  std::size_t line;  // of its first line in the comment, from 0
  std::string text;  // trimmed, lines joined by "\n"
};
struct LabelledComment {
  std::string rest;  // the comment without its labelled lines
  std::vector<CommentLabel> labels;
};
LabelledComment SplitCommentLabels(std::string_view comment);
// The labels added to tags: to-dos and notes after their own, the first
// deprecation's text where the tags give none.
void AddCommentLabels(const std::vector<CommentLabel>& labels, DocTags& tags);

// The first sentence of text: up to the first ".", "!" or "?" that ends a
// word (or the first empty line), blanks and line ends made one blank.
std::string Summary(std::string_view text);

// An authors' comment (its lines without the ";" and one following blank)
// without its separator-only lines, made of "-", "=", "*", "_", "~", "#",
// "+" and ";" with blanks ("; =====" kept as "=====", ";-" as "-"); lines
// inside code fences stay. The other lines are joined by "\n". Any
// encoding: only ASCII bytes are looked at.
// A parameter's name as an "@param" line names it: no "*", no "List " and
// the like, no "$" or "()" ("*Buffer.s" is "Buffer", "List items()" is
// "items").
std::string DocParameterName(std::string_view name);

std::string WithoutSeparatorLines(std::string_view comment);

}  // namespace scrivel
