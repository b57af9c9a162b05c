// The stylesheet of the help file's pages (HTML\style.css), a text of its
// own beside the site's: the help viewer renders with the engine of the
// system's old browser, so it keeps to what that engine knows from its
// version 7 standards mode on (CSS 2.1 selectors and properties, no custom
// properties, no media features, no flexible boxes, no rem or vh units) and
// one light scheme. What a page of the site holds and the viewer cannot run
// or does itself (search, sidebar, links to copy, buttons, forms) is hidden.
//
// Thread safety: a constant text.
#pragma once

#include <string_view>

namespace scrivel {

std::string_view HelpStylesheet();

}  // namespace scrivel
