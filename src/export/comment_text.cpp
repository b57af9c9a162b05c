#include "export/comment_text.h"

#include "export/doc_tags.h"

namespace scrivel {

std::string CommentDocumentation(std::string_view utf8) { return std::string(utf8); }

std::string CommentSummary(std::string_view documentation) {
  return Summary(WithoutSeparatorLines(documentation));
}

}  // namespace scrivel
