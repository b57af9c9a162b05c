// The text of the site's "theme.js": the theme toggle of every page.
//
// The page's side of it: the head loads
//   <script src="REL/theme.js"></script>
// before the stylesheet is applied, and the navigation bar holds
//   <button type="button" id="site-theme" hidden>Theme</button>
// The script sets data-theme="light" or "dark" on the root element from the
// choice remembered in localStorage ("scrivel-theme"), so a page never
// shows the other theme first; with no choice the stylesheet follows the
// system's. Once the page is read it shows the button, which goes from the
// system's choice to dark, to light and back, and remembers the choice.
// It reads nothing else and writes only that one key; where storage is
// refused the choice lasts for the page.
//
// Thread safety: a constant.
#pragma once

namespace scrivel {

// UTF-8 (ASCII only), "\n" line ends, a "\n" after the last line.
extern const char* const kThemeScript;

}  // namespace scrivel
