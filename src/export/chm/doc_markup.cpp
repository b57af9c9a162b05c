/*
 * Splits a doc comment into tagged values and stores the known ones in the caller's DocSections.
 * The text is first joined, so that continuation marks no longer look like tags, then cut at each
 * remaining "@". Every piece is looked up and cleaned on its own, and nothing is kept between
 * calls.
 */
#include "export/chm/doc_markup.h"

#include <string_view>

#include "export/text_escape.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// The pointer refers into the caller's sections; null means the tag is unknown and its piece is
// dropped.
std::string* FieldForTag(const std::string& tag, DocSections& sections) {
  if (tag == "author") return &sections.Author;
  if (tag == "desc") return &sections.Desc;
  if (tag == "return") return &sections.Return;
  if (tag == "link") return &sections.Link;
  if (tag == "sample") return &sections.Sample;
  return nullptr;
}

void HandlePiece(std::string_view piece, DocSections& sections) {
  const std::size_t space = piece.find(' ');
  const std::string tag = WithoutLineEnds(piece.substr(0, space));
  // The value length counts the tag without its line ends, so a tag alone on
  // its line leaves the LF of a CR LF pair in the value.
  const auto m = static_cast<long long>(piece.size()) - static_cast<long long>(tag.size()) - 1;
  // For "desc A", m is 6 - 4 - 1 = 1 and the value is "A"; an empty piece gives -1 and leaves the
  // value empty.
  std::string_view value;
  if (m >= static_cast<long long>(piece.size())) {
    value = piece;
  } else if (m > 0) {
    value = piece.substr(piece.size() - static_cast<std::size_t>(m));
  }
  value = TrimSpaces(value);
  if (!value.empty() && value.front() == ':') value = TrimSpaces(value.substr(1));
  // The colon must be the very last character: with a line end after it, it stays, as TrimSpaces
  // leaves line ends.
  if (!value.empty() && value.back() == ':') {
    value = TrimSpaces(value.substr(0, value.size() - 1));
  }
  if (std::string* field = FieldForTag(tag, sections)) *field = LineEndsToBreaks(value);
}

}  // namespace

namespace {

// doc with each "@+" made a blank, so that only tags begin with "@".
std::string Joined(std::string_view doc) {
  const std::string_view trimmed = TrimSpaces(doc);
  std::string text;
  text.reserve(trimmed.size());
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    if (trimmed[i] == '@' && i + 1 < trimmed.size() && trimmed[i + 1] == '+') {
      text += ' ';
      ++i;
    } else {
      text += trimmed[i];
    }
  }
  return text;
}

}  // namespace

void Scrivel_ParseDocComment(std::string_view doc, DocSections& sections) {
  const std::string text = Joined(doc);
  std::size_t at = text.find('@');
  while (at != std::string::npos) {
    const std::size_t next = text.find('@', at + 1);
    const std::size_t end = next == std::string::npos ? text.size() : next;
    // An "@" that ends the text gives an empty piece: at + 1 then equals the size, which substr
    // still accepts.
    HandlePiece(std::string_view(text).substr(at + 1, end - at - 1), sections);
    at = next;
  }
}

DocSections DescribedSections(const Model& model, RecordRef ref) {
  DocSections sections;
  if (ref.kind != Kind::kIncludeFile && ref.position < CountOf(model, ref.kind)) {
    Scrivel_ParseDocComment(DocOf(model, ref), sections);
  }
  return sections;
}

}  // namespace scrivel
