#include "export/doc_tags.h"

#include <algorithm>
#include <optional>

#include "platform/text.h"

namespace scrivel {

namespace {

enum class Tag {
  kDescription,
  kParameter,
  kReturn,
  kAuthor,
  kSample,
  kLink,
  kTodo,
  kNote,
  kDeprecated,
  kNone
};

// Case counts here, unlike in LabelOf: "Param" gives kNone.
Tag TagNamed(std::string_view word) {
  if (word == "desc") return Tag::kDescription;
  if (word == "param") return Tag::kParameter;
  if (word == "return" || word == "returns") return Tag::kReturn;
  if (word == "author") return Tag::kAuthor;
  if (word == "sample") return Tag::kSample;
  if (word == "link" || word == "see") return Tag::kLink;
  if (word == "todo") return Tag::kTodo;
  if (word == "note") return Tag::kNote;
  if (word == "deprecated") return Tag::kDeprecated;
  return Tag::kNone;
}

// Empty lines are dropped until the field has text; later ones stay, so "a", "", "b" becomes
// "a\n\nb" and paragraphs survive.
void AppendLine(std::string& to, std::string_view line) {
  if (line.empty() && to.empty()) return;
  if (!to.empty()) to += '\n';
  to += line;
}

// Taking off a line end can bare more blanks, so both are stripped in turn: "a \n \n" ends as "a".
std::string_view Trimmed(std::string_view text) {
  text = TrimSpaces(text);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text = TrimSpaces(text.substr(0, text.size() - 1));
  }
  return text;
}

// At least one mark is required, so a blank line is no separator and paragraph breaks are kept.
// Marks may be mixed and spaced, as in ";--- ---".
bool IsSeparatorLine(std::string_view line) {
  bool mark = false;
  for (const char c : line) {
    switch (c) {
      case '-':
      case '=':
      case '*':
      case '_':
      case '~':
      case '#':
      case '+':
      case ';':
        mark = true;
        break;
      case ' ':
      case '\t':
      case '\r':
        break;
      default:
        return false;
    }
  }
  return mark;
}

// A code fence the line starts: its character and length, or 0; bare tells
// whether only blanks follow it (a fence that can close one).
std::size_t FenceLength(std::string_view line, char& fence_char, bool& bare) {
  std::size_t i = 0;
  while (i < line.size() && i < 4 && line[i] == ' ') ++i;
  // Four leading spaces are too many for a fence, which is why the loop above counts one past the
  // three allowed.
  if (i > 3 || i >= line.size() || (line[i] != '`' && line[i] != '~')) return 0;
  const char c = line[i];
  std::size_t n = 0;
  while (i + n < line.size() && line[i + n] == c) ++n;
  if (n < 3) return 0;
  fence_char = c;
  bare = line.substr(i + n).find_first_not_of(" \t\r") == std::string_view::npos;
  return n;
}

}  // namespace

// Text before the first tag belongs to the description. target points into result, at times at the
// last element of a vector, so whatever grows that vector must set target again before the next
// append.
DocTags ParseDocTags(std::string_view doc) {
  DocTags result;
  Tag current = Tag::kDescription;
  std::string* target = &result.description;
  std::size_t start = 0;
  while (start <= doc.size()) {
    std::size_t end = doc.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = doc.size();
    std::string_view line = TrimSpaces(doc.substr(start, end - start));
    start = end + 1;
    // "\r\n" is one line end; taken as two it would put an empty line after every line.
    if (end < doc.size() && doc[end] == '\r' && start < doc.size() && doc[start] == '\n') ++start;
    // Only the mark is removed: current and target stay, so the text joins the field already open.
    if (line.starts_with("@+")) {
      line = TrimSpaces(line.substr(2));
    } else if (line.starts_with("@")) {
      const std::size_t space = std::min(line.find_first_of(" \t:"), line.size());
      const Tag tag = TagNamed(line.substr(1, space - 1));
      line = TrimSpaces(line.substr(space));
      if (!line.empty() && line.front() == ':') line = TrimSpaces(line.substr(1));
      // An unknown tag loses its word but not its text, which goes on to the field already open:
      // "@foo bar" adds "bar" there.
      if (tag != Tag::kNone) {
        current = tag;
        switch (tag) {
          case Tag::kDescription:
            target = &result.description;
            break;
          case Tag::kParameter: {
            const std::size_t gap = std::min(line.find_first_of(" \t"), line.size());
            std::string_view name = line.substr(0, gap);
            // "size: in bytes" and "size - in bytes" both give the name "size" and the text "in
            // bytes"; the colon is cut here, the dash below.
            if (name.ends_with(':')) name.remove_suffix(1);
            result.parameters.emplace_back(std::string(name), std::string());
            line = TrimSpaces(line.substr(gap));
            if (!line.empty() && (line.front() == '-' || line.front() == ':')) {
              line = TrimSpaces(line.substr(1));
            }
            target = &result.parameters.back().second;
            break;
          }
          case Tag::kReturn:
            target = &result.returns;
            break;
          case Tag::kAuthor:
            target = &result.author;
            break;
          case Tag::kSample:
            target = &result.sample;
            break;
          case Tag::kLink:
            result.links.emplace_back();
            target = &result.links.back();
            break;
          case Tag::kTodo:
            result.todos.emplace_back();
            target = &result.todos.back();
            break;
          case Tag::kNote:
            result.notes.emplace_back();
            target = &result.notes.back();
            break;
          case Tag::kDeprecated:
            // Set even when the tag has no text, so the flag and not the text tells whether
            // something is deprecated.
            result.deprecated = true;
            target = &result.deprecation;
            break;
          case Tag::kNone:
            break;
        }
      }
    }
    // Links skip AppendLine because an entry must hold one name without line ends. A tag with
    // nothing after it takes its name from the next line that has text, and "@+" also starts a new
    // entry once the current one is filled.
    if (current == Tag::kLink) {
      // One link a tag: a second line names another.
      if (!target->empty() && !line.empty()) {
        result.links.emplace_back();
        target = &result.links.back();
      }
      *target += line;
      continue;
    }
    AppendLine(*target, line);
    if (end >= doc.size()) break;
  }
  // Trimming waits until the end because empty lines after a field's text were appended before it
  // was known whether more would follow.
  result.description = std::string(Trimmed(result.description));
  result.returns = std::string(Trimmed(result.returns));
  result.author = std::string(Trimmed(result.author));
  result.sample = std::string(Trimmed(result.sample));
  result.deprecation = std::string(Trimmed(result.deprecation));
  for (auto& [name, text] : result.parameters) text = std::string(Trimmed(text));
  for (std::string& text : result.todos) text = std::string(Trimmed(text));
  for (std::string& text : result.notes) text = std::string(Trimmed(text));
  // A link tag that never got a name leaves an empty entry behind.
  std::erase_if(result.links, [](const std::string& link) { return link.empty(); });
  return result;
}

namespace {

// The label a comment line starts with, and where its text begins.
std::optional<CommentLabel::Kind> LabelOf(std::string_view line, std::size_t& text) {
  struct Word {
    std::string_view word;
    CommentLabel::Kind kind;
    bool colonOnly;
    bool kept;
  };
  static constexpr Word kWords[] = {
      {"todo", CommentLabel::Kind::kTodo, false, false},
      {"fixme", CommentLabel::Kind::kTodo, false, true},
      {"note", CommentLabel::Kind::kNote, true, false},
      {"deprecated", CommentLabel::Kind::kDeprecated, false, false},
  };
  for (const Word& word : kWords) {
    if (line.size() < word.word.size() ||
        FoldedAscii(std::string(line.substr(0, word.word.size()))) != word.word) {
      continue;
    }
    std::size_t at = word.word.size();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const bool end = at == line.size();
    const char mark = end ? '\0' : line[at];
    const bool blank = at > word.word.size();
    const bool labels =
        word.colonOnly ? mark == ':' : end || mark == ':' || mark == '!' || mark == '-' || blank;
    if (!labels) continue;
    if (word.kept) {
      text = 0;
    } else {
      while (at < line.size() && (line[at] == ':' || line[at] == '!' || line[at] == '-' ||
                                  line[at] == ' ' || line[at] == '\t')) {
        ++at;
      }
      text = at;
    }
    return word.kind;
  }
  return std::nullopt;
}

// A line of blanks only counts as indented by its full length.
std::size_t IndentOf(std::string_view line) {
  const std::size_t at = line.find_first_not_of(" \t");
  return at == std::string_view::npos ? line.size() : at;
}

// A line goes on with the label above it when it reads as more of it: the
// label had no text yet ("Todo:" above a list), or the line is indented
// deeper, starts with a small letter or is a list item. A sentence of its
// own after a one-line label ("TODO: cache it" above "Plans a route.") is
// the comment's again.
bool Continues(std::string_view line, std::string_view trimmed, std::size_t indent, bool bare) {
  if (trimmed.empty()) return false;
  if (bare || IndentOf(line) > indent) return true;
  const char first = trimmed.front();
  return (first >= 'a' && first <= 'z') || trimmed.starts_with("- ") || trimmed.starts_with("* ");
}

}  // namespace

LabelledComment SplitCommentLabels(std::string_view comment) {
  LabelledComment result;
  CommentLabel* open = nullptr;
  std::size_t indent = 0;  // the open label's
  // Tells whether rest has received a line yet; rest.empty() could not, since that line may itself
  // be empty and still needs its line end.
  bool kept = false;
  std::size_t start = 0;
  for (std::size_t index = 0; start <= comment.size(); ++index) {
    std::size_t end = comment.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = comment.size();
    const std::string_view line = comment.substr(start, end - start);
    const std::string_view trimmed = Trimmed(line);
    std::size_t text = 0;
    if (const std::optional<CommentLabel::Kind> kind = LabelOf(trimmed, text)) {
      result.labels.push_back({*kind, index, std::string(Trimmed(trimmed.substr(text)))});
      // Taken anew after each push_back, which may move the labels and leave the old pointer
      // dangling.
      open = &result.labels.back();
      indent = IndentOf(line);
    } else if (open != nullptr && Continues(line, trimmed, indent, open->text.empty())) {
      if (!open->text.empty()) open->text += '\n';
      open->text += trimmed;
    } else {
      // A blank line or a sentence of its own closes the label, so later indented lines go to the
      // rest too.
      open = nullptr;
      if (kept) result.rest += '\n';
      result.rest += line;
      kept = true;
    }
    if (last) break;
    start = end + 1;
  }
  if (result.labels.empty()) result.rest = std::string(comment);
  return result;
}

void AddCommentLabels(const std::vector<CommentLabel>& labels, DocTags& tags) {
  for (const CommentLabel& label : labels) {
    switch (label.kind) {
      case CommentLabel::Kind::kTodo:
        tags.todos.push_back(label.text);
        break;
      case CommentLabel::Kind::kNote:
        tags.notes.push_back(label.text);
        break;
      case CommentLabel::Kind::kDeprecated:
        // The first text found stays. A label fills in for a deprecation without text, but an
        // empty label cannot wipe out an existing one.
        if (!tags.deprecated || tags.deprecation.empty()) tags.deprecation = label.text;
        tags.deprecated = true;
        break;
    }
  }
}

// Gives the first sentence, or the first paragraph if no sentence ends in it, on one line with
// each run of blanks made one space.
std::string Summary(std::string_view text) {
  std::string summary;
  bool blank = false;
  std::size_t newlines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++newlines;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // Two line ends with only blanks between them close the paragraph; blank lines ahead of the
      // first word are passed over.
      if (newlines >= 2 && !summary.empty()) break;
      blank = !summary.empty();
      continue;
    }
    newlines = 0;
    // The space is written only once another character follows, so the result never ends in one.
    if (blank) summary += ' ';
    blank = false;
    summary += c;
    const bool ends = c == '.' || c == '!' || c == '?';
    // A mark inside a word ends nothing: "Reads v1.2 files. Then stops." gives "Reads v1.2 files."
    const bool wordEnds = i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t' ||
                          text[i + 1] == '\r' || text[i + 1] == '\n';
    if (ends && wordEnds) break;
  }
  return summary;
}

// Lines inside a code fence are kept whatever they look like, and a fence that is never closed
// protects everything to the end.
std::string WithoutSeparatorLines(std::string_view comment) {
  std::string kept;
  kept.reserve(comment.size());
  char open_char = 0;
  std::size_t open_length = 0;
  std::size_t start = 0;
  while (start <= comment.size()) {
    std::size_t end = comment.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = comment.size();
    const std::string_view line = comment.substr(start, end - start);
    char fence_char = 0;
    bool bare = false;
    const std::size_t fence = FenceLength(line, fence_char, bare);
    bool keep = true;
    if (open_length > 0) {
      // Closing takes the same character, at least the opening length and nothing after it: "```"
      // does not close "````", nor does "```cpp" close "```".
      if (fence >= open_length && fence_char == open_char && bare) open_length = 0;
    } else if (fence > 0) {
      // Fences are tested before separators because "~~~" would pass as both.
      open_char = fence_char;
      open_length = fence;
    } else if (IsSeparatorLine(line)) {
      keep = false;
    }
    if (keep) {
      // Empty lines ahead of the first text leave no trace, as kept is still empty after them.
      if (!kept.empty()) kept.push_back('\n');
      kept.append(line);
    }
    if (last) break;
    start = end + 1;
  }
  return kept;
}

// Reduces a parameter as declared to its bare name: the last word, without leading "*" or trailing
// "$", "(" and ")". "int *count" gives "count" and "items()" gives "items"; the result can be
// empty.
std::string DocParameterName(std::string_view name) {
  name = TrimSpaces(name);
  const std::size_t space = name.find_last_of(" \t");
  if (space != std::string_view::npos) name = name.substr(space + 1);
  while (!name.empty() && name.front() == '*') name.remove_prefix(1);
  while (!name.empty() && (name.back() == '$' || name.back() == ')' || name.back() == '(')) {
    name.remove_suffix(1);
  }
  return std::string(name);
}

}  // namespace scrivel
