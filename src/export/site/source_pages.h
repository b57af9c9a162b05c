// Source pages: a file the parse read, shown whole, its lines numbered with
// an anchor each ("#L120"), PureBasic highlighted, each declaration's name
// linked to its page. The file is read again here, through the same line
// reader as the parse, so line numbers agree with the records'.
//
// Thread safety: one page per call; calls on distinct files may run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "export/site/site_pages.h"

namespace scrivel {

struct SourcePageText {
  std::string page;
  std::size_t lines = 0;
};

// The page of the file of fileIndex (-1 the main source file); nothing when
// it cannot be opened.
std::optional<SourcePageText> SourcePage(const SiteContext& site, std::int32_t fileIndex);

}  // namespace scrivel
